/*
 * Lays text out in screen pixels and emits one quad per glyph. Populate calls Relayout, which
 * rebuilds the quads only when an input in the stored key has changed. The quads stay in pixels,
 * relative to the corner of the box, and are converted when drawn. Caret stops and line height
 * depend on the same pixel size and scale as that layout, and are divided by the scale to return
 * to local units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"

namespace eng {

// Copies the settings and the string but not the quads, key or scale, so the copy makes its own
// layout on first use. The font is shared.
Text::Text(const Text& o)
    : Graphic(o),
      fontSize(o.fontSize),
      fontStyle(o.fontStyle),
      font(o.font),
      alignment(o.alignment),
      lineSpacing(o.lineSpacing),
      horizontalOverflow(o.horizontalOverflow),
      verticalOverflow(o.verticalOverflow),
      resizeTextForBestFit(o.resizeTextForBestFit),
      resizeTextMinSize(o.resizeTextMinSize),
      resizeTextMaxSize(o.resizeTextMaxSize),
      text_(o.text_) {}

Font* Text::activeFont() const {
    if (font) return font.get();
    return fontStyle == FontStyle::Bold ? Font::Bold().get() : Font::Regular().get();
}

TextSettings Text::Settings(int pixelSize, Vector2 box) const {
    TextSettings s;
    s.font = activeFont();
    s.pixelSize = pixelSize;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.box = box;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    return s;
}

// Uses fontSize directly as the pixel size, a scale of 1, so the measured pixels are canvas units.
Vector2 Text::preferredSize() const {
    TextSettings s = Settings(std::max(fontSize, 1), Vector2::zero());
    s.wrap = false;
    return TextLayout::Measure(text_, s);
}

void Text::Relayout(float scale) {
    const RectTransform* rt = rectTransform();
    const Vector2 box = rt ? rt->rect().size() * scale : Vector2::zero();
    const int requested = std::max(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)), 1);
    const Font* f = activeFont();
    Key& k = key_;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = verticalOverflow == VerticalWrapMode::Truncate;
    // Each input that shapes the quads must be compared here and stored below, or a change to it
    // would leave old glyphs on screen. The atlas generation is included because the quads hold
    // texture coordinates into the font atlas.
    if (k.text == text_ && k.requested == requested && k.box == box && k.alignment == alignment &&
        k.lineSpacing == lineSpacing && k.wrap == wrap && k.truncate == truncate && k.bestFit == resizeTextForBestFit &&
        k.bestMin == resizeTextMinSize && k.bestMax == resizeTextMaxSize && k.font == f && k.atlas == Font::atlasGeneration())
        return;
    int px = requested;
    if (resizeTextForBestFit) {
        // The largest size from the maximum down that fits the box.
        const int hi = std::max(static_cast<int>(std::lround(resizeTextMaxSize * scale)), 1);
        // The minimum is held to the maximum and to at least 1, so the loop runs at least once.
        // Sizes of 10 to 40 at scale 1.5 search from 60 down to 15.
        const int lo = std::max(std::min(static_cast<int>(std::lround(resizeTextMinSize * scale)), hi), 1);
        // Stays the answer when no size fits.
        px = lo;
        for (int size = hi; size >= lo; --size) {
            TextSettings s = Settings(size, box);
            // Truncation is off while measuring, so overflowing lines count against the box.
            s.truncate = false;
            const Vector2 used = TextLayout::Measure(text_, s);
            // Allows half a pixel for rounding. Width matters only without wrapping.
            if (used.y <= box.y + 0.5f && (wrap || used.x <= box.x + 0.5f)) {
                px = size;
                break;
            }
        }
    }
    TextLayout::Build(text_, Settings(px, box), quads_);
    k.text = text_;
    k.pixelSize = px;
    k.requested = requested;
    k.box = box;
    k.alignment = alignment;
    k.lineSpacing = lineSpacing;
    k.wrap = wrap;
    k.truncate = truncate;
    k.bestFit = resizeTextForBestFit;
    k.bestMin = resizeTextMinSize;
    k.bestMax = resizeTextMaxSize;
    k.font = f;
    // Read again after Build, so the key matches the atlas as the layout left it.
    k.atlas = Font::atlasGeneration();
    scale_ = scale;
}

void Text::Populate(UIGeometry& g, const UIDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const float scale = ctx.canvasScale > 0.0f ? ctx.canvasScale : 1.0f;
    Relayout(scale);
    const Color32 c = DrawColor(ctx);
    if (c.a == 0 || quads_.empty()) return;
    const Rect r = rt->rect();
    const float inv = 1.0f / scale;
    if (g.axisAligned()) {
        // Whole screen pixels for the box origin: glyph bitmaps then land exactly on pixels.
        const Vector2 o = g.ToScreen(r.min());
        const Vector2 snapped(std::round(o.x), std::round(o.y));
        // When the geometry's scale equals the canvas scale these are 1, and the quads keep their
        // laid-out pixel size.
        const float sx = g.scaleX() * inv, sy = g.scaleY() * inv;
        for (const GlyphQuad& q : quads_) {
            const Vector2 p0(snapped.x + q.x0 * sx, snapped.y + q.y0 * sy);
            const Vector2 p1(snapped.x + q.x1 * sx, snapped.y + q.y1 * sy);
            const uint32_t a = g.AddScreenVertex(p0, {q.u0, q.v0}, c, 1.0f);
            const uint32_t b = g.AddScreenVertex({p0.x, p1.y}, {q.u0, q.v1}, c, 1.0f);
            const uint32_t d = g.AddScreenVertex(p1, {q.u1, q.v1}, c, 1.0f);
            const uint32_t e = g.AddScreenVertex({p1.x, p0.y}, {q.u1, q.v0}, c, 1.0f);
            g.AddTriangle(a, b, d);
            g.AddTriangle(a, d, e);
        }
        return;
    }
    // Rotated or skewed text has no pixel grid to snap to, so the quads go in as local units.
    for (const GlyphQuad& q : quads_)
        g.AddQuad({r.x + q.x0 * inv, r.y + q.y0 * inv}, {r.x + q.x1 * inv, r.y + q.y1 * inv}, {q.u0, q.v0}, {q.u1, q.v1}, c,
                  1.0f);
}

void Text::GetCaretStops(std::vector<CaretStop>& out) {
    const RectTransform* rt = rectTransform();
    if (!rt) {
        out.clear();
        return;
    }
    // A negative size means no layout has been made yet.
    if (key_.pixelSize < 0) Relayout(scale_);
    // Build needs somewhere to put quads; a separate list leaves the drawn ones alone, and being
    // static it keeps its capacity between calls.
    static std::vector<GlyphQuad> ignored;
    TextLayout::Build(text_, Settings(key_.pixelSize, rt->rect().size() * scale_), ignored, &out);
    const Rect r = rt->rect();
    for (CaretStop& s : out) {
        // At scale 2, a stop 50 pixels into a box whose left edge is -100 lands at -75.
        s.x = r.x + s.x / scale_;
        s.baseline = r.y + s.baseline / scale_;
    }
}

float Text::lineHeight() const {
    const Font* f = activeFont();
    // Before the first layout scale_ is still 1, so fontSize serves as the pixel size.
    const int px = key_.pixelSize > 0 ? key_.pixelSize : fontSize;
    return f ? const_cast<Font*>(f)->lineHeight(px) * lineSpacing / scale_ : 0.0f;
}

}  // namespace eng
