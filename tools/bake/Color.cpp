/*
 * Reads colours from hex text and derives new ones by mixing or scaling; the arithmetic results
 * return to bytes through one rounding helper.
 */
#include "tools/bake/Color.h"

#include <algorithm>
#include <cmath>

#include "tools/bake/BakeError.h"

namespace bake {
namespace {
// Rounds, then clamps: 254.6 and 300 both become 255, and -3 becomes 0.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::Parse(const std::string& hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') throw BakeError("bad colour \"" + hex + "\"");
    uint8_t v[4] = {0, 0, 0, 255};
    // i steps over digit pairs after the '#': in "#ff8000" i = 2 reads "80" into v[1]. With six
    // digits v[3] keeps its opaque 255.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = HexDigit(hex[i + 1]), lo = HexDigit(hex[i + 2]);
        if (hi < 0 || lo < 0) throw BakeError("bad colour \"" + hex + "\"");
        v[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color{v[0], v[1], v[2], v[3]};
}

Color Color::WithAlpha(double alpha) const { return Color{r, g, b, ToByte(alpha * 255.0)}; }

Color Color::Lerp(const Color& o, double t) const {
    return Color{ToByte(r + (o.r - r) * t), ToByte(g + (o.g - g) * t), ToByte(b + (o.b - b) * t),
                 ToByte(a + (o.a - a) * t)};
}

Color Color::Shade(double f) const { return Color{ToByte(r * f), ToByte(g * f), ToByte(b * f), a}; }

}  // namespace bake
