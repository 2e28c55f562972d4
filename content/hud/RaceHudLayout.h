#pragma once

namespace eng {
class RectTransform;
}

namespace game {
class RaceUI;
}

namespace content {

// The race as the player sees it, laid out for a canvas 1080 units high: the HUD ("RaceHUD",
// under the drive controls), the screens of the race states ("RaceScreens", above them, so the
// pause card covers the pedals) and the fade ("ScreenFade", over everything). Builds a RaceUI with
// every widget and every button wired to it.
struct RaceHudLayout {
    static game::RaceUI* Build();
    // The right part of the result card, for the result charts; null before Build.
    static eng::RectTransform* chartsArea();
};

}  // namespace content
