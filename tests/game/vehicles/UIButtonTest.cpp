/*
 * Holds one accelerate button with a simulated finger, frame by frame, and reads how its value
 * climbs, falls and resets.
 */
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
        int heldFrames;  // of 0.01 s, counting the frame the finger lands
        float want;
    };
    const Case cases[] = {
        {10, 0.15f},
        {33, 0.495f},  // a third of a second: about half
        {67, 1.0f},    // full after two thirds of a second
        {200, 1.0f},   // and no further
    };
    for (const Case& c : cases) {
        Hold(button);
        RunFrames(c.heldFrames, 0.01);
        EXPECT_TRUE(button->buttonPressed);
        // The value climbs by 1.5 a second: 33 frames of 0.01 s give 0.495, and 67 would give
        // 1.005 but stop at 1.
        EXPECT_NEAR(button->inputValue, c.want, 1e-4f) << c.heldFrames << " frames";
        Lift();
        RunFrames(10, 0.01);
        EXPECT_FALSE(button->buttonPressed);
        // Ten frames of falling take off 0.15, so 0.495 becomes 0.345; the tolerance leaves room
        // for one frame's 0.015.
        EXPECT_NEAR(button->inputValue, std::max(0.0f, c.want - 0.15f), 0.016f) << "falls at the same rate";
        RunSeconds(1.0);
        EXPECT_EQ(button->inputValue, 0.0f);
    }
}

TEST_F(UIButtonTest, AButtonHiddenWhileHeldIsReleasedWhenShownAgain) {
    Hold(button);
    RunSeconds(0.4);
    ASSERT_GT(button->inputValue, 0.5f);
    button->gameObject().SetActive(false);
    // The finger goes up while the button is hidden, so the press must not come back when it is
    // shown.
    Lift();
    RunFrames(2);
    button->gameObject().SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(button->buttonPressed);
    EXPECT_EQ(button->inputValue, 0.0f);
}

}  // namespace
