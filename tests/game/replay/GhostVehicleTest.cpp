#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/race/TimeTrialConfig.h"
#include "game/replay/GhostVehicle.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/VehicleStateIO.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/VehicleLight.h"
#include "game/vehicles/Wheels.h"
#include "tests/game/race/StatisticsFixture.h"
#include "tests/game/replay/ReplayFixture.h"

namespace {

using game::GhostVehicle;
using game::VehicleState;

// A drive with nothing under it: the ghost takes its inputs from here and writes them back.
class IdleDrive : public game::VehicleDrive {
public:
    float speed() const override { return 0; }
    float topSpeed() const override { return 100; }
    int currentGear() const override { return 1; }
};

// The shared state rule is what records and plays: without it there is nothing to check.
bool StatesRecordable() {
    eng::GameObject* probe = eng::GameObject::Create("Probe");
    probe->AddComponent<IdleDrive>();
    VehicleState out;
    const bool ok = game::VehicleStateIO::Capture(*probe, game::RacerParts::Find(*probe), out);
    eng::Object::Destroy(probe);
    return ok;
}

std::vector<eng::Vector3> Positions(const std::vector<VehicleState>& states) {
    std::vector<eng::Vector3> out;
    for (const VehicleState& s : states) out.push_back(s.Position);
    return out;
}

// The player's lap in a time trial, recorded on a route with the line at node 0, laps decided by
// the racer's own statistics.
class GhostLapTest : public statstest::StatisticsFixture {
protected:
    void SetUp() override { Session(false); }
    // The scene anew with the player rolling up to the line; with the track's file of best laps or not.
    void Session(bool ghostFile) {
        racers.clear();
        movers.clear();
        Build([](game::RaceManager& rm) { rm.raceType = game::RaceManager::RaceType::TimeTrial; }, {{}});
        player = &S().gameObject();
        player->AddComponent<IdleDrive>();
        chassis = &eng::GameObject::Create("Chassis", &player->transform())->transform();
        ghost = player->AddComponent<GhostVehicle>();
        ghost->useGhostFile = ghostFile;
        ghost->motorbikeChassis = chassis;  // a leaning chassis, as a bike's
        // The copy must not drive itself round the route too: only its recording moves it.
        GhostVehicle::onStartGhost = [](eng::GameObject& copy) {
            if (auto* mover = copy.GetComponent<statstest::RouteMover>()) mover->SetEnabled(false);
        };
        player->AddComponent<game::TimeTrialConfig>();  // the clock and the recording start on the line
        RunFrames(1);
    }
    void TearDown() override { GhostVehicle::onStartGhost = nullptr; }

    GhostVehicle* Shown() const {
        eng::GameObject* copy = manager->activeGhostCar.get();
        return copy ? copy->GetComponent<GhostVehicle>() : nullptr;
    }
    // The distance between recorded states on the straight from the line: the lap's speed x step.
    static float Spacing(const GhostVehicle& g) {
        return eng::Vector3::Distance(g.vehicleState[10].Position, g.vehicleState[11].Position);
    }

    // Drives until the lap in hand is done, then leans the chassis for the next one.
    void DriveLap(float metresPerSecond, float nextLean) {
        movers[0]->metresPerSecond = metresPerSecond;
        const int lap = S().lap;
        for (int guard = 0; guard < 100000 && S().lap == lap; ++guard) RunFrames(1);
        Lean(nextLean);
    }
    // Each lap leans the chassis its own way, so the lean states tell the laps apart.
    void Lean(float degrees) { chassis->SetLocalRotation(eng::Quaternion::Euler(0, 0, degrees)); }
    static bool LeansAll(const GhostVehicle& g, float degrees) {
        if (g.motorbikeChassisState.size() != g.vehicleState.size()) return false;
        const eng::Quaternion lean = eng::Quaternion::Euler(0, 0, degrees);
        for (const game::MotorbikeChassisState& c : g.motorbikeChassisState)
            if (eng::Quaternion::Angle(c.chassisRot, lean) > 0.01f) return false;
        return true;
    }

