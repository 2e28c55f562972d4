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
    static game::BoostManager* Build();
};

}  // namespace content
