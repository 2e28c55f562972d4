#pragma once
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/math/Color32.h"

namespace eng {
class Texture2D;
}

namespace content {

// Paints one icon from layered flat shapes with anti-aliased edges. A shape is a signed distance in
// pixels (negative inside) from the icon's centre, y up; later shapes cover earlier ones.
class IconPainter {
public:
    using Shape = std::function<float(float x, float y)>;

    IconPainter& Add(Shape shape, eng::Color32 color);
    // Paints into the square of `size` pixels whose bottom-left corner is (x0, y0).
    void PaintInto(eng::Texture2D& atlas, int x0, int y0, int size) const;

    static float Circle(float x, float y, float cx, float cy, float r);
    static float Ring(float x, float y, float cx, float cy, float r, float halfWidth);
    static float Box(float x, float y, float cx, float cy, float hx, float hy, float corner = 0.0f);
    static float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
    // Any simple polygon, points in order.
    static float Polygon(float x, float y, std::initializer_list<std::pair<float, float>> points);
    static float Star(float x, float y, float cx, float cy, float r, float inner, int tips = 5);
    static float Union(float a, float b) { return a < b ? a : b; }
    static float Intersect(float a, float b) { return a > b ? a : b; }
    static float Subtract(float a, float b) { return a > -b ? a : -b; }

private:
    std::vector<std::pair<Shape, eng::Color32>> layers_;
};

}  // namespace content
