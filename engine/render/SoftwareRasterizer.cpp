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
#include "engine/render/RasterSpans.h"
#include "engine/render/RasterThreadPool.h"
#include "engine/render/Texture.h"
#include "engine/render/TriangleRows.h"

namespace engine {

namespace {
// Coordinates are clamped to this before they become integers: far past any screen, and small
// enough that edge products stay inside 64 bits.
constexpr float kMaxCoordinate = 1 << 22;

// Truncation toward zero, as SDL turns float positions into pixels; false for NaN or infinity.
bool ToPixel(float v, int& out) {
    if (!std::isfinite(v)) return false;
    out = static_cast<int>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate));
    return true;
}

int FloorToPixel(float v) { return static_cast<int>(std::floor(std::clamp(v, -kMaxCoordinate, kMaxCoordinate))); }
int CeilToPixel(float v) { return static_cast<int>(std::ceil(std::clamp(v, -kMaxCoordinate, kMaxCoordinate))); }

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

uint32_t* RowAt(const RasterTarget& t, int y) { return t.pixels + static_cast<ptrdiff_t>(y) * t.stride; }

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

// floor(t) of a value well inside 64 bits, without a call into the maths library.
int64_t FloorToInt(double t) {
    const auto i = static_cast<int64_t>(t);
    return static_cast<double>(i) > t ? i - 1 : i;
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
        s.drawn = s.stored = 0;
        s.tintedTextures.Clear();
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
        for (int i = 0; i < n; ++i, at += step)
            columns[i] = static_cast<int>(sx + std::clamp<int64_t>(at >> 16, lo, hi)) - first;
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
        const int64_t k = place.flipV ? dh - 1 - (y - dy) : y - dy;
        const int64_t source = std::clamp<int64_t>(sy + ((incY / 2 + k * incY) >> 16), 0, th - 1);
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
        // run, but only into covered tiles, whose pixels are stored again later.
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

    // Where a row starts: its first pixel, the corners' weights there and its first texel.
    struct RowStart {
        int64_t lo = 0;
        int n = 0;  // pixels, 0 for none
        double w[3] = {};
        int64_t u = 0, v = 0;
    };
    const bool flatFill = !texture && uniform;
    // A corner at texel (0, 0) of a flat-coloured triangle adds nothing whatever its weight (a
    // sprite's two halves share one): its division can go.
    bool weighed[3];
    for (int k = 0; k < 3; ++k) weighed[k] = !uniform || tu[k] != 0 || tv[k] != 0;
    // The corners' weights at the row's first pixel and its first texel: divisions, left out
    // for rows whose every pixel is covered.
    auto weigh = [&](RowStart& r) {
        if (flatFill) return;
        for (int k = 0; k < 3; ++k)
            r.w[k] = weighed[k] ? static_cast<double>(rows.EdgeAt(k, r.lo)) / twiceArea : 0.0;
        if (texture) {
            r.u = fixed(interpolate(r.w, tu));
            r.v = fixed(interpolate(r.w, tv));
        }
    };

    uint32_t* row = scratch.row.data();
    uint32_t* factors = scratch.factors.data();
    const bool hidden = cover && cover->HidesAnyOf(ordinal);
    CoverMap::Run* runs = scratch.runs.data();
    CoverMap::Run* boxRuns = scratch.nextRuns.data();
    int boxRunCount = 0, boxTileRow = -1;
    RowStart r;
    for (int y = box.y0; y < box.y1; ++y, rows.Next()) {
        if (rows.empty()) continue;
        r.lo = rows.lo();
        r.n = static_cast<int>(rows.hi() - rows.lo() + 1);
        const int n = r.n;
        const int x0 = static_cast<int>(r.lo);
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
        weigh(r);
        // Texel coordinates change linearly along the row: when both ends are inside the
        // texture, every texel between is too.
        const int64_t uEnd = r.u + du * (n - 1), vEnd = r.v + dv * (n - 1);
        const bool inside = std::min(r.u, uEnd) >= 0 && (std::max(r.u, uEnd) >> 16) < tw && std::min(r.v, vEnd) >= 0 &&
                            (std::max(r.v, vEnd) >> 16) < th;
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
