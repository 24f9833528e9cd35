// Resident memory while the seven stories are opened one after another, each as a full screen
// that replaces the one before, the way the stage list opens a stage: the stage's picture data,
// its picture sprite and every hidden object's sprite through StageResLoader, on sprite
// renderers in the screen's scene. A story atlas is about 100 MB decoded; the target is a peak
// within 1.5 x the resident memory with one story open, i.e. an atlas goes with the screen
// that used it. Memory is read from /proc/self/status (VmRSS, VmHWM); the peak is reset with
// /proc/self/clear_refs once the first story is open.
// Needs the baked assets in <build>/bin/assets (target quillmoor_assets).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "data/DataService.h"
#include "data/GameDatabase.h"
#include "data/StageResLoader.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStories = 7;
constexpr const char* kStageScene = "BenchStage";
constexpr const char* kEmptyScene = "BenchEmpty";

using bench_folders::BakedAssets;

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
double StatusMiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        std::istringstream value(line.substr(field.size() + 1));
        double kib = 0;
        value >> kib;
        return kib / 1024;
    }
    return 0;
}

// Starts a new peak from the current resident size.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out.flush());
}

struct AtlasBench {
    AtlasBench() : assets(BakedAssets()) {
        if (!fs::exists(assets / (qm::StageResLoader::GetAtlasPath(1) + ".json"))) {
            error = "no baked assets at " + assets.string() + " (build the quillmoor_assets target first)";
            return;
        }
        engine = bench_folders::BakedContentEngine(scratch, assets);
        content = std::make_unique<qm::DataService>(qm::GameDatabase::databaseName);
        engine->scenes().RegisterBuilder(kStageScene, [this](engine::Scene&) { BuildStage(); });
        engine->scenes().RegisterBuilder(kEmptyScene, [](engine::Scene&) {});
    }

    // The first stage of the story, built as the game screen builds it.
    void BuildStage() {
        const auto stages = content->GetStoryStagesInOrder(story);
        if (stages.empty()) return;
        const qm::StageData& stage = stages.front();
        auto data = qm::StageResLoader::LoadStagePictureData(stage.story_id, stage.picture_name);
        auto picture = qm::StageResLoader::LoadPictureSprite(stage.story_id, stage.picture_name);
        if (!data || !picture) return;
        auto* root = engine::GameObject::Create("Picture");
        root->AddComponent<engine::SpriteRenderer>()->SetSprite(picture);
        for (const auto& object : data->hiddenObjects) {
            auto sprite = qm::StageResLoader::LoadHiddenObjSprite(stage.story_id, stage.order_in_story,
                                                                  object.sprite_name);
            if (!sprite) continue;
            engine::GameObject::Create(object.sprite_name, root)->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
            ++spritesShown;
        }
        ++storiesShown;
    }

    // Replaces the screen, as a full-screen load does, and lets the frame run it.
    void Open(const char* scene, int storyId) {
        story = storyId;
        engine->scenes().LoadScene(scene, engine::LoadSceneMode::Single);
        engine->Step();
    }

    bench_folders::ScratchFolder scratch{"qm-atlasbench-"};
    fs::path assets;
    std::string error;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<qm::DataService> content;
    int story = 1;
    int storiesShown = 0;
    int spritesShown = 0;
};

// Counters, in MiB: one_story (resident with story 1 open), peak (highest resident while
// stories 2..7 open in turn), final (resident with story 7 open), after_close (once an empty
// screen replaced it), and peak_over_one_story (target <= 1.5).
void BM_OpenEveryStoryInTurn(benchmark::State& state) {
    AtlasBench bench;
    if (!bench.error.empty()) return state.SkipWithError(bench.error.c_str());
    double oneStory = 0, peak = 0, last = 0, afterClose = 0;
    for (auto _ : state) {
        bench.Open(kStageScene, 1);
        oneStory = StatusMiB("VmRSS");
        if (!ResetPeak()) return state.SkipWithError("cannot reset the peak through /proc/self/clear_refs");
        for (int story = 2; story <= kStories; ++story) bench.Open(kStageScene, story);
        last = StatusMiB("VmRSS");
        peak = StatusMiB("VmHWM");
        bench.Open(kEmptyScene, 0);
        afterClose = StatusMiB("VmRSS");
    }
    if (bench.storiesShown != kStories) return state.SkipWithError("a story's stage did not load (see the log)");
    state.counters["one_story_mib"] = oneStory;
    state.counters["peak_mib"] = peak;
    state.counters["final_mib"] = last;
    state.counters["after_close_mib"] = afterClose;
    state.counters["peak_over_one_story"] = oneStory > 0 ? peak / oneStory : 0;
    state.counters["sprites"] = bench.spritesShown;
}
BENCHMARK(BM_OpenEveryStoryInTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
