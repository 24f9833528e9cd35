// The endless field from the baked atlas "MiniGame/Endless/Standard/Objects":
// - BM_BuildField: a whole field for a 1080x2400 screen from its seed (grid, packing, every
//   picker made from its template with its hit area). Target <= 5 ms.
// - BM_SaveRandomState: the durable write of the field's seed file, which the build also does.
// - BM_ReplacePicker: the swap after one right pick (candidate scan, new picture and score,
//   the show animation started). Target <= 0.2 ms.
// - BM_PackField/{1,2,4}: the packing alone at 1x, 2x and 4x a phone screen's area; the
//   complexity fit over the cell count must come out O(N).
// - BM_ShakingFieldStepAndDrawList: one engine step of a full 1080x2400 field with every picker
//   shaking, plus building the frame's draw list. Target <= 0.3 ms.
// - BM_ShakingFieldSoftwareFrame: the same whole frame with the software rasteriser. Target
//   <= 4 ms on two cores (`taskset -c A,B`).
// Needs the baked assets in <build>/bin/assets (target quillmoor_assets).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "data/StageResLoader.h"
#include "endless/EndlessObjectPicker.h"
#include "endless/EndlessRenderObjectPicker.h"
#include "endless/EndlessStageData.h"
#include "endless/FieldGrid.h"
#include "endless/FieldPacker.h"
#include "endless/PickerTemplate.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteAtlas.h"

namespace {

namespace fs = std::filesystem;
using qm::EndlessRenderObjectPicker;

using bench_folders::BakedAssets;
using bench_folders::ScratchFolder;

// A headless engine over the baked assets with the endless atlas's pictures loaded.
struct FieldBench {
    ScratchFolder data{"qm-fieldbench-"};
    std::unique_ptr<engine::Engine> engine;
    std::vector<EndlessRenderObjectPicker::SpritePtr> sprites;

    explicit FieldBench(bool render = false) {
        engine::Log::SetEcho(false);
        engine::EngineConfig config;
        config.headless = true;
        config.render = render;
        config.screenWidth = 1080;
        config.screenHeight = 2400;
        config.assetsDir = BakedAssets().string();
        config.dataDir = data.path.string();
        config.seed = 7;
        engine = std::make_unique<engine::Engine>(config);
        qm::RegisterPickerTemplate(engine->templates());
        const qm::EndlessStageData stage;
        auto atlas = qm::StageResLoader::LoadMiniGameAtlas(stage.Name(), qm::ToString(stage.Mode()), stage.AssetGroup());
        for (size_t i = 0; atlas && i < atlas->spriteCount(); ++i)
            if (auto s = atlas->GetSprite(stage.AssetGroup() + "_" + std::to_string(i))) sprites.push_back(s);
    }

    bool Ready(benchmark::State& state) {
        if (sprites.empty()) state.SkipWithError("no baked endless atlas in bin/assets");
        return !sprites.empty();
    }

