// Opening a stage: the story atlas pages decoded to textures plus the stage's picture data
// parsed, the way the game does it, against two yardsticks: the read floor (the pages'
// decoded RGBA read from the page cache into fresh buffers, the least any loader that has to
// produce those bytes can do) and the bare decode of the same page images (IMG_Load). The
// target is the stage load within 2 x the read floor. BM_StageLoadVersusFloor times all three,
// alternating, in the same run and reports their medians and the ratios.
// Needs the baked assets in <build>/bin/assets (target quillmoor_assets).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchFolders.h"
#include "data/PictureData.h"
#include "data/StageResLoader.h"
#include "engine/Engine.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Resources.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStory = 1;
constexpr const char* kPicture = "kitchen_1";

using bench_folders::BakedAssets;

// The page image files the story atlas index lists, or the reason they cannot be used.
struct AtlasPages {
    std::vector<std::string> files;
    std::string error;
};

AtlasPages ReadAtlasPages(const fs::path& assets) {
    AtlasPages out;
    const fs::path index = assets / (qm::StageResLoader::GetAtlasPath(kStory) + ".json");
    std::ifstream in(index, std::ios::binary);
    if (!in) {
        out.error = "no baked assets at " + assets.string() + " (build the quillmoor_assets target first)";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("pages") || !doc["pages"].is_array()) {
        out.error = "the atlas index " + index.string() + " lists no pages";
        return out;
    }
    for (const auto& page : doc["pages"])
        if (page.is_string()) out.files.push_back((index.parent_path() / page.get<std::string>()).string());
    if (out.files.empty()) out.error = "the atlas index " + index.string() + " lists no pages";
    return out;
}

// A headless engine over the baked assets, set up as a phone build would be.
struct StageBench {
    StageBench() : assets(BakedAssets()), pages(ReadAtlasPages(assets)) {
        if (!pages.error.empty()) return;
        engine = bench_folders::BakedContentEngine(scratch, assets);
        if (!fs::exists(assets / (qm::PictureData::GetResPath(kPicture) + ".json")))
            pages.error = "no picture data for " + std::string(kPicture) + " in " + assets.string();
    }

    // One stage opened from cold caches; false when a piece did not load.
    bool LoadStage() {
        engine::Resources& res = engine->resources();
        res.Clear();
        auto atlas = qm::StageResLoader::LoadAtlas(kStory);
        auto data = qm::StageResLoader::LoadStagePictureData(kStory, kPicture);
        const bool loaded = atlas && atlas->spriteCount() > 0 && data && !data->hiddenObjects.empty();
        benchmark::DoNotOptimize(data);
        atlas.reset();
        res.Clear();  // the textures are freed inside the timing, as the decode frees its surfaces
        return loaded;
    }

    // The same page files decoded and freed, nothing else.
    bool DecodePages() const {
        bool decoded = true;
        for (const std::string& file : pages.files) {
            SDL_Surface* surface = IMG_Load(file.c_str());
            decoded = decoded && surface != nullptr;
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
        return decoded;
    }

    // Writes every page's decoded RGBA to a file of its own, for the read floor; false when a
    // page cannot be decoded or written.
    bool WriteDecodedPages() {
        for (size_t i = 0; i < pages.files.size(); ++i) {
            std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(IMG_Load(pages.files[i].c_str()),
                                                                             &SDL_FreeSurface);
            if (!surface) return false;
            const fs::path file = scratch.path / ("page" + std::to_string(i) + ".rgba");
            std::ofstream out(file, std::ios::binary);
            for (int y = 0; y < surface->h; ++y)
                out.write(static_cast<const char*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                          static_cast<std::streamsize>(surface->w) * 4);
            if (!out) return false;
            decodedFiles.push_back({file.string(), static_cast<size_t>(surface->w) * surface->h * 4});
        }
        return true;
    }

    // The read floor: each page's decoded bytes from the page cache into a fresh buffer.
    bool ReadDecodedPages() const {
        bool read = true;
        for (const auto& [file, bytes] : decodedFiles) {
            auto buffer = std::make_unique_for_overwrite<uint8_t[]>(bytes);
            std::unique_ptr<FILE, decltype(&std::fclose)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
            read = read && in && std::fread(buffer.get(), 1, bytes, in.get()) == bytes;
            benchmark::DoNotOptimize(buffer.get());
        }
        return read;
    }

    bench_folders::ScratchFolder scratch{"qm-stagebench-"};
    std::vector<std::pair<std::string, size_t>> decodedFiles;
    fs::path assets;
    AtlasPages pages;
    std::unique_ptr<engine::Engine> engine;
};

void BM_StageLoad(benchmark::State& state) {
    StageBench bench;
    if (!bench.pages.error.empty()) return state.SkipWithError(bench.pages.error.c_str());
    for (auto _ : state)
        if (!bench.LoadStage()) return state.SkipWithError("the stage did not load (see the log)");
    state.counters["pages"] = static_cast<double>(bench.pages.files.size());
}
BENCHMARK(BM_StageLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BarePageDecode(benchmark::State& state) {
    StageBench bench;
    if (!bench.pages.error.empty()) return state.SkipWithError(bench.pages.error.c_str());
    for (auto _ : state)
        if (!bench.DecodePages()) return state.SkipWithError("a page image did not decode");
    state.counters["pages"] = static_cast<double>(bench.pages.files.size());
}
BENCHMARK(BM_BarePageDecode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// The three loads alternating, so that drift in the machine hits them alike; one iteration is
// one round. Counters: the medians in milliseconds, stage_over_floor (target <= 2) and
// stage_over_decode.
void BM_StageLoadVersusFloor(benchmark::State& state) {
    StageBench bench;
    if (!bench.pages.error.empty()) return state.SkipWithError(bench.pages.error.c_str());
    if (!bench.WriteDecodedPages()) return state.SkipWithError("the decoded pages could not be written");
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    std::vector<double> stage, floor, decode;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!bench.LoadStage()) return state.SkipWithError("the stage did not load (see the log)");
        stage.push_back(ms(start));
        start = Clock::now();
        if (!bench.ReadDecodedPages()) return state.SkipWithError("the decoded pages could not be read");
        floor.push_back(ms(start));
        start = Clock::now();
        if (!bench.DecodePages()) return state.SkipWithError("a page image did not decode");
        decode.push_back(ms(start));
    }
    const double stageMs = Median(stage), floorMs = Median(floor), decodeMs = Median(decode);
    state.counters["stage_ms"] = stageMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["decode_ms"] = decodeMs;
    state.counters["stage_over_floor"] = floorMs > 0 ? stageMs / floorMs : 0;
    state.counters["stage_over_decode"] = decodeMs > 0 ? stageMs / decodeMs : 0;
}
BENCHMARK(BM_StageLoadVersusFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
