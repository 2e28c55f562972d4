/*
 * Loads real race tracks to check how their cameras are set up and whether the chase view stays
 * usable while a truck races. One test inspects the camera manager, the minimap pointers and the
 * audio listener on three tracks after a few frames. The other runs 75 simulated seconds of one
 * race and folds each frame's camera pose into running extremes, most of which are judged at the
 * end. Both get at the scene through static instance pointers, which are read after the track has
 * loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Scenes.h"
#include "content/scene/MinimapMarkers.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "game/cameras/CameraManager.h"
#include "game/cameras/CinematicCamera.h"
#include "game/cameras/PlayerCamera.h"
#include "game/hud/RacerPointer.h"
#include "game/race/RaceManager.h"
#include "game/race/RacePreferences.h"
#include "game/race/Statistics.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::CameraManager;
using game::PlayerCamera;
using game::RaceManager;

// A real track with its real cameras: the player's truck handed to the route follower at the start,
// kicked into the air once along the way, and the chase view watched every frame.
class RaceCamerasOnTrackTest : public test::EngineTest {
protected:
    // The store has to be open before a value is written to it, and the scenes registered before a
    // test loads one by name. The store lives in the fixture's temporary folder, so the opponent
    // setting stays out of other runs.
    RaceCamerasOnTrackTest() {
        eng::Log::SetQuiet(true);
        content::RegisterScenes();
        eng::PreferenceStore::Open(dir.path());
        eng::PreferenceStore::SetInt(game::RacePreferences::Opponents, 1);
    }
    ~RaceCamerasOnTrackTest() override {
        eng::PreferenceStore::Close();
        eng::Log::SetQuiet(false);
    }
    static std::vector<eng::AudioListener*> Listeners() {
        std::vector<eng::AudioListener*> all, live;
        GameObject::FindObjectsOfType(all, true);
        // The search can still return listeners that are already marked destroyed, and counting
        // those would upset the check for exactly one.
        for (auto* l : all)
            if (!l->isDestroyed()) live.push_back(l);
        return live;
    }
    // Members are built before the constructor's body and destroyed after the destructor's, so the
    // folder exists for as long as the store is open.
    test::TempDir dir;
};

TEST_F(RaceCamerasOnTrackTest, EveryTrackHasTheFourCamerasAndOneListener) {
    for (const char* track : {"Track # 1", "Track # 5", "Track # 10"}) {
        ASSERT_TRUE(engine.LoadSceneNow(track)) << track;
        RunFrames(3);
        CameraManager* cams = CameraManager::instance;
        ASSERT_NE(cams, nullptr) << track;
        // This is an assertion because the lines below dereference all four cameras, and a null
        // one would crash the run.
        ASSERT_TRUE(cams->startingGridCamera && cams->playerCamera && cams->cinematicCamera &&
                    cams->minimapCamera)
            << track;
        EXPECT_TRUE(cams->playerCamera->enabled()) << track << ": the countdown runs behind the truck";
        EXPECT_FALSE(cams->startingGridCamera->enabled()) << track;
        EXPECT_FALSE(cams->cinematicCamera->enabled()) << track;
        EXPECT_TRUE(cams->minimapCamera->enabled()) << track;
        auto* trackside = cams->cinematicCamera->GetComponent<game::CinematicCamera>();
        EXPECT_GE(trackside->cameraPositions.size(), 4u) << track;
        auto* markers = cams->minimapCamera->GetComponent<content::MinimapMarkers>();
        std::vector<game::Statistics*> racers;
        GameObject::FindObjectsOfType(racers);
        // The race's pointers mark the racers on the map, one each, where the map's lens sees them.
        EXPECT_EQ(markers->markerCount(), 0u) << track;
        std::vector<game::RacerPointer*> pointers;
        GameObject::FindObjectsOfType(pointers);
        EXPECT_EQ(pointers.size(), racers.size()) << track << ": one minimap arrow a racer";
        const eng::Camera* map = cams->minimapCamera.get();
        // Depth is taken as the height difference, which suits a lens looking straight down. With
        // the lens at y = 100 and a pointer at y = 10 the depth is 90, and it must lie strictly
        // between the clip planes for the pointer to be drawn.
        const float lens = map->transform().position().y;
        for (const game::RacerPointer* p : pointers) {
            EXPECT_EQ(p->gameObject().layer(), content::MinimapMarkers::kLayer) << track;
            const float depth = lens - p->transform().position().y;
            EXPECT_GT(depth, map->nearClipPlane) << track;
            EXPECT_LT(depth, map->farClipPlane) << track;
        }
        auto* chase = cams->playerCamera->GetComponent<PlayerCamera>();
        EXPECT_GE(chase->fixedCamPosition.size(), 2u) << track << ": the truck's bonnet and seat";
        auto listeners = Listeners();
        // The size is asserted because the next line takes element 0.
        ASSERT_EQ(listeners.size(), 1u) << track;
        EXPECT_EQ(listeners[0]->transform().parent(), &cams->playerCamera->transform()) << track;
        // The grid view and the minimap draw different things: the map's layer stays off the views.
        EXPECT_EQ(cams->playerCamera->cullingMask & cams->minimapCamera->cullingMask, 0u) << track;
    }
}

TEST_F(RaceCamerasOnTrackTest, TheChaseViewStaysClearAndSmoothThroughALapAndAJump) {
    ASSERT_TRUE(engine.LoadSceneNow("Track # 9"));
    RaceManager* race = RaceManager::instance;
    ASSERT_NE(race, nullptr);
    // Low and close, where the ground and the barriers come nearest the lens.
    auto* view = CameraManager::instance->playerCamera->GetComponent<PlayerCamera>();
    view->height = 1.2f;
    view->lookAtHeight = 0.8f;
    view->distance = 7.0f;
    const double frame = 1.0 / 60.0;
    bool handed = false, kicked = false;
    // The lowest clearance starts at a huge value so that the first sample replaces it, while the
    // maxima can start at 0.
    float raced = 0.0f, highest = 0.0f, worstTurn = 0.0f, lowest = 1e9f;
    Vector3 lastForward, lastTarget;
    bool first = true;
    int checked = 0;
    // This is 4500 frames, or 75 seconds. More than 3600 of them must be checked at the end, so
    // the race has to start within the first 15 seconds or so.
    for (int f = 0; f < 75 * 60; ++f) {
        RunFrames(1, frame);
        if (!race->raceStarted) continue;
        GameObject* player = race->playerVehicle();
        ASSERT_NE(player, nullptr);
        // The handover waits for the first raced frame and happens once. From then on the truck
        // drives itself, as the test gives no input.
        if (!handed) {
            player->GetComponent<game::Statistics>()->AIMode();
            handed = true;
        }
        raced += static_cast<float>(frame);
        auto* body = player->GetComponent<eng::Rigidbody>();
        // A velocity change ignores the truck's mass, so the hop starts at 9 units a second
        // whatever the truck weighs. The flag keeps it to a single frame.
        if (!kicked && raced > 20.0f) {  // a big hop along the road
            body->AddForce(Vector3{0.0f, 9.0f, 0.0f}, eng::ForceMode::VelocityChange);
            kicked = true;
        }
        auto* chase = CameraManager::instance->playerCamera->GetComponent<PlayerCamera>();
        const eng::Transform& cam = chase->transform();
        const Vector3 at = player->transform().position();
        const Vector3 look = at + Vector3::up() * chase->lookAtHeight;
        ASSERT_FALSE(eng::Physics::Linecast(look, cam.position(), chase->obstacleMask))
            << "the view is blocked at " << raced << " s";
        eng::RaycastHit ground;
        // A lens that has sunk through the ground finds nothing beneath it, so a miss counts as a
        // failure. On a hit, the distance is the lens's clearance.
        ASSERT_TRUE(
            eng::Physics::Raycast(cam.position(), Vector3::down(), ground, 200.0f, chase->obstacleMask))
            << "the lens is under the ground at " << raced << " s";
        lowest = std::min(lowest, ground.distance);
        highest = std::max(highest, at.y - ground.point.y);
        // A truck that moves further than snapDistance in one frame has been relocated, and the
        // view may then cut to it. That frame's turn is left out, but the last pose is still
        // updated so that the next frame compares with the new place.
        const bool jumped = !first && (at - lastTarget).magnitude() > chase->snapDistance;
        if (!first && !jumped) {
            // Rounding can push the dot product of two unit vectors just past 1, where acos
            // returns NaN. std::max would then keep the old worst value and hide the frame.
            const float turn = std::acos(std::clamp(Vector3::Dot(cam.forward(), lastForward), -1.0f, 1.0f)) *
                               eng::Mathf::Rad2Deg;
            worstTurn = std::max(worstTurn, turn);
        }
        lastForward = cam.forward();
        lastTarget = at;
        first = false;
        ++checked;
    }
    EXPECT_GT(checked, 60 * 60);
    EXPECT_TRUE(kicked);
    EXPECT_GT(highest, 0.0f);
    EXPECT_GT(lowest, 0.3f) << "the lens keeps clear of the ground";
    // At 60 frames a second, 6 degrees a frame would be a full turn every second.
    EXPECT_LT(worstTurn, 6.0f) << "the view never swings hard from one frame to the next";
}

}  // namespace
