/*
 * Builds the temporary house-ad folder for the tests: it draws small PNG files, writes them where
 * the index says they are, and saves the index beside them. The same two tables drive the writing
 * and the reverse lookup from size to name, so the two cannot drift apart. Setup errors are
 * thrown, which stops a test before it runs on half a folder.
 */
#include "tests/ads/HouseAdsFolder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/storage/Files.h"
#include "sdk/HouseAdIndex.h"

namespace qm::testing {

namespace {

struct Picture {
    const char* promotes;
    const char* variant;
    int width, height;
};
// Which returns the first match, so no two rows may share a size. The endless rows double those of
// story_1, 18x32 against 9x16, which keeps the aspect and still tells them apart.
constexpr Picture kFullscreen[] = {
    {"story_1", "phone", 9, 16},    {"story_1", "tall", 9, 20},    {"story_1", "tablet", 12, 16},
    {"endless", "phone", 18, 32},   {"endless", "tall", 18, 40},   {"endless", "tablet", 24, 32},
};
constexpr Picture kBanner = {"all", "banner", 32, 5};

void SavePng(const std::string& file, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    // One flat colour will do, since the tests tell pictures by size.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // The result is kept until the surface has been freed, so the throw below does not leak it.
    int saved = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (saved != 0) throw std::runtime_error(IMG_GetError());
}

// Writes the picture as well as describing it. The path in the entry is relative to the assets
// folder, for example Ads/House/story_1_phone.png.
nlohmann::json Entry(const std::string& folder, const Picture& p) {
    std::string file = std::string("Ads/House/") + p.promotes + "_" + p.variant + ".png";
    SavePng(folder + "/" + file, p.width, p.height);
    return {{"file", file}, {"promotes", p.promotes}, {"width", p.width}, {"height", p.height}};
}

}  // namespace

// path_ is read from dir_, which works because dir_ is declared first and so is constructed first.
HouseAdsFolder::HouseAdsFolder() : path_(dir_.str()) {
    nlohmann::json index = {{"fullscreen", nlohmann::json::array()}, {"banner", nlohmann::json::array()}};
    for (const auto& p : kFullscreen) index["fullscreen"].push_back(Entry(path_, p));
    index["banner"].push_back(Entry(path_, kBanner));
    if (!engine::Files::WriteFileAtomic(path_ + "/" + sdk::HouseAdIndex::kPath, index.dump()))
        throw std::runtime_error("cannot write the house-ad index");
}

// 18x32 gives "endless phone". The banner has no promotion in its name and comes back as plain
// "banner".
std::string HouseAdsFolder::Which(int width, int height) {
    for (const auto& p : kFullscreen)
        if (p.width == width && p.height == height) return std::string(p.promotes) + " " + p.variant;
    if (width == kBanner.width && height == kBanner.height) return "banner";
    return "?";
}

}  // namespace qm::testing
