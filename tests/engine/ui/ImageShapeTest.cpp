#include "UITestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIGeometry.h"

using namespace eng;

namespace {

// The sprite atlas's alpha at a texture coordinate, filtered as the GPU does (bilinear, clamped).
float AtlasAlpha(Vector2 uv) {
    const Texture2D& t = *SpriteLibrary::atlas();
    const float x = uv.x * static_cast<float>(t.width()) - 0.5f,
                y = uv.y * static_cast<float>(t.height()) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int px, int py) {
        return t.GetPixel(std::clamp(px, 0, t.width() - 1), std::clamp(py, 0, t.height() - 1)).a;
    };
    const float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return bottom + (top - bottom) * fy;
}

// How opaque the drawn triangles are at a point: the sprite's alpha where a triangle covers it, else 0.
float Coverage(const UIGeometry& g, Vector2 p) {
    const auto v = g.vertices();
    const auto idx = g.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const UIVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        const Vector2 e0 = b.position - a.position, e1 = c.position - a.position, d = p - a.position;
        const float den = e0.x * e1.y - e0.y * e1.x;
        if (std::fabs(den) < 1e-9f) continue;
        const float s = (d.x * e1.y - d.y * e1.x) / den, t = (e0.x * d.y - e0.y * d.x) / den;
        if (s < -1e-5f || t < -1e-5f || s + t > 1.0f + 1e-5f) continue;
        return AtlasAlpha(a.uv + (b.uv - a.uv) * s + (c.uv - a.uv) * t);
    }
    return 0.0f;
}

// Signed distance to the pill that fits the rectangle (negative inside): round ends of half the short side.
float PillDistance(const Rect& r, Vector2 p) {
    const float radius = std::min(r.width, r.height) * 0.5f;
    const Vector2 c = r.center();
    const Vector2 half = r.width >= r.height ? Vector2(r.width * 0.5f - radius, 0.0f)
                                             : Vector2(0.0f, r.height * 0.5f - radius);
    const Vector2 a = c - half, b = c + half, ab = b - a;
    const float len2 = Vector2::Dot(ab, ab);
    const float h = len2 > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * h)).magnitude() - radius;
}

}  // namespace

class ImageShape : public test::UITest {};

// A round sprite on a bar thinner than its corners (the stat bars, the name chips, a slider's track)
// draws as a pill: opaque everywhere well inside it, clear everywhere well outside it. A filled one
// is that pill cut at its fill.
TEST_F(ImageShape, RoundSpritesOnThinBarsDrawAsPillsAndFillAsPillsCutAtTheFill) {
    struct Case {
        const char* what;
        Vector2 size;
        ImageType type;
        float fill;  // of the width or, for a tall bar, the height
    };
    const Case cases[] = {
        {"stat bar", {300, 24}, ImageType::Sliced, 1.0f},
        {"name chip", {136, 48}, ImageType::Sliced, 1.0f},
        {"upright bar", {24, 200}, ImageType::Sliced, 1.0f},
        {"stat bar fill", {300, 24}, ImageType::Filled, 0.64f},
        {"upright fill", {24, 200}, ImageType::Filled, 0.3f},
        {"fill inside its round end", {300, 24}, ImageType::Filled, 0.02f},
    };
    std::vector<Image*> images;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        for (const Case& c : cases) {
            Image* img = UIFactory::CreateImage(c.what, canvas, Color::white(), "UI/Circle");
            img->type = c.type;
            img->fillMethod = c.size.x >= c.size.y ? FillMethod::Horizontal : FillMethod::Vertical;
            img->SetFillAmount(c.fill);
            UIFactory::Place(&img->gameObject(), {0.5f, 0.5f}, {0, 0}, c.size);
            images.push_back(img);
        }
    });
    RunFrames(1);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        UIGeometry g;
        images[k]->Populate(g, UIDrawContext{});
        const Rect r = images[k]->rectTransform()->rect();
        const bool across = r.width >= r.height;
        const float cut = across ? r.x + r.width * c.fill : r.y + r.height * c.fill;
        int wrongInside = 0, wrongOutside = 0;
        for (float y = r.yMin() - 3.0f; y <= r.yMax() + 3.0f; y += 0.5f)
            for (float x = r.xMin() - 3.0f; x <= r.xMax() + 3.0f; x += 0.5f) {
                const Vector2 p(x, y);
                // Inside both the pill and the filled part, by a margin the edge's smoothing needs.
                const float along = across ? x : y;
                const float d = std::max(PillDistance(r, p), along - cut);
                const float a = Coverage(g, p);
                if (d < -1.0f && a < 0.9f) ++wrongInside;
                if (d > 1.0f && a > 0.1f) ++wrongOutside;
            }
        EXPECT_EQ(wrongInside, 0) << c.what << ": points inside the pill left clear";
        EXPECT_EQ(wrongOutside, 0) << c.what << ": points outside the pill drawn";
    }
}
