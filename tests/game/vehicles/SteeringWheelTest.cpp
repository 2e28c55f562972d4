/*
 * Turns an on-screen steering wheel with simulated pointer presses and checks its angle, its
 * picture and the steering value it publishes. Pointer positions go straight to the event system,
 * and a frame is run after them so the wheel can react. The finger's movement around the centre
 * sets steeringWheelAngle, which stops at the maximum either way, and that angle over the maximum
 * becomes the static `input`. Once released, the wheel moves back towards zero by 20 degrees a
 * frame, so tests that turn it twice run enough frames in between. The picture's z rotation has
 * the opposite sign to the angle.
 */
#include <cmath>

#include "ControlsTest.h"
#include "engine/math/Mathf.h"

using game::steeringWheel;

namespace {

class SteeringWheelTest : public controlstest::ControlsTest {
protected:
    // Pointer state is meant to come from the tests' own ProcessPointer calls, so the event
    // system's own reading of input is switched off before the scene loads.
    SteeringWheelTest() { engine.GetSystem<eng::EventSystem>().readsInput = false; }
    void SetUp() override {
        LoadScene([&](eng::Scene&) {
            eng::Image* image = eng::UIFactory::CreateImage("Wheel", Canvas(), eng::Color::white());
            eng::UIFactory::Place(&image->gameObject(), {0.25f, 0.3f}, {}, {300, 300});
            wheel = image->gameObject().AddComponent<steeringWheel>();
        });
        RunFrames(1);
        // Around() builds its points on this centre, so it gives useful positions only once SetUp
        // has run.
        centre = Centre(wheel);
    }
    eng::EventSystem& events() { return engine.GetSystem<eng::EventSystem>(); }
    // A point at `radius` pixels from the centre, `degrees` clockwise from straight up.
    eng::Vector2 Around(float degrees, float radius = 100.0f) const {
        const float r = degrees * eng::Mathf::Deg2Rad;
        // Sine goes to x and cosine to y so that 0 degrees is up and angles grow clockwise: 90
        // degrees gives (100, 0), to the right of the centre.
        return centre + eng::Vector2{std::sin(r), std::cos(r)} * radius;
    }
    // Presses at `from`, then drags through `path`, one frame per point.
    void Turn(std::initializer_list<eng::Vector2> path, eng::Vector2 from) {
        events().ProcessPointer(1, from, true);
        RunFrames(1);
        for (eng::Vector2 p : path) {
            events().ProcessPointer(1, p, true);
            RunFrames(1);
        }
    }
    // Only the release is sent here. The caller must run frames for the wheel to swing back.
    void Let() { events().ProcessPointer(1, Around(0), false); }
    float RotationZ() const {
        float z = wheel->transform().localEulerAngles().z;
        // Brings the angle into -180 to 180, so a clockwise turn stored as 330 reads as -30.
        return z > 180.0f ? z - 360.0f : z;
    }

