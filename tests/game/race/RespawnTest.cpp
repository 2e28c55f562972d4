/*
 * Checks how a racer is put back on a waypoint and kept from colliding for a grace period
 * afterwards. Tests load named racers, make a node, call Start where the race must be running,
 * then call RespawnRacer and step time past the grace. The collision layer of the racer's parts
 * shows the state: IgnoreCollision during the grace, Default after it. Overlapping respawns, a
 * knockout or the racer's destruction can all happen before the grace ends, and the last tests
 * cover them.
 */
#include <cmath>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/race/OutcomesFixture.h"

namespace outcomestest {
namespace {

class RespawnTest : public OutcomesFixture {
protected:
    // The node is raised and turned by 90 degrees, so height and heading after a respawn can be
    // told from a racer that was merely moved sideways.
    eng::GameObject* MakeNode() {
        eng::GameObject* node = eng::GameObject::Create("Waypoint 007");
        node->transform().SetPosition({40.0f, 2.0f, 15.0f});
        node->transform().SetRotation(eng::Quaternion::Euler({0.0f, 90.0f, 0.0f}));
        return node;
    }
};

TEST_F(RespawnTest, BeforeTheStartNothingMoves) {
    LoadRace({"You"});
    eng::GameObject* node = MakeNode();
    const eng::Vector3 before = racers[0]->transform().position();
    // Start has not been called, so even a valid node must change neither the position nor the
    // layers.
    race->RespawnRacer(*racers[0], node, 0.5f);
    RunFrames(2);
    EXPECT_EQ(racers[0]->transform().position(), before);
    EXPECT_TRUE(AllOn(*racers[0], eng::LayerMask::Default));
}

TEST_F(RespawnTest, PutsTheRacerOnTheNodeAndLetsItCollideAfterTheGrace) {
    LoadRace({"You", "Dusty"});
    eng::GameObject* node = MakeNode();
    Start();
    eng::GameObject* racer = racers[0];
    auto* body = racer->GetComponent<eng::Rigidbody>();
    // Leaves the body to physics with linear and angular speed, both of which the respawn has to
    // clear or the racer would drift off the node.
    body->SetIsKinematic(false);
    body->SetVelocity({5.0f, 1.0f, 3.0f});
    body->SetAngularVelocity({0.0f, 2.0f, 1.0f});
    // Tipped by 80 degrees, so taking over the node's rotation also has to set the racer upright.
    racer->transform().SetRotation(eng::Quaternion::Euler({0.0f, 30.0f, 80.0f}));

    race->RespawnRacer(*racer, node, 0.5f);
    const eng::Vector3 at = racer->transform().position();
    EXPECT_NEAR(at.x, 40.0f, 1e-4f);
    // The node's height of 2.0 plus a lift of 0.1.
    EXPECT_NEAR(at.y, 2.1f, 1e-4f);
    EXPECT_NEAR(at.z, 15.0f, 1e-4f);
    EXPECT_LT(eng::Quaternion::Angle(racer->transform().rotation(), node->transform().rotation()), 0.01f);
    EXPECT_EQ(body->velocity(), eng::Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), eng::Vector3::zero());
    // AllOn looks at the parts and not at the racer's own object, which is why both this check and
    // the next one can hold.
    EXPECT_TRUE(AllOn(*racer, eng::LayerMask::IgnoreCollision));
    EXPECT_EQ(racer->layer(), eng::LayerMask::Default);  // the racer's own object keeps its layer

