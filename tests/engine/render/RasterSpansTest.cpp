#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/RasterSpans.h"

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

// The affine walk of a turned sprite samples what 64-bit steps sample, whichever way it turns.
TEST(RasterSpansTest, AffineSamplesMatchWideSteps) {
    constexpr int kW = 37, kH = 23;
    std::vector<uint32_t> texels(kW * kH);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u);
    struct Walk {
        double u, v, du, dv;
        int n;
    };
    const Walk walks[] = {{0.5, 0.5, 0.37, 0.21, 80}, {36.9, 22.9, -0.45, -0.28, 80}, {3.2, 20.1, 0.6, -0.8, 24},
                          {10, 10, 0, 0, 9}, {0, 5, 1.0 / 3, 0, 100}};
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

}  // namespace
}  // namespace engine::raster
