/*
 * Races one racer past speed traps and time checkpoints and checks what each crossing records,
 * plays and shows. Race() links the recording screens and sounds, then builds a scene of the given
 * race type; Drive() adds a drive with a fixed reading, and DriveTo() carries the racer through
 * the gate. Results are read from the racer's statistics and from the recorders. The recorders
 * live as long as the test, so a test that looks at a message or sound count after Race() clears
 * them first.
 */
#include <gtest/gtest.h>

#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/game/race/StatisticsFixture.h"

namespace {

using game::Checkpoint;
using game::RaceManager;
using statstest::Gate;
using statstest::RacerOptions;
using statstest::StatisticsFixture;
using Kind = Checkpoint::CheckpointType;
using Type = RaceManager::RaceType;

// A drive that reports a set speed, in the units setting as the trucks' drive does.
class SetSpeedDrive : public game::VehicleDrive {
public:
    float reading = 0.0f;
    float speed() const override { return reading; }
    float topSpeed() const override { return 200.0f; }
    int currentGear() const override { return 1; }
};

class StatisticsGateTest : public StatisticsFixture {
protected:
    // Can be called more than once in a test. The fixture's lists are emptied first because the
    // tests address racer 0 and gate 0, and entries left from an earlier scene would shift those
    // indices.
    void Race(Type type, std::vector<Gate> gates, std::string tag = "Player") {
        game::RaceLinks::screens = &screens;
        game::RaceLinks::sounds = &sounds;
        RacerOptions o;
        o.tag = tag;
        racers.clear();
        movers.clear();
        gateObjects.clear();
        Build(
            [&](RaceManager& rm) {
                rm.raceType = type;
                // A checkpoint race runs its lap clock down from the 100 seconds set below; the
                // other types count up.
                rm.timerType = type == Type::Checkpoints ? RaceManager::TimerType::CountDown
                                                         : RaceManager::TimerType::CountUp;
                rm.initialCheckpointTime = 100.0f;
                rm.raceStarted = true;
            },
            {o}, std::move(gates));
    }
    SetSpeedDrive& Drive(float reading) {
        auto* d = S().gameObject().AddComponent<SetSpeedDrive>();
        d->reading = reading;
        return *d;
    }
    statstest::RecordingScreens screens;
    statstest::RecordingSounds sounds;
};

// Expected indices follow the order of the gate list. A speed trap race keeps 0 and 4: gate 2 has
// the right kind but is inactive, and 1 and 3 are of the other kind.
TEST_F(StatisticsGateTest, OnlyTheRaceTypesSwitchedOnGatesCountInHierarchyOrder) {
    const std::vector<Gate> gates = {
        {Kind::Speedtrap, 40.0f},
        {Kind::TimeCheckpoint, 80.0f},
        {Kind::Speedtrap, 120.0f, 10.0f, false},  // switched off in the scene
        {Kind::TimeCheckpoint, 160.0f},
        {Kind::Speedtrap, 200.0f},
    };
    struct Case {
        Type type;
        std::vector<int> counted;  // indices into gates
    };
    const Case cases[] = {
        {Type::SpeedTrap, {0, 4}}, {Type::Checkpoints, {1, 3}}, {Type::Circuit, {}},
        {Type::Elimination, {}},   {Type::LapKnockout, {}},     {Type::TimeTrial, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Race(c.type, gates);
        const game::Statistics& s = S();
        ASSERT_EQ(s.checkpoints.size(), c.counted.size());
        // The passed flags run parallel to the gate list, one per counted gate, and start out
        // false.
        EXPECT_EQ(s.passedcheckpoints, std::vector<bool>(c.counted.size(), false));
        for (size_t i = 0; i < c.counted.size(); ++i)
            EXPECT_EQ(&s.checkpoints[i]->gameObject(), gateObjects[c.counted[i]]);
    }
}

TEST_F(StatisticsGateTest, ASpeedTrapAddsTheRoundedSpeedAndSaysItWithTheUnit) {
    struct Case {
        float reading;
        game::VehicleDriveSettings::Units units;
        float record;
        const char* text;
    };
    // The reading is taken as already being in the chosen unit: 54.4 under MPH is recorded as 54
    // with no conversion, and only the text changes.
    const Case cases[] = {
        {87.5f, game::VehicleDriveSettings::Units::KMH, 88.0f, "+ 88KMH"},  // halves go to the even side
        {86.5f, game::VehicleDriveSettings::Units::KMH, 86.0f, "+ 86KMH"},
        {86.6f, game::VehicleDriveSettings::Units::KMH, 87.0f, "+ 87KMH"},
        {54.4f, game::VehicleDriveSettings::Units::MPH, 54.0f, "+ 54MPH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Race(Type::SpeedTrap, {{Kind::Speedtrap, 40.0f}});
        game::VehicleDriveSettings::units = c.units;
        Drive(c.reading);
        // The recorders still hold what earlier cases left, and the checks below need exactly one
        // message and one sound from this crossing.
        screens.infos.clear();
        sounds.played.clear();
        DriveTo(0, 60.0f);
        EXPECT_TRUE(S().passedcheckpoints[0]);
        EXPECT_FLOAT_EQ(S().speedRecord, c.record);
        ASSERT_EQ(sounds.played.size(), 1u);
        EXPECT_EQ(sounds.played[0], game::RaceLinks::Sounds::DefaultSound::SpeedTrap);
        ASSERT_EQ(screens.infos.size(), 1u);
        EXPECT_EQ(screens.infos[0].text, c.text);
        EXPECT_FLOAT_EQ(screens.infos[0].time, 1.0f);
        EXPECT_EQ(screens.infos[0].colour, eng::Color::white());
    }
}

// No SetSpeedDrive is added here, so the 93 can only come from the bike component.
TEST_F(StatisticsGateTest, ASpeedTrapTakesAMotorbikesOwnSpeedReading) {
    Race(Type::SpeedTrap, {{Kind::Speedtrap, 40.0f}});
    auto* bike = S().gameObject().AddComponent<game::Motorbike_Controller>();
    bike->SetEnabled(false);  // its reading stays as set
    bike->currentSpeed = 93.0f;
    screens.infos.clear();
    DriveTo(0, 60.0f);
    EXPECT_FLOAT_EQ(S().speedRecord, 93.0f);
    ASSERT_EQ(screens.infos.size(), 1u);
    EXPECT_EQ(screens.infos[0].text, "+ 93KMH");
}

TEST_F(StatisticsGateTest, ASpeedTrapCountsOncePerLapAndAgainOnTheNext) {
    Race(Type::SpeedTrap, {{Kind::Speedtrap, 40.0f}});
    Drive(100.0f);
    DriveTo(0, 60.0f);
    EXPECT_FLOAT_EQ(S().speedRecord, 100.0f);
    // The gate's passed flag survives the jump back, so the second crossing leaves the record at
    // 100. Completing the lap makes the gate count again, and the next crossing adds another 100.
    movers[0]->Teleport(20.0f);  // back before the gate within the same lap
    RunFrames(2);
    DriveTo(0, 60.0f);
    EXPECT_FLOAT_EQ(S().speedRecord, 100.0f);
    DriveTo(0, kLap + 60.0f);
    EXPECT_EQ(S().lap, 2);
    EXPECT_FLOAT_EQ(S().speedRecord, 200.0f);
}

TEST_F(StatisticsGateTest, SpeedTrapsRecordNothingOutsideASpeedTrapRace) {
    Race(Type::Circuit, {{Kind::Speedtrap, 40.0f}});
    Drive(100.0f);
    DriveTo(0, 60.0f);
    // Calls the registration directly, so the race type is also checked there and not just when
    // the gates are gathered.
    S().RegisterCheckpoint(Kind::Speedtrap, 0.0f);
    EXPECT_FLOAT_EQ(S().speedRecord, 0.0f);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(StatisticsGateTest, AnOpponentsSpeedTrapCountsSilently) {
    // The tag alone makes this racer an opponent: its speed is still added, but nothing is played
    // or shown.
    Race(Type::SpeedTrap, {{Kind::Speedtrap, 40.0f}}, "Opponent");
    Drive(71.0f);
    DriveTo(0, 60.0f);
    EXPECT_FLOAT_EQ(S().speedRecord, 71.0f);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(screens.infos.empty());
}

TEST_F(StatisticsGateTest, AGateWhoseTriggerIsOnAChildStillCounts) {
    Race(Type::Checkpoints, {{Kind::TimeCheckpoint, 40.0f, 10.0f}});
    eng::GameObject* gate = gateObjects[0];
    // With the gate's own collider off, only the child's trigger can report the crossing, so the
    // gate has to be found from the child.
    gate->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    eng::GameObject* trigger = eng::GameObject::Create("Trigger", &gate->transform());
    trigger->transform().SetLocalPosition({0, 0, 0});
    auto* box = trigger->AddComponent<eng::BoxCollider>();
    box->SetSize({12, 6, 2});
    box->SetIsTrigger(true);
    DriveTo(0, 60.0f);
    EXPECT_EQ(S().checkpoint, 1);
    // The gate adds its 10 seconds to the initial 100, and the clock has been running down since
    // the start, which leaves 110 minus the elapsed race time.
    EXPECT_NEAR(S().lapTimeCounter, 110.0f - S().totalTimeCounter, 0.001f);
}

}  // namespace
