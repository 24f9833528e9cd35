/*
 * Turns simple figures into closed point lists by walking angles with cos and sin, or by stepping
 * sideways from a line. Nothing is stored between calls. Since y grows downward, rising angles run
 * clockwise on screen.
 */
#include "tools/bake/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {

std::vector<Point> Shapes::RoundRect(double x, double y, double w, double h, double radius) {
    // A radius above half the shorter side would make opposite corners cross, so it is cut back; w
    // and h must not be negative.
    double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    std::vector<Point> pts;
    constexpr int kSteps = 12;
    const Point corners[] = {
        {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= kSteps; ++i) {
            // Corner 0 (top right) sweeps from -90 to 0 degrees and each later corner goes a
            // quarter turn further, so straight edges join the arcs.
            double a = (c - 1 + static_cast<double>(i) / kSteps) * std::numbers::pi / 2;
            pts.push_back({corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
        }
    return pts;
}

std::vector<Point> Shapes::Circle(double cx, double cy, double r, int segments) {
    std::vector<Point> pts;
    for (int i = 0; i < segments; ++i) {
        double a = 2 * std::numbers::pi * i / segments;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

std::vector<Point> Shapes::Ring(double cx, double cy, double outer, double inner) {
    auto pts = Circle(cx, cy, outer);
    pts.push_back(pts.front());
    auto in = Circle(cx, cy, inner);
    in.push_back(in.front());
    // Both circles repeat their first point, so the bridge between them is walked out and back
    // along one line and encloses nothing.
    pts.insert(pts.end(), in.rbegin(), in.rend());
    return pts;
}

std::vector<Point> Shapes::Star(double cx, double cy, double outer, double inner, int points) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        double a = -std::numbers::pi / 2 + std::numbers::pi * i / points;
        double r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

std::vector<Point> Shapes::Thick(Point a, Point b, double width) {
    // The floor keeps equal end points from dividing by zero; the outline then shrinks to a point.
    double dx = b.x - a.x, dy = b.y - a.y, len = std::max(1e-9, std::hypot(dx, dy));
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

std::vector<Point> Shapes::Wedge(double cx, double cy, double r, double a0, double a1) {
    std::vector<Point> pts{{cx, cy}};
    constexpr int kSteps = 32;
    for (int i = 0; i <= kSteps; ++i) {
        double a = a0 + (a1 - a0) * i / kSteps;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

}  // namespace bake
