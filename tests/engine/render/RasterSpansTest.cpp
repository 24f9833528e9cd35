#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "engine/render/RasterSpans.h"
#include "engine/render/RasterSpansPlain.h"

namespace engine::raster {
namespace {

// A planned gather gives the plain gather's pixels for every kind of row a quad can have,
// including blocks whose texels run up to the last one it may read.
TEST(RasterSpansTest, PlannedGatherMatchesThePlainGather) {
    struct Row {
        const char* name;
        int texels, pixels;
        bool mirrored;
    };
    const Row rows[] = {
        {"magnified 2x", 50, 100, false}, {"magnified 1.3x, mirrored", 77, 100, true},
        {"magnified 9x", 7, 63, false},   {"one to one", 40, 40, false},
        {"shrunk", 300, 61, false},       {"shrunk, mirrored", 90, 33, true},
        {"fewer pixels than a block", 3, 5, false},
        // A picture wider than the screen: blocks of 8 pixels over 9 to 16 texels, and past that.
        {"shrunk 2x", 200, 100, false},   {"shrunk 1.6x, mirrored", 160, 100, true},
        {"shrunk 1.2x", 120, 100, false}, {"shrunk 2.3x", 230, 100, false},
    };
    std::mt19937 rng(11);
    std::vector<uint32_t> texels(400);
    for (uint32_t& t : texels) t = static_cast<uint32_t>(rng());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<int> columns(static_cast<size_t>(r.pixels));
        for (int i = 0; i < r.pixels; ++i) {
            const int k = r.mirrored ? r.pixels - 1 - i : i;
            columns[static_cast<size_t>(i)] = static_cast<int>((int64_t{2 * k + 1} * r.texels) / (2 * r.pixels));
        }
        // As far as the texels go, and with the row cut just past the last texel used.
        for (const int readable : {r.texels, columns.empty() ? 0 : std::max(columns.front(), columns.back()) + 1}) {
            GatherPlan plan;
            PlanGather(plan, columns.data(), r.pixels, readable);
            std::vector<uint32_t> want(columns.size()), got(columns.size(), 0);
            Gather(want.data(), texels.data(), columns.data(), r.pixels);
            GatherPlanned(got.data(), texels.data(), plan);
            EXPECT_EQ(got, want) << "readable " << readable;
        }
    }
}

// Columns stepped in 32 bits are those of the 64-bit sums, clamped at either end, rising or
// falling (mirrored), magnified or shrunk.
TEST(RasterSpansTest, SteppedColumnsMatchWideSums) {
    struct Case {
        int32_t at, step, lo, hi, base;
        int n;
    };
    const Case cases[] = {
        {32768, 40000, -3, 60, 7, 100},        // magnified, clamped at the far end
        {0, 131072, 0, 1000, -5, 37},          // shrunk 2x
        {(100 << 16) + 5, -70000, 2, 99, 0, 101},  // mirrored, clamped at both ends
        {INT32_MAX - 65536 * 3, 65536, -9, 1 << 15, 3, 3},  // up to the top of the range
        {12345, 0, 0, 0, 11, 9},                // one texel
    };
    for (const Case& c : cases) {
        std::vector<int> got(static_cast<size_t>(c.n) + 1, -777), want(static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i)
            want[static_cast<size_t>(i)] =
                static_cast<int>(c.base + std::clamp<int64_t>((int64_t{c.at} + int64_t{i} * c.step) >> 16, c.lo, c.hi));
        StepColumns(got.data(), c.n, c.at, c.step, c.lo, c.hi, c.base);
        EXPECT_EQ(got.back(), -777) << "nothing written past n";
        got.pop_back();
        EXPECT_EQ(got, want) << "at " << c.at << " step " << c.step;
    }
}

// The affine walk of a turned sprite samples what 64-bit steps sample, whichever way it turns.
TEST(RasterSpansTest, AffineSamplesMatchWideSteps) {
    constexpr int kW = 37, kH = 23;
    std::vector<uint32_t> texels(kW * kH);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u);
    struct Walk {
        double u, v, du, dv;
        int n;
    };
    // Level walks (an upright image) load 8 texels of a row at a time: one to one, a step too
    // long for one load, a load ending on the texture's last texel and one that would pass it.
    const Walk walks[] = {{0.5, 0.5, 0.37, 0.21, 80}, {36.9, 22.9, -0.45, -0.28, 80}, {3.2, 20.1, 0.6, -0.8, 24},
                          {10, 10, 0, 0, 9},          {0, 5, 1.0 / 3, 0, 100},          {0, 22.5, 1, 0, 37},
                          {19.7, 22, 0.5, 0, 34},     {0, 3, 1.25, 0, 29},              {29, 22.5, 0.1, 0, 16},
                          {30.2, 22.5, 0, 0, 17}};
    for (const Walk& w : walks) {
        const auto u = static_cast<int32_t>(w.u * 65536), v = static_cast<int32_t>(w.v * 65536);
        const auto du = static_cast<int32_t>(w.du * 65536), dv = static_cast<int32_t>(w.dv * 65536);
        std::vector<uint32_t> want(static_cast<size_t>(w.n)), got(static_cast<size_t>(w.n));
        int64_t wu = u, wv = v;
        for (int i = 0; i < w.n; ++i, wu += du, wv += dv) want[static_cast<size_t>(i)] = texels[(wv >> 16) * kW + (wu >> 16)];
        SampleAffine(got.data(), texels.data(), kW, u, v, du, dv, w.n);
        EXPECT_EQ(got, want) << "from " << w.u << ", " << w.v;
    }
}

