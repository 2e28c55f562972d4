#pragma once

namespace game {
class BoostManager;
}

namespace content {

// The boost's charge bar, top right under the race texts' band: the boost icon and a bar that
// drains while the boost is held. The bar's plate is the boost manager's button, hidden once the
// boost is spent. It is shown on every device, since the nitro key and the on-screen boost pedal
// both draw on it.
struct BoostBar {
    // `top`: canvas units (1080 high) from the top edge to the bar, in the top-right corner.
    static game::BoostManager* Build(float top = 24.0f);
    static constexpr float kBelowMinimap = 372.0f;  // races keep the minimap (30 % high) above it
};

}  // namespace content
