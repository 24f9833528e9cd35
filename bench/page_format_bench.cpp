// Atlas page format, PNG or QOI: the same story atlas pages encoded both ways by the bake's own
// writers, then decoded through IMG_Load (the call Texture::Load makes), alternating so that
// drift in the machine hits both alike. Reports per page the file sizes, the decode medians and
// the encode time of each format. The source pages are the baked ones (either format), found in
// <build>/bin/assets (target quillmoor_assets).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bake/Canvas.h"
#include "tools/bake/FileUtil.h"
#include "tools/bake/PngWriter.h"
#include "tools/bake/QoiWriter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kAtlas = "StageImages/AtlasStory_1";
constexpr int kPngLevel = 6;  // the level the atlas writer uses

fs::path BakedAssets() {
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    if (!base) return {};
    std::error_code ec;
    return fs::weakly_canonical(fs::path(base.get()) / ".." / "bin" / "assets", ec);
}

double MsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// One baked page decoded once, and its two encodings written to a scratch folder.
struct PageFiles {
    explicit PageFiles(size_t page) {
        const fs::path index = BakedAssets() / (std::string(kAtlas) + ".json");
        std::ifstream in(index, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || doc.is_discarded() || !doc.contains("pages") || !doc["pages"].is_array()) {
            error = "no atlas index at " + index.string() + " (build the quillmoor_assets target first)";
            return;
        }
        if (page >= doc["pages"].size() || !doc["pages"][page].is_string()) {
            error = "the atlas has no page " + std::to_string(page);
            return;
        }
        source = (index.parent_path() / doc["pages"][page].get<std::string>()).string();
        bake::SurfacePtr decoded(IMG_Load(source.c_str()));
        if (!decoded) {
            error = "cannot decode " + source + ": " + IMG_GetError();
            return;
        }
        canvas = std::make_unique<bake::Canvas>(std::move(decoded));
        std::random_device rd;
        folder = fs::temp_directory_path() / ("qm-pagebench-" + std::to_string(rd()));
        fs::create_directories(folder);
        png = (folder / "page.png").string();
        qoi = (folder / "page.qoi").string();
        bake::FileUtil::WriteAtomically(png, bake::PngWriter::Encode(*canvas, kPngLevel));
        bake::FileUtil::WriteAtomically(qoi, bake::QoiWriter::Encode(*canvas));
    }
    ~PageFiles() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;

    std::string error, source, png, qoi;
    fs::path folder;
    std::unique_ptr<bake::Canvas> canvas;
};

bool Decode(const std::string& file) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    benchmark::DoNotOptimize(surface);
    const bool ok = surface != nullptr;
    SDL_FreeSurface(surface);
    return ok;
}

void SetPageCounters(benchmark::State& state, const PageFiles& files) {
    state.counters["width"] = files.canvas->width();
    state.counters["height"] = files.canvas->height();
    state.counters["png_MB"] = static_cast<double>(fs::file_size(files.png)) / 1e6;
    state.counters["qoi_MB"] = static_cast<double>(fs::file_size(files.qoi)) / 1e6;
}

// One iteration decodes the page as PNG, then as QOI. Counters: both medians in ms,
// qoi_over_png for decode time, and both file sizes.
void BM_DecodePngVersusQoi(benchmark::State& state) {
    PageFiles files(static_cast<size_t>(state.range(0)));
    if (!files.error.empty()) return state.SkipWithError(files.error.c_str());
    std::vector<double> png, qoi;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!Decode(files.png)) return state.SkipWithError("the PNG page did not decode");
        png.push_back(MsSince(start));
        start = Clock::now();
        if (!Decode(files.qoi)) return state.SkipWithError("the QOI page did not decode");
        qoi.push_back(MsSince(start));
    }
    SetPageCounters(state, files);
    const double pngMs = Median(png), qoiMs = Median(qoi);
    state.counters["png_decode_ms"] = pngMs;
    state.counters["qoi_decode_ms"] = qoiMs;
    state.counters["qoi_over_png"] = pngMs > 0 ? qoiMs / pngMs : 0;
}
BENCHMARK(BM_DecodePngVersusQoi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

// The bake's encode of one page, one format per benchmark (encoding dominates the pictures step).
void BM_EncodePng(benchmark::State& state) {
    PageFiles files(static_cast<size_t>(state.range(0)));
    if (!files.error.empty()) return state.SkipWithError(files.error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(bake::PngWriter::Encode(*files.canvas, kPngLevel));
    SetPageCounters(state, files);
}
BENCHMARK(BM_EncodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EncodeQoi(benchmark::State& state) {
    PageFiles files(static_cast<size_t>(state.range(0)));
    if (!files.error.empty()) return state.SkipWithError(files.error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(bake::QoiWriter::Encode(*files.canvas));
    SetPageCounters(state, files);
}
BENCHMARK(BM_EncodeQoi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
