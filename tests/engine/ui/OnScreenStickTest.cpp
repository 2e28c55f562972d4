/*
 * Checks a touch stick through pointer events handed to the event system. SetUp builds a 300-unit
 * base with a knob and a range of 100 units, then measures the base's centre and scale on screen.
 * Tests give finger positions in canvas units, and At turns them into the pixels that the pointer
 * calls take.
 */
#include "UITestSupport.h"

#include "engine/ui/Image.h"
#include "engine/ui/OnScreenStick.h"

using namespace eng;

namespace {

class OnScreenStickTest : public test::UITest {
protected:
    void SetUp() override {
        LoadScene([&](Scene&) {
            Transform* canvas = MakeCanvas();
            Image* base = UIFactory::CreateImage("Stick", canvas, Color::white());
            UIFactory::Place(&base->gameObject(), {0, 0}, {300, 300}, {300, 300});
            stick = base->gameObject().AddComponent<OnScreenStick>();
            stick->range = 100.0f;
            Image* knob = UIFactory::CreateImage("Knob", &base->transform(), Color::white());
            UIFactory::Place(&knob->gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 80});
            stick->knob = knob->GetComponent<RectTransform>();
        });
        // The frame lays the canvas out; the centre and scale read below depend on it.
        RunFrames(1);
        centre = Centre(&stick->gameObject());
        scale = stick->GetComponent<RectTransform>()->screenRect().width / 300.0f;  // pixels per unit
    }
    // At a canvas scale of 2/3, a point 50 units right of the centre is about 33 pixels from it.
    Vector2 At(float unitsX, float unitsY) const { return centre + Vector2{unitsX, unitsY} * scale; }

    OnScreenStick* stick = nullptr;
    Vector2 centre;
    float scale = 1.0f;
};

TEST_F(OnScreenStickTest, TheKnobFollowsTheFingerWithinItsRangeAndSpringsBack) {
    struct Case {
        Vector2 to;  // canvas units from the centre
        Vector2 want;
    };
    // The value is the offset divided by the range of 100, so 50 gives 0.5. For {300, 300} the
    // length is about 424, so it is cut to 1 along the diagonal, 0.7071 on each axis. {5, 5} is
    // only about 7 units out and reads as zero.
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}},
        {{0, -100}, {0, -1}},
        {{400, 0}, {1, 0}},                // beyond the range: held at the rim
        {{300, 300}, {0.7071f, 0.7071f}},  // the rim is round, not square
        {{5, 5}, {0, 0}},                  // inside the dead zone
    };
    for (const Case& c : cases) {
        Press(At(0, 0));
        events().ProcessPointer(1, At(c.to.x / 2, c.to.y / 2), true);
        events().ProcessPointer(1, At(c.to.x, c.to.y), true);
        EXPECT_NEAR(stick->value().x, c.want.x, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(stick->value().y, c.want.y, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_LE(stick->knob->anchoredPosition.magnitude(), 100.0f + 1e-3f);
        Release(At(c.to.x, c.to.y));
        EXPECT_EQ(stick->value(), Vector2{});
        EXPECT_EQ(stick->knob->anchoredPosition, Vector2{});
    }
}

TEST_F(OnScreenStickTest, HidingAHeldStickCentresIt) {
    Press(At(0, 0));
    events().ProcessPointer(1, At(80, 0), true);
    ASSERT_GT(stick->value().x, 0.5f);
    // No release ever arrives for this finger, so hiding alone has to let go and reset the value.
    stick->gameObject().SetActive(false);
    EXPECT_FALSE(stick->pressed());
    EXPECT_EQ(stick->value(), Vector2{});
    stick->gameObject().SetActive(true);
    EXPECT_EQ(stick->value(), Vector2{}) << "not stuck when shown again";
}

TEST_F(OnScreenStickTest, ASecondFingerDoesNotTakeOverTheStick) {
    Press(At(0, 0), 1);
    events().ProcessPointer(1, At(0, 80), true);
    // Were finger 2 followed, y would fall from 0.8 to 0.
    Press(At(-20, 0), 2);
    EXPECT_NEAR(stick->value().y, 0.8f, 1e-3f);
    Release(At(-20, 0), 2);
    EXPECT_TRUE(stick->pressed()) << "the first finger still holds it";
    Release(At(0, 80), 1);
    EXPECT_FALSE(stick->pressed());
}

}  // namespace
