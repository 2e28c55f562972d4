#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TextLayout.h"

namespace eng {

// A readout in the top-left corner of how fast the game draws: frames per second and the frame
// time, averaged over half a second so the figures hold still long enough to read, with the worst
// frame of that half second and what the last frame drew. The renderer feeds it every frame and
// draws it over everything, interface included, while it is visible.
class FrameTimeOverlay {
public:
    static constexpr double kWindowSeconds = 0.5;

    bool visible = false;
    void Toggle() { visible = !visible; }

    // One frame took this long (seconds, wall clock); drawn counts what it drew and antiAliasing
    // says how its edges were smoothed ("MSAA 4x", "FXAA", "off").
    void AddFrame(double seconds, const RenderStats& drawn, std::string_view antiAliasing);
    // "-- fps" until the first half second has passed.
    const std::string& text() const { return text_; }
    double framesPerSecond() const { return fps_; }
    double frameMilliseconds() const { return ms_; }

    // Draws the readout with the backend's interface pass on a screen of this size.
    void Draw(RenderBackend& backend, int screenWidth, int screenHeight);

private:
    void Layout(int screenHeight);

    double windowSeconds_ = 0.0;
    double worstSeconds_ = 0.0;
    int windowFrames_ = 0;
    double fps_ = 0.0;
    double ms_ = 0.0;
    std::string text_ = "-- fps";
    bool changed_ = true;
    int laidOutHeight_ = 0;
    uint32_t laidOutAtlas_ = 0;
    std::vector<GlyphQuad> quads_;
    Vector2 textSize_;
    int pixelSize_ = 0;
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    UIBatch batch_;
};

}  // namespace eng