    eng::GameObject* player = nullptr;
    eng::Transform* chassis = nullptr;
    GhostVehicle* ghost = nullptr;
};

TEST_F(GhostLapTest, TheGhostDrivesTheBestLapSoFar) {
    if (!StatesRecordable()) GTEST_SKIP() << "no recorded states in this build";
    Lean(10);
    DriveTo(0, 1.0f, 20.0f);  // over the line: the clock starts, no lap
    ASSERT_EQ(Shown(), nullptr);

    DriveLap(20.0f, -10);
    GhostVehicle* first = Shown();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->play);
    EXPECT_FALSE(first->record);
    EXPECT_NEAR(static_cast<float>(first->vehicleState.size()), kLap / 0.4f, 5.0f);
    EXPECT_NEAR(Spacing(*first), 0.4f, 1e-3f);
    EXPECT_TRUE(LeansAll(*first, 10));
    const std::vector<eng::Vector3> lap1 = Positions(first->vehicleState);
    const eng::Ref<eng::GameObject> firstCopy = &first->gameObject();
    // The cache is the player's own copy: emptying the recording for the next lap keeps it.
    EXPECT_EQ(Positions(ghost->vehicleStateCache), lap1);
    EXPECT_TRUE(ghost->vehicleState.empty());

    DriveLap(14.0f, 20);  // slower: lap 1 comes back
    GhostVehicle* second = Shown();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstCopy);  // one ghost at a time
    EXPECT_EQ(Positions(second->vehicleState), lap1);
    EXPECT_TRUE(LeansAll(*second, 10));  // the lean of lap 1 came back with its states

    DriveLap(28.0f, 0);  // faster: lap 3 is the one to beat
    GhostVehicle* third = Shown();
    ASSERT_NE(third, nullptr);
    EXPECT_NEAR(static_cast<float>(third->vehicleState.size()), kLap / 0.56f, 5.0f);
    EXPECT_NEAR(Spacing(*third), 0.56f, 1e-3f);
    EXPECT_EQ(Positions(ghost->vehicleStateCache), Positions(third->vehicleState));
    EXPECT_TRUE(LeansAll(*third, 20));

    // The ghost drives its lap, one recorded state a step, from the line.
    RunFrames(50);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->CurrentFrame, 50);
    EXPECT_LT(eng::Vector3::Distance(Shown()->transform().position(), Shown()->vehicleState[50].Position),
              0.6f);
}

TEST_F(GhostLapTest, SplitsMarkEveryRoutePointOfTheLap) {
    if (!StatesRecordable()) GTEST_SKIP() << "no recorded states in this build";
    DriveTo(0, 1.0f, 20.0f);
    DriveLap(20.0f, 0);
    // Nodes every 10 m: one split each, frames into the lap growing by 25 at 20 m/s.
    const std::vector<int>& splits = ghost->splitsCache;
    ASSERT_GE(splits.size(), 26u);
    EXPECT_LE(splits.size(), 29u);
    for (size_t i = 1; i < splits.size(); ++i) EXPECT_NEAR(splits[i] - splits[i - 1], 25, 1) << i;
}

// A stored best lap (as loaded from the track's ghost file) against this session's laps.
TEST_F(GhostLapTest, AStoredFasterLapIsTheGhostUntilItIsBeaten) {
    if (!StatesRecordable()) GTEST_SKIP() << "no recorded states in this build";
    std::vector<VehicleState> stored(300);
    for (size_t i = 0; i < stored.size(); ++i) stored[i].Position = {100.0f, 0.5f, static_cast<float>(i)};
    ghost->vehicleStateCache = stored;
    ghost->splitsCache = {10, 20};
    ghost->cachedLapTime = ghost->fileLapTime = 12.0f;

    // From the line the stored lap drives at once.
    DriveTo(0, 1.0f, 20.0f);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Positions(Shown()->vehicleState), Positions(stored));
    EXPECT_FALSE(ghost->vehicleState.empty());  // the player's own lap records on

    DriveLap(20.0f, 0);  // 14 s: slower than the stored 12 s
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Positions(Shown()->vehicleState), Positions(stored));
    EXPECT_FLOAT_EQ(ghost->cachedLapTime, 12.0f);
    EXPECT_EQ(ghost->splitsCache, (std::vector<int>{10, 20}));

    DriveLap(28.0f, 0);  // 10 s: the new best
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NEAR(static_cast<float>(Shown()->vehicleState.size()), kLap / 0.56f, 5.0f);
    EXPECT_NEAR(ghost->cachedLapTime, kLap / 28.0f, 0.05f);
    EXPECT_GT(ghost->splitsCache.size(), 20u);
}

