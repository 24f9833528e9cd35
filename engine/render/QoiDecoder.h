#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

class PixelBufferPool;

// An image decoded straight into the offscreen rasteriser's format: premultiplied ARGB8888,
// width per row, with whether every pixel is opaque.
struct PremultipliedImage {
    int width = 0;
    int height = 0;
    std::shared_ptr<uint32_t[]> pixels;
    bool opaque = false;
};

// True when the bytes start with the QOI signature ("qoif").
bool LooksLikeQoi(std::span<const uint8_t> bytes);

// Decodes a QOI image, converting each pixel as it is written, so no second pass over the
// image is needed; the pixels equal SDL2_image's decode put through the texture conversion.
// Refuses (nothing, with why in error) a bad header, a size the bytes cannot hold, and data
// that ends before the last pixel; never reads past the bytes given.
// The pixels come from pool when one is given.
std::optional<PremultipliedImage> DecodeQoiPremultiplied(std::span<const uint8_t> bytes, std::string& error,
                                                         PixelBufferPool* pool = nullptr);

}  // namespace engine