    EndlessRenderObjectPicker* NewField() {
        auto* root = engine::GameObject::Create("Field");
        auto* field = root->AddComponent<EndlessRenderObjectPicker>();
        field->objectPickerGroup = root;
        field->bgSize = {10.8f, 24.f};
        field->Setup(qm::EndlessStageData{});
        field->SetSprites(sprites);
        return field;
    }
    void Drop(EndlessRenderObjectPicker* field) {
        engine::GameObject::Destroy(&field->gameObject());
        engine->Step();
    }
};

void BM_BuildField(benchmark::State& state) {
    FieldBench bench;
    if (!bench.Ready(state)) return;
    size_t pickers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EndlessRenderObjectPicker* field = bench.NewField();
        field->InitRandomState();
        state.ResumeTiming();
        field->FillTexture();
        state.PauseTiming();
        pickers = field->allObjPicker().size();
        bench.Drop(field);
        state.ResumeTiming();
    }
    state.counters["pickers"] = static_cast<double>(pickers);
}
BENCHMARK(BM_BuildField)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The durable write of "/RandomState.txt" that goes with each field, apart: its time is the
// disk's (sync, rename, folder sync), not the field's.
void BM_SaveRandomState(benchmark::State& state) {
    FieldBench bench;
    EndlessRenderObjectPicker* field = bench.NewField();
    field->randomSeed = 123456789;
    for (auto _ : state) field->SaveRandomState();
}
BENCHMARK(BM_SaveRandomState)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReplacePicker(benchmark::State& state) {
    FieldBench bench;
    if (!bench.Ready(state)) return;
    EndlessRenderObjectPicker* field = bench.NewField();
    field->BuildField();
    const size_t full = field->allObjPicker().size();
    size_t next = 0;
    for (auto _ : state) {
        // A field thinned to half by removals is built again, outside the timing.
        if (field->allObjPicker().size() < full / 2) {
            state.PauseTiming();
            bench.Drop(field);
            field = bench.NewField();
            field->BuildField();
            state.ResumeTiming();
        }
        const auto& pickers = field->allObjPicker();
        field->ChangeSpriteObjectWhenPickCorrect(pickers[next++ % pickers.size()].get());
    }
}
BENCHMARK(BM_ReplacePicker)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The packing alone over a phone screen's cells (1080x2400: 270 x 600) times the argument.
void BM_PackField(benchmark::State& state) {
    FieldBench bench;
    if (!bench.Ready(state)) return;
    EndlessRenderObjectPicker* field = bench.NewField();
    std::vector<qm::Footprint> footprints;
    for (const auto& s : bench.sprites)
        footprints.push_back(EndlessRenderObjectPicker::FootprintOf(*s, field->paddingObjPicker));
    const qm::PackingRules rules = field->Rules();
    const int scale = static_cast<int>(state.range(0));
    const int width = scale == 4 ? 540 : 270;
    const int height = scale == 1 ? 600 : 1200;
    size_t placed = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        qm::FieldGrid grid(width, height);
        engine::Random random(seed++);
        placed = 0;
        qm::FieldPacker::Pack(rules, footprints, grid, random, [&](const qm::Placement&) { ++placed; });
        benchmark::DoNotOptimize(placed);
    }
    state.SetComplexityN(static_cast<int64_t>(width) * height);
    state.counters["cells"] = static_cast<double>(width) * height;
    state.counters["pictures"] = static_cast<double>(placed);
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(width) * height, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PackField)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// A full phone field under a camera with every picker shaking, as while the player holds a
// finger down; the first frames start the shakes.
std::unique_ptr<FieldBench> ShakingField(bool render) {
    auto bench = std::make_unique<FieldBench>(render);
    if (bench->sprites.empty()) return bench;
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(12);
    camera->transform().SetPosition({5.4f, 12, -10});
    EndlessRenderObjectPicker* field = bench->NewField();
    field->BuildField();
    field->ShakeObjects();
    for (int i = 0; i < 30; ++i) bench->engine->Step();
    return bench;
}

void BM_ShakingFieldStepAndDrawList(benchmark::State& state) {
    auto bench = ShakingField(false);
    if (!bench->Ready(state)) return;
    engine::DrawList list;
    bench->engine->pipeline().BuildDrawList(list);
    for (auto _ : state) {
        bench->engine->Step();
        bench->engine->pipeline().BuildDrawList(list);
        benchmark::DoNotOptimize(list.quadCount());
    }
    state.counters["quads"] = static_cast<double>(list.quadCount());
}
BENCHMARK(BM_ShakingFieldStepAndDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ShakingFieldSoftwareFrame(benchmark::State& state) {
    auto bench = ShakingField(true);
    if (!bench->Ready(state)) return;
    for (auto _ : state) bench->engine->Step();
}
BENCHMARK(BM_ShakingFieldSoftwareFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