// Whether this build writes the files of best laps.
bool GhostFilesWritten() {
    game::ReplayData data;
    data.header.racers.resize(1);
    data.header.frames = 2;
    data.states.assign(1, std::vector<VehicleState>(2));
    data.chassis.resize(1);
    return !game::ReplayFile::Encode(data, game::ReplayFile::Kind::Ghost).empty();
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GhostLapTest, TheTracksBestLapIsKeptAndRacedInTheNextSession) {
    if (!StatesRecordable() || !GhostFilesWritten())
        GTEST_SKIP() << "no recorded states or files in this build";
    const std::filesystem::path file = GhostVehicle::GhostFilePath("Oval");
    ASSERT_EQ(file, dir.path() / "ghosts" / "Oval.dbg");
    Session(true);
    DriveTo(0, 1.0f, 20.0f);
    DriveLap(20.0f, 0);  // 14 s, the first lap on this track
    ASSERT_TRUE(std::filesystem::exists(file));
    game::ReplayData stored;
    std::string why;
    ASSERT_TRUE(game::ReplayFile::Load(file, game::ReplayFile::Kind::Ghost, stored, why)) << why;
    EXPECT_NEAR(stored.header.lapTime, kLap / 20.0f, 0.05f);
    EXPECT_EQ(stored.header.track, "Oval");
    ASSERT_EQ(stored.states.size(), 1u);
    EXPECT_EQ(stored.states[0].size(), ghost->vehicleStateCache.size());
    EXPECT_EQ(stored.header.splits, ghost->splitsCache);
    const std::vector<eng::Vector3> best = Positions(ghost->vehicleStateCache);

    // Next session: the stored lap drives from the line.
    Session(true);
    EXPECT_NEAR(ghost->fileLapTime, kLap / 20.0f, 0.05f);
    DriveTo(0, 1.0f, 20.0f);
    ASSERT_NE(Shown(), nullptr);
    ASSERT_EQ(Shown()->vehicleState.size(), best.size());
    for (size_t i = 0; i < best.size(); i += 50)
        EXPECT_LT(eng::Vector3::Distance(Shown()->vehicleState[i].Position, best[i]), 0.002f) << i;
    const std::string before = Bytes(file);
    DriveLap(16.0f, 0);  // slower: the file stays as it was, the stored lap stays the ghost
    EXPECT_EQ(Bytes(file), before);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->vehicleState.size(), best.size());
    DriveLap(28.0f, 0);  // 10 s: the track's new best
    ASSERT_TRUE(game::ReplayFile::Load(file, game::ReplayFile::Kind::Ghost, stored, why)) << why;
    EXPECT_NEAR(stored.header.lapTime, kLap / 28.0f, 0.05f);
    EXPECT_NEAR(ghost->fileLapTime, kLap / 28.0f, 0.05f);
}

TEST_F(GhostLapTest, ADamagedFileOfBestLapsIsLeftOut) {
    if (!GhostFilesWritten()) GTEST_SKIP() << "no files in this build";
    const std::filesystem::path file = GhostVehicle::GhostFilePath("Oval");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "DBGH but not much else";
    eng::LogCapture log;
    Session(true);
    EXPECT_TRUE(log.contains("Ghost lap for Oval is damaged; it is left out"));
    EXPECT_TRUE(ghost->vehicleStateCache.empty());
    EXPECT_EQ(ghost->fileLapTime, 0.0f);
}

// Made by hand: a truck with a ghost, its recording set by the test.
class GhostPlaybackTest : public replaytest::ReplayFixture {};

TEST_F(GhostPlaybackTest, AGhostWithTooFewStatesGoesOnItsFirstStep) {
    struct Case {
        int states;
        int stepsAlive;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{5, 3}}) {
        std::vector<test::rigs::WheelTruck> trucks = BuildTrucks(1);
        eng::GameObject* truck = trucks[0].root;
        truck->AddComponent<IdleDrive>();
        auto* g = truck->AddComponent<GhostVehicle>();
        g->useGhostFile = false;
        VehicleState still;
        still.Position = truck->transform().position();
        g->vehicleState.assign(static_cast<size_t>(c.states), still);
        g->StartGhost();
        eng::Ref<eng::GameObject> held = truck;
        RunFrames(c.stepsAlive);
        EXPECT_TRUE(held) << c.states << " states";
        RunFrames(1);
        EXPECT_FALSE(held) << c.states << " states";
    }
}

