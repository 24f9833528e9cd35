#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/bake/ContentRecipes.h"
#include "tools/bake/Recipes.h"

namespace bake {

struct BakeConfig;

// The bake steps beyond the stories: "items" (PlayerItemData records), "endless" (field atlas,
// bot names, leaderboard atlas), "skin" (UI atlas, themes, their atlases, loading and splash
// pictures) and "sounds" (music loops and effects). Each is skipped when its inputs are unchanged.
class ContentSteps {
  public:
    static constexpr const char* kRecipeFile = "content.json";
    static constexpr const char* kSkinAtlas = "UI/Skin";
    static constexpr const char* kThemeAtlasName = "UI";
    static constexpr int kLoadingPictures = 2;

    // Throws BakeError naming a broken recipe.
    ContentSteps(const BakeConfig& config, const Recipes& stories, int threads, std::ostream& log);
    void Run(const std::string& codeHash);

    // The field pictures draw on the art of every story and the shared decoys, each code once.
    static std::vector<std::string> EndlessArt(const Recipes& stories);

  private:
    void ItemsStep(const std::string& inputs);
    void EndlessStep(const std::string& inputs);
    void SkinStep(const std::string& inputs);
    void SoundsStep(const std::string& inputs);
    std::string ArtHash(const std::vector<std::string>& codes) const;

    const BakeConfig& config_;
    const Recipes& stories_;
    int threads_;
    std::ostream& log_;
    ContentRecipes recipes_;
    std::vector<uint8_t> recipeBytes_;
};

}  // namespace bake
