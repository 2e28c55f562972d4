#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/race/TimeTrialConfig.h"
#include "tests/game/race/StatisticsFixture.h"

namespace {

using game::RaceManager;
using game::TimeTrialConfig;

struct Screens : statstest::RecordingScreens {
    std::vector<std::string> countdown;
    void SetCountDownText(const std::string& value) override { countdown.push_back(value); }
};

// Counts the flying start switching the ghost's recording on.
class RecordSwitch : public eng::Behaviour, public game::RaceLinks::Ghost {
public:
    int recordings = 0;
    void CacheValues() override {}
    void UseCachedValues() override {}
    void ClearValues() override {}
    void StartGhost() override {}
    void StartRecording() override { ++recordings; }
};

struct Case {
    const char* name;
    bool autoDrive;
    int colliders;
    bool stayOnAutoDrive;
};

class TimeTrialConfigTest : public statstest::StatisticsFixture, public ::testing::WithParamInterface<Case> {
protected:
    ~TimeTrialConfigTest() override { TimeTrialConfig::stayOnAutoDrive = false; }

    eng::Behaviour* Driver() const {
        return dynamic_cast<eng::Behaviour*>(racers[0]->GetComponent<game::RaceLinks::OpponentDriver>());
    }

    Screens shown;
    statstest::RecordingSounds sounds;
};

// The truck rolls 40 m up to the line: the clocks wait for the line, then run from it.
TEST_P(TimeTrialConfigTest, TheClockStartsOnTheLineNotBefore) {
    const Case c = GetParam();
    game::RaceLinks::screens = &shown;
    game::RaceLinks::sounds = &sounds;
    TimeTrialConfig::stayOnAutoDrive = c.stayOnAutoDrive;
    statstest::RacerOptions racer;
    racer.startDistance = -40.0f;
    racer.colliders = c.colliders;
    Build(
        [&](RaceManager& rm) {
            rm.raceType = RaceManager::RaceType::TimeTrial;
            rm.timeTrialAutoDrive = c.autoDrive;
        },
        {racer});
    game::Statistics& s = S();
    auto* ghost = s.gameObject().AddComponent<RecordSwitch>();
    s.gameObject().AddComponent<TimeTrialConfig>();
    RunFrames(1);

    EXPECT_EQ(manager->raceState, RaceManager::RaceState::Racing);
    EXPECT_FALSE(manager->raceStarted);
    if (c.autoDrive) {
        ASSERT_EQ(shown.Count("Auto Drive..."), 1);
        EXPECT_FLOAT_EQ(shown.infos[0].time, 5.0f);
        EXPECT_EQ(shown.infos[0].colour, eng::Color(1, 1, 1, 1));
        ASSERT_NE(Driver(), nullptr);
        EXPECT_TRUE(Driver()->enabled());
    } else {
        EXPECT_EQ(shown.Count("Auto Drive..."), 0);
        EXPECT_TRUE(Driver() == nullptr || !Driver()->enabled());
    }

    // Most of the way there: nothing has counted yet.
    DriveTo(0, -10.0f, 20.0f);
    EXPECT_FALSE(manager->raceStarted);
    EXPECT_EQ(s.lapTimeCounter, 0.0f);
    EXPECT_EQ(s.totalTimeCounter, 0.0f);
    EXPECT_TRUE(shown.countdown.empty());
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(ghost->recordings, 0);

    // Step by step to the line: the start comes as the truck's nose meets it. The line's box
    // reaches 6 m out from the corner the truck comes in along, the nose is 2 m ahead of the truck.
    movers[0]->metresPerSecond = 20.0f;
    for (int guard = 0; guard < 100 && !manager->raceStarted; ++guard) RunFrames(1);
    ASSERT_TRUE(manager->raceStarted);
    EXPECT_GT(movers[0]->distance, -8.0f);
    EXPECT_LT(movers[0]->distance, -6.8f);
    EXPECT_EQ(shown.countdown, (std::vector<std::string>{"GO!"}));
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0], game::RaceLinks::Sounds::DefaultSound::StartRace);
    EXPECT_EQ(ghost->recordings, 1);
    EXPECT_TRUE(s.GetComponent<TimeTrialConfig>()->runningRoutine);
    const bool driverKeeps = c.autoDrive && c.stayOnAutoDrive;
    EXPECT_EQ(Driver() != nullptr && Driver()->enabled(), driverKeeps);

    // Half a second on, the clocks hold half a second; the first crossing is no lap.
    RunFrames(25);
    EXPECT_NEAR(s.totalTimeCounter, 0.5f, 0.05f);
    EXPECT_NEAR(s.lapTimeCounter, 0.5f, 0.05f);
    EXPECT_EQ(s.lap, 1);
    EXPECT_TRUE(s.lapTimes.empty());
    EXPECT_NE(s.GetComponent<TimeTrialConfig>(), nullptr);

    RunFrames(30);
    EXPECT_EQ(shown.countdown, (std::vector<std::string>{"GO!", ""}));
    EXPECT_EQ(s.GetComponent<TimeTrialConfig>(), nullptr);
    EXPECT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(ghost->recordings, 1);
}

INSTANTIATE_TEST_SUITE_P(FlyingStarts, TimeTrialConfigTest,
                         ::testing::Values(Case{"AutoDrive", true, 1, false},
                                           Case{"PlayerDrives", false, 1, false},
                                           Case{"TwoCollidersMeetTheLine", true, 2, false},
                                           Case{"AutopilotKeepsDriving", true, 1, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
