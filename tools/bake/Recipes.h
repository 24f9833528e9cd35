#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/Color.h"

namespace bake {

struct ObjectEntry {
    std::string code;  // emoji code point(s), the art file's stem
    std::string name;  // player-facing sprite name
};

struct Palette {
    Color top, bottom, floor, floorDark, accent;
};

struct StoryRecipe {
    int id = 0;
    std::string setting;      // kitchen, attic, garden, market, beach, forest_camp, winter_village
    std::string name;         // localisation key of the title
    std::string description;  // localisation key of the description
    std::string title;        // English title, for people reading the recipes
    Palette palette;
    std::vector<ObjectEntry> objects;  // the setting's objects: hidden ones and decoys come from here
};

// The hand-written recipes (assets/stories.json): stories, their settings and object lists.
class Recipes {
public:
    // Throws BakeError naming the file and the broken entry.
    static Recipes Load(const std::filesystem::path& file);

    std::vector<StoryRecipe> stories;
    std::vector<ObjectEntry> decoys;  // shared extra decoys for every setting

    static constexpr int kMinObjectsPerStory = 24;
};

}  // namespace bake
