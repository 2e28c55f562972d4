#pragma once
#include "engine/math/Vector2.h"

namespace eng {

// An axis-aligned 2-D rectangle: position (x, y) of its minimum corner plus width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 pos, Vector2 size) : x(pos.x), y(pos.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    constexpr void SetPosition(Vector2 p) {
        x = p.x;
        y = p.y;
    }
    constexpr void SetSize(Vector2 s) {
        width = s.x;
        height = s.y;
    }
    // Moves the rectangle so its centre is c; the size is kept.
    constexpr void SetCenter(Vector2 c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }
    // Edge setters keep the opposite edge where it is.
    constexpr void SetXMin(float v) {
        width += x - v;
        x = v;
    }
    constexpr void SetYMin(float v) {
        height += y - v;
        y = v;
    }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }

    // Min edges inclusive, max edges exclusive. A rectangle with negative size contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True if the interiors intersect (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    // (0,0) at the min corner, (1,1) at the max corner; clamped to the rectangle.
    constexpr Vector2 NormalizedToPoint(Vector2 n) const {
        float nx = n.x < 0.0f ? 0.0f : (n.x > 1.0f ? 1.0f : n.x);
        float ny = n.y < 0.0f ? 0.0f : (n.y > 1.0f ? 1.0f : n.y);
        return {x + width * nx, y + height * ny};
    }
    // Inverse of NormalizedToPoint (0 along an axis of zero size).
    constexpr Vector2 PointToNormalized(Vector2 p) const {
        float nx = width != 0.0f ? (p.x - x) / width : 0.0f;
        float ny = height != 0.0f ? (p.y - y) / height : 0.0f;
        nx = nx < 0.0f ? 0.0f : (nx > 1.0f ? 1.0f : nx);
        ny = ny < 0.0f ? 0.0f : (ny > 1.0f ? 1.0f : ny);
        return {nx, ny};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace eng
