// Frame cost of a busy hidden-object scene: 300 sprites and a HUD of 50 UI elements on a
// 1080x1920 portrait screen, headless. Reports medians over five repetitions.
// BM_FullSoftwareFrameVersusFloor measures the whole frame against the floor of its memory
// traffic: a memcpy of as many pixels as the frame writes, in one run (and a stricter floor
// that copies them from one cached row).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "bench/BenchScenes.h"
#include "bench/FrameFloor.h"

namespace {

using namespace engine;

// Gently bobs its object so that every frame has moving sprites, as the game's idle props do.
class Bob : public Component {
public:
    explicit Bob(float phase) : phase_(phase) {}
    void Start() override { base_ = transform().localPosition(); }
    void Update() override {
        const float t = world().time().time() + phase_;
        transform().SetLocalPosition({base_.x, base_.y + 0.05f * std::sin(t * 2), base_.z});
    }

private:
    float phase_;
    Vec3 base_{};
};

std::unique_ptr<Engine> MakeScene(bool render) {
    Log::SetEcho(false);
    EngineConfig config;
    config.headless = true;
    config.render = render;
    config.screenWidth = 1080;
    config.screenHeight = 1920;
    auto engine = std::make_unique<Engine>(config);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject().transform().SetPosition({0, 0, -10});
    // A full-screen backdrop and props whose images are 32..88 texels, drawn magnified at
    // 61..169 pixels on screen (camera half-height 5 units, 100 texels per unit): 0.6 to 1.7 cm
    // on this screen. Every tenth prop is turned, most are tinted, every seventh is see-through.
    auto* backdrop = GameObject::Create("backdrop")->AddComponent<SpriteRenderer>();
    backdrop->SetSprite(Sprite::Create(Texture::Solid(540, 960, Color::White()), {}, {0.5f, 0.5f}, 96));
    backdrop->SetSortingOrder(-1);
    std::vector<std::shared_ptr<const Sprite>> sprites;
    for (int i = 0; i < 8; ++i) {
        const int size = 32 + 8 * i;
        sprites.push_back(Sprite::Create(Texture::Solid(size, size, Color::White())));
    }
    for (int i = 0; i < 300; ++i) {
        auto* go = GameObject::Create("prop");
        const float x = -2.5f + 5.f * static_cast<float>(i % 20) / 19.f;
        const float y = -4.5f + 9.f * static_cast<float>(i / 20) / 14.f;
        go->transform().SetPosition({x, y, 0});
        if (i % 10 == 0) go->transform().SetLocalRotation(static_cast<float>(i % 30) - 15.f);  // a few tilted props
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites[static_cast<size_t>(i) % sprites.size()]);
        r->SetColor(Color{1, 1 - static_cast<float>(i % 5) * 0.1f, 1, i % 7 == 0 ? 0.8f : 1.f});
        r->SetSortingOrder(i % 11);
        go->AddComponent<Bob>(static_cast<float>(i) * 0.37f);
    }
    bench_scenes::AddHud();
    engine->Step();  // warm up: starts, first frame, list capacity
    return engine;
}

void BM_UpdateAndBuildDrawList(benchmark::State& state) {
    auto engine = MakeScene(false);
    DrawList list;
    engine->pipeline().BuildDrawList(list);
    for (auto _ : state) {
        engine->Step();
        engine->pipeline().BuildDrawList(list);
        benchmark::DoNotOptimize(list.quadCount());
    }
}
BENCHMARK(BM_UpdateAndBuildDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The offscreen rasteriser alone, drawing the same frame's list again and again.
void BM_RasterizeDrawList(benchmark::State& state) {
    auto engine = MakeScene(true);
    DrawList list;
    engine->pipeline().BuildDrawList(list);
    for (auto _ : state) engine->renderer().Submit(list);
}
BENCHMARK(BM_RasterizeDrawList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FullSoftwareFrame(benchmark::State& state) {
    auto engine = MakeScene(true);
    for (auto _ : state) engine->Step();
}
BENCHMARK(BM_FullSoftwareFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Frames against the floors of their memory traffic (bench/FrameFloor.h): frame_over_floor
// (target <= 2.5) and frame_over_cached_row_floor.
void BM_FullSoftwareFrameVersusFloor(benchmark::State& state) {
    auto engine = MakeScene(true);
    engine->Step();
    const uint64_t written = engine->renderer().rasterizer().pixelsDrawn();
    bench_floor::FrameFloor copy(static_cast<size_t>(engine->renderer().width()),
                                 static_cast<size_t>(engine->renderer().height()));
    bench_floor::TimeAgainstFloors(state, copy, [] {}, [&] {
        engine->Step();
        return written;
    });
    state.counters["pixels_drawn_M"] = static_cast<double>(written) / 1e6;
    state.counters["pixels_stored_M"] = static_cast<double>(engine->renderer().rasterizer().pixelsStored()) / 1e6;
}
BENCHMARK(BM_FullSoftwareFrameVersusFloor)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
