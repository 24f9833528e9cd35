#pragma once
#include <cstdint>
#include <string>

namespace bake {

// 8-bit straight-alpha colour.
struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    // "#rrggbb" or "#rrggbbaa"; throws BakeError on anything else.
    static Color Parse(const std::string& hex);
    Color WithAlpha(double alpha) const;
    // Mix towards other by t in [0, 1].
    Color Lerp(const Color& other, double t) const;
    // Multiply brightness (1 = unchanged), keeping alpha.
    Color Shade(double factor) const;
};

}  // namespace bake
