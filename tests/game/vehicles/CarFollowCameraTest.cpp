/*
 * Drives a truck with a chase camera behind it and checks where the camera ends up: trailing, kept
 * out of ground and walls, or straight overhead. Build loads the scene and hands back pointers
 * into it; the tests then change the camera's tuning or the truck's inputs, run frames so the
 * camera can catch up, and compare the two transforms.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/CarFollowCamera.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using game::CarDrive;
using game::CarFollowCamera;
using eng::Vector3;

class CarFollowCameraTest : public vehicletest::DriveFixture {
protected:
    struct Rig {
        CarDrive* drive = nullptr;
        CarFollowCamera* follow = nullptr;
        eng::Camera* camera = nullptr;
    };
    // A truck on flat ground and a camera that finds it by its "Player" tag; extra adds scenery.
    Rig Build(const std::function<void()>& extra = nullptr) {
        Rig r;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            if (extra) extra();
            r.drive = &SpawnTruck(0);
            eng::GameObject* cam = eng::GameObject::Create("Main Camera");
            r.camera = cam->AddComponent<eng::Camera>();
            r.follow = cam->AddComponent<CarFollowCamera>();
        });
        return r;
    }
};

TEST_F(CarFollowCameraTest, ItTrailsThePlayersTruckAndSwingsRoundWithIt) {
    Rig r = Build();
    RunFrames(50);
    const eng::Transform& truck = r.drive->transform();
    const Vector3 cam = r.follow->transform().position();
    // The dot product is the camera's signed distance ahead of the truck, so a distance of 10
    // would demand more than 9 m behind.
    EXPECT_LT(Vector3::Dot(cam - truck.position(), truck.forward()), -r.follow->distance * 0.9f);
    EXPECT_NEAR(cam.y, truck.position().y + r.follow->height, 0.5f);
    EXPECT_GT(Vector3::Dot(r.follow->transform().forward(), truck.forward()), 0.9f);

    Write(*r.drive, 0.6f, 0.0f, 1.0f);  // circling: the camera keeps coming round behind
    RunFrames(400);
    // Normalised, the dot below is a cosine: under -0.5 the camera lies within 60 degrees of
    // straight behind, which leaves room for lag in the turn.
    const Vector3 behind = (r.follow->transform().position() - truck.position()).normalized();
    EXPECT_LT(Vector3::Dot(behind, truck.forward()), -0.5f);
    EXPECT_GT(r.camera->fieldOfView, r.follow->fieldOfView) << "wider with speed";
}

TEST_F(CarFollowCameraTest, ItNeverGoesIntoTheGroundOrThroughAWall) {
    eng::GameObject* wall = nullptr;
    Rig r = Build([&] { wall = BuildWall({0.0f, 2.5f, -5.0f}, {30.0f, 5.0f, 1.0f}); });  // just behind
    r.follow->height = -2.0f;  // asking for a place below the ground
    const auto* box = wall->GetComponent<eng::BoxCollider>();
    // Checked after each frame, so a brief dip into the wall while the camera is still settling
    // fails too.
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        const Vector3 cam = r.follow->transform().position();
        const Vector3 look = r.drive->transform().position() + Vector3::up() * r.follow->lookHeight;
        ASSERT_GT(cam.y, 0.0f) << "frame " << i;
        ASSERT_FALSE(box->ContainsPoint(cam)) << "frame " << i;
        // The mask keeps the cast to the Ground layer, where BuildWall puts the wall.
        ASSERT_FALSE(eng::Physics::Linecast(look, cam, 1u << eng::LayerMask::Ground)) << "frame " << i;
    }
}

TEST_F(CarFollowCameraTest, TopDownLooksStraightDownWithTheTruckHeadingUp) {
    Rig r = Build();
    r.follow->topDown = true;
    RunFrames(60);
    const eng::Transform& cam = r.follow->transform();
    const eng::Transform& truck = r.drive->transform();
    EXPECT_NEAR(cam.position().x, truck.position().x, 0.1f);
    EXPECT_NEAR(cam.position().z, truck.position().z, 0.1f);
    EXPECT_NEAR(cam.position().y, truck.position().y + r.follow->topDownHeight, 0.5f);
    EXPECT_LT(cam.forward().y, -0.99f);
    // Looking down leaves the camera's up vector horizontal; along the truck's forward it puts the
    // heading at the top of the picture.
    EXPECT_GT(Vector3::Dot(cam.up(), truck.forward()), 0.99f);
}

}  // namespace
