#pragma once
#include <SDL.h>

#include <memory>

namespace bake {

// Keeps SDL's shared description of the canvases' pixel format alive while it lives. SDL makes
// that description on first use and guards its list with a spin lock that thread checkers
// cannot see; made once here, on the calling thread, before parallel jobs start, every job's
// surface finds it ready instead of making it.
class SharedPixelFormat {
public:
    SharedPixelFormat() : format_(SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32)) {}

private:
    struct Free {
        void operator()(SDL_PixelFormat* f) const { SDL_FreeFormat(f); }
    };
    std::unique_ptr<SDL_PixelFormat, Free> format_;
};

}  // namespace bake
