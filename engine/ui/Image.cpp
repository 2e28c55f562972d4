/*
 * Turns a sprite and a rectangle into triangles for the frame's geometry. Populate does the shared
 * checks, picks the sprite and then draws a plain quad, a nine-slice grid or a partial fill. The
 * sliced and filled paths rely on those checks for a present transform and a rectangle with
 * positive sides. A straight fill of a bordered sprite reuses the nine-slice grid, cut at the fill
 * edge.
 */
#include "engine/ui/Image.h"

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

// A sprite's nine-slice grid over a rectangle: four lines each way and the texture coordinates on them.
struct SliceGrid {
    // Lines run from left to right and bottom to top. Positions are in the element's local units,
    // while us and vs are texture coordinates.
    float xs[4], ys[4], us[4], vs[4];
};

// Borders too wide for the rectangle shrink all together, by the one factor the tighter side needs,
// so round corners stay round: a sprite with big round corners on a thin bar draws as a pill.
SliceGrid MakeGrid(const Rect& r, const Sprite& s, float pixelsPerUnitMultiplier) {
    const Rect uv = s.uvRect();
    const Vector4 b = s.border();
    const float texW = s.texture() ? static_cast<float>(s.texture()->width()) : 1.0f;
    const float texH = s.texture() ? static_cast<float>(s.texture()->height()) : 1.0f;
    // Starts from the requested scale and can only get smaller. Borders of 20 on all sides over a
    // 200 x 20 bar give 200 / 40 = 5 across and 20 / 40 = 0.5 down, so k is 0.5 and the corners
    // are 10 units; the middle row has no height left.
    float k = pixelsPerUnitMultiplier > 0.0f ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    if (b.x + b.z > 0.0f) k = std::min(k, r.width / (b.x + b.z));
    if (b.y + b.w > 0.0f) k = std::min(k, r.height / (b.y + b.w));
    // Only the positions are scaled by k. The texture coordinates keep the full border, so a
    // shrunken corner still shows the whole corner of the sprite.
    return SliceGrid{
        {r.xMin(), r.xMin() + b.x * k, r.xMax() - b.z * k, r.xMax()},
        {r.yMin(), r.yMin() + b.y * k, r.yMax() - b.w * k, r.yMax()},
        {uv.xMin(), uv.xMin() + b.x / texW, uv.xMax() - b.z / texW, uv.xMax()},
        {uv.yMin(), uv.yMin() + b.y / texH, uv.yMax() - b.w / texH, uv.yMax()},
    };
}

// The texture coordinate at position p along one axis of the grid.
float CoordAt(const float lines[4], const float coords[4], float p) {
    for (int i = 0; i < 3; ++i)
        if (p <= lines[i + 1] && lines[i + 1] > lines[i])
            return coords[i] + (coords[i + 1] - coords[i]) * (p - lines[i]) / (lines[i + 1] - lines[i]);
    return coords[3];
}

// Cuts one axis of the grid down to lo..hi, keeping the texture where it was.
void CutGrid(float lines[4], float coords[4], float lo, float hi) {
    float cut[4];
    // All four coordinates are found before any line moves, because CoordAt reads the uncut lines.
    // Cutting 0, 10, 90, 100 to 0..50 leaves 0, 10, 50, 50, and AddGrid skips the last cell.
    for (int i = 0; i < 4; ++i) cut[i] = CoordAt(lines, coords, Mathf::Clamp(lines[i], lo, hi));
    for (int i = 0; i < 4; ++i) {
        lines[i] = Mathf::Clamp(lines[i], lo, hi);
        coords[i] = cut[i];
    }
}

void AddGrid(UIGeometry& g, const SliceGrid& s, Color32 c) {
    // Neighbouring cells share their corner vertices: 16 vertices serve up to 9 cells. Index y * 4
    // + x counts from the bottom-left.
    uint32_t idx[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) idx[y * 4 + x] = g.AddVertex({s.xs[x], s.ys[y]}, {s.us[x], s.vs[y]}, c);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (s.xs[x + 1] - s.xs[x] <= 0.0f || s.ys[y + 1] - s.ys[y] <= 0.0f) continue;
            const uint32_t bl = idx[y * 4 + x], br = idx[y * 4 + x + 1], tl = idx[(y + 1) * 4 + x],
                           tr = idx[(y + 1) * 4 + x + 1];
            g.AddTriangle(bl, tl, tr);
            g.AddTriangle(bl, tr, br);
        }
}

