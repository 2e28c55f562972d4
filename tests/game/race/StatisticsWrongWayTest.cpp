/*
 * Checks when a racer counts as going the wrong way: it needs a body, enough speed and a heading
 * turned well away from the route, held for about a second. Racer() builds a started race with one
 * such racer and sets its speed, and the tests then let time run and read the flag and its timer.
 * The last test also checks the respawn that the flag can trigger.
 */
#include <gtest/gtest.h>

#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "tests/game/race/StatisticsFixture.h"

namespace {

using game::RaceManager;
using statstest::RacerOptions;
using statstest::StatisticsFixture;

class StatisticsWrongWayTest : public StatisticsFixture {
protected:
    // A racer on the first straight at `speed` along the route, turned `yaw` degrees from it.
    game::Statistics& Racer(float speed, float yaw, bool body = true, bool respawn = false) {
        RacerOptions o;
        o.startDistance = 40.0f;
        o.body = body;
        // Tests call this in a loop, and index 0 has to mean the racer built last.
        racers.clear();
        movers.clear();
        Build(
            [&](RaceManager& rm) {
                rm.raceStarted = true;
                rm.forceWrongwayRespawn = respawn;
            },
            {o});
        movers[0]->yawOffset = yaw;
        movers[0]->lookAhead = 0.0f;  // the marker's heading is the route's: 0 on this straight
        Drive(0, speed);
        return S();
    }
};

TEST_F(StatisticsWrongWayTest, BackwardsFastEnoughForASecondRaisesTheFlag) {
    struct Case {
        float speed;  // along the route; the racer faces back
        bool after3s;
    };
    // The size of the speed matters and not its sign: 6 and -6 both raise the flag, while -4.9
    // stays under the limit however long it lasts.
    for (const Case c : {Case{-4.0f, false}, Case{-6.0f, true}, Case{6.0f, true}, Case{-4.9f, false}}) {
        SCOPED_TRACE(c.speed);
        game::Statistics& s = Racer(c.speed, 180.0f);
        // Just short of the one second needed, so the flag must still be down even in the cases
        // that raise it later.
        RunSeconds(0.98);
        EXPECT_FALSE(s.goingWrongway);
        RunSeconds(2.0);
        EXPECT_EQ(s.goingWrongway, c.after3s);
    }
}

TEST_F(StatisticsWrongWayTest, TheFlagRisesAfterOneSecondAndFallsWhenTurnedRound) {
    game::Statistics& s = Racer(-6.0f, 180.0f);
    RunSeconds(0.96);
    EXPECT_FALSE(s.goingWrongway);
    RunSeconds(0.1);
    EXPECT_TRUE(s.goingWrongway);
    movers[0]->yawOffset = 0.0f;  // facing the right way again
    RunFrames(3);
    EXPECT_FALSE(s.goingWrongway);
    // Turning round clears the timer as well, so a later wrong turn has to last the full second
    // again.
    EXPECT_FLOAT_EQ(s.wrongwayTimer, 0.0f);
}

TEST_F(StatisticsWrongWayTest, OnlyHeadingsFrom120To230DegreesOffTheRouteCount) {
    struct Case {
        float yaw;
        bool wrong;
    };
    // The cases sit one degree either side of both limits. The range is not even about 180: 240 is
    // 120 degrees to the other side and does not count.
    const Case cases[] = {{100.0f, false}, {119.0f, false}, {121.0f, true},  {180.0f, true},
                          {229.0f, true},  {231.0f, false}, {240.0f, false}, {0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        game::Statistics& s = Racer(6.0f, c.yaw);
        RunSeconds(1.5);
        EXPECT_EQ(s.goingWrongway, c.wrong);
    }
}

TEST_F(StatisticsWrongWayTest, ARacerWithoutABodyIsNeverGoingTheWrongWay) {
    game::Statistics& s = Racer(-10.0f, 180.0f, false);
    RunSeconds(3.0);
    EXPECT_FALSE(s.goingWrongway);
    EXPECT_FLOAT_EQ(s.wrongwayTimer, 0.0f);
}

TEST_F(StatisticsWrongWayTest, ForcedRespawnPutsTheRacerBackOnItsLastNodeWhenTheFlagRises) {
    for (bool forced : {true, false}) {
        SCOPED_TRACE(forced);
        game::Statistics& s = Racer(-6.0f, 180.0f, true, forced);
        eng::GameObject* node = s.lastPassedNode.get();
        ASSERT_NE(node, nullptr);
        // Stepping one frame at a time stops on the frame where the flag rises, before the racer
        // can drive away from where it was put. The limit ends the loop if the flag never comes.
        int frames = 0;
        while (!s.goingWrongway && frames < 200) {
            RunFrames(1);
            ++frames;
        }
        ASSERT_TRUE(s.goingWrongway);
        const eng::Vector3 at = s.transform().position();
        // The respawn places the racer 0.1 above the node, so the distance is measured from that
        // point.
        const float fromNode =
            eng::Vector3::Distance(at, node->transform().position() + eng::Vector3{0, 0.1f, 0});
        if (forced)
            EXPECT_LT(fromNode, 0.01f);
        else
            EXPECT_GT(fromNode, 20.0f);
    }
}

}  // namespace
