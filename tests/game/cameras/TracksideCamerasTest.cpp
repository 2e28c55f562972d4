/*
 * Tests the cameras that watch the truck from outside: the cinematic one standing at trackside
 * points, the turntable and the minimap follower. Each scene places a truck and a camera, lets
 * frames run and compares the camera's pose with one worked out from the same truck and settings.
 * The points are made before the cinematic camera, which is handed their holder, or null in one
 * test. The chase camera joins in where all the followers have to wait for a truck that arrives
 * later.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/cameras/CinematicCamera.h"
#include "game/cameras/MinimapFollowTarget.h"
#include "game/cameras/OrbitAroundCamera.h"
#include "tests/game/cameras/CameraFixture.h"

namespace {

using eng::Camera;
using eng::GameObject;
using eng::Vector3;
using game::CinematicCamera;
using game::MinimapFollowTarget;
using game::OrbitAroundCamera;
using game::PlayerCamera;

class TracksideCamerasTest : public camtest::CameraFixture {
protected:
    // The time scale is global and would carry over into the next test, so it is put back here as
    // well, even if a test stops early.
    ~TracksideCamerasTest() override { eng::Time::SetTimeScale(1.0f); }

    // Trackside positions under one holder, the last two nested a level deeper.
    static GameObject* Positions(std::initializer_list<Vector3> at) {
        GameObject* holder = GameObject::Create("CameraPositions");
        holder->transform().SetPosition({0.0f, 500.0f, 0.0f});  // never a position itself
        GameObject* parent = holder;
        int i = 0;
        for (Vector3 p : at) {
            GameObject* go = GameObject::Create("Point" + std::to_string(i), &parent->transform());
            // The position is set after parenting and in world space, so neither the holder's
            // height of 500 nor a parent point shifts it.
            go->transform().SetPosition(p);
            // With four points the counter reaches 3 just after Point2 is made, so Point3 becomes
            // a child of Point2. With a single point the counter never matches and the point stays
            // directly under the holder.
            if (++i == static_cast<int>(at.size()) - 1) parent = go;
        }
        return holder;
    }
    // The default start is high above the points used here, so a camera found standing at one of
    // them must have moved there.
    static CinematicCamera* Cinematic(GameObject* positions, Vector3 at = {0.0f, 50.0f, 0.0f}) {
        GameObject* go = GameObject::Create("CinematicCamera");
        go->transform().SetPosition(at);
        go->AddComponent<Camera>();
        auto* c = go->AddComponent<CinematicCamera>();
        c->CameraPositionsParent = positions;
        return c;
    }
};

TEST_F(TracksideCamerasTest, StandsAtTheNearestPositionAndLooksAtTheTruck) {
    struct Case {
        Vector3 truck;
        int want;
    };
    // In the last row the truck is 10 along z from Point3 and 90 from its parent Point2. A search
    // through the holder's direct children alone would pick index 2.
    const Case cases[] = {
        {{5.0f, 0.0f, 0.0f}, 0},
        {{95.0f, 0.0f, 0.0f}, 1},
        {{50.0f, 0.0f, 0.0f}, 0},   // as near to both: the earlier one
        {{0.0f, 0.0f, 190.0f}, 3},  // a nested position counts
    };
    for (const Case& c : cases) {
        CinematicCamera* cam = nullptr;
        GameObject* truck = nullptr;
        LoadScene([&](eng::Scene&) {
            Positions({{0.0f, 5.0f, 0.0f}, {100.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 100.0f}, {0.0f, 5.0f, 200.0f}});
            truck = Player(c.truck, 0.0f, {}, false);
            cam = Cinematic(GameObject::Find("CameraPositions"));
        });
        RunFrames(2);
        // The checks below index this list up to 3, so a short one has to end the test here.
        ASSERT_EQ(cam->cameraPositions.size(), 4u) << "the holder itself is not a position";
        EXPECT_EQ(cam->closestPosition.get(), cam->cameraPositions[static_cast<size_t>(c.want)].get());
        const Vector3 eye = cam->transform().position();
        EXPECT_LT((eye - cam->cameraPositions[static_cast<size_t>(c.want)]->position()).magnitude(), 1e-3f);
        const Vector3 toTruck = (truck->transform().position() - eye).normalized();
        // A dot product above 0.9999 allows the view to be off the truck by about 0.8 degrees.
        EXPECT_GT(Vector3::Dot(cam->transform().forward(), toTruck), 0.9999f);
    }
}

TEST_F(TracksideCamerasTest, TheLensIsLongNearbyAndWidensWithDistance) {
    struct Case {
        float distance, want;
    };
    // The wanted values beyond 30 fit 60 - 900 / distance: 60 gives 60 - 15 = 45, and 120 gives 60
    // - 7.5 = 52.5. From 30 inwards the lens holds at 30, which also covers a distance of 0, where
    // that division would break down.
    const Case cases[] = {{0.0f, 30.0f}, {20.0f, 30.0f}, {30.0f, 30.0f}, {60.0f, 45.0f}, {120.0f, 52.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CinematicCamera::WantedFieldOfView(c.distance), c.want) << c.distance << " m";
        CinematicCamera* cam = nullptr;
        LoadScene([&](eng::Scene&) {
            Positions({{0.0f, 0.0f, 0.0f}});
            // The single point is at the origin, so the truck's z is exactly the distance in the
            // row.
            Player({0.0f, 0.0f, c.distance}, 0.0f, {}, false);
            cam = Cinematic(GameObject::Find("CameraPositions"));
        });
        eng::Time::SetTimeScale(0.0f);  // paused: the zoom goes on regardless
        // The lens eases towards its value, so it gets 12 seconds to settle and is compared with a
        // tolerance of 0.05.
        RunSeconds(12.0);
        EXPECT_NEAR(cam->GetComponent<Camera>()->fieldOfView, c.want, 0.05f) << c.distance << " m";
        // Time runs normally again before the next case loads its scene.
        eng::Time::SetTimeScale(1.0f);
    }
}

// Without a truck every follower stays put and keeps looking; once one is there they all take it.
TEST_F(TracksideCamerasTest, WithNoTruckTheCamerasWaitWhereTheyAre) {
    PlayerCamera* chase = nullptr;
    CinematicCamera* cinematic = nullptr;
    OrbitAroundCamera* orbit = nullptr;
    MinimapFollowTarget* minimap = nullptr;
    LoadScene([&](eng::Scene&) {
        Ground();
        Inputs();
        chase = ChaseCamera({1.0f, 2.0f, 3.0f});
        // This camera has a point it could stand at, so the missing truck is what keeps it at its
        // start.
        cinematic = Cinematic(Positions({{40.0f, 5.0f, 0.0f}}), {4.0f, 5.0f, 6.0f});
        GameObject* o = GameObject::Create("Orbit");
        o->transform().SetPosition({7.0f, 8.0f, 9.0f});
        orbit = o->AddComponent<OrbitAroundCamera>();
        GameObject* m = GameObject::Create("Minimap");
        m->transform().SetPosition({0.0f, 100.0f, 0.0f});
        minimap = m->AddComponent<MinimapFollowTarget>();
        minimap->followPosition = true;
    });
    // This comes before the test has run any frames of its own, so a step has to cope with having
    // neither target nor mounts. The index is still -1 when checked below.
    chase->SwitchCameras();  // the on-screen button before any truck
    RunSeconds(1.0);
    EXPECT_EQ(chase->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cinematic->transform().position(), Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(orbit->transform().position(), Vector3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(minimap->transform().position(), Vector3(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(chase->index, -1);

    // The truck joins the running scene, so the followers have to keep looking after their first
    // frames and not just once at the start.
    GameObject* truck = Player({20.0f, 0.0f, 30.0f});
    RunFrames(2);
    // The list holds pointers to the four target fields, so one loop can check that each follower
    // found this very truck.
    for (const eng::Ref<eng::Transform>* t :
         {&chase->target, &cinematic->target, &orbit->target, &minimap->target})
        EXPECT_EQ(t->get(), &truck->transform());
    EXPECT_EQ(cinematic->transform().position(), Vector3(40.0f, 5.0f, 0.0f));
    // Only x and z come from the truck. The map camera stays at y = 100 and does not drop to the
    // truck's 0.
    EXPECT_EQ(minimap->transform().position(), Vector3(20.0f, 100.0f, 30.0f));
}

TEST_F(TracksideCamerasTest, WithoutPositionsTheCinematicCameraIdles) {
    CinematicCamera* cam = nullptr;
    LoadScene([&](eng::Scene&) {
        // A truck is present, so the empty position list is the one thing that can hold the camera
        // back.
        Player({10.0f, 0.0f, 0.0f}, 0.0f, {}, false);
        cam = Cinematic(nullptr, {1.0f, 2.0f, 3.0f});
    });
    const eng::Quaternion before = cam->transform().rotation();
    RunSeconds(1.0);
    EXPECT_TRUE(cam->cameraPositions.empty());
    EXPECT_EQ(cam->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cam->transform().rotation(), before);
    // The truck is under 10 units away, where the wanted lens would be 30. A value still at 60
    // shows that the zoom was left alone too.
    EXPECT_FLOAT_EQ(cam->GetComponent<Camera>()->fieldOfView, 60.0f);
}

TEST_F(TracksideCamerasTest, TheTurntableCirclesTheTruckWithItsYawWrapped) {
    OrbitAroundCamera* orbit = nullptr;
    GameObject* truck = nullptr;
    LoadScene([&](eng::Scene&) {
        truck = Player({10.0f, 0.0f, -4.0f}, 0.0f, {}, false);
        orbit = GameObject::Create("Orbit")->AddComponent<OrbitAroundCamera>();
        // One second at 10 degrees a second takes the yaw from 355 to 365, which wraps to 5. The
        // tolerance of 0.3 equals 0.03 seconds of turning and absorbs a run that doesn't end
        // exactly on the second.
        orbit->x = 355.0f;
        orbit->rotateSpeed = 10.0f;
    });
    RunSeconds(1.0);
    EXPECT_GE(orbit->x, 0.0f);
    EXPECT_LT(orbit->x, 360.0f);
    EXPECT_NEAR(orbit->x, 5.0f, 0.3f);
    // The expected place uses the yaw actually reached and not 5, so that tolerance doesn't leak
    // into the position check. At yaw 0 the camera would stand distance behind the truck on -z,
    // raised by height.
    const eng::Quaternion yaw = eng::Quaternion::Euler(0.0f, orbit->x, 0.0f);
    const Vector3 want = truck->transform().position() + yaw * Vector3{0.0f, orbit->height, -orbit->distance};
    EXPECT_LT((orbit->transform().position() - want).magnitude(), 1e-3f);
    const Vector3 toTruck = (truck->transform().position() - orbit->transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(orbit->transform().forward(), toTruck), 0.9999f);
}

TEST_F(TracksideCamerasTest, TheMinimapFollowsAsItIsTold) {
    struct Case {
        bool position, rotation;
    };
    // All four combinations are tried, so neither flag can depend on the other.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        MinimapFollowTarget* minimap = nullptr;
        LoadScene([&](eng::Scene&) {
            Player({30.0f, 2.0f, -40.0f}, 120.0f, {}, false);
            GameObject* m = GameObject::Create("Minimap");
            // The pitch is 60 and not 90 because at 90 yaw and roll turn about the same axis, and
            // the Euler angles read back below would be ambiguous.
            m->transform().SetPositionAndRotation({0.0f, 80.0f, 0.0f},
                                                  eng::Quaternion::Euler(60.0f, 0.0f, 0.0f));
            minimap = m->AddComponent<MinimapFollowTarget>();
            minimap->followPosition = c.position;
            minimap->followRotation = c.rotation;
        });
        RunFrames(2);
        // The camera's height setting counts only when position is followed. Otherwise the camera
        // keeps its starting y of 80.
        const Vector3 want =
            c.position ? Vector3{30.0f, minimap->height, -40.0f} : Vector3{0.0f, 80.0f, 0.0f};
        EXPECT_LT((minimap->transform().position() - want).magnitude(), 1e-3f) << c.position << c.rotation;
        const Vector3 e = minimap->transform().eulerAngles();
        EXPECT_NEAR(e.x, 60.0f, 0.01f) << "its own pitch kept";
        // The yaw is compared as an angle between directions, so a reading of 359.99 still counts
        // as close to 0.
        EXPECT_NEAR(AngleBetween(e.y, c.rotation ? 120.0f : 0.0f), 0.0f, 0.01f) << c.position << c.rotation;
    }
}

}  // namespace
