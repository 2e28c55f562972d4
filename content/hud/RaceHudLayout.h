#pragma once
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace eng {
class RectTransform;
class Transform;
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
    // A HUD text: single line, its shadow dropped under it so it reads over the bright desert.
    static eng::Text* ShadowedText(std::string name, eng::Transform* parent, std::string_view text, int size,
                                   eng::Color color, eng::TextAnchor align, bool bold, eng::Vector2 anchor,
                                   eng::Vector2 position, eng::Vector2 box, eng::Vector2 pivot = {0.5f, 0.5f});
};

}  // namespace content