    // The body goes with the transform: the next physics step starts from the node.
    RunFrames(1);
    EXPECT_LT((racer->transform().position() - eng::Vector3{40.0f, 2.1f, 15.0f}).magnitude(), 0.05f);
    // Holds the racer still while the grace runs out, so only the layers change from here on.
    body->SetIsKinematic(true);
    // With the one frame above this makes 0.40 s, inside the 0.5 s grace; the next 0.2 s brings it
    // to 0.60 s, past the end.
    RunSeconds(0.38);
    EXPECT_TRUE(AllOn(*racer, eng::LayerMask::IgnoreCollision));
    RunSeconds(0.2);
    EXPECT_TRUE(AllOn(*racer, eng::LayerMask::Default));
    EXPECT_TRUE(AllOn(*racers[1], eng::LayerMask::Default));
}

TEST_F(RespawnTest, AKnockedOutRacerStaysOutOfTheWay) {
    LoadRace({"You", "Dusty"});
    eng::GameObject* node = MakeNode();
    Start();
    race->KnockoutRacer(Stats(racers[1]));
    // The end of this grace must not give the parts back their normal layer, since the knockout
    // keeps them out of collisions for good.
    race->RespawnRacer(*racers[1], node, 0.3f);
    RunSeconds(1.0);
    EXPECT_TRUE(AllOn(*racers[1], eng::LayerMask::IgnoreCollision));
}

TEST_F(RespawnTest, CountsTheRespawnsThatHappen) {
    LoadRace({"You", "Dusty"});
    eng::GameObject* node = MakeNode();
    race->RespawnRacer(*racers[0], node, 0.1f);  // before the start: nothing happens, nothing counts
    Start();
    race->RespawnRacer(*racers[0], nullptr, 0.1f);  // nowhere to go
    EXPECT_EQ(Stats(racers[0]).respawns, 0);
    // Two respawns in the same frame count as two, even though their graces overlap completely.
    race->RespawnRacer(*racers[0], node, 0.1f);
    race->RespawnRacer(*racers[0], node, 0.1f);
    RunSeconds(0.3);
    EXPECT_EQ(Stats(racers[0]).respawns, 2);
    EXPECT_EQ(Stats(racers[1]).respawns, 0);
}

struct OverlapCase {
    const char* label;
    float first, second, secondAt;  // graces (s) and when the second respawn comes
    float stillOutAt, backAt;       // times from the first respawn
};

class OverlappingRespawnTest : public RespawnTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingRespawnTest, TheLongerGraceHolds) {
    const OverlapCase& c = GetParam();
    LoadRace({"You", "Dusty"});
    eng::GameObject* node = MakeNode();
    Start();
    race->RespawnRacer(*racers[1], node, c.first);
    RunSeconds(c.secondAt);
    race->RespawnRacer(*racers[1], node, c.second);
    // The case's times count from the first respawn, so each wait is the difference from the time
    // before.
    RunSeconds(c.stillOutAt - c.secondAt);
    EXPECT_TRUE(AllOn(*racers[1], eng::LayerMask::IgnoreCollision));
    RunSeconds(c.backAt - c.stillOutAt);
    EXPECT_TRUE(AllOn(*racers[1], eng::LayerMask::Default));
}

// ShortAfterLong: the second grace ends at 0.5 + 0.1 = 0.6 s, but the first holds until 1.0, so
// the racer is still out at 0.9 and back by 1.1. LongAfterShort: the first would end at 0.1 s, but
// the second lasts until 0.04 + 1.0 = 1.04, so the racer is back by 1.2.
INSTANTIATE_TEST_SUITE_P(Graces, OverlappingRespawnTest,
                         ::testing::Values(OverlapCase{"ShortAfterLong", 1.0f, 0.1f, 0.5f, 0.9f, 1.1f},
                                           OverlapCase{"LongAfterShort", 0.1f, 1.0f, 0.04f, 0.9f, 1.2f}),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(RespawnTest, NoNodeDoesNothing) {
    LoadRace({"You"});
    Start();
    const eng::Vector3 before = racers[0]->transform().position();
    // The race is running here, so the missing node is the only reason for nothing to happen.
    race->RespawnRacer(*racers[0], nullptr, 0.5f);
    RunFrames(2);
    EXPECT_EQ(racers[0]->transform().position(), before);
    EXPECT_TRUE(AllOn(*racers[0], eng::LayerMask::Default));
}

TEST_F(RespawnTest, ARacerDestroyedDuringTheGraceIsNoCrash) {
    LoadRace({"You", "Dusty"});
    eng::GameObject* node = MakeNode();
    Start();
    race->RespawnRacer(*racers[1], node, 0.5f);
    // The grace would end after 0.5 s, when the racer no longer exists. Running for 1.0 s makes
    // sure that this moment is reached.
    eng::Object::Destroy(racers[1]);
    RunSeconds(1.0);
    EXPECT_TRUE(AllOn(*racers[0], eng::LayerMask::Default));
}

}  // namespace
}  // namespace outcomestest
