#pragma once
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/replay/ReplayManager.h"
#include "game/vehicles/VehicleDrive.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/WheelTruckRig.h"

namespace replaytest {

// A drive that only holds its four inputs: enough for the replay to have something to record.
class InputsOnly : public game::VehicleDrive {
public:
    float speed() const override { return 0; }
    float topSpeed() const override { return 0; }
    int currentGear() const override { return 1; }
};

// The race's screens and cameras, counted.
struct CountingScreens : game::RaceLinks::Screens {
    std::vector<float> fades;
    void SetCountDownText(const std::string&) override {}
    void RaceInfo(const std::string&, float, eng::Color) override {}
    void RefreshInRaceStandings() override {}
    void UpdateUIPanels() override {}
    void SetFailRace(const std::string&, const std::string&) override {}
    void SetRewardText(const std::string&, const std::string&, const std::string&) override {}
    void DisableRacePanelChildren() override {}
    void SetFinishedText(const std::string&) override {}
    void ScreenFadeOut(float speed) override { fades.push_back(speed); }
};

struct CountingCameras : game::RaceLinks::Cameras {
    int cinematic = 0;
    void ActivateStartingGridCamera() override {}
    void ActivatePlayerCamera() override {}
    void ActivateCinematicCamera() override { ++cinematic; }
};

// A headless engine at the fixed step with seed 7 and the store in a temp dir; either the first
// track with its eight racers, or flat ground with a few plain trucks for the small cases.
class ReplayFixture : public test::EngineTest {
protected:
    ReplayFixture() {
        eng::Random::InitState(7);
        content::RegisterScenes();
        eng::PreferenceStore::Open(dir.path());
    }
    ~ReplayFixture() override {
        game::RaceLinks::screens = nullptr;
        game::RaceLinks::cameras = nullptr;
        eng::Time::SetTimeScale(1.0f);
        eng::PreferenceStore::Close();
        eng::Log::SetQuiet(false);
    }

    bool LoadTrack(const std::string& name = "Track # 1") { return engine.LoadSceneNow(name); }

    // Ground and n trucks side by side, 5 m apart, facing +Z.
    std::vector<test::rigs::WheelTruck> BuildTrucks(int n) {
        std::vector<test::rigs::WheelTruck> trucks;
        LoadScene([&](eng::Scene&) {
            test::rigs::BuildFlatGround();
            for (int i = 0; i < n; ++i) trucks.push_back(Truck(i));
        });
        return trucks;
    }

    static test::rigs::WheelTruck Truck(int i) {
        test::rigs::WheelTruckPlan plan;
        plan.name = "Truck" + std::to_string(i);
        plan.position = {5.0f * static_cast<float>(i), 0.9f, 0.0f};
        return test::rigs::BuildWheelTruck(plan);
    }

    // Flat ground, a race manager with no grid (nobody spawns by itself) carrying the replay, and
    // n trucks that are racers (Statistics, the first tagged "Player") with an inputs-only drive
    // each unless `drives` says otherwise (false: no controller at all).
    void BuildRace(int n, const std::vector<bool>& drives = {}) {
        eng::Log::SetQuiet(true);
        LoadScene([&](eng::Scene&) {
            test::rigs::BuildFlatGround();
            eng::GameObject* holder = eng::GameObject::Create("RaceManager");
            eng::GameObject* unused = eng::GameObject::Create("Unused Template");
            unused->SetActive(false);
            race = holder->AddComponent<game::RaceManager>();
            race->playerCar = unused;
            replay = holder->AddComponent<game::ReplayManager>();
            for (int i = 0; i < n; ++i) {
                test::rigs::WheelTruck t = Truck(i);
                t.root->SetTag(i == 0 ? "Player" : "Opponent");
                auto* stats = t.root->AddComponent<game::Statistics>();
                stats->racerDetails.racerName = "Racer" + std::to_string(i);
                if (static_cast<size_t>(i) >= drives.size() || drives[static_cast<size_t>(i)])
                    t.root->AddComponent<InputsOnly>();
                trucks.push_back(t);
            }
        });
        game::RaceLinks::screens = &screens;
        game::RaceLinks::cameras = &cameras;
    }

    std::vector<game::Statistics*> Racers() const {
        std::vector<game::Statistics*> out;
        for (const auto& t : trucks) out.push_back(t.root->GetComponent<game::Statistics>());
        return out;
    }

    // Frame f of racer i: along +Z at 0.1 m a frame from its truck's place, its inputs telling the
    // frame apart.
    static game::VehicleState SyntheticState(int i, int f) {
        game::VehicleState s;
        s.Position = {5.0f * static_cast<float>(i), 0.9f, 0.1f * static_cast<float>(f)};
        s.Velocity = {0, 0, 5};
        s.Throttle = static_cast<float>(f % 100) / 100.0f;
        s.Steer = -0.5f;
        return s;
    }

    // Starts recording the race's racers and replaces what they took with `frames` synthetic ones.
    void RecordSynthetic(int frames) {
        replay->GetRacersAndStartRecording(Racers());
        for (size_t i = 0; i < replay->racers.size(); ++i) {
            auto& states = replay->racers[i].vehicleState;
            states.clear();
            for (int f = 0; f < frames; ++f) states.push_back(SyntheticState(static_cast<int>(i), f));
        }
        replay->StopRecording();
    }

    void RunSteps(int n) { RunFrames(n, 0.02); }

    // Every record's recorded position at a frame (origin where a record has none).
    static std::vector<eng::Vector3> PositionsAt(const game::ReplayManager& replay, int frame) {
        std::vector<eng::Vector3> out;
        for (const game::ReplayManager::Racer& r : replay.racers) {
            if (!r.racer) continue;
            const bool has = frame >= 0 && frame < static_cast<int>(r.vehicleState.size());
            out.push_back(has ? r.vehicleState[static_cast<size_t>(frame)].Position : eng::Vector3{});
        }
        return out;
    }

    test::TempDir dir;
    CountingScreens screens;
    CountingCameras cameras;
    game::RaceManager* race = nullptr;
    game::ReplayManager* replay = nullptr;
    std::vector<test::rigs::WheelTruck> trucks;
};

}  // namespace replaytest
