// libFuzzer target: a page image from the package must never make the decoder read out of
// bounds or crash; whatever it accepts must be the same pixels SDL2_image decodes, converted.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "engine/render/Premultiply.h"
#include "engine/render/QoiDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string error;
    auto image = engine::DecodeQoiPremultiplied(std::span<const uint8_t>(bytes, size), error);
    if (!image) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> theirs(
        IMG_Load_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1), &SDL_FreeSurface);
    if (!theirs || theirs->w != image->width || theirs->h != image->height ||
        theirs->format->format != SDL_PIXELFORMAT_RGBA32)
        std::abort();
    bool opaque = true;
    for (int y = 0; y < theirs->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(theirs->pixels) + static_cast<ptrdiff_t>(y) * theirs->pitch;
        for (int x = 0; x < theirs->w; ++x) {
            const uint8_t* p = row + 4 * x;
            opaque = opaque && p[3] == 255;
            if (image->pixels[static_cast<size_t>(y) * static_cast<size_t>(theirs->w) + static_cast<size_t>(x)] !=
                engine::Premultiply(p[3], p[0], p[1], p[2]))
                std::abort();
        }
    }
    if (opaque != image->opaque) std::abort();
    return 0;
}
