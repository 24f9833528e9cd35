#pragma once
#include <cstdint>

namespace engine {

// Straight alpha to premultiplied ARGB8888, rounding down as SDL's blitters do when they blend.
// The formula leaves a == 255 unchanged and makes a == 0 all zero; those two skip the sums.
inline uint32_t Premultiply(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    if (a == 255) return 0xFF000000u | (r << 16) | (g << 8) | b;
    if (a == 0) return 0;
    auto scale = [a](uint32_t c) { return ((c * a + 1) * 257) >> 16; };
    return (a << 24) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

}  // namespace engine
