#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/bake/Canvas.h"
#include "tools/bake/ObjectArt.h"
#include "tools/bake/Recipes.h"

namespace bake {

// One stage to paint: its place in the game, its size and its own seed.
struct StagePlan {
    int storyId = 0;
    int order = 0;
    std::string pictureName;
    int width = 0, height = 0;
    double maxZoom = 2;
    uint64_t seed = 0;
    int spritePx = 192;     // size of the hidden-object sprites in the story atlas
    int thumbnailWidth = 270;
    int coverWidth = 400;  // the story card: a 4:3 crop of the picture
};

struct BuiltPicture {
    Canvas picture;
    Canvas thumbnail;               // the picture with its hidden objects, shrunk
    Canvas cover;                   // a 4:3 crop of the same, for the story card
    nlohmann::ordered_json data;    // the picture data record
    std::vector<ObjectEntry> hidden;  // in picture-data order
};

// Paints one stage: scenery, dozens to hundreds of decoys, and the placement of its hidden
// objects (drawn by the game over the picture, so they are never covered).
class PictureBuilder {
public:
    static constexpr int kMinHidden = 8;
    static constexpr int kMaxHidden = 20;

    PictureBuilder(const StoryRecipe& story, const std::vector<ObjectEntry>& sharedDecoys)
        : story_(story), sharedDecoys_(sharedDecoys) {}
    BuiltPicture Build(const StagePlan& plan, ObjectArt& art) const;

private:
    const StoryRecipe& story_;
    const std::vector<ObjectEntry>& sharedDecoys_;
};

}  // namespace bake
