#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "game/race/ProgressTracker.h"
#include "game/race/Statistics.h"
#include "game/race/route/WaypointCircuit.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using eng::GameObject;
using game::ProgressTracker;

class ProgressTrackerTest : public racefix::RaceFixture {
protected:
    // One racer on a loop with a 370 m straight from the line (distance 0 to 185 runs along +x).
    ProgressTracker& OneRacer(int laps = 3) {
        racefix::RaceSceneOptions o;
        o.width = 400.0f;
        o.slots = 1;
        o.opponentTemplates = 0;
        o.settings = [laps](game::RaceManager& m) {
            m.totalLaps = laps;
            m.playerSpawnPosition = game::RaceManager::PlayerSpawnPosition::Selected;
        };
        LoadRaceScene(o);
        RunFrames(1);
        GameObject* player = Player();
        EXPECT_NE(player, nullptr);
        return *player->GetComponent<ProgressTracker>();
    }
    // Puts the racer at `at` along the route and its progress at `progress`.
    void Set(ProgressTracker& t, float at, float progress) {
        PlaceOnRoute(t.gameObject(), at);
        t.progressDistance = progress;
    }
};

TEST_F(ProgressTrackerTest, ProgressCreepsAfterTheRacerByHalfTheGapUntilWithinFive) {
    ProgressTracker& t = OneRacer();
    struct Case {
        float racerAt, progress;
        std::vector<float> frames;  // progressDistance after each frame
    } cases[] = {
        {10.0f, 40.0f, {25.0f, 17.5f, 13.75f, 13.75f, 13.75f, 13.75f}},        // set back behind its progress
        {50.0f, 40.0f, {45.0f, 47.5f, 48.75f, 49.375f, 49.6875f, 49.84375f}},  // ahead: always closes
        {36.0f, 40.0f, {40.0f, 40.0f, 40.0f, 40.0f, 40.0f, 40.0f}},            // point 4 m ahead: stays
    };
    for (const Case& c : cases) {
        Set(t, c.racerAt, c.progress);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            RunFrames(1);
            EXPECT_NEAR(t.progressDistance, c.frames[i], 1e-3f) << c.racerAt << " frame " << i + 1;
        }
    }
}

TEST_F(ProgressTrackerTest, CompletionIsTheShareOfAllLapsInTwoDecimalsAndHoldsAtTheEnds) {
    ProgressTracker& t = OneRacer(3);
    const float whole = RouteLength() * 3.0f;
    ASSERT_GT(whole, 0.0f);
    auto* stats = t.GetComponent<game::Statistics>();
    struct Case {
        float progress;
        bool finished, knockedOut;
        float completion;
    } cases[] = {
        {whole / 3.0f, false, false, 33.33f},  {whole * 0.5f, false, false, 50.0f},
        {-whole * 0.01f, false, false, -1.0f},  // before the line at the start
        {whole * 0.2f, true, false, 100.0f},    // finished counts whole at once
        {whole * 0.9f, false, true, 100.0f},    // knocked out: the last value stays
        {whole * 0.9f, false, false, 90.0f},
    };
    for (const Case& c : cases) {
        stats->finishedRace = c.finished;
        stats->knockedOut = c.knockedOut;
        t.progressDistance = c.progress;
        PlaceOnRoute(t.gameObject(), c.progress);
        RunFrames(1);
        EXPECT_FLOAT_EQ(t.raceCompletion, c.completion) << c.progress;
    }
}

TEST_F(ProgressTrackerTest, SpeedSettlesOnTheDrivenPaceAndStartsAtRestOnAFarSlot) {
    ProgressTracker& t = OneRacer();
    // The grid slot is far from the origin; no leap is read from there.
    EXPECT_GT(t.transform().position().magnitude(), 20.0f);
    EXPECT_LT(t.speed, 0.01f);
    Set(t, 20.0f, 20.0f);
    DriveAlong(t.gameObject(), 10.0f, 8.0f);
    EXPECT_NEAR(t.speed, 10.0f, 0.05f);
    // The marker runs ahead on the route by the offset and the speed share, facing along the road.
    const float ahead =
        t.progressDistance + t.lookAheadForTargetOffset + t.lookAheadForTargetFactor * t.speed;
    auto* route = GameObject::FindObjectOfType<game::WaypointCircuit>();
    const eng::Vector3 expected = route->GetRoutePoint(ahead).position;
    EXPECT_LT(eng::Vector3::Distance(t.target->transform().position(), expected), 0.6f);
    EXPECT_GT(t.target->transform().forward().x, 0.99f);
}

TEST_F(ProgressTrackerTest, EachRacerHasItsOwnNamedMarkerThatGoesWithIt) {
    ProgressTracker& t = OneRacer();
    GameObject* marker = t.target.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), t.gameObject().name() + " Progress Tracker");
    EXPECT_EQ(t.GetComponent<game::Statistics>()->target.get(), marker);
    // A copy of the racer gets a marker of its own, not the original's.
    GameObject* copy = eng::Instantiate(t.gameObject());
    RunFrames(1);
    auto* copied = copy->GetComponent<ProgressTracker>();
    ASSERT_NE(copied->target.get(), nullptr);
    EXPECT_NE(copied->target.get(), marker);
    EXPECT_EQ(copy->GetComponent<game::Statistics>()->target.get(), copied->target.get());
    eng::Object::Destroy(copy);
    RunFrames(1);
    EXPECT_NE(GameObject::Find(marker->name()), nullptr);
    eng::Ref<GameObject> kept = marker;
    eng::Object::Destroy(&t.gameObject());
    RunFrames(1);
    EXPECT_FALSE(kept);
}

TEST(ProgressTrackerAlone, WithoutARouteOrWithAPointRouteNothingMovesOrFails) {
    struct Case {
        int waypoints;
    } cases[] = {{0}, {1}};
    for (const Case& c : cases) {
        struct Scene : racefix::RaceFixture {
            void TestBody() override {}
            void Run(int waypoints) {
                racefix::RaceSceneOptions o;
                o.waypoints = waypoints;
                o.slots = 1;
                o.opponentTemplates = 0;
                LoadRaceScene(o);
                RunFrames(1);
                auto* t = Player()->GetComponent<ProgressTracker>();
                t->progressDistance = 12.0f;
                RunFrames(5);
                EXPECT_FLOAT_EQ(t->raceCompletion, 0.0f) << waypoints;
                if (waypoints == 0) {
                    // No waypoint children: a route of no length, the point stays at the origin.
                    EXPECT_FLOAT_EQ(RouteLength(), 0.0f);
                }
            }
        } scene;
        scene.Run(c.waypoints);
    }
}

}  // namespace
