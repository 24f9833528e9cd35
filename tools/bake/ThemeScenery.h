#pragma once
#include <cstdint>

#include "tools/bake/Canvas.h"
#include "tools/bake/ContentRecipes.h"

namespace bake {

class ObjectArt;

// Full-screen portrait pictures of a theme: the loading-screen variants and the splash
// background. Sky, layered hills and the theme's own touches (sun and clouds, snow and pines,
// a moon and bats), with the theme's object art scattered over them; the lower part stays calm
// for the progress bar.
class ThemeScenery {
  public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;

    // variant 1, 2, ... give different layouts; scale shrinks the picture for quick bakes.
    static Canvas Loading(const ThemeRecipe& theme, int variant, double scale, ObjectArt& art,
                          uint64_t seed);
    static Canvas Splash(const ThemeRecipe& theme, double scale, ObjectArt& art, uint64_t seed);
};

}  // namespace bake
