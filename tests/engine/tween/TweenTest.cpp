/*
 * Checks the easing curves and the tween system against values worked out by hand. The curve table
 * calls the evaluator directly, while the other tests start tweens, run a set number of frames and
 * then read what the tweens wrote. A plain frame advances 0.02 s, so 25 frames are half a second
 * and 50 a whole one, and the frame counts below follow from that. The default ease is a curve, so
 * tests that expect straight-line numbers ask for Linear first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// Googletest builds a new fixture for each test, so value starts at 0 and holder is set again by
// SetUp. Loops inside one test share the same value and must reset it themselves.
class TweenTest : public test::EngineTest {
protected:
    // A float tween from 0 to 10 over one second on an object that lives in the scene.
    Tween FloatTween(float to = 10.0f, float duration = 1.0f) {
        // The tween reads its start through the first lambda and writes through the second, so a
        // test can follow it in value. Passing holder as the target is what lets
        // Tweens::Kill(*holder) find it.
        return Tweens::To(
            holder, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
    void SetUp() override {
        LoadScene([&](Scene&) { holder = GameObject::Create("Holder"); });
    }
    GameObject* holder = nullptr;
    float value = 0.0f;
};

// Every curve at t values off the middle, where symmetric curves all give 0.5. The values come from
// Robert Penner's equations (overshoot 1.70158, InOutBack 1.70158 x 1.525, elastic period 0.3),
// evaluated in double precision; InOutElastic is the two elastic halves, In(2t) / 2 and
// 1/2 + Out(2t - 1) / 2.
TEST(Easing, EveryCurveMatchesItsEquationAcrossTheRange) {
    // The expected columns below are in this order, so at[i] belongs to ts[i]. Changing a t here
    // means working out its whole column again.
    const float ts[] = {0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f};
    struct Case {
        Ease ease;
        float at[6];
    };
    // For example, OutQuad at 0.4 is 1 - 0.6 x 0.6 = 0.64. Back and Elastic leave the range 0 to 1
    // on purpose: InBack gives -0.099352 at 0.4, and OutBack mirrors it as 1.099352 at 0.6.
    const Case cases[] = {
        {Ease::Linear, {0.100000f, 0.250000f, 0.400000f, 0.600000f, 0.750000f, 0.900000f}},
        {Ease::InQuad, {0.010000f, 0.062500f, 0.160000f, 0.360000f, 0.562500f, 0.810000f}},
        {Ease::OutQuad, {0.190000f, 0.437500f, 0.640000f, 0.840000f, 0.937500f, 0.990000f}},
        {Ease::InOutQuad, {0.020000f, 0.125000f, 0.320000f, 0.680000f, 0.875000f, 0.980000f}},
        {Ease::InCubic, {0.001000f, 0.015625f, 0.064000f, 0.216000f, 0.421875f, 0.729000f}},
        {Ease::OutCubic, {0.271000f, 0.578125f, 0.784000f, 0.936000f, 0.984375f, 0.999000f}},
        {Ease::InOutCubic, {0.004000f, 0.062500f, 0.256000f, 0.744000f, 0.937500f, 0.996000f}},
        {Ease::InSine, {0.012312f, 0.076120f, 0.190983f, 0.412215f, 0.617317f, 0.843566f}},
        {Ease::OutSine, {0.156434f, 0.382683f, 0.587785f, 0.809017f, 0.923880f, 0.987688f}},
        {Ease::InOutSine, {0.024472f, 0.146447f, 0.345492f, 0.654508f, 0.853553f, 0.975528f}},
        {Ease::InBack, {-0.014314f, -0.064137f, -0.099352f, -0.029028f, 0.182590f, 0.591172f}},
        {Ease::OutBack, {0.408828f, 0.817410f, 1.029028f, 1.099352f, 1.064137f, 1.014314f}},
        {Ease::InOutBack, {-0.037519f, -0.099682f, 0.089926f, 0.910074f, 1.099682f, 1.037519f}},
        {Ease::InElastic, {0.001953f, -0.005524f, 0.015625f, -0.031250f, 0.088388f, -0.250000f}},
        {Ease::OutElastic, {1.250000f, 0.911612f, 1.031250f, 0.984375f, 1.005524f, 0.998047f}},
        {Ease::InOutElastic, {-0.000977f, -0.007813f, -0.062500f, 1.062500f, 1.007812f, 1.000977f}},
        {Ease::InBounce, {0.011875f, 0.027344f, 0.227500f, 0.090000f, 0.527344f, 0.924375f}},
        {Ease::OutBounce, {0.075625f, 0.472656f, 0.910000f, 0.772500f, 0.972656f, 0.988125f}},
        {Ease::InOutBounce, {0.030000f, 0.117188f, 0.348750f, 0.651250f, 0.882812f, 0.970000f}},
    };
    for (const Case& c : cases) {
        // The ends are compared exactly, since a finished tween has to land on its target and not
        // near it. The inputs -1 and 2 show that t is held to 0..1: unclamped, InQuad would give 1
        // and 4.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f) << int(c.ease);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f) << int(c.ease);
        EXPECT_EQ(Easing::Evaluate(c.ease, -1.0f), 0.0f) << int(c.ease);
        EXPECT_EQ(Easing::Evaluate(c.ease, 2.0f), 1.0f) << int(c.ease);
        // The tolerance leaves room for the six-decimal rounding of the table and for float
        // arithmetic.
        for (size_t i = 0; i < std::size(ts); ++i)
            EXPECT_NEAR(Easing::Evaluate(c.ease, ts[i]), c.at[i], 2e-5f) << int(c.ease) << " at " << ts[i];
    }
}

TEST_F(TweenTest, ValuesAtTheStartTheMiddleAndTheEnd) {
    struct Case {
        Ease ease;
        float middle;
    };
    // At half time Linear gives 10 x 0.5 = 5, and OutQuad gives 10 x (1 - 0.5 x 0.5) = 7.5.
    for (Case c : {Case{Ease::Linear, 5.0f}, Case{Ease::OutQuad, 7.5f}}) {
        // The previous case left value at 10. Without this reset the tween would read 10 as its
        // start and have no distance to cover.
        value = 0.0f;
        Tween t = FloatTween().SetEase(c.ease);
        EXPECT_EQ(value, 0.0f);
        RunFrames(1);
        EXPECT_GT(value, 0.0f);
        RunFrames(24);
        EXPECT_NEAR(value, c.middle, 1e-3f) << int(c.ease);
        EXPECT_TRUE(t.isActive());
        RunFrames(25);
        EXPECT_EQ(value, 10.0f) << int(c.ease);
        EXPECT_FALSE(t.isActive());
        RunFrames(5);
        EXPECT_EQ(value, 10.0f);
    }
}

// No ease is set, so the 7.5 at half time tells OutQuad apart from Linear, which would give 5.
TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    FloatTween();
    RunFrames(25);
    EXPECT_NEAR(value, 7.5f, 1e-3f);
}

TEST_F(TweenTest, TheCompletionCallbackRunsOnceAtTheEnd) {
    int done = 0;
    // Starting at -1, a value the tween does not produce, shows whether the callback ran. Reading
    // 10 in it proves that the final value is written before the callback is called.
    float seenAtDone = -1.0f;
    FloatTween().OnComplete([&] {
        ++done;
        seenAtDone = value;
    });
    // 49 frames are 0.98 s, one frame short of the end, so the next frame has to be the one that
    // completes.
    RunFrames(49);
    EXPECT_EQ(done, 0);
    RunFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seenAtDone, 10.0f);
    RunFrames(20);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndKillWithCompleteJumpsToTheEnd) {
    int done = 0;
    Tween t = FloatTween().SetEase(Ease::Linear).OnComplete([&] { ++done; });
    RunFrames(10);
    const float at = value;
    // Kill by object returns how many tweens it stopped. Value stays where the tenth frame left
    // it, and the callback does not run.
    EXPECT_EQ(Tweens::Kill(*holder), 1);
    RunFrames(20);
    EXPECT_EQ(value, at);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.isActive());
    t.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(done, 0);

    // The second half covers Kill(true) on a live tween: three frames in, it writes the end value
    // and runs the callback at once. The 60 frames after it show that the callback does not come a
    // second time.
    Tween u = FloatTween(20.0f).OnComplete([&] { ++done; });
    RunFrames(3);
    u.Kill(true);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(done, 1);
    RunFrames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ADestroyedTargetMidTweenIsDroppedSilently) {
    int done = 0;
    GameObject* box = GameObject::Create("Box");
    Tween t = Tweens::MoveTo(box->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    Tweens::ScaleTo(box->transform(), 2.0f, 1.0f);
    RunFrames(10);
    Object::Destroy(box);
    RunFrames(60);  // the box's memory is gone; its tweens must not touch it
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.isActive());
    // Both the move and the scale must have left the system, not just the one whose handle was
    // kept.
    EXPECT_EQ(TweenSystem::current()->activeCount(), 0);
}

TEST_F(TweenTest, ATargetDestroyedByAnotherTweensCallbackIsHarmless) {
    GameObject* box = GameObject::Create("Box");
    int done = 0;
    // The callback fires at 0.5 s, when the box's move is half done, so the target vanishes while
    // the tween system is updating. The move would otherwise complete within the 60 frames.
    FloatTween(1.0f, 0.5f).OnComplete([&] { Object::Destroy(box); });
    Tweens::MoveTo(box->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    RunFrames(60);
    EXPECT_EQ(done, 0);
}

// The delay lasts 25 frames. After it the tween covers 4 to 10, so half a second later value is 4
// + 6 x 0.5 = 7. A start read at creation would give 5 there.
TEST_F(TweenTest, ADelayHoldsTheStartAndTheStartValueIsTakenAfterIt) {
    FloatTween().SetDelay(0.5f).SetEase(Ease::Linear);
    RunFrames(20);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;  // changed during the delay: the tween starts from here
    RunFrames(5);
    EXPECT_NEAR(value, 4.0f, 1e-4f);
    RunFrames(25);
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    RunFrames(25);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteAfterTheirCount) {
    struct Case {
        LoopType type;
        int count;
        // Frame 75 is the middle of the second loop. A linear tween is at 5 there whether it
        // climbs again or comes back, so the loop types differ in atEnd: Yoyo ends at 0 after an
        // even count and at 10 after an odd one.
        float atOneAndAHalf;
        float atEnd;
    };
    for (Case c : {Case{LoopType::Restart, 2, 5.0f, 10.0f}, Case{LoopType::Yoyo, 2, 5.0f, 0.0f},
                   Case{LoopType::Yoyo, 3, 5.0f, 10.0f}}) {
        value = 0.0f;
        int done = 0;
        FloatTween().SetEase(Ease::Linear).SetLoops(c.count, c.type).OnComplete([&] { ++done; });
        RunFrames(75);
        EXPECT_NEAR(value, c.atOneAndAHalf, 1e-3f) << int(c.type) << " x" << c.count;
        // Runs the rest of the loops: 25 more frames make 100 for two loops, and 75 more make 150
        // for three.
        RunFrames(25 + 50 * (c.count - 2));
        EXPECT_NEAR(value, c.atEnd, 1e-4f) << int(c.type) << " x" << c.count;
        EXPECT_EQ(done, 1);
        RunFrames(10);
        EXPECT_EQ(done, 1);
    }
}

// The way back runs the curve in reverse, so its middle is again 7.5. Easing afresh from 10 to 0
// with OutQuad would give 2.5.
TEST_F(TweenTest, YoyoGoesBackThroughTheSameCurve) {
    FloatTween().SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    RunFrames(75);  // halfway back
    EXPECT_NEAR(value, 7.5f, 1e-3f);
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    int done = 0;
    Tween t = FloatTween(10.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
    // Each loop lasts 5 frames, so this passes 100 of them without a completion.
    RunFrames(500);
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(done, 0);
    RunFrames(1, 5.0);  // one long frame passes many loops at once
    EXPECT_TRUE(t.isActive());
}

TEST_F(TweenTest, ScaledTweensFreezeWithTimeScaleZeroAndUnscaledOnesRun) {
    float real = 0.0f;
    FloatTween().SetEase(Ease::Linear);
    Tweens::To(
        holder, [&] { return real; }, [&](float v) { real = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    // At scale 0 the 25 frames move only the unscaled tween, to 10 x 0.5 = 5. At scale 0.5 ten
    // frames count as 0.1 s, which takes the scaled one to 1.
    Time::SetTimeScale(0.0f);
    RunFrames(25);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(real, 5.0f, 1e-3f);
    Time::SetTimeScale(0.5f);
    RunFrames(10);
    EXPECT_NEAR(value, 1.0f, 1e-3f);
    // The scale is set through a static call, so it is put back here. The EXPECT checks above do
    // not return on failure, so this line is still reached.
    Time::SetTimeScale(1.0f);
}

// The callback is attached after the tween is created, so a completion during creation would miss
// it. That is why the value is set at once but the completion waits for a frame.
TEST_F(TweenTest, ZeroDurationSetsTheValueAtOnceAndCompletesNextUpdate) {
    int done = 0;
    FloatTween(3.0f, 0.0f).OnComplete([&] { ++done; });
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(done, 0);
    RunFrames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ATweenStartedFromACompletionRunsNext) {
    // A bar fills to its end, then the next bar starts from the callback.
    float second = 0.0f;
    bool chainedDone = false;
    // The callback adds a tween while the system is still updating the first one, so the system
    // must allow its collection to grow during that walk. The new tween has not moved at frame 25
    // and ends 25 frames later.
    FloatTween(10.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::To(
            holder, [&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .OnComplete([&] { chainedDone = true; });
    });
    RunFrames(25);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(second, 0.0f);
    RunFrames(25);
    EXPECT_EQ(second, 1.0f);
    EXPECT_TRUE(chainedDone);
}

TEST_F(TweenTest, KillAllAndKillFromInsideCallbacksAreSafe) {
    int done = 0;
    FloatTween(10.0f, 0.2f).OnComplete([&] { Tweens::KillAll(); });
    for (int i = 0; i < 5; ++i) FloatTween(10.0f, 1.0f).OnComplete([&] { ++done; });
    // This setter kills by holder from inside its own write. All seven tweens here have holder as
    // their target, so that takes in its own tween as well, and nothing may complete or stay
    // active.
    Tweens::To(
        holder, [&] { return 0.0f; }, [&](float) { Tweens::Kill(*holder); }, 1.0f, 1.0f);
    RunFrames(100);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenSystem::current()->activeCount(), 0);
}

// --- Transform helpers ---------------------------------------------------------------------------------

TEST_F(TweenTest, TransformHelpersReachTheirTargets) {
    GameObject* parent = GameObject::Create("Parent");
    // The offset parent makes local and world positions differ, so LocalMoveTo and MoveTo cannot
    // pass for each other.
    parent->transform().SetPosition({100, 0, 0});
    GameObject* go = GameObject::Create("Icon", &parent->transform());
    Transform& t = go->transform();
    t.SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveTo(t, {5, 6, 0}, 0.5f).SetEase(Ease::Linear);
    Tweens::ScaleTo(t, 1.6f, 0.5f);
    // 12 frames are 0.24 s of the 0.5 s, so the tweens are still running. The next 13 bring them
    // exactly to the end.
    RunFrames(12);
    EXPECT_TRUE(Tweens::IsTweening(t));
    RunFrames(13);
    EXPECT_TRUE(Vector3::Approximately(t.localPosition(), {5, 6, 0}));
    EXPECT_TRUE(Vector3::Approximately(t.localScale(), {1.6f, 1.6f, 1.6f}));
    EXPECT_FALSE(Tweens::IsTweening(t));

    Tweens::MoveTo(t, {0, 0, 10}, 0.5f);
    RunFrames(25);
    EXPECT_TRUE(Vector3::Approximately(t.position(), {0, 0, 10}, 1e-4f));

    // Local height changes y only, even while x moves by other means.
    Tweens::LocalMoveYTo(t, -2.0f, 0.5f).SetEase(Ease::Linear);
    // The x is changed in mid-tween. A tween that wrote back a whole stored position would undo
    // the 42.
    RunFrames(10);
    Vector3 p = t.localPosition();
    p.x = 42.0f;
    t.SetLocalPosition(p);
    RunFrames(15);
    EXPECT_FLOAT_EQ(t.localPosition().y, -2.0f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 42.0f);
}

TEST_F(TweenTest, RotateAndLookAtTurnTheShortestWay) {
    Transform& t = GameObject::Create("Head")->transform();
    Tweens::RotateTo(t, Vector3{0, 90, 0}, 0.5f).SetEase(Ease::Linear);
    RunFrames(12);
    RunFrames(1);  // 0.26 s: a little past halfway
    // 13 frames are 0.26 s of 0.5 s, or 0.52 of the turn, and 0.52 x 90 = 46.8 degrees.
    EXPECT_NEAR(t.eulerAngles().y, 46.8f, 0.05f);
    RunFrames(12);
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);

    // Back at the origin and facing forward, the target on the negative z axis is exactly behind.
    // If the facing were worked out again after the move to x = 3, it would lean towards negative
    // x.
    t.SetPosition({0, 0, 0});
    t.SetRotation(Quaternion::identity());
    Tweens::LookAt(t, {0, 0, -5}, 1.0f);  // behind: a half turn
    Tweens::MoveTo(t, {3, 0, 0}, 1.0f);   // moving meanwhile does not change the facing chosen at the start
    RunFrames(50);
    EXPECT_TRUE(Vector3::Approximately(t.forward(), {0, 0, -1}, 1e-3f));
}

TEST_F(TweenTest, KillingAnObjectStopsItsTransformTweens) {
    GameObject* go = GameObject::Create("Panel");
    go->transform().SetLocalScale({0, 0, 0});
    Tweens::ScaleTo(go->transform(), 1.0f, 0.7f);
    RunFrames(5);
    // The tween was started on the transform but is found through its GameObject. The scale is
    // then compared exactly, since nothing should write to it any more.
    EXPECT_EQ(Tweens::Kill(*go), 1);
    const Vector3 s = go->transform().localScale();
    RunFrames(50);
    EXPECT_EQ(go->transform().localScale(), s);
}

TEST_F(TweenTest, AStaleHandleFromAReusedSlotDoesNothing) {
    Tween old = FloatTween(1.0f, 0.1f);
    RunFrames(10);
    // An ASSERT, because the rest means nothing unless the first tween has ended and given up its
    // slot.
    ASSERT_FALSE(old.isActive());
    Tween fresh = FloatTween(5.0f, 1.0f);
    // Both calls go through the old handle. They must not reach fresh, even if it now sits in the
    // slot that old used.
    old.Kill();
    old.SetEase(Ease::InBounce);
    EXPECT_TRUE(fresh.isActive());
}

}  // namespace
