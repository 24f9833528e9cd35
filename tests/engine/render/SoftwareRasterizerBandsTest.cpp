#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RasterThreadPool.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

using Pixels = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// A texture of random straight-alpha texels; alpha 255 everywhere when opaque.
std::shared_ptr<Texture> NoiseTexture(int w, int h, bool opaque, std::mt19937& rng) {
    // RGBA32 names the byte order in memory, so offset 3 of a pixel is alpha on any machine. Rows
    // are stepped by pitch, which may be larger than w * 4.
    Pixels s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y) {
        auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int i = 0; i < w * 4; ++i) p[i] = static_cast<uint8_t>(rng());
        if (opaque)
            for (int x = 0; x < w; ++x) p[x * 4 + 3] = 255;
    }
    return Texture::FromSurface(s.get());
}

class SoftwareRasterizerBandsTest : public testing::HeadlessTest {
protected:
    // Tall and of an odd height, so that bands have uneven heights.
    static constexpr int kWidth = 181, kHeight = 613;

    void SetUp() override {
        HeadlessTest::SetUp();
        // A braced list is evaluated left to right, so the textures draw from rng_ in a fixed
        // order; reordering them changes the texels, and with them the recorded hashes.
        textures_ = {NoiseTexture(7, 5, true, rng_), NoiseTexture(16, 16, false, rng_), NoiseTexture(1, 1, false, rng_),
                     NoiseTexture(64, 3, true, rng_)};
        for (const auto& t : textures_) ASSERT_TRUE(t);
    }

    // The distribution is built anew for each call and keeps nothing, so reseeding rng_ alone
    // replays a whole list.
    float Coord(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    Color RandomColor() {
        return {Coord(0, 1), Coord(0, 1), Coord(0, 1), rng_() % 3 == 0 ? 1.f : Coord(0, 1)};
    }
    // One pick in five is null, which makes an untextured primitive. The list gets bare pointers,
    // so textures_ has to outlive it.
    const Texture* RandomTexture() {
        const size_t pick = rng_() % (textures_.size() + 1);
        return pick == textures_.size() ? nullptr : textures_[pick].get();
    }

    // A busy frame: a clear under an opaque backdrop, then quads (scaled, mirrored, tinted,
    // see-through), turned and vertex-coloured triangles and clips, many of them crossing
    // band edges, and a second clear part way through.
    DrawList BusyList() {
        DrawList list;
        list.AddClear(Color{0.2f, 0.3f, 0.4f, 1});
        list.AddQuad(textures_[0].get(), {}, {Vec2{0, 0}, Vec2{kWidth, 0}, Vec2{kWidth, kHeight}, Vec2{0, kHeight}},
                     Color::White());
        for (int i = 0; i < 400; ++i) {
            // 200 is not a multiple of 9 and each earlier clip was popped in its own iteration, so
            // this clear meets no open clip.
            if (i == 200) list.AddClear(Color{0.5f, 0.1f, 0.1f, 0.5f});
            const bool clipped = i % 9 == 0;
            if (clipped) list.PushClip({Coord(-20, kWidth), Coord(-20, kHeight), Coord(0, 120), Coord(0, 260)});
            const float x = Coord(-40, kWidth), y = Coord(-40, kHeight);
            const float w = Coord(-60, 140), h = Coord(-60, 300);  // negative: mirrored
            if (i % 3 != 2) {
                const Texture* t = RandomTexture();
                // About half the textured quads leave out the first texel column: a 7 x 5 texture
                // is then read from x = 1 over 6 columns. With no texture the && stops before rng_
                // is drawn from.
                const Rect src = t && rng_() % 2 ? Rect{1, 0, static_cast<float>(t->width()) - 1,
                                                        static_cast<float>(t->height())}
                                                 : Rect{};
                list.AddQuad(t, src, {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}},
                             rng_() % 2 ? Color::White() : RandomColor());
            } else {
                const bool flatColour = rng_() % 2 == 0;
                // Drawn even when the corners get colours of their own; skipping it then would
                // shift every later random number.
                const Rgba8 flat = Rgba8::From(RandomColor());
                std::array<DrawVertex, 3> v;
                for (DrawVertex& d : v)
                    d = {{x + Coord(-80, 80), y + Coord(-200, 200)},
                         flatColour ? flat : Rgba8::From(RandomColor()),
                         {Coord(-0.2f, 1.2f), Coord(-0.2f, 1.2f)}};
                const uint32_t idx[] = {0, 1, 2};
                list.AddGeometry(RandomTexture(), v, idx);
            }
            if (clipped) list.PopClip();
        }
        return list;
    }