// The tint folded into the copy scales as the tint pass over a copy does, across chunk ends
// and in place.
TEST(RasterSpansTest, FoldedTintMatchesCopyThenTint) {
    std::mt19937 rng(5);
    const Tint tints[] = {TintOf(255, 128, 0, 255), TintOf(10, 200, 90, 77), TintOf(255, 255, 255, 1)};
    for (const Tint& tint : tints)
        for (const int n : {1, 63, 64, 65, 200}) {
            std::vector<uint32_t> src(static_cast<size_t>(n));
            for (uint32_t& p : src) p = static_cast<uint32_t>(rng());
            std::vector<uint32_t> want = src;
            Modulate(want.data(), n, tint);
            std::vector<uint32_t> got(src.size()), inPlace = src;
            const TintChunk chunk = ChunkOf(tint);
            ModulateInto(got.data(), src.data(), n, chunk);
            ModulateInto(inPlace.data(), inPlace.data(), n, chunk);
            EXPECT_EQ(got, want) << n << " pixels";
            EXPECT_EQ(inPlace, want) << n << " pixels in place";
        }
}

// Source pixels in runs of one kind: any bytes at all (not premultiplied), opaque, clear (all
// zero) and alpha 0 with colour left in, so that whole vector steps of each kind occur.
std::vector<uint32_t> RunsOfPixels(std::mt19937& rng, size_t n) {
    std::vector<uint32_t> out;
    while (out.size() < n) {
        const uint32_t kind = rng() % 4, run = 1 + rng() % 24;
        for (uint32_t i = 0; i < run && out.size() < n; ++i) {
            const auto bytes = static_cast<uint32_t>(rng());
            out.push_back(kind == 0 ? bytes : kind == 1 ? bytes | 0xff000000u : kind == 2 ? 0u : bytes & 0x00ffffffu);
        }
    }
    return out;
}

