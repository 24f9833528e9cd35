// The game screen while the player pans and zooms: a 2160-wide picture with 20 hidden objects,
// the wanted strip of 20 entries, the HUD and two found effects (star trails) running, on a
// 1080x1920 screen, headless. BM_GameScreenStepAndDrawList is one engine step plus the draw
// list (target 0.3 ms), BM_GameScreenSoftwareFrame the whole software frame (target 4 ms on two
// cores), BM_TapResolvedAndSaved the frame in which a tap finds an object and saves the
// progress (within the frame: 16.7 ms), BM_GameScreenFrameVersusFloor the software frame against
// a memcpy of as many pixels as it writes. BM_GameScreenOpenVersusDecode opens the screen on
// stage 1_1 from cold caches up to its first drawn frame, against the bare decode of story 1's
// atlas pages, alternating in one run (target 1.3 x).
// Needs the baked assets in <build>/bin/assets (target quillmoor_assets).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "bench/BenchFolders.h"
#include "bench/FrameFloor.h"
#include "data/GameDatabase.h"
#include "data/PictureData.h"
#include "data/StageResLoader.h"
#include "data/StageSaveData.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TrailEffect.h"
#include "engine/storage/Resources.h"
#include "game/GameFindSceneData.h"
#include "game/CameraZoom.h"
#include "game/FindHiddenObjectRuler.h"
#include "game/GameFindController.h"
#include "game/GameFindScene.h"
#include "game/GameSkin.h"
#include "game/HiddenObject.h"
#include "game/StagePictureSetup.h"

namespace {

namespace fs = std::filesystem;
using engine::InputEvent;
using engine::Vec2;

constexpr int kObjects = 20;

InputEvent Pointer(InputEvent::Type type, Vec2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    return e;
}

// Twenty objects of story 1 on the picture of its first stage: the first stage's own, then
// others from the story's later stages (their sprites share the story's atlas).
qm::PictureData TwentyObjects(const qm::PictureData& first) {
    qm::PictureData data = first;
    std::set<std::string> names;
    for (const auto& o : data.hiddenObjects) names.insert(o.sprite_name);
    for (int order = 2; order <= 12 && data.hiddenObjects.size() < kObjects; ++order) {
        auto other = qm::StageResLoader::LoadStagePictureData(1, "kitchen_" + std::to_string(order));
        if (!other) continue;
        for (const auto& o : other->hiddenObjects)
            if (data.hiddenObjects.size() < kObjects && names.insert(o.sprite_name).second)
                data.hiddenObjects.push_back(o);
    }
    return data;
}

// A looping star trail like the found effect's.
void AddStarTrail(engine::GameObject& parent, engine::Vec3 at) {
    auto* trail = engine::GameObject::Create("StarTrail", &parent);
    trail->transform().SetPosition(at);
    auto* stars = trail->AddComponent<engine::ParticleEffect>();
    engine::ParticleEffect::Settings s;
    s.sprite = qm::GameSkinSprite("star_full");
    s.emissionRate = 40;
    s.lifetime = 0.5f;
    s.startSize = 0.3f;
    s.minSpeed = 0.2f;
    s.maxSpeed = 0.8f;
    stars->SetSettings(s);
    stars->SetSortingOrder(1100);
    stars->Play();
    auto* ribbon = trail->AddComponent<engine::TrailEffect>();
    engine::TrailEffect::Settings r;
    r.startWidth = 0.25f;
    ribbon->SetSettings(r);
}

struct GameScreenBench {
    explicit GameScreenBench(bool render) : scratch("qm-game-screen-bench-") {
        const fs::path assets = bench_folders::BakedAssets();
        engine::Log::SetEcho(false);
        engine::EngineConfig config;
        config.headless = true;
        config.render = render;
        config.screenWidth = 1080;
        config.screenHeight = 1920;
        config.dataDir = (scratch.path / "data").string();
        config.assetsDir = assets.string();
        engine = std::make_unique<engine::Engine>(config);
        auto stage = qm::GameDatabase::Service().GetStageData(1, 1);
        auto first = stage ? qm::StageResLoader::LoadStagePictureData(1, stage->picture_name) : std::nullopt;
        if (!stage || !first) {
            error = "no stage 1_1 in the baked assets at " + assets.string();
            return;
        }
        screen = qm::BuildGameFindScreen();
        view = screen->parts().view;
        if (!view.Prepare(*stage, TwentyObjects(*first))) {
            error = "stage 1_1 cannot be played";
            return;
        }
        engine->Step();
        objects = view.picture->HiddenObjects().size();
        // Two found effects under way.
        AddStarTrail(*view.root, {-2, 1, 0});
        AddStarTrail(*view.root, {3, -2, 0});
        engine->Step();
    }

