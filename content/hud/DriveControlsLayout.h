#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {
class CarMobileControls;
class MobileControlManager;
}  // namespace game

namespace content {

// The on-screen driving controls, laid out for thumbs on a phone held sideways: steering bottom
// left, pedals bottom right, respawn / camera / pause small in the bottom middle, everything inside
// the safe margins of notched screens and clear of the top half, where race texts go. Targets are
// at least 150 canvas units (over 9 mm on phones up to about 460 dpi).
struct DriveControlsLayout {
    static constexpr float kSideMargin = 110.0f;   // canvas units, clear of a notch or rounded corner
    static constexpr float kBottomMargin = 56.0f;  // clear of a home bar
    static constexpr float kGap = 26.0f;
    static constexpr float kPedal = 200.0f;
    static constexpr float kSmall = 150.0f;
    static constexpr int kSortingOrder = 20;

    // The car drive's controls: a canvas with CarMobileControls and one panel per mobile
    // controller type (touch buttons, tilt, steering wheel, thumb stick), plus the race buttons.
    static game::CarMobileControls* BuildCarControls();
    // The light drive's touch interface: a canvas with MobileControlManager, its touch panel and
    // its tilt panel, each with its pedals and race buttons.
    static game::MobileControlManager* BuildMobileControls();

    // The pieces, for scenes that want their own arrangement.
    static void AddSteerButtons(eng::Transform* panel);
    static void AddPedals(eng::Transform* panel);
    static void AddRaceButtons(eng::Transform* panel);
    static eng::GameObject* AddSteeringWheel(eng::Transform* panel);
    static eng::GameObject* AddStick(eng::Transform* panel);
    static void AddTiltHint(eng::Transform* panel);
};

}  // namespace content
