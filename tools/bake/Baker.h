#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/bake/PictureBuilder.h"
#include "tools/bake/Recipes.h"

namespace bake {

struct BakeConfig {
    std::filesystem::path out;
    std::filesystem::path assets = QM_SOURCE_DIR "/assets";
    std::filesystem::path art = QM_SOURCE_DIR "/node_modules/@twemoji/svg";
    uint64_t seed = 1;
    int stories = 0;         // how many of the recipes' stories; 0 = all
    int stagesPerStory = 5;
    double scale = 1.0;      // picture size factor; below 1 only for quick looks and tests
    int threads = 0;         // 0 = one per core
};

// Runs the pipeline's steps into config.out, each skipped when its inputs are unchanged.
// Throws BakeError naming the broken input.
class Baker {
public:
    Baker(BakeConfig config, std::ostream& log);
    void Run();
    // The stages the config asks for, in story then order sequence.
    std::vector<StagePlan> Plan() const;

private:
    void DatabaseStep(const std::string& codeHash);
    void PicturesStep(const std::string& codeHash);
    int Threads() const;

    BakeConfig config_;
    std::ostream& log_;
    Recipes recipes_;
    std::vector<uint8_t> recipeBytes_;
};

}  // namespace bake
