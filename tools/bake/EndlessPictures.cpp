/*
 * Turns object art into a width-sorted list of pictures with random sizes. Make renders each code,
 * cuts off the empty border with Trim, scales the rest and sorts at the end, so the seed and the
 * code order decide the result.
 */
#include "tools/bake/EndlessPictures.h"

#include <algorithm>
#include <cmath>

#include "tools/bake/BakeError.h"
#include "tools/bake/ObjectArt.h"
#include "tools/bake/Rng.h"

namespace bake {

Canvas EndlessPictures::Trim(const Canvas& c) {
    // The bounds start inverted, so the first pixel with alpha above 8 sets all four; x1 still at
    // -1 means that none was found and the picture stays whole.
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y) {
        const uint8_t* row = c.Row(y);
        for (int x = 0; x < c.width(); ++x)
            if (row[x * 4 + 3] > 8)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
    }
    if (x1 < 0) return c.Clone();
    return c.Crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

std::vector<Canvas> EndlessPictures::Make(const std::vector<std::string>& codes, int count,
                                          ObjectArt& art, uint64_t seed) {
    if (codes.empty() || count < 1) throw BakeError("endless: no art to make pictures from");
    Rng rng(seed);
    struct Made {
        Canvas canvas;
        size_t order;
    };
    std::vector<Made> made;
    for (int i = 0; i < count; ++i) {
        const std::string& code = codes[static_cast<size_t>(i) % codes.size()];
        Canvas trimmed = Trim(art.Render(code, 256));
        // The longer side lands between kMinSide and kMaxSide pixels.
        int side = rng.Int(kMinSide, kMaxSide);
        // For a trimmed 200x100 picture and side 100, k is 0.5 and the result 100x50. Very thin
        // art is held at 8 pixels on its short side.
        double k = static_cast<double>(side) / std::max(trimmed.width(), trimmed.height());
        int w = std::max(8, static_cast<int>(std::lround(trimmed.width() * k)));
        int h = std::max(8, static_cast<int>(std::lround(trimmed.height() * k)));
        made.push_back({trimmed.Resized(w, h), static_cast<size_t>(i)});
    }
    std::stable_sort(made.begin(), made.end(), [](const Made& a, const Made& b) {
        return a.canvas.width() != b.canvas.width() ? a.canvas.width() < b.canvas.width()
                                                    : a.order < b.order;
    });
    std::vector<Canvas> out;
    for (auto& m : made) out.push_back(std::move(m.canvas));
    return out;
}

}  // namespace bake
