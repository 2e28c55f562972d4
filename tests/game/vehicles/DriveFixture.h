#pragma once
#include <string>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/rigs/GroundRig.h"

namespace vehicletest {

// A headless scene on flat box ground with the game's truck templates registered, a real store in
// a temporary folder, and the drives' shared settings put back to a fresh run's.
class DriveFixture : public test::EngineTest {
protected:
    DriveFixture() {
        eng::Log::SetQuiet(true);
        content::RegisterScenes();
        ResetShared();
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
    }
    ~DriveFixture() override {
        eng::PreferenceStore::Close();
        ResetShared();
        eng::Log::SetQuiet(false);
    }
    static void ResetShared() {
        game::VehicleDriveSettings::units = game::VehicleDriveSettings::Units::KMH;
        game::VehicleDriveSettings::overrideBehaviour = false;
    }

    // Flat ground with its top at height 0, 400 m wide and 1600 m long from z = -200.
    static void BuildGround() {
        eng::GameObject* g = test::rigs::BuildFlatGround(400.0f, 1600.0f);
        g->transform().SetPosition(g->transform().position() + eng::Vector3{0.0f, 0.0f, 600.0f});
    }
    // A solid block on "Ground" centred at `centre`.
    static eng::GameObject* BuildWall(eng::Vector3 centre, eng::Vector3 size) {
        eng::GameObject* wall = eng::GameObject::Create("Wall");
        wall->SetLayer(eng::LayerMask::Ground);
        wall->transform().SetPosition(centre);
        wall->AddComponent<eng::BoxCollider>()->SetSize(size);
        return wall;
    }
    void LoadGround(std::string sceneName = "Test") {
        LoadScene([](eng::Scene&) { BuildGround(); }, std::move(sceneName));
    }

    // A copy of catalogue truck `index`, driven by the written inputs and free to drive.
    static game::CarDrive& SpawnTruck(int index, eng::Vector3 at = {},
                                      eng::Quaternion rotation = eng::Quaternion::identity()) {
        const eng::GameObject* original = eng::Resources::Load("PlayerVehicles/Buggy" + std::to_string(index));
        eng::GameObject* truck = eng::Instantiate(*original, at + eng::Vector3{0.0f, 0.3f, 0.0f}, rotation);
        auto* drive = truck->GetComponent<game::CarDrive>();
        drive->externallyControlled = true;
        drive->canBeControlled = true;
        return *drive;
    }
    static void Write(game::CarDrive& d, float throttle, float brake, float steer = 0.0f, float handbrake = 0.0f) {
        d.throttle = throttle;
        d.brake = brake;
        d.steer = steer;
        d.handbrake = handbrake;
    }
    // Runs fixed steps until the truck's speed reaches kmh (or the time runs out); true when it did.
    bool RunToSpeed(game::CarDrive& d, float kmh, float seconds = 20.0f) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (Kmh(d) >= kmh) return true;
            RunFrames(1);
        }
        return Kmh(d) >= kmh;
    }

    static eng::Rigidbody& BodyOf(const game::CarDrive& drive) { return *drive.GetComponent<eng::Rigidbody>(); }
    static float Kmh(const game::CarDrive& drive) { return drive.forwardSpeed() * 3.6f; }

    test::TempDir dir{"dustbowl-drive"};
};

}  // namespace vehicletest
