#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"

namespace eng {

class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class ScrollRect;
class Selectable;
class Slider;
class Toggle;
class Transform;

// Builds interface elements in the installed UITheme's colours (content builders use it). Every
// element is an object on the "UI" layer with a RectTransform; sizes are canvas units.
class UIFactory {
public:
    static GameObject* CreateCanvas(std::string name, int sortingOrder = 0);
    static GameObject* CreateObject(std::string name, Transform* parent);
    // Places an element: anchors (both at `anchor` unless anchorMax is given), position, size, pivot.
    static void Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
    static void Stretch(GameObject* go, float left = 0, float bottom = 0, float right = 0, float top = 0);

    // A rounded panel (sliced), optionally with a drop shadow (it costs a second panel's worth of
    // pixels, so big panels go without).
    static Image* CreatePanel(std::string name, Transform* parent, Color color, bool dropShadow = false);
    static Image* CreateImage(std::string name, Transform* parent, Color color, std::string_view sprite = "");
    static Text* CreateText(std::string name, Transform* parent, std::string_view text, int fontSize, Color color,
                            TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Normal);
    static Button* CreateButton(std::string name, Transform* parent, std::string_view label, Color color);
    static Toggle* CreateToggle(std::string name, Transform* parent, std::string_view label, bool on);
    static Slider* CreateSlider(std::string name, Transform* parent, float minValue, float maxValue, float value);
    static Dropdown* CreateDropdown(std::string name, Transform* parent, const std::vector<std::string>& options);
    static InputField* CreateInputField(std::string name, Transform* parent, std::string_view placeholder);
    // Gives a widget its keyboard-and-pad focus: a child outline in the theme's accent, `outset`
    // units outside its rectangle, shown exactly while the widget is selected, and a brighter
    // selected tint. The widget builders here call it; hand-built widgets may too.
    static GameObject* AddFocusFrame(Selectable* widget, float outset = 8.0f);
    // A scroll view with a clipped viewport and a vertical list as its content.
    static ScrollRect* CreateScrollView(std::string name, Transform* parent);
};

}  // namespace eng
