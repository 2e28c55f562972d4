#include "ControlsTest.h"

using game::UIButton;

namespace {

class UIButtonTest : public controlstest::ControlsTest {
protected:
    void SetUp() override {
        LoadScene([&](eng::Scene&) {
            button = AddButton(Canvas(), UIButton::ButtonAction::Accelerate, {0.8f, 0.2f});
        });
        RunFrames(1);
    }
    UIButton* button = nullptr;
};

TEST_F(UIButtonTest, RisesWhileHeldAndFallsWhenLetGo) {
    struct Case {
        float heldSeconds;
        float want;
    };
    const Case cases[] = {
        {0.1f, 0.15f},
        {0.34f, 0.51f},  // a third of a second: about half
        {0.66f, 0.99f},
        {2.0f, 1.0f},  // clamped
    };
    for (const Case& c : cases) {
        Hold(button);
        RunFrames(1);  // the finger lands this frame; its value starts to rise
        ASSERT_TRUE(button->buttonPressed);
        const float start = button->inputValue;
        RunSeconds(c.heldSeconds - 0.02f);
        EXPECT_NEAR(button->inputValue, c.want, 0.011f) << c.heldSeconds << " s (from " << start << ")";
        Lift();
        RunSeconds(0.1);
        EXPECT_FALSE(button->buttonPressed);
        EXPECT_NEAR(button->inputValue, std::max(0.0f, c.want - 0.15f), 0.011f) << "falls at the same rate";
        RunSeconds(1.0);
        EXPECT_EQ(button->inputValue, 0.0f);
    }
}

TEST_F(UIButtonTest, AButtonHiddenWhileHeldIsReleasedWhenShownAgain) {
    Hold(button);
    RunSeconds(0.4);
    ASSERT_GT(button->inputValue, 0.5f);
    button->gameObject().SetActive(false);
    Lift();
    RunFrames(2);
    button->gameObject().SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(button->buttonPressed);
    EXPECT_EQ(button->inputValue, 0.0f);
}

}  // namespace
