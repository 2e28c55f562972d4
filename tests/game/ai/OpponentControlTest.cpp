/*
 * Tests the computer driver one behaviour at a time in the small world the fixture builds: a
 * straight route along +z, a racer at the origin and a marker ahead of it. A test sets tuning
 * fields on the driver and the speed its drive reports, places walls, triggers or other racers,
 * runs frames, and then reads the drive's inputs or the driver's own state. Because the speed is
 * set by hand, a racer can be slow or stuck without being moved. Tests that place objects or let
 * time add up build a fresh world for each case, so timers and manoeuvres do not carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/Brakezone.h"
#include "game/race/Statistics.h"
#include "game/vehicles/LightDrive.h"
#include "tests/game/ai/OpponentFixture.h"

namespace {

using eng::Vector3;
using game::AiDifficulty;
using game::OpponentControl;
using State = OpponentControl::AiState;

class OpponentControlTest : public aifix::OpponentFixture {};

TEST_F(OpponentControlTest, DifficultyPresetsSetTheirValuesWithinTheirRanges) {
    struct Case {
        AiDifficulty level;
        float accel, brake;
        float wanderLo, wanderHi, nitroLo, nitroHi;
    };
    // The wander and nitro columns are the ends of a random range; where both ends are equal the
    // value must be exact.
    const Case cases[] = {
        {AiDifficulty::Easy, 0.5f, 0.5f, 0.5f, 0.75f, 0.0f, 0.25f},
        {AiDifficulty::Meduim, 0.8f, 0.8f, 0.1f, 0.25f, 0.25f, 0.75f},
        {AiDifficulty::Hard, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f},
        // Custom keeps what the template says.
        {AiDifficulty::Custom, 0.3f, 0.4f, 0.9f, 0.9f, 0.05f, 0.05f},
    };
    Build();
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // A fixed seed makes each draw repeatable, so a failure can be rerun from the seed in
            // its message.
            eng::Random::InitState(seed);
            OpponentControl& d = driver();
            // All four fields are written again before each call, because the previous preset has
            // overwritten them and the Custom row expects to find exactly these values.
            d.accelerationSensitivity = 0.3f;
            d.brakeSensitivity = 0.4f;
            d.accelerationWander = 0.9f;
            d.nitroProbability = 0.05f;
            d.SetDifficulty(c.level);
            EXPECT_EQ(d.difficulty, c.level);
            EXPECT_FLOAT_EQ(d.accelerationSensitivity, c.accel) << AiDifficultyName(c.level);
            EXPECT_FLOAT_EQ(d.brakeSensitivity, c.brake) << AiDifficultyName(c.level);
            EXPECT_GE(d.accelerationWander, c.wanderLo) << AiDifficultyName(c.level) << " seed " << seed;
            EXPECT_LE(d.accelerationWander, c.wanderHi) << AiDifficultyName(c.level) << " seed " << seed;
            EXPECT_GE(d.nitroProbability, c.nitroLo) << AiDifficultyName(c.level) << " seed " << seed;
            EXPECT_LE(d.nitroProbability, c.nitroHi) << AiDifficultyName(c.level) << " seed " << seed;
        }
}

TEST_F(OpponentControlTest, RandomBehaviourRedrawsTheNoiseRatesOnlyWhenOn) {
    Build();
    OpponentControl& d = driver();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::Random::InitState(seed);
        d.randomBehaviour = true;
        d.RandomizeAIBehaviour();
        EXPECT_GE(d.wanderRate, 0.01f);
        EXPECT_LE(d.wanderRate, 0.25f);
        EXPECT_GE(d.accelerationFluctationRate, 0.1f);
        EXPECT_LE(d.accelerationFluctationRate, 1.0f);
    }
    d.randomBehaviour = false;
    // 7 and 8 lie outside the ranges checked above, so a redraw could not leave them unnoticed.
    d.wanderRate = 7.0f;
    d.accelerationFluctationRate = 8.0f;
    d.RandomizeAIBehaviour();
    EXPECT_EQ(d.wanderRate, 7.0f);
    EXPECT_EQ(d.accelerationFluctationRate, 8.0f);
}

TEST_F(OpponentControlTest, TheTemplatesDifficultyIsAppliedBeforeTheFirstFrame) {
    Build();  // built as Custom with a wander of 0
    // This is a second driver on the same racer, configured before its first frame. The preset
    // must be applied on top of these fields, so the wander of 0.6 has to be gone after one frame.
    OpponentControl* fresh = racer().AddComponent<OpponentControl>();
    fresh->difficulty = AiDifficulty::Hard;
    fresh->accelerationWander = 0.6f;
    RunFrames(1);
    EXPECT_EQ(fresh->accelerationWander, 0.0f) << "Hard never fluctuates its throttle";
    EXPECT_EQ(fresh->accelerationSensitivity, 1.0f);
}

TEST_F(OpponentControlTest, RequiredSpeedFallsWithTheTurnAheadAndWithSpin) {
    struct Case {
        float turnDegrees;  // of the marker's heading against the vehicle's
        float spin;         // rad/s about up
        float wantShare;    // of the top speed
    };
    // Caution is the larger of the turn and spin x 30, divided by 45 and limited to 1. It lowers
    // the share of top speed from 1 towards 0.3: a turn of 22.5 degrees is half caution, so 1 -
    // 0.5 x 0.7 = 0.65, or 78 of 120. In the last row a spin of 3 counts as 90 degrees and
    // outweighs the turn of 10.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},   {45.0f, 0.0f, 0.3f},  // full caution at the caution angle...
        {90.0f, 0.0f, 0.3f},                        // ...and beyond it
        {-45.0f, 0.0f, 0.3f},                       // either way
        {22.5f, 0.0f, 0.65f},                       // half caution: halfway down
        {0.0f, 0.75f, 0.65f},                       // 0.75 rad/s x 30 = 22.5 degrees of spin
        {10.0f, 3.0f, 0.3f},                        // the larger of the two counts
    };
    for (const Case& c : cases) {
        // The body is built as dynamic here, since the test gives it an angular velocity.
        Build(true);
        driver().cautionAngle = 45.0f;
        driver().cautionSpeed = 0.3f;
        driver().cautionAmount = 30.0f;
        drive().testTopSpeed = 120.0f;
        const Vector3 facing = eng::Quaternion::AngleAxis(c.turnDegrees, Vector3::up()) * Vector3::forward();
        // The marker stays straight ahead and only its heading turns, so the slowdown comes from
        // the heading and not from where the marker lies.
        Aim({0.0f, 0.5f, 30.0f}, facing);
        racer().GetComponent<eng::Rigidbody>()->SetAngularVelocity({0.0f, c.spin, 0.0f});
        RunFrames(1);
        EXPECT_NEAR(driver().requiredSpeed, 120.0f * c.wantShare, 0.6f)
            << c.turnDegrees << " degrees, spin " << c.spin;
    }
}

TEST_F(OpponentControlTest, ThrottleAboveTheRequiredSpeedBrakesWithNoThrottle) {
    struct Case {
        float speed;
        float wantThrottle, wantBrake;
    };
    // Top speed 100, sensitivities 0.5: 100 - speed, halved, clamped.
    const Case cases[] = {
        {99.0f, 0.5f, 0.0f},  {90.0f, 1.0f, 0.0f},  {101.0f, 0.0f, 0.5f},
        {120.0f, 0.0f, 1.0f}, {100.0f, 0.0f, 0.0f},
    };
    Build();
    driver().accelerationSensitivity = 0.5f;
    driver().brakeSensitivity = 0.5f;
    for (const Case& c : cases) {
        // The sign of the result picks the pedal. At 101 the difference is -1, halved to -0.5,
        // which becomes a brake of 0.5 with no throttle; at 90 it is 5, limited to a throttle of
        // 1.
        drive().testSpeed = c.speed;
        RunFrames(1);
        EXPECT_NEAR(drive().throttle, c.wantThrottle, 1e-4f) << "at " << c.speed;
        EXPECT_NEAR(drive().brake, c.wantBrake, 1e-4f) << "at " << c.speed;
        EXPECT_EQ(drive().handbrake, 0.0f);
    }
}

TEST_F(OpponentControlTest, SteersAtTheMarkerAndTheWrongWayRoundWhenGoingBackwards) {
    struct Case {
        float x, speed;
        bool wantRight;
    };
    const Case cases[] = {{10.0f, 20.0f, true}, {-10.0f, 20.0f, false}, {10.0f, -5.0f, false}};
    Build();
    driver().steerSensitivity = 0.01f;
    for (const Case& c : cases) {
        drive().testSpeed = c.speed;
        Aim({c.x, 0.5f, 30.0f});
        RunFrames(1);
        // 57.29578 converts radians to degrees. A marker 10 to the side and 30 ahead is at about
        // 18.4 degrees, so the steer is about 0.184.
        const float angle = std::atan2(c.x, 30.0f) * 57.29578f;
        // Size and direction are checked apart, because going backwards flips the sign and leaves
        // the amount alone.
        EXPECT_NEAR(std::fabs(drive().steer), std::fabs(angle) * 0.01f, 1e-3f);
        EXPECT_EQ(drive().steer > 0.0f, c.wantRight) << c.x << " at " << c.speed;
    }
}

TEST_F(OpponentControlTest, AnOpponentHeldAgainstAWallBacksOffAfterThreeSecondsForThreeAndIsPutBackAtTen) {
    Build();
    // The wall's near face is at z = 5.5 and the racer's body ends at z = 2, so the gap is 3.5 m.
    // The racer's body is kinematic, so the gap stays as it is while time runs.
    eng::GameObject* wall = Box("Wall", {0.0f, 1.0f, 6.0f}, {20.0f, 3.0f, 1.0f});
    drive().testSpeed = 0.0f;
    RunSeconds(2.9);
    EXPECT_FALSE(driver().reverse) << "not yet";
    EXPECT_TRUE(driver().somethingFront);
    RunSeconds(0.2);
    ASSERT_TRUE(driver().reverse);
    // The flag needs another frame to show in the inputs. Backing off is done with full brake and
    // no throttle.
    RunFrames(1);
    EXPECT_EQ(drive().throttle, 0.0f);
    EXPECT_EQ(drive().brake, 1.0f);
    // Reversing began about 3 s in, so at this point it has lasted about 2.8 s and must still be
    // on.
    RunSeconds(2.7);
    EXPECT_TRUE(driver().reverse);
    Teleport(*wall, {0.0f, 1.0f, 200.0f});  // nothing ahead any more: no second reverse
    RunSeconds(0.3);
    EXPECT_FALSE(driver().reverse) << "about three seconds of reversing";
    EXPECT_EQ(driver().reverseTimer, 0.0f);
    // Still slow: back on the route at its last passed node, ten seconds after it stopped.
    RunSeconds(3.7);
    // The steps so far add up to about 9.8 s, and the next 0.4 s passes the ten-second mark. Node
    // 0 is at z = -20, so -10 separates a racer left at the origin from one put back.
    EXPECT_GT(racer().transform().position().z, -10.0f) << "not put back yet";
    RunSeconds(0.4);
    EXPECT_NEAR(racer().transform().position().z, node(0).transform().position().z, 0.01f);
    // Being put back starts the stuck time afresh.
    EXPECT_LT(driver().stuckTimer, 0.5f);
}

TEST_F(OpponentControlTest, StillHeldAfterBackingOffItBacksOffAgain) {
    Build();
    Box("Wall", {0.0f, 1.0f, 6.0f}, {20.0f, 3.0f, 1.0f});
    drive().testSpeed = 0.0f;
    // The first reverse starts at about 3 s, so its timer is near 2.9 here. It runs out at about 6
    // s, and with the wall still in place the next one is under way by 6.2 s with a timer of at
    // most about 0.2.
    RunSeconds(5.9);
    EXPECT_GT(driver().reverseTimer, 2.7f);
    RunSeconds(0.3);
    EXPECT_TRUE(driver().reverse);
    EXPECT_LT(driver().reverseTimer, 0.3f) << "a fresh three seconds";
}

TEST_F(OpponentControlTest, SlowWithNothingAheadItDoesNotReverseButIsStillPutBack) {
    Build();
    // A speed of 2 is slow enough to count as stuck. With nothing ahead the three-second reverse
    // does not start, but the ten-second return to the route still applies.
    drive().testSpeed = 2.0f;
    RunSeconds(5.0);
    EXPECT_FALSE(driver().reverse);
    RunSeconds(5.1);
    EXPECT_NEAR(racer().transform().position().z, node(0).transform().position().z, 0.01f);
}

TEST_F(OpponentControlTest, NothingCountsAsStuckBeforeTheStartOrAfterTheFinish) {
    struct Case {
        bool started, finished, knockedOut;
    };
    // In turn: the race has not started, the racer has finished, the racer is knocked out.
    const Case cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        Build();
        manager().raceStarted = c.started;
        auto* stats = racer().GetComponent<game::Statistics>();
        stats->finishedRace = c.finished;
        stats->knockedOut = c.knockedOut;
        drive().testSpeed = 0.0f;
        // Eleven seconds is past the ten after which a stuck racer is put back at z = -20, so
        // staying at 0 shows that the timer never ran.
        RunSeconds(11.0);
        EXPECT_EQ(driver().stuckTimer, 0.0f);
        EXPECT_NEAR(racer().transform().position().z, 0.0f, 0.01f) << "left where it is";
    }
}

TEST_F(OpponentControlTest, ANitroTriggerFiresNitroForFiveSecondsButNeverWithSomethingAhead) {
    struct Case {
        bool wallAhead, knockedOut;
        bool wantNitro;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        Build(false, true);
        auto* light = racer().GetComponent<game::LightDrive>();
        ASSERT_NE(light, nullptr);
        // A probability of 1 takes chance out of the decision, leaving the wall and the knock-out
        // as the things that can prevent nitro.
        driver().nitroProbability = 1.0f;
        racer().GetComponent<game::Statistics>()->knockedOut = c.knockedOut;
        eng::GameObject* wall = c.wallAhead ? Box("Wall", {0.0f, 1.0f, 8.0f}, {20.0f, 3.0f, 1.0f}) : nullptr;
        // The driver gets a frame to notice the wall before the trigger appears, because the
        // decision is made when the trigger is entered.
        RunFrames(1);
        // The trigger is created around the racer, so the overlap begins without anything having
        // to move.
        Box("Nitro", {0.0f, 1.0f, 0.0f}, {10.0f, 4.0f, 2.0f}, true)->SetTag("NitroTrigger");
        RunFrames(3);
        EXPECT_EQ(light->usingNitro, c.wantNitro) << c.wallAhead << c.knockedOut;
        // The way ahead clears; the sequence keeps to what it decided at the trigger.
        if (wall) Teleport(*wall, {0.0f, 1.0f, 300.0f});
        // Together with the three frames this stays just under five seconds, and the 0.6 s that
        // follow go past them.
        RunSeconds(4.5);
        EXPECT_EQ(light->usingNitro, c.wantNitro) << c.wallAhead << c.knockedOut;
        RunSeconds(0.6);
        EXPECT_FALSE(light->usingNitro) << "five seconds and it is over";
    }
}

TEST_F(OpponentControlTest, InsideABrakeZoneTheTopSpeedIsTheZonesAndAfterItTheVehiclesAgain) {
    Build();
    drive().testTopSpeed = 180.0f;
    // The zone reaches from z = -5 to 5 with the racer in its middle.
    eng::GameObject* zone = Box("Zone", {0.0f, 1.0f, 0.0f}, {10.0f, 4.0f, 10.0f}, true);
    zone->AddComponent<game::Brakezone>()->targetSpeed = 50.0f;
    RunFrames(3);
    EXPECT_TRUE(driver().brakezone);
    EXPECT_EQ(driver().topSpeed, 50.0f);
    Teleport(racer(), {0.0f, 0.0f, 40.0f});
    // The marker moves along to stay 30 m ahead of the racer's new position.
    Aim({0.0f, 0.5f, 70.0f});
    RunFrames(3);
    EXPECT_FALSE(driver().brakezone);
    EXPECT_EQ(driver().topSpeed, 180.0f);
    EXPECT_EQ(driver().brakeSpeed, 50.0f) << "the last zone's speed stays";
    // The racer is well outside the zone by now, so the 50 can only come from the stored brake
    // speed, which replaces the vehicle's 180.
    racer().GetComponent<game::Statistics>()->knockedOut = true;
    RunFrames(1);
    EXPECT_EQ(driver().topSpeed, 50.0f) << "a knocked-out racer keeps to the brake speed";
}

TEST_F(OpponentControlTest, ARacerAheadStartsAnOvertakeToTheSideAwayFromIt) {
    struct Case {
        float x;
        float wantOffset;
    };
    // The offset has the size of overtakeStrength, and a negative one lies to the left. A racer
    // dead ahead at x = 0 is treated like one on the right and passed on the left.
    const Case cases[] = {{0.4f, -2.0f}, {0.0f, -2.0f}, {-0.4f, 2.0f}};
    for (const Case& c : cases) {
        Build();
        driver().overtakeStrength = 2.0f;
        OtherRacer({c.x, 0.0f, 10.0f});
        RunFrames(2);
        EXPECT_EQ(driver().aiState, State::Overtaking) << c.x;
        EXPECT_EQ(driver().avoidOffset, c.wantOffset) << c.x;
    }
}

TEST_F(OpponentControlTest, AnOvertakeEnds) {
    enum class Then { Destroyed, FallsBehindFar, FallsBehindNear, FarAhead, StaysAhead };
    struct Case {
        Then then;
        float seconds;  // after the change
        State want;
    };
    const Case cases[] = {
        {Then::Destroyed, 0.1f, State::FollowingPath},       // the target is gone
        {Then::FallsBehindFar, 0.1f, State::FollowingPath},  // behind, more than 5 m
        {Then::FallsBehindNear, 0.1f, State::Overtaking},    // behind but within 5 m
        {Then::FarAhead, 0.1f, State::FollowingPath},        // more than 20 m away
        {Then::StaysAhead, 4.0f, State::Overtaking},
        {Then::StaysAhead, 5.2f, State::FollowingPath},  // out of time
    };
    for (const Case& c : cases) {
        Build();
        driver().maxOvertakeTime = 5.0f;
        // Half a metre to the side and 10 m ahead is close enough to the racer's line to start an
        // overtake within one frame.
        eng::GameObject* other = OtherRacer({0.5f, 0.0f, 10.0f});
        RunFrames(1);
        ASSERT_EQ(driver().aiState, State::Overtaking);
        // Move it where the rays no longer see it, so no new overtake begins.
        switch (c.then) {
            case Then::Destroyed:
                eng::Object::Destroy(other);
                break;
            case Then::FallsBehindFar:
                // This is about 8.9 m away, past the 5 m at which a racer left behind is dropped.
                Teleport(*other, {4.0f, 0.0f, -8.0f});
                break;
            case Then::FallsBehindNear:
                // This is about 4.2 m away, so the overtake goes on although the other racer is
                // already behind.
                Teleport(*other, {3.0f, 0.0f, -3.0f});
                break;
            case Then::FarAhead:
                // This is about 25.7 m away, past the 20 m limit.
                Teleport(*other, {6.0f, 0.0f, 25.0f});
                break;
            case Then::StaysAhead:
                // At about 11.7 m and still ahead, neither distance rule applies, so only
                // maxOvertakeTime ends it: still overtaking after 4 s, finished after 5.2 s.
                Teleport(*other, {6.0f, 0.0f, 10.0f});
                break;
        }
        RunSeconds(c.seconds);
        EXPECT_EQ(driver().aiState, c.want) << static_cast<int>(c.then) << " after " << c.seconds;
        if (c.want == State::FollowingPath) {
            // The counter goes back to zero however the overtake ended, so the next one has its
            // full time.
            EXPECT_EQ(driver().overtakeCounter, 0.0f);
        }
    }
}

TEST_F(OpponentControlTest, ARacerAlongsideSteersItAwayAndTheLastRayWins) {
    struct Case {
        float x, z;
        float wantAvoid;
    };
    const Case cases[] = {
        {3.0f, 0.0f, -0.5f},  // on the right: steer left
        {-3.0f, 0.0f, 0.5f},  // on the left: steer right
        {4.0f, 5.0f, -0.5f},  // ahead to the right, on the angled ray
    };
    for (const Case& c : cases) {
        Build();
        driver().avoidanceSensitivity = 1.0f;
        driver().sidewayDistance = 4.0f;
        // Bodies are 2 m wide, so at x = 3 the other one's near side is at x = 2, 1 m from the
        // racer's own side.
        OtherRacer({c.x, 0.0f, c.z});
        RunFrames(1);
        EXPECT_EQ(driver().avoidanceSteer, c.wantAvoid) << c.x << ", " << c.z;
        EXPECT_TRUE(c.x > 0 ? driver().somethingRight : driver().somethingLeft);
    }
}

TEST_F(OpponentControlTest, AWallAlongsideIsSeenButDoesNotSteer) {
    Build();
    // The wall's near face is at x = 2.25, closer to the racer than sidewayDistance reaches in the
    // test above. Unlike the objects made by OtherRacer it has no Statistics and no Rigidbody.
    Box("Wall", {2.5f, 1.0f, 0.0f}, {0.5f, 3.0f, 30.0f});
    RunFrames(1);
    EXPECT_TRUE(driver().somethingRight);
    EXPECT_FALSE(driver().somethingLeft);
    EXPECT_EQ(driver().avoidanceSteer, 0.0f);
}

TEST_F(OpponentControlTest, NothingIsWrittenWhileTheDriveMayNotBeControlled) {
    Build();
    drive().canBeControlled = false;
    // These values differ from what the driver would produce: the marker off to the right calls
    // for positive steering, so the -0.5 would change if the driver wrote to the drive.
    drive().throttle = 0.25f;
    drive().steer = -0.5f;
    Aim({10.0f, 0.5f, 30.0f});
    RunFrames(3);
    EXPECT_EQ(drive().throttle, 0.25f);
    EXPECT_EQ(drive().steer, -0.5f);
}

}  // namespace
