// Pixel loops run millions of times a frame: optimise them in every build, so that debug and
// sanitizer runs of the game stay usable.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

// The software rasteriser's triangles: turned sprites, radial fills, geometry.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/render/DrawList.h"
#include "engine/render/RasterPixels.h"
#include "engine/render/RasterSpans.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/render/TriangleRows.h"

namespace engine {

namespace {
using raster::RowAt;
using raster::ToPixel;

// floor(t) of a value well inside 64 bits, without a call into the maths library.
int64_t FloorToInt(double t) {
    const auto i = static_cast<int64_t>(t);
    return static_cast<double>(i) > t ? i - 1 : i;
}
}  // namespace

void SoftwareRasterizer::DrawTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                                      const Texture* texture, const Box& clip, const RasterTarget& target,
                                      const CoverMap* cover, uint32_t ordinal, Scratch& scratch) {
    // Corners snap to whole pixels, as in SDL's triangle filler.
    int ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
    if (!ToPixel(a.position.x, ax) || !ToPixel(a.position.y, ay) || !ToPixel(b.position.x, bx) ||
        !ToPixel(b.position.y, by) || !ToPixel(c.position.x, cx) || !ToPixel(c.position.y, cy))
        return;
    const DrawVertex* v[3] = {&a, &b, &c};
    int64_t area = (int64_t{bx} - ax) * (int64_t{cy} - ay) - (int64_t{by} - ay) * (int64_t{cx} - ax);
    if (area == 0) return;
    if (area < 0) {  // wound the other way round: swap two corners
        std::swap(bx, cx);
        std::swap(by, cy);
        std::swap(v[1], v[2]);
        area = -area;
    }
    const Box box{std::max({std::min({ax, bx, cx}), clip.x0}), std::max({std::min({ay, by, cy}), clip.y0}),
                  std::min({std::max({ax, bx, cx}), clip.x1}), std::min({std::max({ay, by, cy}), clip.y1})};
    if (box.empty()) return;
    if (texture && !std::isfinite(a.uv.x + a.uv.y + b.uv.x + b.uv.y + c.uv.x + c.uv.y)) return;

    // Edge k lies opposite corner k; its function, over twice the area, is that corner's weight.
    raster::TriangleRows rows(ax, ay, bx, by, cx, cy, box.y0, box.x0, box.x1 - 1);
    const double twiceArea = 2.0 * static_cast<double>(area);
    auto weightStep = [&](int k) { return static_cast<double>(rows.stepX(k)) / twiceArea; };
    const double step[3] = {weightStep(0), weightStep(1), weightStep(2)};

    const bool uniform = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    const Rgba8 flat = v[0]->color;
    if (uniform && flat.a == 0) return;
    const bool allOpaqueColour = v[0]->color.a == 255 && v[1]->color.a == 255 && v[2]->color.a == 255;
    const bool opaque = allOpaqueColour && (!texture || texture->opaque());
    const raster::Tint flatTint = raster::TintOf(flat.r, flat.g, flat.b, flat.a);
    const raster::TintChunk flatChunk = raster::ChunkOf(flatTint);
    const uint32_t flatPixel = raster::PremultipliedPixel(flat.r, flat.g, flat.b, flat.a);

    const int tw = texture ? texture->width() : 1, th = texture ? texture->height() : 1;
    const uint32_t* texels = texture ? texture->pixels().data() : nullptr;
    // A flat tint comes with the texels when the texture is small enough to tint once.
    bool tintRows = uniform && !flatTint.white();
    if (texture && tintRows) {
        if (const uint32_t* copy = scratch.tintedTextures.Find(*texture, flatTint)) {
            texels = copy;
            tintRows = false;
        }
    }
    double tu[3] = {}, tv[3] = {};
    for (int k = 0; k < 3; ++k) {
        tu[k] = static_cast<double>(v[k]->uv.x) * tw;
        tv[k] = static_cast<double>(v[k]->uv.y) * th;
    }
    auto interpolate = [&](const double w[3], const double attr[3]) {
        return w[0] * attr[0] + w[1] * attr[1] + w[2] * attr[2];
    };
    double colour[4][3];
    for (int k = 0; k < 3; ++k) {
        colour[0][k] = v[k]->color.r;
        colour[1][k] = v[k]->color.g;
        colour[2][k] = v[k]->color.b;
        colour[3][k] = v[k]->color.a;
    }
    const double duDx = interpolate(step, tu), dvDx = interpolate(step, tv);
    constexpr double kFixed = 65536.0;
    // Texel coordinates stay near the texture, so 16.16 steps cannot overflow.
    auto fixed = [](double t) { return FloorToInt(std::clamp(t, -1e9, 1e9) * kFixed); };
    const int64_t du = std::llround(std::clamp(duDx, -1e9, 1e9) * kFixed);
    const int64_t dv = std::llround(std::clamp(dvDx, -1e9, 1e9) * kFixed);

    const bool flatFill = !texture && uniform;
    // A corner at texel (0, 0) of a flat-coloured triangle adds nothing whatever its weight (a
    // sprite's two halves share one): its division can go.
    bool weighed[3];
    for (int k = 0; k < 3; ++k) weighed[k] = !uniform || tu[k] != 0 || tv[k] != 0;

    // Every row's span with the corners' weights at its first pixel and its first texel, in a
    // pass of their own before any pixel: the divisions of one row do not wait on the pixels of
    // the row before.
    const int height = box.y1 - box.y0;
    raster::TriangleRows::Span* spans = scratch.triangleSpans.data();
    TriangleRowStart* starts = scratch.triangleStarts.data();
    auto weigh = [&](int i, const raster::TriangleRows::Span& span) {
        spans[i] = span;
        if (span.n == 0) return;
        TriangleRowStart& r = starts[i];
        for (int k = 0; k < 3; ++k) r.w[k] = weighed[k] ? static_cast<double>(span.edge[k]) / twiceArea : 0.0;
        if (texture) {
            r.u = fixed(interpolate(r.w, tu));
            r.v = fixed(interpolate(r.w, tv));
            // Texel coordinates change linearly along the row: when both ends are inside
            // the texture, every texel between is too.
            const int64_t uEnd = r.u + du * (span.n - 1), vEnd = r.v + dv * (span.n - 1);
            r.inside = std::min(r.u, uEnd) >= 0 && (std::max(r.u, uEnd) >> 16) < tw && std::min(r.v, vEnd) >= 0 &&
                       (std::max(r.v, vEnd) >> 16) < th;
        }
    };
    if (flatFill)
        rows.Walk(height, spans);
    else
        rows.Walk(height, weigh);

    uint32_t* row = scratch.row.data();
    uint32_t* factors = scratch.factors.data();
    const bool hidden = cover && cover->HidesAnyOf(ordinal);
    CoverMap::Run* runs = scratch.runs.data();
    CoverMap::Run* boxRuns = scratch.nextRuns.data();
    int boxRunCount = 0, boxTileRow = -1;
    for (int y = box.y0; y < box.y1; ++y) {
        const raster::TriangleRows::Span& rowSpan = spans[y - box.y0];
        if (rowSpan.n == 0) continue;
        const TriangleRowStart& r = starts[y - box.y0];
        const int n = static_cast<int>(rowSpan.n);
        const int x0 = static_cast<int>(rowSpan.lo);
        scratch.drawn += static_cast<uint64_t>(n);
        int runCount = 1;
        runs[0] = {x0, x0 + n};
        if (hidden) {
            // The visible columns of the box, once per row of tiles, cut to this row's span.
            if (y / CoverMap::kTileHeight != boxTileRow) {
                boxTileRow = y / CoverMap::kTileHeight;
                boxRunCount = cover->VisibleRuns(boxTileRow, box.x0, box.x1, ordinal, boxRuns);
            }
            runCount = 0;
            for (int k = 0; k < boxRunCount; ++k) {
                const int from = std::max(boxRuns[k].x0, x0), to = std::min(boxRuns[k].x1, x0 + n);
                if (from < to) runs[runCount++] = {from, to};
            }
            if (runCount == 0) continue;
        }
        const bool inside = r.inside;
        // The span from x0 + from, m pixels: the same samples and colours as drawing it whole.
        auto span = [&](int from, int m) {
            scratch.stored += static_cast<uint64_t>(m);
            uint32_t* dst = RowAt(target, y) + x0 + from;
            if (flatFill) {
                if (opaque)
                    raster::Fill(dst, flatPixel, m);
                else
                    raster::BlendSolid(dst, flatPixel, m);
                return;
            }
            // Opaque spans are made in place; others are made aside and blended over.
            uint32_t* out = opaque ? dst : row;
            if (!uniform) {
                // Vertex colours across the span: premultiplied pixels, or factors on the texels.
                uint32_t* shades = texture ? factors : out;
                for (int j = 0; j < m; ++j) {
                    const int i = from + j;
                    const double wi[3] = {r.w[0] + step[0] * i, r.w[1] + step[1] * i, r.w[2] + step[2] * i};
                    uint8_t ch[4];
                    for (int k = 0; k < 4; ++k)
                        ch[k] = static_cast<uint8_t>(std::clamp(interpolate(wi, colour[k]), 0.0, 255.0));
                    shades[j] = texture ? std::bit_cast<uint32_t>(raster::TintOf(ch[0], ch[1], ch[2], ch[3]).k)
                                        : raster::PremultipliedPixel(ch[0], ch[1], ch[2], ch[3]);
                }
            }
            if (texture) {
                int64_t u = r.u + du * from, vv = r.v + dv * from;
                // Inside a texture of sides under 2^15, every 16.16 value of the span fits 31 bits.
                constexpr int64_t kNarrow = int64_t{1} << 30;
                if (inside && tw < (1 << 15) && th < (1 << 15) && std::abs(du) < kNarrow && std::abs(dv) < kNarrow) {
                    raster::SampleAffine(out, texels, tw, static_cast<int32_t>(u), static_cast<int32_t>(vv),
                                         static_cast<int32_t>(du), static_cast<int32_t>(dv), m);
                } else if (inside) {
                    for (int i = 0; i < m; ++i, u += du, vv += dv) out[i] = texels[(vv >> 16) * tw + (u >> 16)];
                } else {
                    for (int i = 0; i < m; ++i, u += du, vv += dv) {
                        const int64_t tx = std::clamp<int64_t>(u >> 16, 0, tw - 1);
                        const int64_t ty = std::clamp<int64_t>(vv >> 16, 0, th - 1);
                        out[i] = texels[ty * tw + tx];
                    }
                }
                if (!uniform)
                    raster::ModulateEach(out, factors, m);
                else if (tintRows)
                    raster::ModulateInto(out, out, m, flatChunk);
            }
            if (!opaque) raster::BlendOver(dst, row, m);
        };
        for (int k = 0; k < runCount; ++k) span(runs[k].x0 - x0, runs[k].x1 - runs[k].x0);
    }
}

}  // namespace engine
