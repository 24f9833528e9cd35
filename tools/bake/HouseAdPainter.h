#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bake/Canvas.h"
#include "tools/bake/Recipes.h"

namespace bake {

class ObjectArt;

// One size a full-screen house ad is painted in; the game shows the one nearest its screen.
struct HouseAdSize {
    const char* name;
    int width, height;
};

// The texts a house ad carries, rendered beforehand (see TextPainter): language-neutral on
// purpose, since a picture cannot follow the player's language. The game's name is the title;
// the call to action is a play button.
struct HouseAdTexts {
    const Canvas* title = nullptr;     // "Quillmoor", white
    const Canvas* subtitle = nullptr;  // the endless mode's name, white; story ads show their number
    const Canvas* number = nullptr;    // the story's number, white
};

// Cross-promotion pictures: a story's ad shows a glimpse of its setting with its own objects
// scattered in it, a magnifying glass over one and a strip of wanted objects; the endless ad a
// packed field of objects and a countdown ring; the banner strip a row of every story's first
// object. All sit on the story's palette (or a night one) under the title with a play button.
class HouseAdPainter {
  public:
    static constexpr HouseAdSize kSizes[] = {{"phone", 1080, 1920}, {"tall", 1080, 2340}, {"tablet", 1536, 2048}};
    static constexpr HouseAdSize kBanner = {"banner", 1080, 168};

    static Canvas Story(const StoryRecipe& story, HouseAdSize size, double scale, const HouseAdTexts& texts,
                        ObjectArt& art, uint64_t seed);
    static Canvas Endless(const std::vector<std::string>& codes, HouseAdSize size, double scale,
                          const HouseAdTexts& texts, ObjectArt& art, uint64_t seed);
    static Canvas Banner(const std::vector<StoryRecipe>& stories, double scale, const HouseAdTexts& texts,
                         ObjectArt& art);

    // The pixel size of a painted picture at the given scale.
    static int Scaled(int side, double scale);
};

}  // namespace bake
