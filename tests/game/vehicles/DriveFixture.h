#pragma once
#include <string>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CarDrive.h"
#include "tests/support/EngineTest.h"
#include "tests/support/rigs/GroundRig.h"

namespace vehicletest {

// A headless scene on flat box ground with the game's truck templates registered.
class DriveFixture : public test::EngineTest {
protected:
    DriveFixture() {
        eng::Log::SetQuiet(true);
        content::RegisterScenes();
    }
    ~DriveFixture() override { eng::Log::SetQuiet(false); }

    // Flat ground with its top at height 0, 400 m by 1600 m from z = -200.
    void LoadGround(std::string sceneName = "Test") {
        LoadScene([](eng::Scene&) {
            eng::GameObject* g = test::rigs::BuildFlatGround(400.0f, 1600.0f);
            g->transform().SetPosition(g->transform().position() + eng::Vector3{0.0f, 0.0f, 600.0f});
        }, std::move(sceneName));
    }

    // A truck from its template, driven by the written inputs, able to drive.
    game::CarDrive& SpawnTruck(int index, eng::Vector3 at = {}, float yaw = 0.0f) {
        const eng::GameObject* original = eng::Resources::Load("PlayerVehicles/Buggy" + std::to_string(index));
        eng::GameObject* truck = eng::Instantiate(*original, at + eng::Vector3{0.0f, 0.3f, 0.0f},
                                                  eng::Quaternion::Euler(0.0f, yaw, 0.0f));
        auto* drive = truck->GetComponent<game::CarDrive>();
        drive->externallyControlled = true;
        drive->canBeControlled = true;
        return *drive;
    }

    static eng::Rigidbody& BodyOf(const game::CarDrive& drive) { return *drive.GetComponent<eng::Rigidbody>(); }
    static float Kmh(const game::CarDrive& drive) { return drive.forwardSpeed() * 3.6f; }
};

}  // namespace vehicletest
