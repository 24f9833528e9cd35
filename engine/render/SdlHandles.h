#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Deleters so that SDL objects live in unique_ptr.
struct SdlWindowDeleter { void operator()(SDL_Window* w) const; };
struct SdlRendererDeleter { void operator()(SDL_Renderer* r) const; };
struct SdlSurfaceDeleter { void operator()(SDL_Surface* s) const; };
struct SdlTextureDeleter { void operator()(SDL_Texture* t) const; };

}  // namespace engine
