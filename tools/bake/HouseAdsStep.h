#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/bake/Recipes.h"

namespace bake {

struct BakeConfig;

// The "houseads" step: the house ads the game shows when no ad server is given. For each story
// and the endless mode a full-screen picture in each of HouseAdPainter::kSizes
// ("Ads/House/story_{id}_{size}.png", "Ads/House/endless_{size}.png"), one banner strip
// ("Ads/House/banner.png"), and the index the game reads, kIndex (the format sdk/HouseAdIndex.h
// reads).
class HouseAdsStep {
  public:
    static constexpr const char* kIndex = "Ads/House/house_ads.json";
    static constexpr const char* kTitle = "Quillmoor";
    static constexpr const char* kEndlessName = "Ror'u Rozi";

    HouseAdsStep(const BakeConfig& config, const Recipes& stories, int threads, std::ostream& log);
    void Run(const std::string& codeHash);

    // The problems of a baked folder's house ads for these stories, one line each: the index
    // unreadable, a story or the endless mode without all its sizes, no banner, or a listed
    // picture missing or of another size than listed.
    static std::vector<std::string> Verify(const std::filesystem::path& dir, const std::vector<int>& storyIds);

  private:
    const BakeConfig& config_;
    const Recipes& stories_;
    int threads_;
    std::ostream& log_;
};

}  // namespace bake
