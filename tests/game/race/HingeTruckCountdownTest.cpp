/*
 * Checks that a player truck run by MonsterTruckController is switched off and held in place
 * during the countdown, and released after it. The constructor registers such a truck as a
 * template, the test makes it the manager's player car, and the race is then sampled at four
 * moments.
 */
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CarControls.h"
#include "game/vehicles/MonsterTruckController.h"
#include "tests/game/race/ManagerFixture.h"

namespace {

using eng::RigidbodyConstraints;
using game::MonsterTruckController;

class HingeTruckCountdownTest : public managertest::ManagerFixture {
protected:
    HingeTruckCountdownTest() {
        eng::Resources::RegisterTemplate("Test/HingePlayer", [] {
            auto* go = eng::GameObject::Create("HingePlayer");
            go->SetTag("Player");
            // The fixture's scene has no ground, so with gravity on the truck would fall while it
            // waits.
            go->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
            go->AddComponent<MonsterTruckController>();
            go->AddComponent<game::Statistics>();
            return go;
        });
    }
    eng::GameObject* Player() const { return eng::GameObject::FindWithTag("Player"); }
};

TEST_F(HingeTruckCountdownTest, TheTruckControllerWaitsOnTheGridHeldAlongZAndIsFreedAtTheStart) {
    managertest::SceneOptions o;
    // Runs after the fixture has set its usual player car, so this assignment replaces it.
    o.settings = [](game::RaceManager& m) { m.playerCar = eng::Resources::Load("Test/HingePlayer"); };
    LoadRace(o);
    struct Moment {
        int frames;  // of 0.02 s from the load
        bool controllerOn;
        RigidbodyConstraints constraints;
    };
    const Moment moments[] = {
        {100, true, RigidbodyConstraints::None},             // before the first number
        {210, false, RigidbodyConstraints::FreezePositionZ},  // "3"
        {310, false, RigidbodyConstraints::FreezePositionZ},  // "1"
        {360, true, RigidbodyConstraints::None},              // after "GO!"
    };
    int ran = 0;
    for (const Moment& at : moments) {
        // The table holds totals since the load, so only the difference is run: 210 after 100
        // means 110 more frames. The rows must therefore stay in rising order.
        RunFrames(at.frames - ran);
        ran = at.frames;
        // The player is looked up by tag because the race creates it from the template, and the
        // test holds no pointer to it.
        eng::GameObject* player = Player();
        ASSERT_NE(player, nullptr);
        auto* truck = player->GetComponent<MonsterTruckController>();
        EXPECT_EQ(truck->enabled(), at.controllerOn) << at.frames;
        EXPECT_EQ(truck->inputs->Car().enabled(), at.controllerOn) << "its map follows it, " << at.frames;
        EXPECT_EQ(player->GetComponent<eng::Rigidbody>()->constraints(), at.constraints) << at.frames;
    }
}

}  // namespace
