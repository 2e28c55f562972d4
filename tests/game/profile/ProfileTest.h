#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/GpuResource.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/PlayerData.h"
#include "game/profile/TimeManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace profiletest {

// The renderer's list of released GPU ids is a function-local static; touching it before main makes
// it outlive the interface's static atlases, whose textures report their release at exit.
inline const bool gpuReleaseListFirst = [] {
    std::vector<uint64_t> none;
    eng::GpuResource::TakeReleased(none);
    return true;
}();

// Puts PlayerData's class-level values back to a fresh process's.
inline void ResetPlayerData() {
    using game::PlayerData;
    PlayerData::startingCurrency = PlayerData::startingTrophies = PlayerData::startingAds = 0;
    PlayerData::currency = PlayerData::Trophies = PlayerData::ads = 0;
}

// A headless engine with a real store file in a fresh temporary directory.
class ProfileTest : public test::EngineTest {
protected:
    ProfileTest() {
        ResetPlayerData();
        game::TimeManager::now = nullptr;
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
    }
    ~ProfileTest() override {
        eng::PreferenceStore::Close();
        game::TimeManager::now = nullptr;
    }

    // Closes the store and opens the same file again, as the next run of the game would.
    void ReopenStore() {
        eng::PreferenceStore::Close();
        ResetPlayerData();
        ASSERT_TRUE(eng::PreferenceStore::Open(dir.path()));
    }

    test::TempDir dir{"dustbowl-profile"};
};

}  // namespace profiletest
