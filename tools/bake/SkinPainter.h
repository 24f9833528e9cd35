#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/bake/Canvas.h"

namespace bake {

// The colours of one theme's skin.
struct SkinStyle {
    std::string theme;
    Color primary, secondary, panel, ink, accent, good, bad, locked;
    bool snow = false;  // snow caps on buttons, panels and frames
};

// Paints the user-interface pictures (buttons, panels, card frames, icons, game markers) in
// one outlined, glossy style. Every style gives the same sprite names, so a theme can swap
// pictures by name.
class SkinPainter {
  public:
    using Sprites = std::vector<std::pair<std::string, Canvas>>;
    static Sprites Paint(const SkinStyle& style);
    static const std::vector<std::string>& SpriteNames();
};

}  // namespace bake
