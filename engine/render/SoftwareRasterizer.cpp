// Pixel loops run millions of times a frame: optimise them in every build, so that debug and
// sanitizer runs of the game stay usable.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/UsableCores.h"
#include "engine/render/DrawList.h"
#include "engine/render/RasterPixels.h"
#include "engine/render/RasterSpans.h"
#include "engine/render/RasterThreadPool.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
using raster::CeilToPixel;
using raster::FloorToPixel;
using raster::kMaxCoordinate;
using raster::RowAt;

bool HasPixels(const Texture& t) {
    return t.width() > 0 && t.height() > 0 &&
           t.pixels().size() == static_cast<size_t>(t.width()) * static_cast<size_t>(t.height());
}

// Whether the first thing cmd draws is an opaque rectangle over the whole target, which makes
// a clear just before it pointless.
bool StartsWithOpaqueCover(const DrawList& list, const DrawCommand& cmd, const RasterTarget& t) {
    if (cmd.kind != DrawCommand::Kind::Triangles || cmd.indexCount < 6) return false;
    if (cmd.clipped && (cmd.clip.x > 0 || cmd.clip.y > 0 || cmd.clip.x + cmd.clip.width < static_cast<float>(t.width) ||
                        cmd.clip.y + cmd.clip.height < static_cast<float>(t.height)))
        return false;
    if (cmd.texture && (!cmd.texture->opaque() || !cmd.texture->sdl() || !HasPixels(*cmd.texture))) return false;
    const auto& vertices = list.vertices();
    const uint32_t* idx = list.indices().data() + cmd.firstIndex;
    if (cmd.firstIndex + 6 > list.indices().size() || idx[0] + 3 >= vertices.size() ||
        !IsPlainQuad(vertices.data(), idx))
        return false;
    const DrawVertex* q = vertices.data() + idx[0];
    if (q[0].color.a != 255) return false;
    // An image cut down to no texels draws nothing at all.
    if (cmd.texture && (std::lround(std::fabs(q[1].uv.x - q[0].uv.x) * static_cast<float>(cmd.texture->width())) <= 0 ||
                        std::lround(std::fabs(q[3].uv.y - q[0].uv.y) * static_cast<float>(cmd.texture->height())) <= 0))
        return false;
    const float x0 = std::min(q[0].position.x, q[1].position.x), x1 = std::max(q[0].position.x, q[1].position.x);
    const float y0 = std::min(q[0].position.y, q[3].position.y), y1 = std::max(q[0].position.y, q[3].position.y);
    // Measured the way DrawQuad truncates, so that the quad really reaches every pixel.
    return x0 <= 0 && y0 <= 0 && std::isfinite(x1 - x0) && std::isfinite(y1 - y0) &&
           std::trunc(x0) + std::trunc(x1 - x0) >= static_cast<float>(t.width) &&
           std::trunc(y0) + std::trunc(y1 - y0) >= static_cast<float>(t.height);
}


// A primitive's number in draw order, the same in every walk of the list: commands only ever
// append indices, so index position plus command number grows along the list (a clear has
// the position of the indices that follow it).
uint32_t OrdinalOf(size_t indexPosition, size_t command) {
    return static_cast<uint32_t>(indexPosition + command + 1);
}

// Calls quad(corners, index position) for each plain quad of the command and
// triangle(a, b, c, index position) for each other triangle, in order.
template <typename OnQuad, typename OnTriangle>
void ForEachPrimitive(const DrawList& list, const DrawCommand& cmd, OnQuad&& quad, OnTriangle&& triangle) {
    const std::vector<DrawVertex>& vertices = list.vertices();
    const std::vector<uint32_t>& indices = list.indices();
    const size_t end = std::min<size_t>(indices.size(), size_t{cmd.firstIndex} + cmd.indexCount);
    size_t i = cmd.firstIndex;
    while (i + 3 <= end) {
        const uint32_t* idx = indices.data() + i;
        const bool inRange = idx[0] < vertices.size() && idx[1] < vertices.size() && idx[2] < vertices.size();
        if (inRange && i + 6 <= end && idx[3] < vertices.size() && idx[0] + 3 < vertices.size() &&
            IsPlainQuad(vertices.data(), idx)) {
            quad(vertices.data() + idx[0], i);
            i += 6;
            continue;
        }
        if (inRange) triangle(vertices[idx[0]], vertices[idx[1]], vertices[idx[2]], i);
        i += 3;
    }
}
}  // namespace

