/*
 * Checks the geometry a line component produces, by calling Populate directly and inspecting the
 * vertices, indices and batches. Points are given as fractions of the element's rectangle, and
 * LocalPoint turns them into its local units. The scene is loaded and a frame run first, so that
 * the rectangles are laid out before anything is drawn into a UIGeometry.
 */
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/PolyLine.h"
#include "engine/ui/UIGeometry.h"

using namespace eng;

namespace {

// Whether any drawn triangle covers the point.
bool Covered(const UIGeometry& g, Vector2 p) {
    // Solves p = a + s * e0 + t * e1 for each triangle; p is inside when s and t are not negative
    // and add up to at most 1. With corners (0,0), (4,0), (0,4) and p = (1,1), den is 16 and s and
    // t are both 0.25, so it is covered. Dividing by the signed den makes either winding work.
    const auto v = g.vertices();
    const auto idx = g.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const Vector2 e0 = b - a, e1 = c - a, d = p - a;
        const float den = e0.x * e1.y - e0.y * e1.x;
        // A triangle with no area covers nothing and would divide by zero.
        if (den == 0.0f) continue;
        const float s = (d.x * e1.y - d.y * e1.x) / den, t = (e0.x * d.y - e0.y * d.x) / den;
        // The small margin keeps points that lie exactly on an edge from being lost to rounding.
        if (s >= -1e-4f && t >= -1e-4f && s + t <= 1.0f + 1e-4f) return true;
    }
    return false;
}

}  // namespace

class PolyLineTest : public test::UITest {};

// A quad per segment and one per point; nothing outside the element's rectangle, however thick the
// line or wherever its points lie; the line runs through its points and the middle of each segment.
TEST_F(PolyLineTest, DrawsAQuadPerSegmentAndPointInsideItsRectangle) {
    struct Case {
        const char* what;
        std::vector<Vector2> points;
        float thickness;
    };
    // The last two cases strain the bounds: points outside 0 to 1, and a thickness of 300 in a
    // rectangle only 120 high.
    const Case cases[] = {
        {"one segment", {{0, 0}, {1, 1}}, 4},
        {"zigzag to the corners", {{0, 1}, {0.25f, 0}, {0.5f, 1}, {0.75f, 0}, {1, 1}}, 8},
        {"steps", {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.2f}, {1, 0.2f}}, 5},
        {"points past the edges", {{-0.5f, 2}, {0.5f, -1}, {1.5f, 0.5f}}, 6},
        {"thicker than the rectangle", {{0, 0}, {1, 0.3f}}, 300},
    };
    std::vector<PolyLine*> lines;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        for (const Case& c : cases) {
            GameObject* go = UIFactory::CreateObject(c.what, canvas);
            UIFactory::Place(go, {0.5f, 0.5f}, {0, 0}, {400, 120});
            auto* line = go->AddComponent<PolyLine>();
            line->thickness = c.thickness;
            line->SetPoints(c.points);
            lines.push_back(line);
        }
    });
    RunFrames(1);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        // A new one for each case, so the counts below start from zero.
        UIGeometry g;  // local units: the identity transform
        lines[k]->Populate(g, UIDrawContext{});
        const size_t n = c.points.size();
        // Three points make two segments: 4 * 2 + 4 * 3 = 20 vertices and 30 indices. The counts
        // hold for the clipped cases too, so no quad may be dropped or split there.
        EXPECT_EQ(g.vertices().size(), 4 * (n - 1) + 4 * n);
        EXPECT_EQ(g.indices().size(), 6 * (n - 1) + 6 * n);
        const Rect r = lines[k]->rectTransform()->rect();
        for (const UIVertex& v : g.vertices()) {
            EXPECT_GE(v.position.x, r.xMin() - 1e-3f);
            EXPECT_LE(v.position.x, r.xMax() + 1e-3f);
            EXPECT_GE(v.position.y, r.yMin() - 1e-3f);
            EXPECT_LE(v.position.y, r.yMax() + 1e-3f);
        }
        for (size_t i = 0; i < n; ++i) {
            const Vector2 p = lines[k]->LocalPoint(c.points[i]);
            EXPECT_TRUE(Covered(g, p)) << "point " << i;
            // The last point has no segment after it.
            if (i + 1 < n) {
                const Vector2 mid = (p + lines[k]->LocalPoint(c.points[i + 1])) * 0.5f;
                EXPECT_TRUE(Covered(g, mid)) << "middle of segment " << i;
            }
        }
    }
}

// The line draws with the atlas's white sprite, so it joins the images' batch instead of cutting it.
TEST_F(PolyLineTest, BatchesWithImagesAroundIt) {
    Image* before = nullptr;
    Image* after = nullptr;
    PolyLine* line = nullptr;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        before = UIFactory::CreateImage("Grid", canvas, Color::white());
        UIFactory::Place(&before->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 2});
        GameObject* go = UIFactory::CreateObject("Line", canvas);
        UIFactory::Place(go, {0.5f, 0.5f}, {0, 0}, {400, 120});
        line = go->AddComponent<PolyLine>();
        const Vector2 points[] = {{0, 0}, {0.5f, 1}, {1, 0.5f}};
        line->SetPoints(points);
        after = UIFactory::CreateImage("Dot", canvas, Color::white(), "UI/Circle");
        UIFactory::Place(&after->gameObject(), {0.5f, 0.5f}, {0, 0}, {20, 20});
    });
    RunFrames(1);
    // All three draw into the same geometry in hierarchy order, with the line in the middle; a
    // change of texture there would start a further batch.
    UIGeometry g;
    before->Populate(g, UIDrawContext{});
    line->Populate(g, UIDrawContext{});
    after->Populate(g, UIDrawContext{});
    EXPECT_EQ(g.batches().size(), 1u);
}