    steeringWheel* wheel = nullptr;
    eng::Vector2 centre;
};

TEST_F(SteeringWheelTest, TurnsWithTheFingerAroundItsCentre) {
    Turn({Around(15), Around(30)}, Around(0));
    EXPECT_NEAR(wheel->steeringWheelAngle, 30.0f, 0.05f);
    EXPECT_NEAR(steeringWheel::input, 0.5f, 1e-6f);
    EXPECT_NEAR(RotationZ(), -30.0f, 0.05f) << "the picture turns clockwise with the finger";
    Let();
    // From 30 degrees the wheel needs two frames, 30 to 10 to 0, so three are enough.
    RunFrames(3);
    ASSERT_EQ(wheel->steeringWheelAngle, 0.0f);
    Turn({Around(-15), Around(-40)}, Around(0));
    EXPECT_NEAR(wheel->steeringWheelAngle, -40.0f, 0.05f);
    EXPECT_NEAR(steeringWheel::input, -0.67f, 1e-6f);
}

TEST_F(SteeringWheelTest, ATouchInsideTheDeadZoneNeverTurnsIt) {
    // These points lie between 3.2 and 4.5 pixels from the centre. So close in, a tiny move swings
    // the direction by a large angle, yet the wheel must stay put.
    Turn({centre + eng::Vector2{3, 2}, centre + eng::Vector2{-4, -1}, centre + eng::Vector2{2, -4}},
         centre + eng::Vector2{1, 3});
    EXPECT_EQ(wheel->steeringWheelAngle, 0.0f);
    EXPECT_EQ(steeringWheel::input, 0.0f);
}

TEST_F(SteeringWheelTest, StopsAtSixtyDegreesEitherWay) {
    Turn({Around(40), Around(80), Around(120), Around(170)}, Around(0));
    EXPECT_EQ(wheel->steeringWheelAngle, 60.0f);
    EXPECT_EQ(steeringWheel::input, 1.0f);
    Let();
    RunFrames(10);
    Turn({Around(-40), Around(-80), Around(-120), Around(-170)}, Around(0));
    EXPECT_EQ(wheel->steeringWheelAngle, -60.0f);
    EXPECT_EQ(steeringWheel::input, -1.0f);
}

TEST_F(SteeringWheelTest, LetGoAtFortyFiveItReturnsInThreeFrames) {
    // Setting the angle with no finger down starts the return at once, from an exact value.
    wheel->steeringWheelAngle = 45.0f;
    RunFrames(1);
    EXPECT_EQ(wheel->steeringWheelAngle, 25.0f);
    EXPECT_NEAR(RotationZ(), -25.0f, 1e-3f);
    RunFrames(1);
    EXPECT_EQ(wheel->steeringWheelAngle, 5.0f);
    EXPECT_NEAR(steeringWheel::input, 0.08f, 1e-6f);
    RunFrames(1);
    // The last step is shorter than the others: 5 minus 20 would overshoot to -15, so it stops at
    // zero.
    EXPECT_EQ(wheel->steeringWheelAngle, 0.0f);
    EXPECT_EQ(steeringWheel::input, 0.0f) << "the steering is straight on the frame the wheel is";
    EXPECT_NEAR(RotationZ(), -5.0f, 1e-3f) << "the picture catches up a frame later";
    RunFrames(1);
    EXPECT_NEAR(RotationZ(), 0.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, ATapWithoutADragLetsGo) {
    Turn({Around(20), Around(45)}, Around(0));
    ASSERT_NEAR(wheel->steeringWheelAngle, 45.0f, 0.05f);
    Let();
    // One frame only, so the wheel is still about 25 degrees over when the tap arrives. Had it
    // already returned, the final check would prove nothing about the tap.
    RunFrames(1);
    events().ProcessPointer(1, Around(-90), true);  // a tap, too short to be a drag
    events().ProcessPointer(1, Around(-90), false);
    RunFrames(5);
    EXPECT_FALSE(wheel->steeringWheelPressed);
    EXPECT_EQ(wheel->steeringWheelAngle, 0.0f) << "it springs back after a tap";
}

TEST_F(SteeringWheelTest, PublishesItsTurnToTheHundredth) {
    struct Case {
        float angle, maximum, want;
    };
    const Case cases[] = {
        {59, 60, 0.98f}, {60, 60, 1.0f},   {-60, 60, -1.0f},
        {30, 60, 0.5f},  {-1, 60, -0.02f}, {5, 40, 0.12f},  // 12.5 hundredths: halves go to even
        {15, 40, 0.38f},                                    // 37.5 hundredths
        {10, 0, 0.0f},                                      // no maximum: no steering, never NaN
        {10, -30, 0.0f},
    };
    // A NaN result would fail here too, since NaN equals nothing.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(steeringWheel::InputFor(c.angle, c.maximum), c.want) << c.angle << " / " << c.maximum;
}

TEST_F(SteeringWheelTest, AWheelWithNoMaximumNeverTurns) {
    wheel->steeringWheelMaximumsteerAngle = 0.0f;
    Turn({Around(30), Around(60)}, Around(0));
    EXPECT_EQ(wheel->steeringWheelAngle, 0.0f);
    EXPECT_EQ(steeringWheel::input, 0.0f);
    // RotationZ() passes a NaN through, because comparing it with 180 is false, so this check can
    // see one.
    EXPECT_FALSE(std::isnan(RotationZ()));
}

TEST_F(SteeringWheelTest, SwitchedOffItLetsGoAndPublishesNothing) {
    Turn({Around(20), Around(40)}, Around(0));
    ASSERT_GT(steeringWheel::input, 0.6f);
    // The finger is still down and no frame follows, so the release and the zero must happen
    // inside SetEnabled.
    wheel->SetEnabled(false);
    EXPECT_FALSE(wheel->steeringWheelPressed);
    EXPECT_EQ(steeringWheel::input, 0.0f);
}

}  // namespace