void SoftwareRasterizer::Clear(const RasterTarget& target, Color color) {
    if (!target.pixels) return;
    const uint32_t value = (uint32_t{color.a8()} << 24) | (uint32_t{color.r8()} << 16) | (uint32_t{color.g8()} << 8) |
                           color.b8();
    if (target.stride == target.width) {
        raster::Fill(target.pixels, value, target.width * target.height);
        return;
    }
    for (int y = 0; y < target.height; ++y) raster::Fill(RowAt(target, y), value, target.width);
}

SoftwareRasterizer::SoftwareRasterizer() : scratch_(1) {}
SoftwareRasterizer::~SoftwareRasterizer() = default;
SoftwareRasterizer::SoftwareRasterizer(SoftwareRasterizer&&) noexcept = default;
SoftwareRasterizer& SoftwareRasterizer::operator=(SoftwareRasterizer&&) noexcept = default;

void SoftwareRasterizer::SetThreadCount(int threads) {
    threads = std::clamp(threads, 1, kMaxThreads);
    if (threads == threadCount()) return;
    pool_.reset();  // joins the old threads before new ones start
    if (threads > 1) pool_ = std::make_unique<RasterThreadPool>(threads);
    scratch_.resize(static_cast<size_t>(threads));
}

uint64_t SoftwareRasterizer::pixelsDrawn() const {
    uint64_t total = 0;
    for (const Scratch& s : scratch_) total += s.drawn;
    return total;
}

uint64_t SoftwareRasterizer::pixelsStored() const {
    uint64_t total = 0;
    for (const Scratch& s : scratch_) total += s.stored;
    return total;
}

int SoftwareRasterizer::threadCount() const { return pool_ ? pool_->threadCount() : 1; }

int SoftwareRasterizer::DefaultThreadCount() {
    const int automatic = std::clamp(UsableCores(), 1, kMaxThreads);
    const char* forced = std::getenv("QM_RASTER_THREADS");
    if (!forced || !*forced) return automatic;
    const std::string text(forced);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < 1 || value > kMaxThreads) {
        Log::Error("QM_RASTER_THREADS must be a whole number from 1 to {}; using {}", kMaxThreads, automatic);
        return automatic;
    }
    return static_cast<int>(value);
}

void SoftwareRasterizer::Draw(const DrawList& list, const RasterTarget& target) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return;
    const auto width = static_cast<size_t>(target.width);
    if (scratch_.empty()) scratch_.resize(1);  // moved from
    for (Scratch& s : scratch_) {
        if (s.columns.size() < width) {
            s.columns.resize(width);
            s.row.resize(width);
            s.factors.resize(width);
        }
    }
    for (Scratch& s : scratch_) {
        s.triangleSpans.resize(static_cast<size_t>(target.height));
        s.triangleStarts.resize(static_cast<size_t>(target.height));
        s.drawn = s.stored = 0;
        s.tintedTextures.BeginFrame();
        s.runs.resize(static_cast<size_t>(target.width / CoverMap::kTileWidth + 3));
        s.nextRuns.resize(s.runs.size());
    }
    const CoverMap* cover = nullptr;
    if (skipCovered_) {
        BuildCoverMap(list, target);
        cover = &cover_;
    }
    if (!pool_) {
        DrawBand(list, target, {0, 0, target.width, target.height}, cover, scratch_[0]);
        return;
    }
    // A few bands per thread, handed out as threads come free, so that a band full of
    // sprites does not leave the others waiting; bands stay tall enough that walking the
    // list once per band costs little.
    constexpr int kBandsPerThread = 4, kMinBandRows = 32;
    const int bands = std::clamp(target.height / kMinBandRows, 1, pool_->threadCount() * kBandsPerThread);
    auto job = [&](int band, int slot) {
        const int y0 = static_cast<int>(int64_t{target.height} * band / bands);
        const int y1 = static_cast<int>(int64_t{target.height} * (band + 1) / bands);
        DrawBand(list, target, {0, y0, target.width, y1}, cover, scratch_[static_cast<size_t>(slot)]);
    };
    pool_->Run(bands, job);
}

