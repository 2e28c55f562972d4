#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/ai/OpponentControl.h"
#include "game/race/RaceManager.h"
#include "game/vehicles/VehicleDrive.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace aifix {

// A drive whose speed and top speed are whatever the test says; it records the inputs written.
class TestDrive : public game::VehicleDrive {
public:
    float testSpeed = 0.0f, testTopSpeed = 100.0f;
    float speed() const override { return testSpeed; }
    float topSpeed() const override { return testTopSpeed; }
    int currentGear() const override { return 1; }
};

// A flat headless scene with a race manager whose race has started, a straight route of nodes
// along +Z every 20 m ("Route"), and one opponent at the origin facing +Z: a kinematic body with a
// 2 x 1 x 4 m box whose centre is 1 m up, a TestDrive, Statistics and an OpponentControl whose rays
// start inside the box. The opponent aims at a marker the test moves. Real store in a temp dir;
// fixed seed; 0.02 s frames, one physics step each.
class OpponentFixture : public test::EngineTest {
protected:
    OpponentFixture();
    ~OpponentFixture() override;

    // Builds the scene; the hook lets a test change the driver before its first frame.
    void Build(bool dynamicBody = false, bool lightDrive = false);
    // A solid box with its centre at p (world), e.g. a wall.
    eng::GameObject* Box(const std::string& name, eng::Vector3 p, eng::Vector3 size, bool trigger = false);
    // Another racer (Statistics on its root) at p, facing +Z.
    eng::GameObject* OtherRacer(eng::Vector3 p);
    // The marker the driver aims at: at p, facing the given direction.
    void Aim(eng::Vector3 p, eng::Vector3 facing = eng::Vector3::forward());
    void Teleport(eng::GameObject& go, eng::Vector3 p);

    game::OpponentControl& driver() { return *driver_; }
    TestDrive& drive() { return *drive_; }
    eng::GameObject& racer() { return *racer_; }
    game::RaceManager& manager() { return *manager_; }
    eng::GameObject& node(int i);

    test::TempDir dir;

private:
    eng::GameObject* racer_ = nullptr;
    eng::GameObject* marker_ = nullptr;
    eng::GameObject* route_ = nullptr;
    game::OpponentControl* driver_ = nullptr;
    TestDrive* drive_ = nullptr;
    game::RaceManager* manager_ = nullptr;
};

}  // namespace aifix
