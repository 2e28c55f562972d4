/*
 * Checks that the race removes loose wheels by mode: in a race they are deactivated after three
 * seconds, in the other modes tried they stay. A second set with the same names sits under a
 * vehicle and must survive, so a name alone can't decide what goes.
 */
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "tests/game/race/ManagerFixture.h"

using game::RaceManager;

namespace {

class WheelsOffTest : public managertest::ManagerFixture {
protected:
    // Loose show wheels beside the track, and a vehicle whose wheel colliders carry the same names.
    void LoadWithWheels(const char* mode) {
        // Set before the scene loads, so the race starts in this mode.
        eng::PreferenceStore::SetString("Mode", mode);
        managertest::SceneOptions o;
        o.first = [this] {
            auto* props = eng::GameObject::Create("Props");
            for (int i = 1; i <= 4; ++i)
                loose.push_back(
                    eng::GameObject::Create("Wheel" + std::to_string(i) + "t", &props->transform()));
            auto* parked = eng::GameObject::Create("Parked");
            // Kinematic, so the vehicle stays where it is without any ground.
            parked->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
            auto* colliders = eng::GameObject::Create("WheelColliders", &parked->transform());
            for (int i = 1; i <= 4; ++i)
                own.push_back(
                    eng::GameObject::Create("Wheel" + std::to_string(i) + "t", &colliders->transform()));
        };
        o.settings = [](RaceManager& m) { m.showStartingGrid = true; };
        LoadRace(o);
    }
    // Each load appends to these, so clear them before loading again in the same test.
    std::vector<eng::GameObject*> loose, own;
};

TEST_F(WheelsOffTest, InARaceTheLooseWheelsGoAfterThreeSecondsAndTheTrucksKeepTheirs) {
    LoadWithWheels("Race");
    // 2.9 s and then 3.1 s bracket the three-second mark.
    RunSeconds(2.9);
    for (auto* w : loose) EXPECT_TRUE(w->activeSelf());
    RunSeconds(0.2);
    for (auto* w : loose) EXPECT_FALSE(w->activeSelf()) << w->name();
    for (auto* w : own) EXPECT_TRUE(w->activeSelf()) << w->name();
    EXPECT_FALSE(game::VehicleDriveSettings::overrideBehaviour);
}

TEST_F(WheelsOffTest, OutsideATrackRaceNothingIsTaken) {
    for (const char* mode : {"Derby", "Free Mode"}) {
        SCOPED_TRACE(mode);
        loose.clear();
        own.clear();
        LoadWithWheels(mode);
        // Well past the three seconds after which a race would have taken them.
        RunSeconds(4);
        for (auto* w : loose) EXPECT_TRUE(w->activeSelf());
        EXPECT_EQ(game::VehicleDriveSettings::overrideBehaviour, std::string(mode) == "Derby");
        // The flag is static and Derby leaves it set; without the reset, the Free Mode pass and
        // later tests would start with it on.
        game::VehicleDriveSettings::overrideBehaviour = false;
    }
}

}  // namespace
