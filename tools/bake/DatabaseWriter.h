#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/Recipes.h"

namespace bake {

struct StageRow {
    std::string pictureName;
    int storyId = 0;
    int order = 0;
};

// Writes "database.db": StoryData and StageData, built from scratch into a temporary file.
class DatabaseWriter {
public:
    static void Write(const std::filesystem::path& file, const std::vector<StoryRecipe>& stories,
                      const std::vector<StageRow>& stages);
};

}  // namespace bake
