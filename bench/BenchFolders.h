#pragma once
// Folders and the engine shared by the benchmarks that read the baked content.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace bench_folders {

namespace fs = std::filesystem;

// <build>/bench/../bin/assets, found from the running program.
inline fs::path BakedAssets() {
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    if (!base) return {};
    std::error_code ec;
    return fs::weakly_canonical(fs::path(base.get()) / ".." / "bin" / "assets", ec);
}

// A data folder that goes with the benchmark, so no player's saves are touched.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& prefix) {
        std::random_device rd;
        path = fs::temp_directory_path() / (prefix + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path path;
};

// A headless engine over the baked assets, set up as a phone build would be, saving into scratch.
inline std::unique_ptr<engine::Engine> BakedContentEngine(const ScratchFolder& scratch, const fs::path& assets) {
    engine::Log::SetEcho(false);
    engine::EngineConfig config;
    config.headless = true;
    config.render = false;
    config.dataDir = (scratch.path / "data").string();
    config.assetsDir = assets.string();
    return std::make_unique<engine::Engine>(config);
}

}  // namespace bench_folders
