/*
 * Releases each SDL object with its matching SDL call when the owning unique_ptr lets go;
 * unique_ptr skips the deleter for null.
 */
#include "engine/render/SdlHandles.h"

#include <SDL.h>

namespace engine {

void SdlWindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void SdlRendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlSurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void SdlTextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

}  // namespace engine