// The light drive's and the bike's brake lamps go with the ghost; the ref to them reads as none.
TEST_F(GhostPlaybackTest, AGhostHasNoBrakeLights) {
    eng::GameObject *car = nullptr, *bike = nullptr;
    LoadScene([&](eng::Scene&) {
        test::rigs::BuildFlatGround();
        car = eng::GameObject::Create("LightCar");
        car->transform().SetPosition({0, 1, 0});
        car->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        car->AddComponent<game::LightDrive>()->brakeLightGroup =
            eng::GameObject::Create("BrakeLights", &car->transform());
        bike = eng::GameObject::Create("Bike");
        bike->transform().SetPosition({5, 1, 0});
        bike->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        bike->AddComponent<game::Motorbike_Controller>()->brakelightGroup =
            eng::GameObject::Create("BrakeLight", &bike->transform());
    });
    eng::Ref<eng::GameObject> carLamps = car->GetComponent<game::LightDrive>()->brakeLightGroup;
    eng::Ref<eng::GameObject> bikeLamps = bike->GetComponent<game::Motorbike_Controller>()->brakelightGroup;
    for (eng::GameObject* v : {car, bike}) {
        auto* g = v->AddComponent<GhostVehicle>();
        g->useGhostFile = false;
        g->vehicleState.assign(100, VehicleState{});
        g->StartGhost();
    }
    EXPECT_FALSE(car->GetComponent<game::LightDrive>()->brakeLightGroup);
    EXPECT_FALSE(bike->GetComponent<game::Motorbike_Controller>()->brakelightGroup);
    RunFrames(1);
    EXPECT_FALSE(carLamps);
    EXPECT_FALSE(bikeLamps);
    // Both still play their laps.
    EXPECT_EQ(car->GetComponent<GhostVehicle>()->CurrentFrame, 1);
    EXPECT_EQ(bike->GetComponent<GhostVehicle>()->CurrentFrame, 1);
}

// Counts contacts with another truck (the ground is no truck).
class TruckContacts : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> other;
    int count = 0;
    void OnCollisionEnter(const eng::Collision& c) override {
        eng::GameObject* hit = c.gameObject.get();
        if (hit && other && hit->transform().root().gameObject().GetInstanceID() == other->GetInstanceID())
            ++count;
    }
};

TEST_F(GhostPlaybackTest, AGhostNeverTouchesThePlayer) {
    std::vector<test::rigs::WheelTruck> trucks = BuildTrucks(2);
    eng::GameObject* player = trucks[0].root;
    eng::GameObject* copy = trucks[1].root;
    RunSteps(50);  // both settle on their wheels
    // The ghost stands still across the player's line, 20 m ahead.
    copy->transform().SetPosition(player->transform().position() + eng::Vector3{0, 0, 20});
    copy->transform().SetRotation(eng::Quaternion::Euler(0, 90, 0));
    trucks[1].body->SetVelocity({});
    RunSteps(1);
    copy->AddComponent<IdleDrive>();
    auto* g = copy->AddComponent<GhostVehicle>();
    g->useGhostFile = false;
    VehicleState still;
    still.Position = copy->transform().position();
    still.Rotation = copy->transform().rotation();
    g->vehicleState.assign(500, still);
    g->StartGhost();
    EXPECT_EQ(copy->layer(), eng::LayerMask::IgnoreCollision);
    for (eng::Transform* part : copy->transform().children())
        EXPECT_EQ(part->gameObject().layer(), eng::LayerMask::IgnoreCollision) << part->gameObject().name();

    auto* hits = player->AddComponent<TruckContacts>();
    hits->other = copy;
    auto* felt = copy->AddComponent<TruckContacts>();
    felt->other = player;
    const float standing = copy->transform().position().y;
    const float ghostAt = copy->transform().position().z;
    trucks[0].body->SetVelocity({0, 0, 15});
    // The speed 8 m short of the ghost and 8 m past it: a touch would take metres a second off.
    float before = 0, after = 0;
    for (int step = 0; step < 200 && after == 0; ++step) {
        RunSteps(1);
        const float z = player->transform().position().z;
        if (before == 0 && z > ghostAt - 8.0f) before = trucks[0].body->velocity().z;
        if (z > ghostAt + 8.0f) after = trucks[0].body->velocity().z;
    }
    ASSERT_GT(before, 10.0f);
    ASSERT_GT(after, 0.0f) << "the player never got past the ghost";
    EXPECT_NEAR(after, before, 0.2f);
    EXPECT_EQ(hits->count, 0);
    EXPECT_EQ(felt->count, 0);
    EXPECT_NEAR(copy->transform().position().y, standing, 0.1f);
}