namespace {
// Whole pixels of the target that a command's clip rectangle touches, as SDL rounds it.
template <typename Box>
Box ClipOf(const DrawCommand& cmd, Box box) {
    if (cmd.clipped) {
        box.x0 = std::max(box.x0, FloorToPixel(cmd.clip.x));
        box.y0 = std::max(box.y0, FloorToPixel(cmd.clip.y));
        box.x1 = std::min(box.x1, CeilToPixel(cmd.clip.x + cmd.clip.width));
        box.y1 = std::min(box.y1, CeilToPixel(cmd.clip.y + cmd.clip.height));
    }
    return box;
}

// A texture whose renderer is gone, or made for a window, has nothing to sample.
bool Samplable(const Texture* texture) { return !texture || (texture->sdl() && HasPixels(*texture)); }
}  // namespace

void SoftwareRasterizer::BuildCoverMap(const DrawList& list, const RasterTarget& target) {
    cover_.Reset(target.width, target.height);
    const Box screen{0, 0, target.width, target.height};
    const std::vector<DrawCommand>& commands = list.commands();
    for (size_t c = 0; c < commands.size(); ++c) {
        const DrawCommand& cmd = commands[c];
        if (cmd.kind == DrawCommand::Kind::Clear) {
            cover_.Cover(0, 0, target.width, target.height, OrdinalOf(cmd.firstIndex, c));
            continue;
        }
        // Only whole images without see-through texels, or plain colours, can hide what is under them.
        if (!Samplable(cmd.texture) || (cmd.texture && !cmd.texture->opaque())) continue;
        const Box clip = ClipOf(cmd, screen);
        if (clip.empty()) continue;
        ForEachPrimitive(
            list, cmd,
            [&](const DrawVertex* q, size_t i) {
                QuadPlacement place;
                if (PlaceQuad(q, cmd.texture, clip, place) && place.opaque)
                    cover_.Cover(place.visible.x0, place.visible.y0, place.visible.x1, place.visible.y1,
                                 OrdinalOf(i, c));
            },
            [](const DrawVertex&, const DrawVertex&, const DrawVertex&, size_t) {});
    }
}

void SoftwareRasterizer::DrawBand(const DrawList& list, const RasterTarget& target, const Box& band,
                                  const CoverMap* cover, Scratch& scratch) {
    const std::vector<DrawCommand>& commands = list.commands();
    for (size_t c = 0; c < commands.size(); ++c) {
        const DrawCommand& cmd = commands[c];
        if (cmd.kind == DrawCommand::Kind::Clear) {
            // A backdrop over the whole screen hides the clear: skip writing every pixel twice.
            if (c + 1 < commands.size() && StartsWithOpaqueCover(list, commands[c + 1], target)) continue;
            scratch.drawn += static_cast<uint64_t>(target.width) * static_cast<uint64_t>(band.y1 - band.y0);
            const uint32_t ordinal = OrdinalOf(cmd.firstIndex, c);
            if (!cover || !cover->HidesAnyOf(ordinal)) {
                Clear({RowAt(target, band.y0), target.width, band.y1 - band.y0, target.stride}, cmd.clearColor);
                scratch.stored += static_cast<uint64_t>(target.width) * static_cast<uint64_t>(band.y1 - band.y0);
                continue;
            }
            for (int y = band.y0; y < band.y1;) {
                const int tileRow = y / CoverMap::kTileHeight;
                const int end = std::min(band.y1, (tileRow + 1) * CoverMap::kTileHeight);
                const int runs = cover->VisibleRuns(tileRow, 0, target.width, ordinal, scratch.runs.data());
                for (int r = 0; r < runs; ++r) {
                    const CoverMap::Run run = scratch.runs[static_cast<size_t>(r)];
                    Clear({RowAt(target, y) + run.x0, run.x1 - run.x0, end - y, target.stride}, cmd.clearColor);
                    scratch.stored += static_cast<uint64_t>(run.x1 - run.x0) * static_cast<uint64_t>(end - y);
                }
                y = end;
            }
            continue;
        }
        if (!Samplable(cmd.texture)) continue;
        const Box clip = ClipOf(cmd, band);
        if (clip.empty()) continue;
        ForEachPrimitive(
            list, cmd,
            [&](const DrawVertex* q, size_t i) { DrawQuad(q, cmd.texture, clip, target, cover, OrdinalOf(i, c), scratch); },
            [&](const DrawVertex& a, const DrawVertex& b, const DrawVertex& d, size_t i) {
                DrawTriangle(a, b, d, cmd.texture, clip, target, cover, OrdinalOf(i, c), scratch);
            });
    }
}

