/*
 * Checks that a theme installed with UITheme::Use colours the widgets the factory builds
 * afterwards and leaves earlier ones alone. One slider is built before the install, a second
 * slider and a toggle after it, all on one canvas, and the colours of their named child graphics
 * are compared with the custom theme or a default-constructed one. The theme is set through a
 * static call, so the fixture puts the default back when a test ends.
 */
#include "UITestSupport.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITheme.h"

using namespace eng;

namespace {

class ThemeTest : public test::UITest {
protected:
    ~ThemeTest() override { UITheme::Use(UITheme{}); }
    // The path must lead from root to a child that carries a Graphic, because both lookup results
    // are dereferenced directly.
    static Color ColorOf(GameObject* root, const char* path) {
        return root->transform().Find(path)->gameObject().GetComponent<Graphic>()->color();
    }
};

TEST_F(ThemeTest, WidgetsMadeAfterUseTakeTheInstalledColoursAndEarlierOnesKeepTheirs) {
    UITheme custom;
    // The five colours all differ, so a part painted from the wrong theme entry fails its
    // comparison.
    custom.control = Color(0.3f, 0.1f, 0.1f, 1.0f);
    custom.track = Color(0.1f, 0.3f, 0.1f, 1.0f);
    custom.primary = Color(0.9f, 0.2f, 0.1f, 1.0f);
    custom.accent = Color(0.1f, 0.8f, 0.3f, 1.0f);
    custom.text = Color(0.9f, 0.9f, 0.5f, 1.0f);
    Slider* before = nullptr;
    Slider* after = nullptr;
    Toggle* toggle = nullptr;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        before = UIFactory::CreateSlider("Before", canvas, 0.0f, 1.0f, 0.5f);
        UITheme::Use(custom);
        after = UIFactory::CreateSlider("After", canvas, 0.0f, 1.0f, 0.5f);
        toggle = UIFactory::CreateToggle("Dust", canvas, "Dust trails", true);
    });
    EXPECT_EQ(ColorOf(&after->gameObject(), "Background"), custom.track);
    EXPECT_EQ(ColorOf(&after->gameObject(), "Fill Area/Fill"), custom.primary);
    EXPECT_EQ(ColorOf(&after->gameObject(), "Handle Slide Area/Handle"), custom.text);
    EXPECT_EQ(ColorOf(&toggle->gameObject(), "Background/Checkmark"), custom.accent);
    EXPECT_EQ(ColorOf(&toggle->gameObject(), "Label"), custom.text);
    EXPECT_EQ(ColorOf(&before->gameObject(), "Fill Area/Fill"), UITheme{}.primary)
        << "made before the change";
    EXPECT_EQ(ColorOf(&before->gameObject(), "Background"), UITheme{}.track);
}

}  // namespace
