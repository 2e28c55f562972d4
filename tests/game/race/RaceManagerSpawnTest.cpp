/*
 * Checks how a race is set up: how many racers and laps it gets, who stands in which slot, which
 * clock and options a race type brings, and how waypoints and collision layers are arranged. Each
 * test describes a scene through SceneOptions, with a settings callback for the manager's own
 * fields, loads it and usually runs one frame before looking at the result. The manager corrects
 * its own fields during set-up, so the tests read them back as well as counting racers. Random
 * slots are made repeatable by seeding before the load.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/game/race/ManagerFixture.h"

using game::RaceManager;
using Type = RaceManager::RaceType;

namespace {

class RaceManagerSpawnTest : public managertest::ManagerFixture {};

// The first four fields go into the scene; the last two are what the manager must have made of
// them.
struct ClampCase {
    int slots, racers, laps;
    Type type;
    int wantRacers, wantLaps;
};

TEST_F(RaceManagerSpawnTest, TheGridAndTheLapsBoundTheRace) {
    // Racers are cut to the number of slots and laps are held between 1 and 1000. LapKnockout and
    // Elimination raise a single racer to 2, and TimeTrial and Drift allow just one. LapKnockout
    // also replaces the laps with racers - 1, taken after the cut: 8 racers on 3 slots become 3,
    // which gives 2 laps.
    const ClampCase cases[] = {
        {1, 4, 3, Type::Circuit, 1, 3},       {4, 4, 0, Type::Circuit, 4, 1},
        {4, 4, 5000, Type::Circuit, 4, 1000}, {4, 1, 3, Type::LapKnockout, 2, 1},
        {3, 8, 3, Type::LapKnockout, 3, 2},   {4, 1, 3, Type::Elimination, 2, 3},
        {4, 4, 3, Type::TimeTrial, 1, 3},     {4, 4, 3, Type::Drift, 1, 3},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE("slots " + std::to_string(c.slots) + " racers " + std::to_string(c.racers) + " type " +
                     RaceManager::RaceTypeName(c.type));
        managertest::SceneOptions o;
        o.slots = c.slots;
        o.settings = [&](RaceManager& m) {
            m.totalRacers = c.racers;
            m.totalLaps = c.laps;
            m.raceType = c.type;
        };
        RaceManager& m = LoadRace(o);
        RunFrames(1);
        EXPECT_EQ(static_cast<int>(Racers().size()), c.wantRacers);
        // The corrected number must also be written back to the manager, not just applied to the
        // spawning.
        EXPECT_EQ(m.totalRacers, c.wantRacers);
        EXPECT_EQ(m.totalLaps, c.wantLaps);
    }
}

TEST_F(RaceManagerSpawnTest, OneSlotTakesOnlyThePlayer) {
    managertest::SceneOptions o;
    o.slots = 1;
    LoadRace(o);
    RunFrames(1);
    const auto racers = Racers();
    ASSERT_EQ(racers.size(), 1u);
    EXPECT_TRUE(racers[0]->gameObject().CompareTag("Player"));
    EXPECT_EQ(SlotOf(racers[0]->gameObject()), 1);
}

TEST_F(RaceManagerSpawnTest, ADrawnPlayerSlotIsNeverTheLast) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        // The slot is drawn while the race is set up, so the seed has to be in place before
        // LoadRace.
        eng::Random::InitState(seed);
        RaceManager& m = LoadRace();
        RunFrames(1);
        seen.insert(SlotOf(*m.playerVehicle()));
        EXPECT_EQ(m.playerStartRank, SlotOf(*m.playerVehicle()));
    }
    // Works in both directions: slot 4 never comes up, and each of the other three does within the
    // 50 seeds.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(RaceManagerSpawnTest, FewerTemplatesThanOpponentsAreUsedAgain) {
    managertest::SceneOptions o;
    // Two templates cannot fill three opponent places in order, so the manager must change its own
    // settings to random drawing with duplicates.
    o.opponentTemplates = 2;
    o.settings = [](RaceManager& m) { m.aiSpawnType = RaceManager::AISpawnType::Order; };
    RaceManager& m = LoadRace(o);
    RunFrames(1);
    EXPECT_EQ(m.aiSpawnType, RaceManager::AISpawnType::Randomized);
    EXPECT_TRUE(m.allowDuplicateRacers);
    int opponents = 0;
    for (auto* r : Racers())
        if (!r->gameObject().CompareTag("Player")) {
            ++opponents;
            EXPECT_TRUE(r->gameObject().name() == "Opponent0" || r->gameObject().name() == "Opponent1")
                << r->gameObject().name();
        }
    EXPECT_EQ(opponents, 3);
    EXPECT_EQ(m.opponentCars.size(), 2u) << "the scene's list stays whole";
}

TEST_F(RaceManagerSpawnTest, InOrderTheTemplatesFillTheSlotsAroundThePlayer) {
    managertest::SceneOptions o;
    o.settings = [](RaceManager& m) {
        m.aiSpawnType = RaceManager::AISpawnType::Order;
        // Fixes the player in slot 2, which leaves slots 1, 3 and 4 for the three templates in
        // their list order.
        m.playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
        m.playerStartRank = 2;
    };
    RaceManager& m = LoadRace(o);
    RunFrames(1);
    // Slots count from 1, so index 0 stays empty and four slots need five entries.
    std::vector<std::string> bySlot(5);
    for (auto* r : Racers()) bySlot[static_cast<size_t>(SlotOf(r->gameObject()))] = r->gameObject().name();
    EXPECT_EQ(bySlot, (std::vector<std::string>{"", "Opponent0", "Player", "Opponent1", "Opponent2"}));
    // spawnPos must name the player's slot, not the last slot that was filled.
    EXPECT_EQ(m.spawnPos.get(), eng::GameObject::Find("SpawnPoints/Slot 2"));
    EXPECT_EQ(m.opponentCars.size(), 3u);
}

TEST_F(RaceManagerSpawnTest, WithoutAPlayerTemplateNobodyRacesAndNoCountdownRuns) {
    eng::LogCapture log;
    managertest::SceneOptions o;
    o.playerTemplate = false;
    RaceManager& m = LoadRace(o);
    // Longer than the default countdown, which starts the race at about 7 s, so a countdown
    // running by mistake would show.
    RunSeconds(10);
    EXPECT_TRUE(log.contains("Please add a player vehicle!"));
    // Exactly one error: the missing template is reported once and causes no further ones.
    EXPECT_EQ(log.countOf(eng::LogLevel::Error), 1);
    EXPECT_TRUE(Racers().empty());
    EXPECT_EQ(m.raceState, RaceManager::RaceState::StartingGrid);
    EXPECT_FALSE(m.raceStarted);
}

TEST_F(RaceManagerSpawnTest, AGridWithoutSlotsSpawnsNobodyAndSaysSoQuietly) {
    eng::LogCapture log;
    managertest::SceneOptions o;
    o.slots = 0;
    RaceManager& m = LoadRace(o);
    RunSeconds(1);
    EXPECT_TRUE(Racers().empty());
    EXPECT_TRUE(log.contains("No grid slots in this scene; nobody races"));
    // The message is expected at a level below warning, because a scene without slots is allowed.
    EXPECT_EQ(log.countOf(eng::LogLevel::Warning) + log.countOf(eng::LogLevel::Error), 0);
    EXPECT_FALSE(m.raceStarted);
}

TEST_F(RaceManagerSpawnTest, WithoutALoaderTheSceneValuesRaceAndAWarningSaysWhy) {
    eng::LogCapture log;
    // The stored 7 differs from the scene's 3 laps, so the final check shows which of the two was
    // used.
    eng::PreferenceStore::SetInt("Laps", 7);
    managertest::SceneOptions o;
    o.dataLoader = false;
    o.settings = [](RaceManager& m) { m.loadRacePreferences = true; };
    RaceManager& m = LoadRace(o);
    RunFrames(1);
    EXPECT_TRUE(log.contains("Add a DataLoader component to your scene to load race preferences!"));
    EXPECT_EQ(m.totalLaps, 3);
}

TEST_F(RaceManagerSpawnTest, SpawningAgainFindsTheWholeTemplateList) {
    managertest::SceneOptions o;
    o.settings = [](RaceManager& m) { m.aiSpawnType = RaceManager::AISpawnType::Order; };
    RaceManager& m = LoadRace(o);
    RunFrames(1);
    // Called a second time by hand. The first grid stays in the scene, so the racers of both are
    // counted below.
    m.SpawnRacers();
    // A multiset, because a plain set would hide that a name occurs twice.
    std::multiset<std::string> names;
    for (auto* r : Racers()) names.insert(r->gameObject().name());
    EXPECT_EQ(names.count("Opponent2"), 2u) << "the second grid had the third template too";
}

// The type and the time limit are inputs; the other fields are expected after set-up.
struct TypeCase {
    Type type;
    bool timeLimit;
    RaceManager::TimerType timer;
    int racers;
    bool replay, grid;
    float eliminationCounter;
};

TEST_F(RaceManagerSpawnTest, EachRaceTypeSetsItsClockAndField) {
    using T = RaceManager::TimerType;
    // TimeTrial and Drift run with one racer and switch the starting grid off, and TimeTrial
    // switches the replay off too. Drift counts down only with a time limit. Elimination is the
    // one type that loads its counter, with 30.
    const TypeCase cases[] = {
        {Type::Circuit, false, T::CountUp, 4, true, true, 0.0f},
        {Type::LapKnockout, false, T::CountUp, 4, true, true, 0.0f},
        {Type::TimeTrial, false, T::CountUp, 1, false, false, 0.0f},
        {Type::SpeedTrap, false, T::CountDown, 4, true, true, 0.0f},  // left as the scene had it
        {Type::Checkpoints, false, T::CountDown, 4, true, true, 0.0f},
        {Type::Elimination, false, T::CountDown, 4, true, true, 30.0f},
        {Type::Drift, false, T::CountUp, 1, true, false, 0.0f},
        {Type::Drift, true, T::CountDown, 1, true, false, 0.0f},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(RaceManager::RaceTypeName(c.type));
        managertest::RecordingSounds sounds;
        // Starts from the value that TimeTrial must change, so the check below shows both that it
        // does and that the other types leave it alone.
        sounds.start = game::RaceLinks::Sounds::MusicStart::BeforeCountdown;
        game::RaceLinks::sounds = &sounds;
        managertest::SceneOptions o;
        o.settings = [&](RaceManager& m) {
            m.raceType = c.type;
            m.timeLimit = c.timeLimit;
            m.timerType = T::CountDown;  // every type but SpeedTrap sets its own
            m.showStartingGrid = true;   // holds the countdown: this checks the set-up only
        };
        RaceManager& m = LoadRace(o);
        RunFrames(1);
        EXPECT_EQ(m.timerType, c.timer);
        EXPECT_EQ(m.totalRacers, c.racers);
        EXPECT_EQ(m.enableReplay, c.replay);
        EXPECT_EQ(m.showStartingGrid, c.grid);
        EXPECT_EQ(m.eliminationCounter, c.eliminationCounter);
        EXPECT_EQ(sounds.start, c.type == Type::TimeTrial
                                    ? game::RaceLinks::Sounds::MusicStart::AfterCountdown
                                    : game::RaceLinks::Sounds::MusicStart::BeforeCountdown);
        // The recorder is local to this pass, so the link must not keep pointing at it.
        game::RaceLinks::sounds = nullptr;
    }
}

TEST_F(RaceManagerSpawnTest, EveryWaypointFacesTheNextAndTheLastFacesTheFirst) {
    LoadRace();
    RunFrames(1);
    auto& route = eng::GameObject::Find("Route")->transform();
    const int n = route.childCount();
    for (int i = 0; i < n; ++i) {
        const eng::Transform& from = *route.GetChild(i);
        // The remainder closes the loop: for the last index, n - 1, the next child is 0.
        const eng::Vector3 want = (route.GetChild((i + 1) % n)->position() - from.position()).normalized();
        // Both vectors have length 1, so for small errors their distance is nearly the angle in
        // radians; 1e-3 is about 0.06 degrees.
        EXPECT_LT(eng::Vector3::Distance(from.forward(), want), 1e-3f) << i;
    }
}

TEST_F(RaceManagerSpawnTest, ChangeLayerMovesThePartsNotTheRootAndRefusesUnknownNames) {
    LoadRace();
    RunFrames(1);
    eng::GameObject& racer = Racers()[0]->gameObject();
    // A child stands for the racer's parts, whose layer changes while the root keeps its own.
    eng::GameObject& body = racer.transform().GetChild(0)->gameObject();
    RaceManager::ChangeLayer(racer, "IgnoreCollision");
    EXPECT_EQ(body.layer(), eng::LayerMask::IgnoreCollision);
    EXPECT_EQ(racer.layer(), eng::LayerMask::Default);
    eng::LogCapture log;
    RaceManager::ChangeLayer(racer, "NoSuchLayer");
    // The repeat is deliberate: an unknown name is warned about once, not on each call, and the
    // parts keep the layer they had.
    RaceManager::ChangeLayer(racer, "NoSuchLayer");
    EXPECT_EQ(log.countOf(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("No collision layer named 'NoSuchLayer'"));
    EXPECT_EQ(body.layer(), eng::LayerMask::IgnoreCollision);
}

}  // namespace
