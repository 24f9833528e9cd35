#pragma once
#include <filesystem>
#include <string>

#include "tools/bake/Canvas.h"

namespace bake {

// Renders a line of text once, white on clear, for painters to tint and place. SDL_ttf is not
// safe to drive from several threads, so lines are rendered before the parallel painting.
class TextPainter {
  public:
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // A canvas `pixelHeight` tall (about the font's cap-to-descender height) holding the text in
    // white; throws BakeError when the font cannot be opened.
    static Canvas Line(const std::string& utf8, int pixelHeight, const std::filesystem::path& font = kBoldFont);
    // The canvas with every pixel's colour set to c, its coverage kept (times c's alpha).
    static Canvas Tinted(const Canvas& text, Color c);
};

}  // namespace bake