// Every span gives the plain loop's pixels to the bit for any bytes (wrapping where a pixel
// that is not premultiplied overflows), any length and any start, and writes nothing outside
// its span.
TEST(RasterSpansTest, SpansMatchThePlainLoopsForAnyBytes) {
    constexpr int kTexW = 61, kTexH = 29;
    std::mt19937 rng(23);
    std::vector<uint32_t> texture(kTexW * kTexH);
    for (uint32_t& t : texture) t = static_cast<uint32_t>(rng());
    // A walk from one texel to another inside the texture, picked by the source's first pixels.
    auto walk = [&](bool plainLoop, uint32_t* out, const uint32_t* src, int n) {
        const int32_t u = static_cast<int32_t>(src[0] % (kTexW << 16)),
                      v = static_cast<int32_t>(src[1] % (kTexH << 16));
        const int32_t uEnd = static_cast<int32_t>(src[2] % (kTexW << 16)),
                      vEnd = static_cast<int32_t>(src[3] % (kTexH << 16));
        const int32_t du = n > 1 ? (uEnd - u) / (n - 1) : 1 << 16, dv = n > 1 ? (vEnd - v) / (n - 1) : -1;
        (plainLoop ? plain::SampleAffine : SampleAffine)(out, texture.data(), kTexW, u, v, du, dv, n);
    };
    auto tintOf = [](uint32_t p) { return Tint{{uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)}}; };
    struct Span {
        const char* name;
        std::function<void(bool plainLoop, uint32_t* dst, const uint32_t* src, int n)> run;
    };
    // Each runs the plain loop or the chosen version (the vector one, where the CPU has it).
    const Span spans[] = {
        {"BlendOver", [](bool p, auto d, auto s, int n) { (p ? plain::BlendOver : BlendOver)(d, s, n); }},
        {"BlendSolid", [](bool p, auto d, auto s, int n) { (p ? plain::BlendSolid : BlendSolid)(d, s[0], n); }},
        {"BlendSolid, opaque",
         [](bool p, auto d, auto s, int n) { (p ? plain::BlendSolid : BlendSolid)(d, s[0] | 0xff000000u, n); }},
        {"ModulateEach", [](bool p, auto d, auto s, int n) { (p ? plain::ModulateEach : ModulateEach)(d, s, n); }},
        {"Modulate", [&](bool p, auto d, auto s, int n) { (p ? plain::Modulate : Modulate)(d, n, tintOf(s[0])); }},
        {"ModulateInto",
         [&](bool p, auto d, auto s, int n) {
             (p ? plain::ModulateInto : ModulateInto)(d, s + 1, n, ChunkOf(tintOf(s[0])));
         }},
        {"ModulateInto, in place",
         [&](bool p, auto d, auto s, int n) {
             (p ? plain::ModulateInto : ModulateInto)(d, d, n, ChunkOf(tintOf(s[0])));
         }},
        {"SampleAffine", walk},
    };
    std::vector<int> lengths;
    for (int n = 0; n <= 70; ++n) lengths.push_back(n);
    for (const int n : {200, 333, 517}) lengths.push_back(n);
    constexpr int kPad = 9;
    for (const Span& span : spans) {
        SCOPED_TRACE(span.name);
        for (const int n : lengths)
            for (const int at : {0, 1, 5}) {
                const size_t size = static_cast<size_t>(n + 2 * kPad);
                const std::vector<uint32_t> src = RunsOfPixels(rng, size);
                std::vector<uint32_t> want = RunsOfPixels(rng, size), got = want;
                span.run(true, want.data() + at, src.data() + at, n);
                span.run(false, got.data() + at, src.data() + at, n);
                ASSERT_EQ(got, want) << n << " pixels from " << at;
            }
    }
}

// The vector arithmetic holds for every pair of bytes, not only the ones random pixels hit:
// a byte scaled by any factor, and a byte under a source of any alpha, rounded down as exact
// integer division does.
TEST(RasterSpansTest, EveryPairOfBytesScalesAndBlendsRoundedDown) {
    std::vector<uint32_t> pixels(256 * 64), factors(pixels.size()), want(pixels.size());
    auto byte = [](uint32_t p, int c) { return (p >> (8 * c)) & 255u; };
    // Byte k of the pixels runs through every value for each factor byte k / 256.
    for (uint32_t k = 0; k < 4 * pixels.size(); ++k) {
        pixels[k / 4] |= (k & 255u) << (8 * (k % 4));
        factors[k / 4] |= (k >> 8) << (8 * (k % 4));
    }
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c) want[i] |= (byte(pixels[i], c) * byte(factors[i], c) / 255) << (8 * c);
    std::vector<uint32_t> scaled = pixels;
    ModulateEach(scaled.data(), factors.data(), static_cast<int>(scaled.size()));
    EXPECT_EQ(scaled, want);

    // Pixel i lies under a source of alpha i / 64 whose colour bytes are whatever they are.
    std::mt19937 rng(3);
    std::vector<uint32_t> dst(pixels.size()), src(pixels.size());
    for (size_t i = 0; i < dst.size(); ++i) {
        const uint32_t d = static_cast<uint32_t>(4 * (i % 64));
        dst[i] = d | (d + 1) << 8 | (d + 2) << 16 | (d + 3) << 24;
        src[i] = (static_cast<uint32_t>(i / 64) << 24) | (static_cast<uint32_t>(rng()) & 0xffffffu);
    }
    auto over = [&](uint32_t s, uint32_t d) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out |= ((byte(s, c) + byte(d, c) * (255 - (s >> 24)) / 255) & 255u) << (8 * c);
        return out;
    };
    for (size_t i = 0; i < dst.size(); ++i) want[i] = over(src[i], dst[i]);
    std::vector<uint32_t> blended = dst;
    BlendOver(blended.data(), src.data(), static_cast<int>(blended.size()));
    EXPECT_EQ(blended, want);
    for (uint32_t a = 0; a < 256; ++a) {
        const uint32_t s = a << 24 | (static_cast<uint32_t>(rng()) & 0xffffffu);
        std::vector<uint32_t> solid(dst.begin(), dst.begin() + 64), expected(64);
        for (size_t i = 0; i < 64; ++i) expected[i] = over(s, solid[i]);
        BlendSolid(solid.data(), s, 64);
        EXPECT_EQ(solid, expected) << "alpha " << a;
    }
}

}  // namespace
}  // namespace engine::raster
