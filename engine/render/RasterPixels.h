#pragma once
// Turning the rasteriser's float positions into whole pixels, and finding the pixels of a row,
// shared by its quads and triangles.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/render/SoftwareRasterizer.h"

namespace engine::raster {

// Coordinates are clamped to this before they become integers: far past any screen, and small
// enough that edge products stay inside 64 bits.
inline constexpr float kMaxCoordinate = 1 << 22;

// Truncation toward zero, as SDL turns float positions into pixels; false for NaN or infinity.
inline bool ToPixel(float v, int& out) {
    if (!std::isfinite(v)) return false;
    out = static_cast<int>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate));
    return true;
}

inline int FloorToPixel(float v) {
    return static_cast<int>(std::floor(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)));
}
inline int CeilToPixel(float v) { return static_cast<int>(std::ceil(std::clamp(v, -kMaxCoordinate, kMaxCoordinate))); }

inline uint32_t* RowAt(const RasterTarget& t, int y) { return t.pixels + static_cast<ptrdiff_t>(y) * t.stride; }

// Asks for the cache lines of pixels p[0..n) ahead of storing them. A primitive's rows lie a
// whole frame row apart, which the CPU does not fetch ahead by itself; pixels are drawn faster
// when the next row is already on its way.
inline void PrefetchForWrite(const uint32_t* p, int n) {
    constexpr uintptr_t kLine = 64;
    const uintptr_t end = reinterpret_cast<uintptr_t>(p + n);
    for (uintptr_t at = reinterpret_cast<uintptr_t>(p) & ~(kLine - 1); at < end; at += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
}

}  // namespace engine::raster
