// Cost of a typical HUD: 50 UI elements (panels, icons, labels, a row and a grid) on a
// scaled 1080x2340 portrait canvas, updated and turned into a draw list each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "bench/BenchScenes.h"

namespace {

using namespace engine;

std::unique_ptr<Engine> MakeHud() {
    Log::SetEcho(false);
    EngineConfig config;
    config.headless = true;
    config.render = false;
    config.screenWidth = 1080;
    config.screenHeight = 2340;
    auto engine = std::make_unique<Engine>(config);
    bench_scenes::AddHud();
    engine->Step();  // starts, first layout
    engine->Step();
    return engine;
}

void BM_UiUpdateAndBuildDrawList(benchmark::State& state) {
    auto engine = MakeHud();
    DrawList list;
    engine->pipeline().BuildDrawList(list);
    for (auto _ : state) {
        engine->Step();
        list.Clear();
        engine->pipeline().BuildDrawList(list);
        benchmark::DoNotOptimize(list.quadCount());
    }
    state.counters["triangles"] = static_cast<double>(list.indices().size() / 3);
}
BENCHMARK(BM_UiUpdateAndBuildDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