    std::vector<uint32_t> Render(SoftwareRasterizer& rasterizer, const DrawList& list) {
        std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xFF00FF00u);
        rasterizer.Draw(list, {frame.data(), kWidth, kHeight, kWidth});
        return frame;
    }

    std::mt19937 rng_{20261223};
    std::vector<std::shared_ptr<Texture>> textures_;
};

TEST_F(SoftwareRasterizerBandsTest, EveryThreadCountDrawsTheSamePixels) {
    SoftwareRasterizer single;
    ASSERT_EQ(single.threadCount(), 1);
    for (int seed = 0; seed < 4; ++seed) {
        rng_.seed(static_cast<uint32_t>(seed));
        const DrawList list = BusyList();
        const std::vector<uint32_t> expected = Render(single, list);
        for (int threads = 2; threads <= SoftwareRasterizer::kMaxThreads; ++threads) {
            SoftwareRasterizer banded;
            banded.SetThreadCount(threads);
            ASSERT_EQ(banded.threadCount(), threads);
            // Twice: the second frame reuses the pool and its scratch rows.
            for (int frame = 0; frame < 2; ++frame) {
                const std::vector<uint32_t> got = Render(banded, list);
                // Counting gives one message per frame instead of up to 110953. first keeps the
                // index of the first difference: 400 would be x 38, y 2 in a frame 181 wide.
                size_t differing = 0, first = got.size();
                for (size_t i = 0; i < got.size(); ++i)
                    if (got[i] != expected[i] && differing++ == 0) first = i;
                EXPECT_EQ(differing, 0u) << "seed " << seed << ", " << threads << " threads, first at x "
                                         << first % kWidth << " y " << first / kWidth;
            }
        }
    }
}

// FNV-1a over the frame's bytes.
uint64_t Fingerprint(const std::vector<uint32_t>& frame) {
    // Bytes come from shifts, lowest first, so the hash depends on the pixel values and not on the
    // machine's byte order. Alpha counts too.
    uint64_t h = 14695981039346656037ull;
    for (uint32_t p : frame)
        for (int shift = 0; shift < 32; shift += 8) h = (h ^ ((p >> shift) & 0xFF)) * 1099511628211ull;
    return h;
}

// The busy frames, with turned quads, strongly magnified and tinted sprites on top, keep the
// exact pixels they had before the span loops were rewritten for speed (and on every CPU:
// vector units or none). A change here must be a deliberate change of the rasteriser.
TEST_F(SoftwareRasterizerBandsTest, FramesKeepTheirExactPixels) {
    const uint64_t expected[] = {12514522599353768937ull, 14400872964026036657ull, 11097522344965679745ull};
    for (int seed = 0; seed < 3; ++seed) {
        rng_.seed(static_cast<uint32_t>(seed));
        DrawList list = BusyList();
        for (int i = 0; i < 60; ++i) {
            const Texture* t = textures_[rng_() % textures_.size()].get();
            const float cx = Coord(0, kWidth), cy = Coord(0, kHeight), half = Coord(2, 90), turn = Coord(-3.2f, 3.2f);
            // The corners are the centre plus or minus (c, s) and (s, -c), two vectors of equal
            // length at right angles. The quad therefore stays a square whatever s is scaled by;
            // the random factor only changes its size and angle.
            const float c = std::cos(turn) * half, s = std::sin(turn) * half * Coord(0.5f, 1.5f);
            const Color tint = i % 3 == 0 ? Color::White() : RandomColor();
            if (i % 2 == 0)
                list.AddQuad(t, {}, {Vec2{cx - c, cy - s}, Vec2{cx + s, cy - c}, Vec2{cx + c, cy + s}, Vec2{cx - s, cy + c}},
                             tint);  // turned
            else
                list.AddQuad(t, {}, {Vec2{cx, cy}, Vec2{cx + 9 * half, cy}, Vec2{cx + 9 * half, cy + 5 * half},
                                     Vec2{cx, cy + 5 * half}},
                             tint);  // many pixels per texel
        }
        SoftwareRasterizer r;
        EXPECT_EQ(Fingerprint(Render(r, list)), expected[seed]) << "seed " << seed;
    }
}

