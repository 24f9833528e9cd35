#pragma once
#include <vector>

#include "tools/bake/Canvas.h"

namespace bake {

// Outlines for Canvas::FillPolygon (even-odd), in pixels from the top-left.
class Shapes {
  public:
    static std::vector<Point> RoundRect(double x, double y, double w, double h, double radius);
    static std::vector<Point> Circle(double cx, double cy, double r, int segments = 72);
    // A ring as one outline (outer circle, then the inner one the other way round).
    static std::vector<Point> Ring(double cx, double cy, double outer, double inner);
    static std::vector<Point> Star(double cx, double cy, double outer, double inner,
                                   int points = 5);
    // A straight stroke of the given width from a to b, square ends.
    static std::vector<Point> Thick(Point a, Point b, double width);
    // A pie slice from angle a0 to a1 (radians, 0 = right, clockwise on screen).
    static std::vector<Point> Wedge(double cx, double cy, double r, double a0, double a1);
};

}  // namespace bake