bool SoftwareRasterizer::PlaceQuad(const DrawVertex* q, const Texture* texture, const Box& clip, QuadPlacement& out) {
    const Rgba8 c = q[0].color;
    if (c.a == 0) return false;  // adds nothing to premultiplied pixels
    const float fx0 = std::min(q[0].position.x, q[1].position.x), fx1 = std::max(q[0].position.x, q[1].position.x);
    const float fy0 = std::min(q[0].position.y, q[3].position.y), fy1 = std::max(q[0].position.y, q[3].position.y);
    // SDL truncates the corner and the size separately; far ends are clamped only after.
    if (!std::isfinite(fx1 - fx0) || !std::isfinite(fy1 - fy0)) return false;
    auto snap = [](float from, float size, int& start, int& length) {
        const double first = std::trunc(static_cast<double>(from)), last = first + std::trunc(static_cast<double>(size));
        start = static_cast<int>(std::clamp<double>(first, -kMaxCoordinate, kMaxCoordinate));
        length = static_cast<int>(std::clamp<double>(last, -kMaxCoordinate, kMaxCoordinate)) - start;
    };
    snap(fx0, fx1 - fx0, out.dx, out.dw);
    snap(fy0, fy1 - fy0, out.dy, out.dh);
    if (!texture) {
        if (!(fx1 > fx0) || !(fy1 > fy0)) return false;
        out.dw = std::max(out.dw, 1);  // a sliver thinner than a pixel still shows, as in SDL
        out.dh = std::max(out.dh, 1);
    }
    out.visible = {std::max(out.dx, clip.x0), std::max(out.dy, clip.y0), std::min(out.dx + out.dw, clip.x1),
                   std::min(out.dy + out.dh, clip.y1)};
    if (out.visible.empty()) return false;
    if (!texture) {
        out.opaque = c.a == 255;
        return true;
    }
    const int tw = texture->width(), th = texture->height();
    const float u0 = std::min(q[0].uv.x, q[1].uv.x), u1 = std::max(q[0].uv.x, q[1].uv.x);
    const float v0 = std::min(q[0].uv.y, q[3].uv.y), v1 = std::max(q[0].uv.y, q[3].uv.y);
    if (!std::isfinite(u0 + u1 + v0 + v1)) return false;
    const auto texel = [](float t, int size) {
        return static_cast<int64_t>(std::lround(std::clamp(t, -4.f, 4.f) * static_cast<float>(size)));
    };
    out.sx = texel(u0, tw);
    out.sy = texel(v0, th);
    out.sw = texel(u1 - u0, tw);
    out.sh = texel(v1 - v0, th);
    if (out.dw <= 0 || out.dh <= 0 || out.sw <= 0 || out.sh <= 0) return false;
    // Mirrored when the image runs against the screen direction.
    out.flipH = (q[0].uv.x > q[1].uv.x) != (q[0].position.x > q[1].position.x);
    out.flipV = (q[0].uv.y > q[3].uv.y) != (q[0].position.y > q[3].position.y);
    out.opaque = texture->opaque() && c.a == 255;
    return true;
}