// The game's own truck as the race's ghost: quiet, unlit, leaving no marks and no racer behind.
class GhostOfTheGamesTruckTest : public statstest::StatisticsFixture {};

TEST_F(GhostOfTheGamesTruckTest, TheCopyIsQuietUnlitAndNoRacer) {
    content::RegisterScenes();
    Build(
        [](game::RaceManager& rm) {
            rm.raceType = game::RaceManager::RaceType::TimeTrial;
            eng::GameObject::Create("RankManager")->AddComponent<game::RankManager>();
        },
        {});
    const eng::GameObject* buggy = eng::Resources::Load("PlayerVehicles/Buggy0");
    ASSERT_NE(buggy, nullptr);
    eng::GameObject* player = eng::Instantiate(*buggy, {20.0f, 1.0f, 0.0f}, eng::Quaternion::identity());
    auto* own = player->AddComponent<GhostVehicle>();
    own->useGhostFile = false;
    player->AddComponent<game::TimeTrialConfig>();  // still on the truck in the second after the line
    RunFrames(10);
    VehicleState still;
    still.Position = {20.0f, 1.0f, 0.0f};
    own->vehicleState.assign(200, still);

    manager->CreateGhostVehicle(*player);
    eng::GameObject* copy = manager->activeGhostCar.get();
    ASSERT_NE(copy, nullptr);
    auto* g = copy->GetComponent<GhostVehicle>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->play);
    EXPECT_FALSE(g->record);
    // A source made after the copy was turned: muted on the first step it plays.
    auto* late = eng::GameObject::Create("LateSource", &copy->transform())->AddComponent<eng::AudioSource>();
    RunFrames(3);

    EXPECT_EQ(copy->GetComponentInChildren<game::Statistics>(true), nullptr);
    EXPECT_EQ(copy->GetComponentInChildren<game::ProgressTracker>(true), nullptr);
    EXPECT_EQ(copy->GetComponentInChildren<game::TimeTrialConfig>(true), nullptr);
    EXPECT_NE(player->GetComponent<game::TimeTrialConfig>(), nullptr);
    game::RankManager::instance->RefreshRacerCount();
    EXPECT_EQ(game::RankManager::instance->totalRacers, 1);
    std::vector<eng::AudioSource*> sources = copy->GetComponentsInChildren<eng::AudioSource>(true);
    EXPECT_GT(sources.size(), 1u);
    for (eng::AudioSource* s : sources) EXPECT_TRUE(s->mute()) << s->gameObject().name();
    EXPECT_TRUE(late->mute());
    std::vector<game::Wheels*> wheels = copy->GetComponentsInChildren<game::Wheels>(true);
    ASSERT_FALSE(wheels.empty());
    for (game::Wheels* w : wheels) EXPECT_FALSE(w->enabled());
    auto* drive = copy->GetComponent<game::CarDrive>();
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(drive->externallyControlled);
    EXPECT_FALSE(drive->lights.empty());
    for (const eng::Ref<game::VehicleLight>& light : drive->lights)
        if (light) {
            EXPECT_FALSE(light->gameObject().activeSelf());
        }
    // The player's truck keeps all of it.
    for (game::Wheels* w : player->GetComponentsInChildren<game::Wheels>(true)) EXPECT_TRUE(w->enabled());
    for (const eng::Ref<game::VehicleLight>& light : player->GetComponent<game::CarDrive>()->lights)
        if (light) {
            EXPECT_TRUE(light->gameObject().activeSelf());
        }
    EXPECT_EQ(player->layer(), eng::LayerMask::Default);
}

}  // namespace