// Pixels under a later opaque quad or clear are not stored, and the frame comes out exactly as
// when every pixel is stored: covers at odd offsets across tile edges, reaching the target's
// ragged right and bottom edges, clipped, mirrored, solid, tinted, under see-through quads, with
// the spill of whole gather blocks next to each visible run, in one band or several.
TEST_F(SoftwareRasterizerBandsTest, CoveredPixelsAreSkippedWithTheSamePixels) {
    for (int seed = 0; seed < 3; ++seed) {
        rng_.seed(static_cast<uint32_t>(100 + seed));
        DrawList list = BusyList();
        const Texture* opaqueImages[] = {textures_[0].get(), textures_[3].get(), nullptr};
        for (int i = 0; i < 120; ++i) {
            const bool clipped = i % 7 == 0;
            if (clipped) list.PushClip({Coord(-9, kWidth), Coord(-9, kHeight), Coord(5, 90), Coord(5, 200)});
            // Corners near tile edges: 8k - 1, 8k, 8k + 1 and fractions between.
            const float x = 8.f * static_cast<float>(rng_() % 24) + Coord(-1.5f, 1.5f) - 8;
            const float y = 8.f * static_cast<float>(rng_() % 78) + Coord(-1.5f, 1.5f) - 8;
            const float w = i % 5 == 0 ? kWidth - x + 3 : Coord(-70, 90), h = i % 6 == 0 ? kHeight - y + 2 : Coord(-70, 150);
            const Color tint = i % 4 == 0 ? RandomColor() : Color{Coord(0, 1), Coord(0, 1), Coord(0, 1), 1};
            list.AddQuad(opaqueImages[rng_() % 3], {}, {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}},
                         tint);
            if (clipped) list.PopClip();
        }
        for (int threads : {1, 3}) {
            SoftwareRasterizer all, skipping;
            all.SetSkipCovered(false);
            all.SetThreadCount(threads);
            skipping.SetThreadCount(threads);
            const std::vector<uint32_t> want = Render(all, list), got = Render(skipping, list);
            size_t differing = 0, first = got.size();
            for (size_t p = 0; p < got.size(); ++p)
                if (got[p] != want[p] && differing++ == 0) first = p;
            EXPECT_EQ(differing, 0u) << "seed " << seed << ", " << threads << " threads, first at x " << first % kWidth
                                     << " y " << first / kWidth;
            EXPECT_EQ(skipping.pixelsDrawn(), all.pixelsDrawn());
            EXPECT_EQ(all.pixelsStored(), all.pixelsDrawn());
            EXPECT_LT(skipping.pixelsStored(), all.pixelsDrawn() * 3 / 4) << "seed " << seed;
        }
    }
}

// Triangles of every kind keep their exact pixels: slivers, huge and far-off corners (clamped
// before they become pixels), both windings, corners on the clip's edges, textured inside and
// outside the texture, flat and vertex colours, opaque and see-through.
TEST_F(SoftwareRasterizerBandsTest, TrianglesKeepTheirExactPixels) {
    const uint64_t expected[] = {16130019511358557008ull, 8111923012951934418ull, 18117752470009900859ull};
    for (int seed = 0; seed < 3; ++seed) {
        rng_.seed(static_cast<uint32_t>(100 + seed));
        DrawList list;
        list.AddClear(Color{0.2f, 0.3f, 0.4f, 1});
        for (int i = 0; i < 300; ++i) {
            const bool clipped = i % 7 == 0;
            if (clipped) list.PushClip({Coord(-20, kWidth), Coord(-20, kHeight), Coord(0, 120), Coord(0, 260)});
            const float x = Coord(-40, kWidth), y = Coord(-40, kHeight);
            // Mostly sprite-sized, then slivers along either axis, then corners far past the screen.
            const float reach = i % 10 == 4 ? 6e6f : 150.f;
            const bool sliver = i % 5 == 3;
            const bool flatColour = rng_() % 3 != 0;
            const Rgba8 flat = Rgba8::From(RandomColor());
            std::array<DrawVertex, 3> v;
            for (DrawVertex& d : v) {
                const float ox = Coord(-reach, reach), oy = Coord(-reach, reach);
                d = {{x + (sliver && i % 2 ? Coord(-1.5f, 1.5f) : ox), y + (sliver && !(i % 2) ? Coord(-1.5f, 1.5f) : oy)},
                     flatColour ? flat : Rgba8::From(RandomColor()),
                     {Coord(-0.3f, 1.3f), Coord(-0.3f, 1.3f)}};
            }
            if (i % 11 == 0) v[1].position = {v[0].position.x, v[2].position.y};  // a right angle on whole pixels
            if (!flatColour && i % 2 == 0)
                for (DrawVertex& d : v) d.color.a = 255;  // opaque shades
            const uint32_t idx[] = {0, 1, 2};
            list.AddGeometry(RandomTexture(), v, idx);
            if (clipped) list.PopClip();
        }
        SoftwareRasterizer r;
        EXPECT_EQ(Fingerprint(Render(r, list)), expected[seed]) << "seed " << seed;
    }
}