void SoftwareRasterizer::DrawQuad(const DrawVertex* q, const Texture* texture, const Box& clip,
                                  const RasterTarget& target, const CoverMap* cover, uint32_t ordinal,
                                  Scratch& scratch) {
    QuadPlacement place;
    if (!PlaceQuad(q, texture, clip, place)) return;
    const Rgba8 c = q[0].color;
    const int x0 = place.visible.x0, x1 = place.visible.x1, y0 = place.visible.y0, y1 = place.visible.y1;
    const int n = x1 - x0;
    scratch.drawn += static_cast<uint64_t>(n) * static_cast<uint64_t>(y1 - y0);
    const bool hidden = cover && cover->HidesAnyOf(ordinal);
    CoverMap::Run* runs = scratch.runs.data();
    int runCount = 1;
    runs[0] = {x0, x1};

    if (!texture) {
        const uint32_t p = raster::PremultipliedPixel(c.r, c.g, c.b, c.a);
        for (int y = y0; y < y1; ++y) {
            if (hidden && (y == y0 || y % CoverMap::kTileHeight == 0))
                runCount = cover->VisibleRuns(y / CoverMap::kTileHeight, x0, x1, ordinal, runs);
            for (int r = 0; r < runCount; ++r) {
                const int a = runs[r].x0, m = runs[r].x1 - a;
                scratch.stored += static_cast<uint64_t>(m);
                if (c.a == 255)
                    raster::Fill(RowAt(target, y) + a, p, m);
                else
                    raster::BlendSolid(RowAt(target, y) + a, p, m);
            }
        }
        return;
    }

    const int tw = texture->width(), th = texture->height();
    const int dx = place.dx, dy = place.dy, dw = place.dw, dh = place.dh;
    const int64_t sx = place.sx, sy = place.sy, sw = place.sw, sh = place.sh;
    // Nearest texel for each pixel centre in 16.16 steps, as SDL's scaled blits sample.
    const int64_t incX = (sw << 16) / dw, incY = (sh << 16) / dh;
    // Columns run one way, so the texels of a row lie between the two end columns; offsets
    // from the first of them let a row be tinted before it is stretched.
    auto columnAt = [&](int x) {
        const int64_t k = place.flipH ? dw - 1 - (x - dx) : x - dx;
        return static_cast<int>(std::clamp<int64_t>(sx + ((incX / 2 + k * incX) >> 16), 0, tw - 1));
    };
    const int first = std::min(columnAt(x0), columnAt(x1 - 1));
    const int span = std::max(columnAt(x0), columnAt(x1 - 1)) - first + 1;
    int* columns = scratch.columns.data();
    {
        // The same sums stepped: incX / 2 + k * incX for each pixel's k, k rising or falling.
        const int64_t step = place.flipH ? -incX : incX;
        int64_t at = incX / 2 + (place.flipH ? dw - 1 - (x0 - dx) : x0 - dx) * incX;
        const int64_t lo = -sx, hi = tw - 1 - sx;  // the clamp, less sx
        const int64_t last = at + step * (n - 1);
        constexpr int64_t kNarrow = int64_t{1} << 31;
        if (std::min(at, last) >= 0 && std::max(at, last) < kNarrow && std::abs(lo) < kNarrow && std::abs(hi) < kNarrow &&
            std::abs(sx - first) < kNarrow) {
            raster::StepColumns(columns, n, static_cast<int32_t>(at), static_cast<int32_t>(step), static_cast<int32_t>(lo),
                                static_cast<int32_t>(hi), static_cast<int32_t>(sx - first));
        } else {
            for (int i = 0; i < n; ++i, at += step)
                columns[i] = static_cast<int>(sx + std::clamp<int64_t>(at >> 16, lo, hi)) - first;
        }
    }
    // Texels one to one along the row (columns only ever grow or shrink): a plain copy.
    const bool oneToOne = !place.flipH && columns[n - 1] - columns[0] == n - 1;
    const uint32_t* texels = texture->pixels().data() + first;
    const raster::Tint tint = raster::TintOf(c.r, c.g, c.b, c.a);
    bool tinted = !tint.white();
    if (tinted) {
        if (const uint32_t* copy = scratch.tintedTextures.Find(*texture, tint)) {
            texels = copy + first;
            tinted = false;
        }
    }
    // Magnified rows have fewer texels than pixels: tint the texels.
    const bool tintTexels = tinted && span < n;
    const raster::TintChunk tintChunk = raster::ChunkOf(tint);
    const bool opaque = place.opaque;
    uint32_t* row = scratch.row.data();
    uint32_t* tintedTexels = scratch.factors.data();
    // Every row samples the same columns: work out their blocks once.
    if (!oneToOne)
        raster::PlanGather(scratch.gather, columns, n,
                           tintTexels ? static_cast<int>(scratch.factors.size()) : tw - first);
    auto sourceRow = [&](int y) {
        const int64_t k = place.flipV ? dh - 1 - (y - dy) : y - dy;
        return std::clamp<int64_t>(sy + ((incY / 2 + k * incY) >> 16), 0, th - 1);
    };
    // Opaque rows that sample the same texels are gathered together, each sample stored in
    // every one of them; a tint applied after the gather leaves them to the copy below.
    const bool gatherRows = opaque && !oneToOne && !(tinted && !tintTexels);
    constexpr int kMaxRows = 8;
    uint32_t* rowStarts[kMaxRows];
    int64_t lastSource = -1;
    const uint32_t* lastRow = nullptr;
    for (int y = y0; y < y1; ++y) {
        if (hidden && (y == y0 || y % CoverMap::kTileHeight == 0)) {
            CoverMap::Run* next = scratch.nextRuns.data();
            const int nextCount = cover->VisibleRuns(y / CoverMap::kTileHeight, x0, x1, ordinal, next);
            // A new row of tiles may show other columns, which the row above does not hold.
            if (nextCount != runCount || !std::equal(next, next + nextCount, runs, [](auto a, auto b) {
                    return a.x0 == b.x0 && a.x1 == b.x1;
                }))
                lastSource = -1;
            std::swap(scratch.runs, scratch.nextRuns);
            runs = scratch.runs.data();
            runCount = nextCount;
        }
        if (runCount == 0) continue;  // the whole row is stored again later
        const int64_t source = sourceRow(y);
        uint32_t* dst = RowAt(target, y) + x0;
        if (source == lastSource) {
            // Rows that sample the same texels come out the same: reuse the one above.
            for (int r = 0; r < runCount; ++r) {
                const int a = runs[r].x0 - x0, m = runs[r].x1 - runs[r].x0;
                scratch.stored += static_cast<uint64_t>(m);
                if (opaque)
                    std::memcpy(dst + a, lastRow + a, static_cast<size_t>(m) * sizeof(uint32_t));
                else
                    raster::BlendOver(dst + a, row + a, m);
            }
            continue;
        }
        const uint32_t* src = texels + source * tw;
        if (tintTexels) {
            if (runCount == 1 && runs[0].x0 == x0 && runs[0].x1 == x1) {
                raster::ModulateInto(tintedTexels, src, span, tintChunk);
            } else {
                // Only the texels that visible pixels show.
                for (int r = 0; r < runCount; ++r) {
                    const int a = columns[runs[r].x0 - x0], b = columns[runs[r].x1 - 1 - x0];
                    const int lo = std::min(a, b);
                    raster::ModulateInto(tintedTexels + lo, src + lo, std::max(a, b) - lo + 1, tintChunk);
                }
            }
            src = tintedTexels;
        }
        // Opaque rows go straight to the target; whole blocks of the gather may spill past a
        // run, but only into covered tiles (of the same row of tiles), whose pixels are stored
        // again later.
        if (gatherRows) {
            const int tileEnd = hidden ? (y / CoverMap::kTileHeight + 1) * CoverMap::kTileHeight : y1;
            const int limit = std::min({y1, y + kMaxRows, tileEnd});
            int rows = 1;
            rowStarts[0] = dst;
            while (y + rows < limit && sourceRow(y + rows) == source) {
                rowStarts[rows] = RowAt(target, y + rows) + x0;
                ++rows;
            }
            for (int r = 0; r < runCount; ++r) {
                const int a = runs[r].x0 - x0, m = runs[r].x1 - runs[r].x0;
                scratch.stored += static_cast<uint64_t>(m) * static_cast<uint64_t>(rows);
                raster::GatherPlannedRangeRows(rowStarts, rows, src, scratch.gather, a, a + m);
            }
            y += rows - 1;
            lastRow = rowStarts[rows - 1];
            lastSource = source;
            continue;
        }
        uint32_t* out = opaque ? dst : row;
        for (int r = 0; r < runCount; ++r) {
            const int a = runs[r].x0 - x0, m = runs[r].x1 - runs[r].x0;
            scratch.stored += static_cast<uint64_t>(m);
            if (oneToOne)
                std::memcpy(out + a, src + a, static_cast<size_t>(m) * sizeof(uint32_t));
            else
                raster::GatherPlannedRange(out, src, scratch.gather, a, a + m);
            if (tinted && !tintTexels) raster::ModulateInto(out + a, out + a, m, tintChunk);
            if (!opaque) raster::BlendOver(dst + a, row + a, m);
        }
        lastRow = dst;
        lastSource = source;
    }
}

}  // namespace engine
