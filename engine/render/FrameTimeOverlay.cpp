/*
 * Averages frame times over windows of at least half a second and draws the figures as text in the
 * screen's corner. AddFrame gathers the frames and rewrites the text when a window closes. Draw
 * lays the text out again only when the text, the screen height or the glyph atlas has changed,
 * then hands the kept vertices to the backend.
 */
#include "engine/render/FrameTimeOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

constexpr float kMargin = 8.0f;  // from the screen's corner, pixels
constexpr float kPad = 6.0f;     // round the text, inside its backing
const Color32 kBacking(0, 0, 0, 170);
const Color32 kInk(255, 255, 255, 255);

}  // namespace

void FrameTimeOverlay::AddFrame(double seconds, const RenderStats& drawn, std::string_view antiAliasing) {
    // Written this way round so that NaN is turned away along with negative times; a single NaN
    // would spoil the whole window's figures.
    if (!(seconds >= 0.0)) return;
    windowSeconds_ += seconds;
    worstSeconds_ = std::max(worstSeconds_, seconds);
    ++windowFrames_;
    if (windowSeconds_ < kWindowSeconds) return;
    // Nine frames of 60 ms close a window at 0.54 s: 9 / 0.54 shows as 17 fps, and 540 / 9 as 60.0
    // ms.
    fps_ = windowFrames_ / windowSeconds_;
    ms_ = 1000.0 * windowSeconds_ / windowFrames_;
    char triangles[32];
    if (drawn.triangles >= 10000)
        std::snprintf(triangles, sizeof triangles, "%.1fk", drawn.triangles / 1000.0);
    else
        std::snprintf(triangles, sizeof triangles, "%d", drawn.triangles);
    char line[192];
    // A string_view need not end in a null, so its length is passed along with it.
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  (worst %.1f)\n%d draws  %s triangles  AA %.*s", fps_,
                  ms_, worstSeconds_ * 1000.0, drawn.drawItems, triangles,
                  static_cast<int>(antiAliasing.size()), antiAliasing.data());
    text_.assign(line);
    changed_ = true;
    windowSeconds_ = 0.0;
    worstSeconds_ = 0.0;
    windowFrames_ = 0;
}

void FrameTimeOverlay::Layout(int screenHeight) {
    Font* font = Font::Bold().get();
    // About 18 pixels on a 720-line screen: readable at a glance, small beside the game's own text.
    pixelSize_ = std::clamp(static_cast<int>(std::lround(screenHeight / 40.0)), 12, 48);
    TextSettings s;
    s.font = font;
    s.pixelSize = pixelSize_;
    s.alignment = TextAnchor::UpperLeft;
    s.wrap = false;
    s.box = {4096.0f, 4096.0f};
    textSize_ = TextLayout::Measure(text_, s);
    // The tight box sets the size of the backing and, through its height, where the text starts.
    s.box = {std::ceil(textSize_.x) + 1.0f, std::ceil(textSize_.y)};
    TextLayout::Build(text_, s, quads_);

    vertices_.clear();
    indices_.clear();
    auto quad = [&](Vector2 p0, Vector2 p1, Vector2 t0, Vector2 t1, Color32 c, float mode) {
        const auto first = static_cast<uint32_t>(vertices_.size());
        vertices_.push_back({p0, t0, c, mode});
        vertices_.push_back({{p0.x, p1.y}, {t0.x, t1.y}, c, mode});
        vertices_.push_back({p1, t1, c, mode});
        vertices_.push_back({{p1.x, p0.y}, {t1.x, t0.y}, c, mode});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(first + k);
    };
    const float top = static_cast<float>(screenHeight) - kMargin;
    // Y runs up from the bottom: on a screen 720 high with text 40 high, top is 712, the text box
    // starts at 666 and the backing at 660.
    const Vector2 origin(kMargin + kPad, std::round(top - kPad - s.box.y));
    quad({kMargin, origin.y - kPad}, {origin.x + s.box.x + kPad, top}, {}, {}, kBacking, 0.0f);
    for (const GlyphQuad& q : quads_)
        quad({origin.x + q.x0, origin.y + q.y0}, {origin.x + q.x1, origin.y + q.y1}, {q.u0, q.v0},
             {q.u1, q.v1}, kInk, 1.0f);
    batch_ = UIBatch{};
    batch_.indexCount = static_cast<uint32_t>(indices_.size());
    laidOutHeight_ = screenHeight;
    laidOutAtlas_ = Font::atlasGeneration();
    changed_ = false;
}

void FrameTimeOverlay::Draw(RenderBackend& backend, int screenWidth, int screenHeight) {
    if (!visible || screenWidth <= 0 || screenHeight <= 0) return;
    const Font* font = Font::Bold().get();
    if (!font || !font->valid()) return;
    if (changed_ || laidOutHeight_ != screenHeight || laidOutAtlas_ != Font::atlasGeneration())
        Layout(screenHeight);
    // Comes after Layout, which may have put new glyphs in the atlas; drawn before this upload
    // they would be missing.
    Font::FlushAtlas();
    backend.DrawUI(vertices_, indices_, std::span<const UIBatch>(&batch_, 1), Font::atlas().get());
}

}  // namespace eng
