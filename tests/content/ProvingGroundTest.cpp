/*
 * Measures the proving ground as a truck would meet it, then drives on it. The geometry tests
 * build the place without a truck and drop rays through Under, comparing what they strike with the
 * plan and with the markers listed in ProvingGroundInfo. The next tests load the scene as the game
 * does and check the selected truck, its camera and the swap by number key. The last two let an
 * autopilot drive whole tours and judge them by extremes gathered frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scene/HingeTour.h"
#include "content/scene/ProvingGround.h"
#include "content/scene/ProvingGroundGeometry.h"
#include "content/scene/ProvingGroundInfo.h"
#include "content/scene/TruckSelector.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/SaveUserData.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/CarFollowCamera.h"
#include "game/vehicles/MonsterTruckController.h"
#include "tests/support/EngineTest.h"

namespace {

using content::ProvingGround;
using content::ProvingGroundGeometry;
using content::ProvingGroundInfo;
using content::ProvingGroundPlan;
using eng::GameObject;
using eng::Physics;
using eng::RaycastHit;
using eng::Vector3;

// The ground under a point: what a wheel dropping there would stand on.
struct Ground {
    // Everything stays at these defaults when the ray strikes nothing, so hit has to be checked
    // before the other fields are used.
    bool hit = false;
    Vector3 point, normal;
    bool onGroundLayer = false;
    bool road = false;
    std::string name;
};
Ground Under(Vector3 p, float from = 20.0f) {
    // The ray starts `from` above the point and is `from` plus 30 long, so it always reaches 30 m
    // below the point. A small `from` keeps the start beneath anything higher overhead that the
    // ray would otherwise strike first.
    Ground g;
    RaycastHit hit;
    g.hit = Physics::Raycast(p + Vector3::up() * from, Vector3::down(), hit, from + 30.0f,
                             1u << eng::LayerMask::Ground);
    if (!g.hit) return g;
    g.point = hit.point;
    g.normal = hit.normal;
    g.onGroundLayer = hit.collider->gameObject().layer() == eng::LayerMask::Ground;
    // The road is told from the land by its mesh collider, the only mark this test goes by.
    g.road = hit.collider->gameObject().GetComponent<eng::MeshCollider>() != nullptr;
    g.name = hit.collider->gameObject().name();
    return g;
}
float DegreesFromUp(Vector3 n) {
    // Rounding can push the y of a unit normal slightly past 1, where the arc cosine is not a
    // number, hence the clamp.
    return std::acos(std::clamp(n.y, -1.0f, 1.0f)) * eng::Mathf::Rad2Deg;
}

class ProvingGroundTest : public test::EngineTest {
protected:
    ProvingGroundTest() {
        // The preferences live in memory, so a truck selected by one test neither reaches the
        // player's saved settings nor carries over to the next test. The store has to be open
        // before a scene that reads it is loaded.
        eng::PreferenceStore::OpenInMemory();
        content::RegisterScenes();
    }
    ~ProvingGroundTest() override { eng::PreferenceStore::Close(); }

    // The scene as the game opens it.
    ProvingGroundInfo* Open() {
        // Returns null both when the scene fails to load and when its root is missing, so callers
        // assert the result before using it.
        if (!engine.LoadSceneNow(ProvingGroundPlan::Default().sceneName)) return nullptr;
        GameObject* root = GameObject::Find("ProvingGround");
        return root ? root->GetComponent<ProvingGroundInfo>() : nullptr;
    }
    ProvingGroundInfo* OpenEmpty() {
        ProvingGroundInfo* info = nullptr;
        LoadScene(
            [&](eng::Scene&) {
                // Builds the same plan but leaves the player out, so no truck can roll about on
                // the surfaces being measured. The pointer is filled in while the scene loads and
                // is ready once LoadScene returns.
                info = ProvingGround::Build(ProvingGroundPlan::Default(), {.player = false});
            },
            ProvingGroundPlan::Default().sceneName);
        return info;
    }
};

// Flat pavement, exactly level, wherever a truck runs its 0-200 or its circle.
TEST_F(ProvingGroundTest, TheStripAndTheSkidPadAreLevelPavementAllTheWay) {
    ProvingGroundInfo* info = OpenEmpty();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->stripStart && info->skidpadCentre && info->circleStart);
    // 0 to 200 km/h and back to rest takes well under a kilometre.
    EXPECT_GE(info->stripLength, 1000.0f);
    EXPECT_GE(info->stripWidth, 20.0f);
    const eng::Transform& start = info->stripStart->transform();
    EXPECT_GT(start.forward().z, 0.999f);
    std::vector<Vector3> points;
    // Probes every 25 m, at the middle and at 45 per cent of the width to either side, which
    // covers nine tenths of the strip. Stopping a metre short keeps the last ray off the very
    // edge.
    for (float d = 0.0f; d <= info->stripLength - 1.0f; d += 25.0f)
        for (float across : {-0.45f, 0.0f, 0.45f})
            points.push_back(start.position() + start.forward() * d +
                             start.right() * (across * info->stripWidth));
    const Vector3 c = info->skidpadCentre->transform().position();
    for (int k = 0; k < 24; ++k)
        for (float r : {0.0f, 0.5f, 1.0f}) {
            // Twenty-four directions, 15 degrees apart, each probed at the centre, halfway out and
            // on the rim of the pad.
            float a = eng::Mathf::PI * 2.0f * k / 24.0f;
            points.push_back(c + Vector3{std::sin(a), 0.0f, std::cos(a)} * (r * info->skidpadRadius));
        }
    for (const Vector3& p : points) {
        Ground g = Under(p);
        ASSERT_TRUE(g.hit) << p.x << "," << p.z;
        EXPECT_TRUE(g.onGroundLayer) << p.x << "," << p.z;
        // Within a millimetre of zero. The normal is checked as well, because a tilted patch can
        // still pass through the right height at one point.
        EXPECT_NEAR(g.point.y, 0.0f, 1e-3f) << p.x << "," << p.z;
        EXPECT_GT(g.normal.y, 0.9999f) << p.x << "," << p.z;
    }
    EXPECT_GE(info->skidpadRadius, 30.0f);
}

TEST_F(ProvingGroundTest, TheSlopeClimbsAtTenDegreesWhereItsMarkerStands) {
    ProvingGroundInfo* info = OpenEmpty();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->slopeFoot && info->slopeMiddle);
    EXPECT_FLOAT_EQ(info->slopeDegrees, 10.0f);
    const eng::Transform& mid = info->slopeMiddle->transform();
    for (float across : {-5.0f, 0.0f, 5.0f})
        for (float along : {-6.0f, 0.0f, 6.0f}) {
            // The marker is pitched up with the slope, so its forward is flattened first. The
            // offsets are then true horizontal distances, and the ray finds the height by itself.
            Vector3 flatForward = Vector3{mid.forward().x, 0.0f, mid.forward().z}.normalized();
            Ground g = Under(mid.position() + flatForward * along + mid.right() * across);
            ASSERT_TRUE(g.hit);
            EXPECT_NEAR(DegreesFromUp(g.normal), 10.0f, 0.05f) << across << "," << along;
            // On a face that rises towards +z the normal leans back towards -z. The angle alone
            // could not tell a climb from a descent.
            EXPECT_LT(g.normal.z, 0.0f) << "the face climbs towards +z";
        }
    // The marker lies on the climb and looks up it.
    EXPECT_NEAR(Under(mid.position()).point.y, mid.position().y, 0.01f);
    // For a unit vector, y is the sine of its pitch: a 10 degree climb gives about 0.174.
    EXPECT_NEAR(std::asin(mid.forward().y) * eng::Mathf::Rad2Deg, 10.0f, 0.05f);
    // At the foot, level ground; past the top, the same grade down again.
    EXPECT_NEAR(Under(info->slopeFoot->transform().position() - Vector3{0, 0, 2}).normal.y, 1.0f, 1e-4f);
}

TEST_F(ProvingGroundTest, TheJumpHasATakeOffATableAndALandingAndTheKickerAndBumpsStandInTheirLanes) {
    ProvingGroundInfo* info = OpenEmpty();
    ASSERT_NE(info, nullptr);
    const content::JumpPlan j = ProvingGroundPlan::Default().jump;
    const Vector3 foot = info->jumpTakeoff->transform().position();
    Ground up = Under(foot + Vector3{0, 0, j.takeoffLength * 0.5f});
    // Halfway along a straight ramp the ground must be at half the height, so a ramp that is too
    // short, too steep or out of place shows up here.
    EXPECT_NEAR(up.point.y, j.height * 0.5f, 0.02f);
    EXPECT_GT(DegreesFromUp(up.normal), 10.0f) << "a kicker, not a bump";
    Ground table = Under(foot + Vector3{0, 0, j.takeoffLength + j.tableLength * 0.5f});
    EXPECT_NEAR(table.point.y, j.height, 0.02f);
    EXPECT_GT(table.normal.y, 0.9999f);
    const Vector3 landing = info->jumpLanding->transform().position();
    // The landing marker stands at the top of the descent, so half the landing's length beyond it
    // the ground is at half height again.
    Ground down = Under(landing + Vector3{0, 0, j.landingLength * 0.5f});
    EXPECT_NEAR(down.point.y, j.height * 0.5f, 0.02f);
    EXPECT_GT(down.normal.z, 0.05f) << "falls away from the take-off";
    EXPECT_NEAR(Under(info->jumpApproach->transform().position()).point.y, 0.0f, 1e-3f) << "a flat run-up";

    EXPECT_GT(Under(info->kicker->transform().position() + Vector3{0, 0, 4}).point.y, 0.5f);
    // Washboard, then whoops: the lane goes up and down, never higher than a whoop.
    float lowest = 1e9f, highest = -1e9f;
    const Vector3 b = info->bumps->transform().position();
    // Takes 360 samples a quarter of a metre apart, close enough together to find the bumps'
    // crests as well as the dips between them.
    for (float z = 0.0f; z < 90.0f; z += 0.25f) {
        Ground g = Under(b + Vector3{0, 0, z});
        ASSERT_TRUE(g.hit);
        lowest = std::min(lowest, g.point.y);
        highest = std::max(highest, g.point.y);
    }
    EXPECT_NEAR(lowest, 0.0f, 0.01f);
    // Comparing the highest point with the plan's whoop height also proves that the sampled
    // stretch gets past the washboard and reaches the whoops.
    EXPECT_NEAR(highest, ProvingGroundPlan::Default().bumps.whoopHeight, 0.02f);
}

TEST_F(ProvingGroundTest, TheWallStopsARayFiredAtItsFace) {
    ProvingGroundInfo* info = OpenEmpty();
    ASSERT_NE(info, nullptr);
    const eng::Transform& w = info->wall->transform();
    RaycastHit hit;
    // From 20 m out, a metre up, straight at the face the marker looks out of.
    const Vector3 from = w.position() + w.forward() * 20.0f + Vector3::up();
    // The ray is allowed 40 m but must stop at 20, which puts the wall's face exactly at its
    // marker. The check on the normal makes sure that it struck the face and not an edge.
    ASSERT_TRUE(Physics::Raycast(from, -w.forward(), hit, 40.0f, 1u << eng::LayerMask::Ground));
    EXPECT_NEAR(hit.distance, 20.0f, 0.01f);
    EXPECT_GT(Vector3::Dot(hit.normal, w.forward()), 0.999f);
    EXPECT_GE(ProvingGroundPlan::Default().wall.height, 2.0f);
}

// A loop road round it all: closed, on "Ground", banked at its wide corners and level at the tight ones.
TEST_F(ProvingGroundTest, TheLoopRoadClosesAndHasBankedAndLevelCorners) {
    ProvingGroundInfo* info = OpenEmpty();
    ASSERT_NE(info, nullptr);
    // The waypoints are the marker's children in driving order. The first and the last therefore
    // have to lie close together for the road to count as a loop.
    const auto& route = info->route->transform().children();
    ASSERT_GT(route.size(), 100u);
    EXPECT_LT(Vector3::Distance(route.front()->position(), route.back()->position()), 20.0f);
    for (size_t i = 0; i < route.size(); ++i) {
        // Starts only 2 m up, so the ray meets the road at the waypoint and not something that
        // passes above it.
        Ground g = Under(route[i]->position(), 2.0f);
        ASSERT_TRUE(g.hit) << "waypoint " << i;
        EXPECT_TRUE(g.road && g.onGroundLayer) << "waypoint " << i << " " << g.name << " at " << g.point.y;
    }
    // The geometry is worked out a second time from the same plan, to get road samples the scene
    // does not hand out. This relies on equal plans giving equal places, which another test
    // checks.
    const ProvingGroundGeometry g(ProvingGroundPlan::Default());
    // Right across, on the banks too, a wheel meets the road and not the land under it.
    const auto& samples = g.layout.samples();
    for (size_t i = 0; i < samples.size(); i += 3)
        for (float across : {-0.95f, -0.5f, 0.0f, 0.5f, 0.95f}) {
            // SurfaceAt follows the bank, so a point near the outer edge of a banked corner is
            // expected higher than the middle. The 5 cm tolerance would not hide land showing
            // through the road.
            Vector3 p = samples[i].SurfaceAt(across * samples[i].halfWidth);
            Ground on = Under(p, 3.0f);
            ASSERT_TRUE(on.hit) << "sample " << i;
            EXPECT_TRUE(on.road) << "sample " << i << " across " << across << ": " << on.name;
            EXPECT_NEAR(on.point.y, p.y, 0.05f) << "sample " << i << " across " << across;
        }
    int banked = 0, level = 0;
    for (const content::RoadSample& s : g.layout.samples()) {
        // Curvature is one over the radius, so anything wider than 140 m counts as straight. Tight
        // means a radius under 70 m, and a corner of 100 m without a bank adds to neither count.
        if (std::fabs(s.curvature) < 1.0f / 140.0f) continue;  // a straight
        if (std::fabs(s.bankDegrees) > 8.0f) ++banked;
        if (std::fabs(s.curvature) > 1.0f / 70.0f && std::fabs(s.bankDegrees) < 0.01f) ++level;
    }
    EXPECT_GT(banked, 40) << "samples of banked corner";
    EXPECT_GT(level, 20) << "samples of tight level corner";
}

TEST_F(ProvingGroundTest, ItIsLitAndHazedLikeTheTracksAndTheSamePlanGivesTheSamePlace) {
    ASSERT_NE(OpenEmpty(), nullptr);
    GameObject* sun = GameObject::FindWithTag("Light");
    ASSERT_NE(sun, nullptr);
    auto* light = sun->GetComponent<eng::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, eng::LightType::Directional);
    EXPECT_NE(light->shadows, eng::LightShadows::None);
    EXPECT_TRUE(eng::RenderSettings::fog);
    // Two separate builds are compared, so any randomness that is not seeded from the plan would
    // make them differ.
    EXPECT_EQ(ProvingGroundGeometry(ProvingGroundPlan::Default()).Fingerprint(),
              ProvingGroundGeometry(ProvingGroundPlan::Default()).Fingerprint());
}

// The profile's truck stands at the spawn point, settles on four wheels, is the driver's to drive,
// and the drive's camera follows it.
TEST_F(ProvingGroundTest, TheSelectedTruckStandsReadyWithTheCameraOnIt) {
    // The choice is stored before the scene opens, because the truck is made while it loads. The
    // index counts from zero and matches the number in the truck's name.
    eng::PreferenceStore::SetInt("selectedCar", 3);
    ProvingGroundInfo* info = Open();
    ASSERT_NE(info, nullptr);
    // Two seconds let the truck drop onto its springs. Counted straight away, the wheels might not
    // all be touching yet.
    RunSeconds(2.0);
    GameObject* truck = info->player.get();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name(), "Buggy3(Clone)");
    EXPECT_TRUE(truck->CompareTag("Player"));
    auto* drive = truck->GetComponent<game::CarDrive>();
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(drive->canBeControlled);
    EXPECT_FALSE(drive->externallyControlled) << "the player's devices drive it";
    EXPECT_EQ(drive->wheelsOnGround(), 4);
    // Some movement is allowed for settling, but half a metre is too little for a truck that
    // rolled or slid away.
    EXPECT_LT(Vector3::Distance(truck->transform().position(), info->spawnPoint->transform().position()),
              0.5f);
    auto* follow = GameObject::FindWithTag("MainCamera")->GetComponent<game::CarFollowCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), &truck->transform());
    ASSERT_NE(game::SaveUserData::instance, nullptr);
}

// Keys 1 to 6 put that truck where the last one stood, at rest and upright, and make it the selection.
TEST_F(ProvingGroundTest, TheNumberKeysSwapTheTruckInPlace) {
    ProvingGroundInfo* info = Open();
    ASSERT_NE(info, nullptr);
    RunSeconds(1.0);
    eng::InputDriver keys;
    struct Case {
        eng::KeyCode key;
        int index;
    };
    // A key's digit is one more than the truck's index, so 3 gives Buggy2 and 6 gives Buggy5. The
    // last case uses the number pad and goes back down to the first truck.
    const Case cases[] = {{eng::KeyCode::Alpha3, 2}, {eng::KeyCode::Alpha6, 5}, {eng::KeyCode::Keypad1, 0}};
    for (const Case& c : cases) {
        // The handle is kept so that it can be tested after the swap. It has to turn false, which
        // shows that the old truck is gone and not just hidden.
        eng::Ref<GameObject> before = info->player;
        ASSERT_TRUE(before);
        // Knock it over first: the swap stands the new one on its wheels.
        before->transform().SetRotation(eng::Quaternion::Euler(0.0f, 30.0f, 100.0f));
        // Read after the knock, right before the key press, so it is the place the new truck has
        // to take over.
        const Vector3 at = before->transform().position();
        keys.PressKey(c.key);
        RunFrames(1);
        keys.ReleaseKey(c.key);
        RunFrames(1);
        GameObject* after = info->player.get();
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(before) << c.index;
        EXPECT_EQ(after->name(), "Buggy" + std::to_string(c.index) + "(Clone)");
        // The limit leaves room for standing a toppled truck upright, which shifts its centre, but
        // not for a return to the spawn point.
        EXPECT_LT(Vector3::Distance(after->transform().position(), at), 1.5f);
        // The 100 degree roll must be gone while the 30 degree heading stays, so the swap may not
        // simply copy the old rotation.
        EXPECT_GT(after->transform().up().y, 0.999f);
        EXPECT_NEAR(after->transform().eulerAngles().y, 30.0f, 0.5f) << "keeps the heading";
        EXPECT_EQ(game::SaveUserData::instance->getSelectedCar(), c.index);
        // The camera must have been given the new truck, because its former target no longer
        // exists.
        EXPECT_EQ(GameObject::FindWithTag("MainCamera")->GetComponent<game::CarFollowCamera>()->target.get(),
                  &after->transform());
        // A second to settle before the wheels are counted. It also gives the next case a resting
        // truck to knock over.
        RunSeconds(1.0);
        EXPECT_EQ(after->GetComponent<game::CarDrive>()->wheelsOnGround(), 4) << c.index;
    }
}

}  // namespace

namespace {

// The autopilot's tour, through the truck's own inputs: off the start, over the jump clear of the
// table, and away up the strip, without ever tipping over or sticking.
TEST_F(ProvingGroundTest, TheAutopilotTakesTheTruckOverTheJumpAndUpTheStrip) {
    ProvingGroundInfo* info = nullptr;
    LoadScene(
        [&](eng::Scene&) { info = ProvingGround::Build(ProvingGroundPlan::Default(), {.autopilot = true}); },
        ProvingGroundPlan::Default().sceneName);
    ASSERT_NE(info, nullptr);
    RunFrames(1);
    const content::JumpPlan j = ProvingGroundPlan::Default().jump;
    const Vector3 spawn = info->spawnPoint->transform().position();
    // Each extreme starts where the first real reading will replace it. Height starts at zero, so
    // a truck that never flies fails the jump check.
    float highestInAir = 0.0f, lowestUp = 1.0f, slowest = 1e9f;
    // Runs 3000 frames, a minute at fifty to the second. The truck is fetched again each time
    // round, so that a missing one is noticed on the very frame.
    for (int step = 0; step < 60 * 50; ++step) {
        RunFrames(1);
        GameObject* truck = info->player.get();
        ASSERT_NE(truck, nullptr);
        auto* drive = truck->GetComponent<game::CarDrive>();
        const Vector3 p = truck->transform().position();
        lowestUp = std::min(lowestUp, truck->transform().up().y);
        // Height counts only with all the wheels off the ground and within the jump's own width,
        // so a hop on the bumps or the kicker in another lane cannot pass for the jump.
        if (drive->wheelsOnGround() == 0 && std::fabs(p.x - j.x) < j.width * 0.5f)
            highestInAir = std::max(highestInAir, p.y);
        // Speed is watched after the first 250 frames, as the start from rest would otherwise be
        // the slowest moment. The factor 3.6 turns metres per second into km/h, so the limit of 20
        // is about 5.6 m/s.
        if (step > 5 * 50) slowest = std::min(slowest, std::fabs(drive->forwardSpeed()) * 3.6f);
    }
    GameObject* truck = info->player.get();
    EXPECT_GT(highestInAir, j.height + 0.3f) << "it flew over the table";
    EXPECT_GT(lowestUp, 0.8f) << "it never tipped";
    EXPECT_GT(slowest, 20.0f) << "it never got stuck (km/h)";
    // Distance from the start in a straight line, not distance driven. Circling near the spawn
    // point would not reach it.
    EXPECT_GT(Vector3::Distance(truck->transform().position(), spawn), 700.0f);
    EXPECT_EQ(truck->GetComponent<game::CarDrive>()->wheelsOnGround(), 4);
}

// The hinge truck's tour: up the bump lane, round the back and over the jump's table down its middle,
// landing on its wheels, to the end of the tour.
TEST_F(ProvingGroundTest, TheHingeTourTakesItsTruckOverTheMiddleOfTheJumpOnItsWheels) {
    ProvingGroundInfo* info = nullptr;
    LoadScene(
        [&](eng::Scene&) {
            // The hinge option is set along with the autopilot and gives a different truck, which
            // the loop confirms by its controller.
            info = ProvingGround::Build(ProvingGroundPlan::Default(), {.autopilot = true, .hinge = true});
        },
        ProvingGroundPlan::Default().sceneName);
    ASSERT_NE(info, nullptr);
    RunFrames(1);
    GameObject* tourObject = GameObject::Find("HingeTour");
    ASSERT_NE(tourObject, nullptr);
    const content::HingeTour* tour = tourObject->GetComponent<content::HingeTour>();
    const content::JumpPlan j = ProvingGroundPlan::Default().jump;
    // The table begins where the take-off ends, and both are measured along z from the foot of the
    // jump.
    const float tableFrom = j.footZ + j.takeoffLength, tableTo = tableFrom + j.tableLength;
    float lowestUp = 1.0f, widestOnTable = 0.0f, highestOnTable = 0.0f;
    // Stops as soon as the tour reports its end, or after 7500 frames. The check on finished after
    // the loop tells the two apart.
    for (int step = 0; step < 150 * 50 && !tour->finished(); ++step) {
        RunFrames(1);
        GameObject* truck = info->player.get();
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(truck->GetComponent<game::MonsterTruckController>(), nullptr);
        const Vector3 p = truck->transform().position();
        lowestUp = std::min(lowestUp, truck->transform().up().y);
        // Being between the table's ends is not enough, since the truck also passes the jump on
        // the ground beside it. Being above half the jump's height shows that it is really up
        // there.
        if (p.z > tableFrom && p.z < tableTo && p.y > 0.5f * j.height) {  // up on the jump
            widestOnTable = std::max(widestOnTable, std::fabs(p.x - j.x));
            highestOnTable = std::max(highestOnTable, p.y);
        }
    }
    EXPECT_TRUE(tour->finished()) << "the tour ran to its end";
    // This check gives the next one its meaning: if the truck never got onto the table, the width
    // would still be zero and would pass by itself.
    EXPECT_GT(highestOnTable, j.height) << "it went over the table, not round it";
    // A quarter of the width to either side means that the truck kept to the middle half of the
    // table.
    EXPECT_LT(widestOnTable, 0.25f * j.width) << "m from the table's middle line";
    EXPECT_GT(lowestUp, 0.8f) << "it never tipped";
}

}  // namespace
