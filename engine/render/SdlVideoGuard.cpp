/*
 * Ties SDL's video subsystem to an object's lifetime, logging failed starts.
 */
#include "engine/render/SdlVideoGuard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlVideoGuard::SdlVideoGuard() {
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!ok_) Log::Error("SDL video init failed: {}", SDL_GetError());
}

SdlVideoGuard::~SdlVideoGuard() {
    // After a failed init, quitting could drop another guard's count.
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
