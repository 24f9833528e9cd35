#pragma once
#include <memory>
#include <string_view>

#include "engine/render/Color.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

namespace qm {

// Paints a loading picture for a theme from shapes when the baked picture is missing, so that
// a missing file still gives a screen in the theme's mood: a sky gradient, a moon or sun,
// hills and a few motifs (snow and pines for Christmas, pumpkins for Halloween).
class LoadingStandInArt {
  public:
    LoadingStandInArt();

    void Paint(engine::GameObject& screen, std::string_view theme, int index);
    engine::Color AccentOf(std::string_view theme) const;

  private:
    // A white disc with a soft edge, and a white-to-clear vertical ramp; tinted by the images.
    std::shared_ptr<const engine::Sprite> disc_;
    std::shared_ptr<const engine::Sprite> ramp_;
};

}  // namespace qm
