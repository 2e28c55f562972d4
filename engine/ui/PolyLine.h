#pragma once
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace eng {

// A line through points given in 0..1 of the element's rectangle (0,0 bottom-left), drawn
// `thickness` canvas units wide: a quad per segment and a square cap on every point, so corners
// have no gaps. The line is inset by half its thickness, so it never draws outside the rectangle.
// It uses the white sprite and batches with images.
class PolyLine : public Graphic {
public:
    PolyLine() = default;
    PolyLine(const PolyLine& other) = default;

    float thickness = 4.0f;

    // Copies the points (clamped to 0..1 when drawn); storage is kept between calls.
    void SetPoints(std::span<const Vector2> points) { points_.assign(points.begin(), points.end()); }
    std::span<const Vector2> points() const { return points_; }
    // Where a point in 0..1 lands in the element's local units, as drawn.
    Vector2 LocalPoint(Vector2 normalized) const;

    void Populate(UIGeometry& geometry, const UIDrawContext& ctx) override;

private:
    std::vector<Vector2> points_;
};

}  // namespace eng
