#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/SkinPainter.h"
#include "tools/bake/SoundSynth.h"

namespace bake {

struct ItemRecipe {
    int id = 0;
    std::string itemName;     // also part of analytics event names: letters only
    std::string description;  // localisation key of the shop text
    std::string icon;         // sprite name in the UI skin
};

struct ThemeRecipe {
    SkinStyle skin;
    Color skyTop, skyBottom, hills, glow;
    std::vector<std::string> art;  // object-art codes scattered over its loading pictures
};

struct MusicRecipe {
    std::string name;
    MusicStyle style;
    uint64_t seed = 1;
};

// The hand-written recipes of everything but the stories (assets/content.json): player items,
// endless-mode content, themes and music.
class ContentRecipes {
  public:
    static constexpr int kMinEndlessPictures = 60;
    static constexpr int kMinBotNames = 12;
    static constexpr int kAvatars = 7;

    // Throws BakeError naming the file and the broken entry.
    static ContentRecipes Load(const std::filesystem::path& file);

    std::vector<ItemRecipe> items;
    std::string endlessGroup;
    int endlessPictures = kMinEndlessPictures;
    std::vector<std::string> botNames;
    std::vector<std::string> avatars;  // art codes, avatar_0 first
    std::vector<ThemeRecipe> themes;
    std::vector<MusicRecipe> music;
};

}  // namespace bake