bool HasBorder(const Sprite& s) {
    const Vector4 b = s.border();
    return b.x > 0.0f || b.y > 0.0f || b.z > 0.0f || b.w > 0.0f;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

void Image::Populate(UIGeometry& g, const UIDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color32 c = DrawColor(ctx);
    if (c.a == 0) return;
    const Rect r = rt->rect();
    // An empty rectangle has to stop here: the aspect test below and the radial fill divide by its
    // width or height.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Sprite& s = sprite ? *sprite : *SpriteLibrary::white();
    g.SetSprite(s.texture().get());
    // Without a sprite there are no borders to keep, so a sliced image falls through to the plain
    // quad in the white sprite.
    if (type == ImageType::Sliced && sprite) return Sliced(g, s, c);
    if (type == ImageType::Filled) return Filled(g, s, c);
    const Rect uv = s.uvRect();
    Rect box = r;
    if (preserveAspect && s.rect().height > 0.0f) {
        const float aspect = s.rect().width / s.rect().height;
        // The longer side is cut and the result centred. A 200 x 100 sprite has aspect 2; in a 300
        // x 100 box it is drawn 200 wide with 50 free on either side.
        if (box.width / box.height > aspect) {
            const float w = box.height * aspect;
            box = Rect(box.center().x - w * 0.5f, box.y, w, box.height);
        } else {
            const float h = box.width / aspect;
            box = Rect(box.x, box.center().y - h * 0.5f, box.width, h);
        }
    }
    g.AddQuad(box.min(), box.max(), uv.min(), uv.max(), c);
}

void Image::Sliced(UIGeometry& g, const Sprite& s, Color32 c) {
    AddGrid(g, MakeGrid(rectTransform()->rect(), s, pixelsPerUnitMultiplier), c);
}

void Image::Filled(UIGeometry& g, const Sprite& s, Color32 c) {
    const float f = fillAmount_;
    if (f <= 0.0f) return;
    const Rect r = rectTransform()->rect();
    const Rect uv = s.uvRect();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 p0 = r.min(), p1 = r.max(), t0 = uv.min(), t1 = uv.max();
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Position and texture are cut by the same share, so the sprite is revealed rather than
        // squeezed. A fill of 0.25 on a width of 200 keeps 50 units and a quarter of the texture
        // width.
        if (fillOrigin == 0) {
            p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * f;
            t1[axis] = t0[axis] + (t1[axis] - t0[axis]) * f;
        } else {
            p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * f;
            t0[axis] = t1[axis] - (t1[axis] - t0[axis]) * f;
        }
        if (HasBorder(s)) {
            // A rounded sprite fills as its sliced shape cut at the fill, not a stretched copy of it.
            SliceGrid grid = MakeGrid(r, s, pixelsPerUnitMultiplier);
            if (axis == 0)
                CutGrid(grid.xs, grid.us, p0.x, p1.x);
            else
                CutGrid(grid.ys, grid.vs, p0.y, p1.y);
            AddGrid(g, grid, c);
        } else {
            g.AddQuad(p0, p1, t0, t1, c);
        }
        return;
    }
    // Radial: a fan from the centre over the swept part of the rectangle's outline.
    const Vector2 centre = r.center();
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // Start angles in degrees for bottom, right, top and left, counted anticlockwise from the
    // right. An origin outside 0..3 is clamped to the nearest one.
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStart[Mathf::Clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 2.0f * Mathf::PI;
    // Room for the 65 evenly spaced angles and at most 4 corners.
    float angles[80];
    int n = 0;
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) angles[n++] = sweep * static_cast<float>(i) / kSteps;
    // Rectangle corners inside the sweep keep the outline's corners sharp.
    const float corners[4] = {std::atan2(hy, hx), std::atan2(hy, -hx), std::atan2(-hy, -hx), std::atan2(-hy, hx)};
    for (float ca : corners) {
        // The corner's angle measured from the start in the fill's direction. fmod keeps the sign,
        // so negative results are moved up a full turn. Filling clockwise from the top of a
        // square, the top-right corner is at (45 - 90) * -1 = 45 degrees, and joins once the fill
        // passes one eighth.
        float rel = (ca - start) * dir;
        rel = std::fmod(rel, 2.0f * Mathf::PI);
        if (rel < 0.0f) rel += 2.0f * Mathf::PI;
        if (rel < sweep) angles[n++] = rel;
    }
    // The corners were added at the end, but the fan joins neighbouring angles, so they must be in
    // order.
    std::sort(angles, angles + n);
    auto toUv = [&](Vector2 p) {
        return Vector2(uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height);
    };
    const uint32_t ci = g.AddVertex(centre, toUv(centre), c);
    uint32_t prev = 0;
    for (int i = 0; i < n; ++i) {
        const float a = start + dir * angles[i];
        const float dx = std::cos(a), dy = std::sin(a);
        // Distance along the ray to the vertical and horizontal sides; the nearer one is the
        // outline. The large number stands for a side the ray runs parallel to.
        const float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e9f;
        const float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e9f;
        const float t = std::min(tx, ty);
        const Vector2 p(centre.x + dx * t, centre.y + dy * t);
        const uint32_t vi = g.AddVertex(p, toUv(p), c);
        if (i > 0) g.AddTriangle(ci, prev, vi);
        prev = vi;
    }
}

}  // namespace eng
