#pragma once
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/replay/ReplayManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/WheelTruckRig.h"

namespace replaytest {

// A headless engine at the fixed step with seed 7 and the store in a temp dir; either the first
// track with its eight racers, or flat ground with a few plain trucks for the small cases.
class ReplayFixture : public test::EngineTest {
protected:
    ReplayFixture() {
        eng::Random::InitState(7);
        content::RegisterScenes();
        eng::PreferenceStore::Open(dir.path());
    }
    ~ReplayFixture() override { eng::PreferenceStore::Close(); }

    bool LoadTrack(const std::string& name = "Track # 1") { return engine.LoadSceneNow(name); }

    // Ground and n trucks side by side, 5 m apart, facing +Z.
    std::vector<test::rigs::WheelTruck> BuildTrucks(int n) {
        std::vector<test::rigs::WheelTruck> trucks;
        LoadScene([&](eng::Scene&) {
            test::rigs::BuildFlatGround();
            for (int i = 0; i < n; ++i) {
                test::rigs::WheelTruckPlan plan;
                plan.name = "Truck" + std::to_string(i);
                plan.position = {5.0f * static_cast<float>(i), 0.9f, 0.0f};
                trucks.push_back(test::rigs::BuildWheelTruck(plan));
            }
        });
        return trucks;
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
};

}  // namespace replaytest
