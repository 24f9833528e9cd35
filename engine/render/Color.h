/*
 * Carries a colour as four floats and converts it to and from bytes. Products and directly built
 * colours are not limited, so a channel may leave 0..1 until r8() to a8() pass it through To8. A
 * byte given to FromBytes comes back unchanged.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Linear RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha blends separately from the colour: White() to Clear() at 0.5 gives 0.5 in all four
    // channels, so a fade that must not darken ends in WithAlpha(0) instead.
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Component-wise product: how tints combine.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // 0..255 per channel, clamped.
    uint8_t r8() const { return To8(r); }
    uint8_t g8() const { return To8(g); }
    uint8_t b8() const { return To8(b); }
    uint8_t a8() const { return To8(a); }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nullopt when malformed.
    static std::optional<Color> FromHex(std::string_view hex);

private:
    // Clamps before scaling, since a result outside 0..255 would wrap in the cast; 0.5 gives
    // 127.5, which rounds to 128.
    static uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
};

}  // namespace engine