// Many short runs back to back: a worker that wakes late must neither miss a job nor run one
// twice, nor run one of a newer run with an older run's job.
TEST(RasterThreadPoolTest, RunsEveryJobOnceOnAKnownSlot) {
    for (int threads : {1, 2, 4}) {
        RasterThreadPool pool(threads);
        ASSERT_EQ(pool.threadCount(), threads);
        for (int run = 0; run < 2000; ++run) {
            // Cycles through 1 to 9, so a run of nine is followed by a run of one, where a
            // leftover index would show up at once.
            const int count = 1 + run % 9;
            // hits and job live on this stack frame and hits is read right after Run, so the pool
            // must have finished every job when Run returns.
            std::array<int, 9> hits{};
            std::atomic<bool> badSlot{false};
            auto job = [&](int index, int slot) {
                ++hits[static_cast<size_t>(index)];  // each index has one owner: no race
                if (slot < 0 || slot >= threads) badSlot = true;
            };
            pool.Run(count, job);
            // All nine counters are checked, so a job beyond count is caught as well as one missed
            // or repeated.
            for (int i = 0; i < 9; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)], i < count ? 1 : 0) << "run " << run;
            ASSERT_FALSE(badSlot);
        }
    }
}

TEST_F(SoftwareRasterizerBandsTest, ThreadCountCanChangeBetweenFramesAndIsClamped) {
    rng_.seed(7);
    const DrawList list = BusyList();
    SoftwareRasterizer reference;
    const std::vector<uint32_t> expected = Render(reference, list);
    SoftwareRasterizer r;
    // Goes up, down, to a very large count and to 0, which comes back as 1. It ends on 2 so that
    // the move below takes over a rasteriser set to more than one thread.
    for (int threads : {3, 1, 99, 0, 2}) {
        r.SetThreadCount(threads);
        EXPECT_EQ(r.threadCount(), std::clamp(threads, 1, SoftwareRasterizer::kMaxThreads));
        EXPECT_EQ(Render(r, list), expected) << threads << " threads";
    }
    SoftwareRasterizer moved(std::move(r));
    EXPECT_EQ(Render(moved, list), expected);
}

TEST_F(SoftwareRasterizerBandsTest, EnvironmentForcesTheThreadCount) {
    const char* before = std::getenv("QM_RASTER_THREADS");
    // Copied at once, since setenv and unsetenv may invalidate the pointer from getenv. Later,
    // before is only tested for null, to tell unset from set.
    const std::string saved = before ? before : "";
    unsetenv("QM_RASTER_THREADS");
    const int automatic = SoftwareRasterizer::DefaultThreadCount();
    EXPECT_GE(automatic, 1);
    EXPECT_LE(automatic, SoftwareRasterizer::kMaxThreads);
    struct Case {
        const char* value;
        int expected;  // 0: the automatic count, with an error logged
    };
    // An expected -1 also means the automatic count, but with no error logged. The checks use
    // EXPECT, so a failure still reaches the code that restores the variable.
    for (const Case& c : {Case{"1", 1}, Case{"3", 3}, Case{"", -1}, Case{"0", 0}, Case{"5", 0}, Case{"two", 0},
                          Case{"2x", 0}, Case{"-1", 0}}) {
        // Otherwise an error logged for the previous value would count for this one.
        log_.Clear();
        setenv("QM_RASTER_THREADS", c.value, 1);
        const int got = SoftwareRasterizer::DefaultThreadCount();
        EXPECT_EQ(got, c.expected > 0 ? c.expected : automatic) << '"' << c.value << '"';
        EXPECT_EQ(log_.Contains("QM_RASTER_THREADS", LogType::Error), c.expected == 0) << '"' << c.value << '"';
    }
    if (before)
        setenv("QM_RASTER_THREADS", saved.c_str(), 1);
    else
        unsetenv("QM_RASTER_THREADS");
}

}  // namespace
}  // namespace engine
