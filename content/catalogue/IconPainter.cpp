/*
 * Rasterises an icon by asking each layer's distance function about each pixel and blending the
 * resulting coverage from the bottom layer up. Callers stack shapes with Add, then call PaintInto,
 * which writes the finished square into the atlas. The static shape functions are the building
 * blocks for those layers: negative inside, zero on the edge, positive outside. Polygon and Star
 * share one edge walk, which in turn uses the same segment distance as Segment.
 */
#include "content/catalogue/IconPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

namespace content {

namespace {
float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
    const float lengthSq = ex * ex + ey * ey;
    // Clamping t keeps the nearest point between the two ends. A zero-length segment takes t = 0
    // and becomes the distance to a point, which also avoids dividing by zero.
    const float t = lengthSq > 0.0f ? std::clamp((px * ex + py * ey) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return Length(px - ex * t, py - ey * t);
}

// Even-odd inside test and the distance to the nearest edge.
template <class Points>
float PolygonDistance(float x, float y, const Points& pts, size_t n) {
    float nearest = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [ax, ay] = pts[j];
        const auto [bx, by] = pts[i];
        nearest = std::min(nearest, SegmentDistance(x, y, ax, ay, bx, by));
        // The two comparisons differ only when the edge crosses the height y, so by and ay cannot
        // be equal in the division. A corner exactly at y counts as below, so an edge pair passing
        // through it toggles once, not twice.
        if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx) inside = !inside;
    }
    return inside ? -nearest : nearest;
}
}  // namespace

IconPainter& IconPainter::Add(Shape shape, eng::Color32 color) {
    layers_.emplace_back(std::move(shape), color);
    return *this;
}

void IconPainter::PaintInto(eng::Texture2D& atlas, int x0, int y0, int size) const {
    if (!atlas.hasPixels()) return;  // a run that never draws
    const float half = static_cast<float>(size) * 0.5f;
    // Icons are drawn on a 96-pixel design grid and scaled to the square they get.
    const float toDesign = 96.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f - half) * toDesign;
            const float y = (static_cast<float>(py) + 0.5f - half) * toDesign;
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied
            for (const auto& [shape, color] : layers_) {
                // Dividing by toDesign turns design units into output pixels, so the soft edge
                // stays one pixel wide at any size. At size 48 toDesign is 2: a point 1 unit
                // outside is half a pixel out and gets 0 coverage, one on the edge gets 0.5.
                const float coverage = std::clamp(0.5f - shape(x, y) / toDesign, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                const float ca = coverage * static_cast<float>(color.a) / 255.0f;
                r = color.r / 255.0f * ca + r * (1.0f - ca);
                g = color.g / 255.0f * ca + g * (1.0f - ca);
                b = color.b / 255.0f * ca + b * (1.0f - ca);
                a = ca + a * (1.0f - ca);
            }
            eng::Color32 out(0, 0, 0, 0);
            if (a > 0.0f) {
                // The blend is premultiplied but the stored colour is not, so alpha is divided
                // out. Half-covered white holds 0.5 in both and is stored as 255 with alpha 128.
                auto channel = [&](float c) {
                    return static_cast<uint8_t>(std::clamp(c / a, 0.0f, 1.0f) * 255.0f + 0.5f);
                };
                out =
                    eng::Color32(channel(r), channel(g), channel(b), static_cast<uint8_t>(a * 255.0f + 0.5f));
            }
            // Uncovered pixels are written too, as transparent, so the square's previous content
            // is fully replaced.
            atlas.SetPixel32(x0 + px, y0 + py, out);
        }
    }
}

float IconPainter::Circle(float x, float y, float cx, float cy, float r) {
    return Length(x - cx, y - cy) - r;
}

float IconPainter::Ring(float x, float y, float cx, float cy, float r, float halfWidth) {
    return std::fabs(Length(x - cx, y - cy) - r) - halfWidth;
}

float IconPainter::Box(float x, float y, float cx, float cy, float hx, float hy, float corner) {
    // The half extents include the rounding: on the middle of the right side qx equals corner and
    // the result is 0.
    const float qx = std::fabs(x - cx) - hx + corner, qy = std::fabs(y - cy) - hy + corner;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - corner;
}

float IconPainter::Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    return SegmentDistance(x, y, ax, ay, bx, by) - halfWidth;
}

float IconPainter::Polygon(float x, float y, std::initializer_list<std::pair<float, float>> points) {
    if (points.size() < 3) return 1e9f;
    return PolygonDistance(x, y, points.begin(), points.size());
}

float IconPainter::Star(float x, float y, float cx, float cy, float r, float inner, int tips) {
    // Room for the 12 tips allowed by the clamp below, two points each; raise both together.
    std::pair<float, float> pts[24];
    tips = std::clamp(tips, 3, 12);
    const int n = tips * 2;
    for (int i = 0; i < n; ++i) {
        // Starts a quarter turn round so the first tip points up. Five tips give ten points 36
        // degrees apart, alternating outer and inner radius.
        const float angle = 1.5707963f + static_cast<float>(i) * 3.1415927f / static_cast<float>(tips);
        const float radius = i % 2 == 0 ? r : r * inner;
        pts[i] = {cx + std::cos(angle) * radius, cy + std::sin(angle) * radius};
    }
    return PolygonDistance(x, y, pts, static_cast<size_t>(n));
}

}  // namespace content
