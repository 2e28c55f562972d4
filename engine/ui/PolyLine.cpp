/*
 * Builds the triangles of a polyline in the element's local units. Place maps a 0..1 point into
 * the rectangle inset by the half width, and LocalPoint uses the same mapping, so a marker put
 * there sits on the drawn line. Populate emits the segments first, then the caps, all with one uv
 * from the middle of the white sprite.
 */
#include "engine/ui/PolyLine.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIGeometry.h"

namespace eng {
namespace {

// Half the drawn width, no more than half of the rectangle's shorter side.
float HalfWidth(const Rect& r, float thickness) {
    return std::max(0.0f, std::min({thickness * 0.5f, r.width * 0.5f, r.height * 0.5f}));
}

// In a rectangle 100 wide with h = 2, x = 0 lands 2 units from the left edge, 0.5 at 50 and 1 at
// 98.
Vector2 Place(const Rect& r, float h, Vector2 p) {
    return {r.xMin() + h + Mathf::Clamp01(p.x) * (r.width - 2.0f * h),
            r.yMin() + h + Mathf::Clamp01(p.y) * (r.height - 2.0f * h)};
}

}  // namespace

Vector2 PolyLine::LocalPoint(Vector2 normalized) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return normalized;
    const Rect r = rt->rect();
    return Place(r, HalfWidth(r, thickness), normalized);
}

void PolyLine::Populate(UIGeometry& g, const UIDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (!rt || points_.empty()) return;
    const Color32 c = DrawColor(ctx);
    if (c.a == 0) return;
    const Rect r = rt->rect();
    const float h = HalfWidth(r, thickness);
    if (h <= 0.0f) return;
    const Sprite& s = *SpriteLibrary::white();
    g.SetSprite(s.texture().get());
    const Vector2 uv = s.uvRect().center();

    Vector2 prev = Place(r, h, points_[0]);
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vector2 p = Place(r, h, points_[i]);
        const Vector2 d = p - prev;
        const float len = d.magnitude();
        // Points that coincide give no direction to divide by, so they add no segment; their caps
        // still draw.
        if (len > 1e-4f) {
            // The direction turned 90 degrees left, at length h: a segment running right gets n =
            // (0, h).
            const Vector2 n(-d.y / len * h, d.x / len * h);
            const uint32_t a = g.AddVertex(prev - n, uv, c), b = g.AddVertex(prev + n, uv, c),
                           e = g.AddVertex(p + n, uv, c), f = g.AddVertex(p - n, uv, c);
            g.AddTriangle(a, b, e);
            g.AddTriangle(a, e, f);
        }
        prev = p;
    }
    // Square caps fill the wedge a bend leaves open between two segments.
    for (const Vector2 q : points_) {
        const Vector2 p = Place(r, h, q);
        g.AddQuad(p - Vector2(h, h), p + Vector2(h, h), uv, uv, c);
    }
}

}  // namespace eng
