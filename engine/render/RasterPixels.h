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

}  // namespace engine::raster