    // One frame of a finger circling on the picture, with a wheel step in or out now and then.
    void PanAndZoomFrame() {
        const float t = static_cast<float>(frame_++) / 60.f;
        const Vec2 at{540 + 250 * std::cos(t), 900 + 250 * std::sin(t)};
        auto& input = engine->input();
        if (!down_) {
            input.Feed(Pointer(InputEvent::Type::PointerDown, at));
            down_ = true;
        } else {
            input.Feed(Pointer(InputEvent::Type::PointerMove, at));
        }
        if (frame_ % 45 == 0) {
            InputEvent wheel = Pointer(InputEvent::Type::Wheel, at);
            wheel.wheelSteps = (frame_ / 45) % 4 < 2 ? 1.f : -1.f;
            input.Feed(wheel);
        }
    }

    bench_folders::ScratchFolder scratch;
    std::unique_ptr<engine::Engine> engine;
    qm::GameFindController* screen = nullptr;
    qm::StagePlayView view;
    size_t objects = 0;
    std::string error;

private:
    int frame_ = 0;
    bool down_ = false;
};

void BM_GameScreenStepAndDrawList(benchmark::State& state) {
    GameScreenBench bench(false);
    if (!bench.error.empty()) return state.SkipWithError(bench.error.c_str());
    engine::DrawList list;
    for (auto _ : state) {
        bench.PanAndZoomFrame();
        bench.engine->Step();
        bench.engine->pipeline().BuildDrawList(list);
        benchmark::DoNotOptimize(list.quadCount());
    }
    state.counters["objects"] = static_cast<double>(bench.objects);
    state.counters["quads"] = static_cast<double>(list.quadCount());
}
BENCHMARK(BM_GameScreenStepAndDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GameScreenSoftwareFrame(benchmark::State& state) {
    GameScreenBench bench(true);
    if (!bench.error.empty()) return state.SkipWithError(bench.error.c_str());
    for (auto _ : state) {
        bench.PanAndZoomFrame();
        bench.engine->Step();
    }
}
BENCHMARK(BM_GameScreenSoftwareFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame against the floors of its memory traffic (bench/FrameFloor.h), each floor
// copying as many pixels as its frame drew (panning and zooming change the count a little).
void BM_GameScreenFrameVersusFloor(benchmark::State& state) {
    GameScreenBench bench(true);
    if (!bench.error.empty()) return state.SkipWithError(bench.error.c_str());
    auto& renderer = bench.engine->renderer();
    bench_floor::FrameFloor copy(static_cast<size_t>(renderer.width()), static_cast<size_t>(renderer.height()));
    std::vector<double> written, stored;
    bench_floor::TimeAgainstFloors(
        state, copy, [&] { bench.PanAndZoomFrame(); },
        [&] {
            bench.engine->Step();
            const uint64_t pixels = renderer.rasterizer().pixelsDrawn();
            written.push_back(static_cast<double>(pixels));
            stored.push_back(static_cast<double>(renderer.rasterizer().pixelsStored()));
            return pixels;
        });
    state.counters["pixels_drawn_M"] = bench_floor::Median(written) / 1e6;
    state.counters["pixels_stored_M"] = bench_floor::Median(stored) / 1e6;
}
BENCHMARK(BM_GameScreenFrameVersusFloor)->Unit(benchmark::kMillisecond)->Iterations(50);

// The frame in which a tap's release lands on an unfound object: the find, its effect's start
// and the durable save of the progress.
void BM_TapResolvedAndSaved(benchmark::State& state) {
    GameScreenBench bench(true);
    if (!bench.error.empty()) return state.SkipWithError(bench.error.c_str());
    size_t next = 0;
    const auto& hidden = bench.view.picture->HiddenObjects();
    for (auto _ : state) {
        state.PauseTiming();
        while (next < hidden.size() && hidden[next]->isFound()) ++next;
        if (next >= hidden.size()) {
            state.ResumeTiming();
            state.SkipWithError("ran out of objects");
            break;
        }
        const engine::Vec3 p = hidden[next]->transform().position();
        // Centre the object so that nothing of the interface covers it.
        bench.view.camera->transform().SetPosition({p.x, p.y, -10});
        bench.engine->Step();
        const Vec2 at = bench.view.camera->WorldToPixel({p.x, p.y});
        bench.engine->input().Feed(Pointer(InputEvent::Type::PointerDown, at));
        bench.engine->Step();
        bench.engine->input().Feed(Pointer(InputEvent::Type::PointerUp, at));
        state.ResumeTiming();
        bench.engine->Step();
        state.PauseTiming();
        if (!hidden[next]->isFound()) state.SkipWithError("the tap found nothing");
        state.ResumeTiming();
    }
    state.counters["saved"] = static_cast<double>(
        qm::User::GetStageSave(bench.view.ruler->stageData()).foundHiddenObjects.size());
}
BENCHMARK(BM_TapResolvedAndSaved)->Unit(benchmark::kMillisecond)->Iterations(kObjects - 2)->Repetitions(5)->ReportAggregatesOnly(true);

// The page files story 1's atlas index lists.
std::vector<std::string> StoryPages(const fs::path& assets) {
    const fs::path index = assets / (qm::StageResLoader::GetAtlasPath(1) + ".json");
    std::ifstream in(index, std::ios::binary);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> files;
    if (doc.is_object() && doc.contains("pages") && doc["pages"].is_array())
        for (const auto& page : doc["pages"])
            if (page.is_string()) files.push_back((index.parent_path() / page.get<std::string>()).string());
    return files;
}

void BM_GameScreenOpenVersusDecode(benchmark::State& state) {
    GameScreenBench bench(true);
    if (!bench.error.empty()) return state.SkipWithError(bench.error.c_str());
    engine::GameObject::Destroy(bench.view.root);
    bench.engine->Step();
    const auto pages = StoryPages(bench_folders::BakedAssets());
    if (pages.empty()) return state.SkipWithError("story 1's atlas lists no pages");
    const auto stage = qm::GameDatabase::Service().GetStageData(1, 1);
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); };
    std::vector<double> open, decode;
    for (auto _ : state) {
        bench.engine->resources().Clear();
        auto start = Clock::now();
        qm::GameFindController* screen = qm::BuildGameFindScreen();
        screen->OnActive(std::any(qm::GameFindSceneData(*stage)));
        bench.engine->Step();  // the first frame, drawn; taps are taken from the next one
        open.push_back(ms(start));
        if (screen->gameState() != qm::GameFindController::GameState::Playing)
            return state.SkipWithError("the stage did not open");
        engine::GameObject::Destroy(&screen->gameObject());
        bench.engine->Step();
        bench.engine->resources().Clear();
        start = Clock::now();
        for (const std::string& file : pages) {
            SDL_Surface* surface = IMG_Load(file.c_str());
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
        decode.push_back(ms(start));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["open_ms"] = median(open);
    state.counters["decode_ms"] = median(decode);
    state.counters["open_over_decode"] = median(decode) > 0 ? median(open) / median(decode) : 0;
}
BENCHMARK(BM_GameScreenOpenVersusDecode)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
