#pragma once
#include <vector>

#include "tools/bake/Canvas.h"

namespace bake {

// The skin's one drawing style: an ink outline, a top-to-bottom gradient fill, a gloss on the
// upper part and a soft shadow below.
struct StickerStyle {
    Color top, bottom, ink;
    double stroke = 6;
    bool gloss = true;
    bool shadow = true;
};

// A shape built from filled and cut-out outlines, rendered in a StickerStyle. Leave a margin of
// about twice the stroke around the shape for the outline and shadow.
class Sticker {
  public:
    Sticker(int width, int height);
    Sticker& Add(const std::vector<Point>& outline);
    Sticker& AddEllipse(double cx, double cy, double rx, double ry);
    Sticker& Cut(const std::vector<Point>& outline);
    Sticker& CutEllipse(double cx, double cy, double rx, double ry);
    Canvas Render(const StickerStyle& style) const;
    // Draws the rendered shape onto target with its top-left at (x, y).
    void DrawOn(Canvas& target, int x, int y, const StickerStyle& style) const;

  private:
    Canvas fill_, holes_;
};

}  // namespace bake
