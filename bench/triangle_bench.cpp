// The rasteriser's triangles alone: the turned sprites and radial fills of a busy frame, drawn
// into a phone-sized target again and again. The whole frame is measured by frame_bench.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

// Both the engine's screen and the pixel buffer take this size, but the positions in TriangleList
// are fixed pixels that do not follow it. The fans reach y = 1850, so a shorter target would cut
// them off and change the measured work.
constexpr int kWidth = 1080, kHeight = 1920;

// 60 turned sprites of 61..169 pixels (square images of 32..88 texels), a third of them tinted
// and one in seven see-through, and 16 radial fills of 90 pixels, each a fan of 4 triangles.
DrawList TriangleList(const std::vector<std::shared_ptr<Texture>>& textures) {
    DrawList list;
    for (int i = 0; i < 60; ++i) {
        // The vector must not be empty, and it has to outlive the list's use, since only raw
        // pointers are handed over.
        const Texture* t = textures[static_cast<size_t>(i) % textures.size()].get();
        const float cx = 60.f + static_cast<float>(i % 10) * 100.f, cy = 100.f + static_cast<float>(i / 10) * 300.f;
        // With the caller's eight textures, size and image step together: i % 8 = 0 shows 32
        // texels on 60 pixels and 7 shows 88 on 165, both 1.875 times. The turn runs from about
        // -15 to +14 degrees and is zero at i = 15 and 45.
        const float half = 30.f + static_cast<float>(i % 8) * 7.5f, turn = static_cast<float>(i % 30 - 15) * 0.0175f;
        const float c = std::cos(turn) * half, s = std::sin(turn) * half;
        const Color tint = i % 3 == 0 ? Color{1, 0.8f, 1, 1} : Color::White();
        // Corners go round the centre from (-half, -half) before turning. Sprite 30 (centre x 60,
        // half 75) has a corner near x = -32, so clipping at the left edge is exercised too.
        list.AddQuad(t, {}, {Vec2{cx - c + s, cy - s - c}, Vec2{cx + c + s, cy + s - c}, Vec2{cx + c - s, cy + s + c},
                             Vec2{cx - c - s, cy - s + c}},
                     i % 7 == 0 ? tint.WithAlpha(0.8f) : tint);
    }
    for (int i = 0; i < 16; ++i) {
        const float x = 100.f + static_cast<float>(i % 4) * 220.f, y = 1400.f + static_cast<float>(i / 4) * 120.f;
        const Rgba8 white = Rgba8::From(Color::White());
        const std::array<DrawVertex, 6> fan = {DrawVertex{{x + 45, y + 45}, white, {0.5f, 0.5f}},
                                               DrawVertex{{x + 45, y + 90}, white, {0.5f, 1}},
                                               DrawVertex{{x, y + 90}, white, {0, 1}},
                                               DrawVertex{{x, y}, white, {0, 0}},
                                               DrawVertex{{x + 90, y}, white, {1, 0}},
                                               DrawVertex{{x + 90, y + 30}, white, {1, 0.33f}}};
        // Every triangle shares the centre, vertex 0. Together they cover 5737.5 of the square's
        // 8100 square pixels, about 71%.
        const uint32_t idx[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5};
        list.AddGeometry(textures[0].get(), fan, idx);
    }
    return list;
}

void BM_RasterizeTriangles(benchmark::State& state) {
    Log::SetEcho(false);
    EngineConfig config;
    config.headless = true;
    config.render = true;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    Engine engine(config);
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 8; ++i) textures.push_back(Texture::Solid(32 + 8 * i, 32 + 8 * i, Color::White()));
    const DrawList list = TriangleList(textures);
    // Filled once, outside the timed loop: no clearing is measured, and later passes blend over
    // the previous pass's picture.
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0xFF204060u);
    SoftwareRasterizer rasterizer;
    for (auto _ : state) {
        rasterizer.Draw(list, {pixels.data(), kWidth, kHeight, kWidth});
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pixels_M"] = static_cast<double>(rasterizer.pixelsDrawn()) / 1e6;
}
BENCHMARK(BM_RasterizeTriangles)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
