/*
 * Loads race scenes through the registered scene names and checks them while they run: two tests
 * put a motorbike on one track as the player's vehicle, and a third walks the track plans and
 * checks how each scene is wired. The fixture registers the scenes and opens the preference store
 * before a test loads anything. The bike tests start from RideTheBike, which leaves the race one
 * frame old with the bike in place, then step frames until the manager reports the start. The race
 * is reached through the static RaceManager::instance, so it is read again after a load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scene/RaceVehicleChoice.h"
#include "content/scene/TrackInfo.h"
#include "content/tracks/TrackPlans.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/store/PreferenceStore.h"
#include "game/ai/OpponentControl.h"
#include "game/race/DataLoader.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/race/route/WaypointCircuit.h"
#include "game/race/track/Checkpoint.h"
#include "game/race/track/SpawnpointContainer.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/PlayerControl.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using content::TrackInfo;
using eng::GameObject;
using eng::Vector3;

// Counts by collecting: the vector's element type selects which component is searched for, and its
// size is the answer.
template <class T>
size_t CountOf() {
    std::vector<T*> found;
    GameObject::FindObjectsOfType(found);
    return found.size();
}

class RaceSceneTest : public test::EngineTest {
protected:
    // The scenes must be registered before LoadSceneNow can find one by name, and the store is
    // opened here so that it is ready before the first load.
    RaceSceneTest() {
        content::RegisterScenes();
        eng::PreferenceStore::Open(dir.path());
    }
    ~RaceSceneTest() override { eng::PreferenceStore::Close(); }

    // "Track # 2" with the player on the motorbike, one frame in; null (with a failure) if not.
    game::Motorbike_Controller* RideTheBike() {
        // The manager is tested together with the load because the next statement dereferences it.
        if (!engine.LoadSceneNow("Track # 2") || !game::RaceManager::instance) {
            ADD_FAILURE() << "no race on Track # 2";
            return nullptr;
        }
        // The choice goes on between the load and the first frame, so it is already there when
        // that frame runs. The player vehicle is read only after the frame.
        game::RaceManager::instance->gameObject().AddComponent<content::RaceVehicleChoice>()->playerCar =
            eng::Resources::Load("PlayerVehicles/Motorbike");
        RunFrames(1);
        GameObject* player = game::RaceManager::instance->playerVehicle();
        auto* bike = player ? player->GetComponent<game::Motorbike_Controller>() : nullptr;
        // ADD_FAILURE records the failure but does not leave the function, so null still reaches
        // the caller, which has to assert on it before using the bike.
        if (!bike) ADD_FAILURE() << "the player rides the chosen bike";
        return bike;
    }
    // As a member it is built before the constructor body opens the store in it and destroyed
    // after the destructor body closes the store, so the store is open only while this object
    // lives.
    test::TempDir dir;
};

// Holds full throttle from the first frame. The same input must move the bike almost nowhere
// before the start and well away from its slot after it.
TEST_F(RaceSceneTest, AChosenMotorbikeWaitsOnTheGridForTheStartThenRides) {
    auto* bike = RideTheBike();
    ASSERT_NE(bike, nullptr);
    auto* manager = game::RaceManager::instance;
    GameObject* player = &bike->gameObject();
    EXPECT_GT(CountOf<game::Statistics>(), 1u) << "with trucks beside it";
    // Along the ground: the bike drops a little onto the grid as it spawns.
    auto along = [&](Vector3 from) {
        // Projecting onto the horizontal plane drops the height: a fall of 0.5 with a drift of 0.1
        // counts as 0.1.
        return Vector3::ProjectOnPlane(player->transform().position() - from, Vector3::up()).magnitude();
    };
    const Vector3 grid = player->transform().position();
    // The throttle is written again before each frame. The drift check also covers the frame in
    // which the race starts, and the frame limit ends the test if the start never comes.
    for (int frame = 0; !manager->raceStarted; ++frame) {
        bike->motorInput = 1.0f;
        RunFrames(1);
        ASSERT_LT(along(grid), 0.3f) << "held until the start, frame " << frame;
        ASSERT_LT(frame, 1000) << "the race started";
    }
    EXPECT_TRUE(bike->controllable);
    // The scene's keyboard would write an idle throttle over ours.
    if (auto* control = player->GetComponent<game::PlayerControl>()) control->SetEnabled(false);
    for (int frame = 0; frame < 120; ++frame) {
        bike->motorInput = 1.0f;
        RunFrames(1);
    }
    // Measured from the spawn position, not from where the bike stood when the race started.
    EXPECT_GT(along(grid), 5.0f);
}

TEST_F(RaceSceneTest, AMotorbikeHandedToTheOpponentDriverRidesTheRoute) {
    auto* bike = RideTheBike();
    ASSERT_NE(bike, nullptr);
    auto* manager = game::RaceManager::instance;
    GameObject* player = &bike->gameObject();
    for (int frame = 0; !manager->raceStarted && frame < 1000; ++frame) RunFrames(1);
    // The switch must leave an OpponentControl on the same object, which is checked before any
    // time is spent driving.
    player->GetComponent<game::Statistics>()->AIMode();
    ASSERT_NE(player->GetComponent<game::OpponentControl>(), nullptr);
    const Vector3 grid = player->transform().position();
    RunSeconds(12.0);
    // More than 60 units in 12 seconds, in a straight line from the grid, needs an average above 5
    // units a second.
    EXPECT_GT(Vector3::Distance(player->transform().position(), grid), 60.0f) << "it rides off";
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.5 allows a
    // lean of up to 60 degrees.
    EXPECT_GT(Vector3::Dot(player->transform().up(), Vector3::up()), 0.5f) << "upright";
    // Distance alone would also accept a bike that wandered off; progress along the route would
    // not grow the same way.
    EXPECT_GT(player->GetComponent<game::ProgressTracker>()->progressDistance, 60.0f) << "along the route";
}

TEST_F(RaceSceneTest, EveryTrackIsARaceOfEightWithItsRouteGridAndGatesWired) {
    for (const content::TrackPlan& plan : content::TrackPlans::All()) {
        const std::string& name = plan.sceneName;
        // Created before the load so that messages logged while the scene is built count too, and
        // anew for each track so that counts do not carry over.
        eng::LogCapture log;
        ASSERT_TRUE(engine.LoadSceneNow(name)) << name;
        auto* info = GameObject::FindObjectOfType<TrackInfo>();
        ASSERT_NE(info, nullptr) << name;

        auto* route = info->pathContainer->GetComponent<game::WaypointCircuit>();
        ASSERT_NE(route, nullptr) << name;
        EXPECT_GE(info->pathContainer->transform().childCount(), 3) << name;
        // The tolerance follows the lap: a stated length of 1000 accepts 980 to 1020.
        EXPECT_NEAR(route->Length(), info->lapLength, info->lapLength * 0.02f) << name;

        auto* grid = info->spawnpointContainer->GetComponent<game::SpawnpointContainer>();
        ASSERT_NE(grid, nullptr) << name;
        ASSERT_EQ(grid->spawnpoints.size(), 8u) << name;
        const Vector3 line = route->GetRoutePoint(0.0f).position;
        for (size_t i = 0; i < grid->spawnpoints.size(); ++i) {
            const Vector3 p = grid->spawnpoints[i]->transform().position();
            // Far enough back for the progress marker to meet the first waypoint, and on the road.
            EXPECT_GE(Vector3::Distance(p, line), 15.0f) << name << " slot " << i + 1;
            eng::RaycastHit hit;
            // The ray starts 2 above the slot and is 10 long, so it reaches 8 below it. The mask
            // has only the Ground bit set, so other layers cannot answer for the road.
            ASSERT_TRUE(eng::Physics::Raycast(p + Vector3{0, 2, 0}, Vector3::down(), hit, 10.0f,
                                              1u << eng::LayerMask::Ground))
                << name << " slot " << i + 1;
            EXPECT_NE(hit.collider->gameObject().GetComponent<eng::MeshCollider>(), nullptr)
                << name << " slot " << i + 1 << " is off the road";
        }

        EXPECT_EQ(GameObject::FindGameObjectsWithTag("FinishLine").size(), 1u) << name;
        for (const TrackInfo::Gate& g : info->gates) {
            auto* checkpoint = g.gate->GetComponent<game::Checkpoint>();
            ASSERT_NE(checkpoint, nullptr) << name << " " << g.gate->name();
            // Comparing two truth values checks both directions: a speed trap gate needs a speed
            // trap checkpoint, and any other gate must not have one.
            EXPECT_EQ(checkpoint->checkpointType == game::Checkpoint::CheckpointType::Speedtrap,
                      g.kind == TrackInfo::GateKind::SpeedTrap)
                << name << " " << g.gate->name();
            EXPECT_GT(checkpoint->timeToAdd, 0.0f) << name;
        }

        EXPECT_EQ(CountOf<game::RaceManager>(), 1u) << name;
        EXPECT_EQ(CountOf<game::DataLoader>(), 1u) << name;
        EXPECT_EQ(CountOf<game::RankManager>(), 1u) << name;
        auto* manager = game::RaceManager::instance;
        ASSERT_NE(manager, nullptr) << name;
        EXPECT_TRUE(manager->loadRacePreferences) << name;
        EXPECT_GT(manager->initialCheckpointTime, 10.0f) << name;

        // The racers are counted only after two simulated seconds, in steps of a sixtieth, and the
        // log checks below cover that time as well as the load.
        RunSeconds(2.0, 1.0 / 60.0);
        EXPECT_EQ(CountOf<game::Statistics>(), 8u) << name;
        EXPECT_EQ(game::RankManager::instance->totalRacers, 8) << name;
        EXPECT_EQ(log.countOf(eng::LogLevel::Warning), 0) << name;
        EXPECT_EQ(log.countOf(eng::LogLevel::Error), 0) << name;
        // The counts above only give numbers; this repeats the text of each offending line beside
        // the track's name.
        for (const auto& line : log.lines())
            if (line.level != eng::LogLevel::Info) ADD_FAILURE() << name << ": " << line.text;
    }
}

}  // namespace
