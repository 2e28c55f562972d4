/*
 * Proves that a profile survives from one process to the next. A forked child opens the store,
 * draws its truck colours, sends them through a pipe, plays a little and exits without closing the
 * store. The parent waits for it, opens the same directory with a new engine and another random
 * seed, and checks that everything reads back, including the colours from the pipe. The order
 * matters: the child must be finished before the parent opens the store.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>

#include "content/catalogue/Catalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/store/PreferenceStore.h"
#include "game/profile/ExpGoldManager.h"
#include "game/profile/GameManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveUserData.h"
#include "game/profile/TimeManager.h"
#include "tests/game/profile/ProfileTest.h"
#include "tests/support/TempDir.h"

using eng::PreferenceStore;
using namespace game;

namespace {

constexpr int kTrucks = 6;
using Colours = std::array<float, kTrucks * 3>;
// A fixed instant shared by both runs makes the elapsed time exact, whatever the real clock says.
const TimeManager::Clock::time_point kSavedAt =
    TimeManager::Clock::time_point{} + std::chrono::seconds(1'700'000'000);

// The persistent profile objects of the start-up scene.
void BuildProfileScene(eng::Scene&) {
    // All four managers share one object here.
    auto* go = eng::GameObject::Create("Profile");
    content::FillCatalogue(*go->AddComponent<SaveUserData>());
    go->AddComponent<GameManager>();
    go->AddComponent<ExpGoldManager>();
    go->AddComponent<TimeManager>();
}

// One run of the game that plays a little and quits; it never closes the store.
[[noreturn]] void PlayOneRun(const std::filesystem::path& dataDir, int resultPipe) {
    // Each failure has its own exit code, which the parent prints. _exit skips the exit handlers
    // and static destructors the child inherited from the test program.
    if (!PreferenceStore::Open(dataDir)) _exit(3);
    profiletest::ResetPlayerData();
    TimeManager::now = [] { return kSavedAt; };
    {
        // The inner block destroys the engine before _exit, which would not run its destructor.
        eng::Engine engine;
        eng::Random::InitState(99);
        engine.LoadSceneNow("Start Up", BuildProfileScene);
        engine.RunFrames(2);
        SaveUserData* profile = SaveUserData::instance;
        if (!profile || !GameManager::instance || !ExpGoldManager::instance || !TimeManager::instance)
            _exit(4);

        Colours colours{};
        for (int n = 0; n < kTrucks; ++n) {
            const SaveUserData::HSV c = profile->getCarColor(n);
            colours[n * 3] = c.h;
            colours[n * 3 + 1] = c.s;
            colours[n * 3 + 2] = c.v;
        }
        // Six trucks with three floats each make 72 bytes, small enough for the pipe to take in
        // one piece before anyone reads.
        if (write(resultPipe, colours.data(), sizeof colours) != static_cast<ssize_t>(sizeof colours))
            _exit(5);

        PlayerData::LoadCurrency();
        // From an empty store: 0 + 1234, less 200 below, leaves the 1034 the next run expects.
        PlayerData::AddCurrency(1234);
        PlayerData::AddTrophies(5);
        PlayerData::Add_Ads(1);
        PlayerData::DeductCurrency(200);
        PlayerData::Unlock("Track # 4");
        profile->setOwnCar(3);
        profile->setSelectedCar(3);
        profile->setOwnTyreRim(2);
        profile->setSelectedRim(2);
        profile->setRimColor(2, 0.125f, 0.5f, 0.75f);
        profile->setNosColor(1, 0.9f, 0.1f, 1.0f);
        profile->setCarDecalName(3);
        profile->setControlsSetting(1);
        profile->addCoins(77);
        profile->setFreeClaimed(0, 1);
        GameManager::instance->setCash(500);
        GameManager::instance->setStars(2, 3);
        // 130 points pass the 100 needed for the first level, so the next run should find level 1
        // with 30 left over and 130 in total.
        ExpGoldManager::instance->savePlayerExp(nullptr, nullptr, nullptr, nullptr, nullptr, 130, nullptr,
                                                0.0f, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr);
        TimeManager::instance->saveDate();
        engine.RunFrames(5);
    }
    _exit(0);
}

TEST(ProfileAcrossRuns, AProfileWrittenByOneProcessIsReadBackUnchangedByTheNext) {
    test::TempDir dir{"dustbowl-profile-runs"};
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Nothing is opened before the fork, so parent and child never share an engine or a store
    // handle.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        PlayOneRun(dir.path(), fds[1]);
    }
    // The parent must drop its own write end; otherwise the read below would wait forever if the
    // child died before writing.
    close(fds[1]);
    Colours drawn{};
    const ssize_t got = read(fds[0], drawn.data(), sizeof drawn);
    close(fds[0]);
    int status = 0;
    // Waiting here also guarantees that the child is done with the store before the parent opens
    // it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof drawn));

    // The next run: a fresh engine and store on the same directory.
    ASSERT_TRUE(PreferenceStore::Open(dir.path()));
    profiletest::ResetPlayerData();
    TimeManager::now = [] { return kSavedAt + std::chrono::milliseconds(90700); };
    {
        eng::Engine engine;
        eng::Random::InitState(7);  // another seed: colours must come from the store, not be redrawn
        engine.LoadSceneNow("Start Up", BuildProfileScene);
        engine.RunFrames(2);
        SaveUserData& profile = *SaveUserData::instance;

        for (int n = 0; n < kTrucks; ++n) {
            const SaveUserData::HSV c = profile.getCarColor(n);
            // Compared exactly: the store has to give back the same float, not a close one.
            EXPECT_EQ(c.h, drawn[n * 3]) << "truck " << n;
            EXPECT_EQ(c.s, drawn[n * 3 + 1]) << "truck " << n;
            EXPECT_EQ(c.v, drawn[n * 3 + 2]) << "truck " << n;
        }
        PlayerData::LoadCurrency();
        PlayerData::LoadAds();
        EXPECT_EQ(PlayerData::currency, 1034);
        EXPECT_EQ(PlayerData::Trophies, 5);
        EXPECT_EQ(PlayerData::ads, 1);
        EXPECT_EQ(PreferenceStore::GetInt("Track # 4"), 1);
        EXPECT_EQ(profile.checkCarAvailability(3), 1);
        EXPECT_EQ(profile.checkCarAvailability(4), 0);
        EXPECT_EQ(profile.getSelectedCar(), 3);
        EXPECT_EQ(profile.checkTyreRimAvailabilty(2), 1);
        EXPECT_EQ(profile.getSelectedRim(), 2);
        EXPECT_EQ(profile.getRimColor(2).h, 0.125f);
        EXPECT_EQ(profile.getRimColor(2).v, 0.75f);
        EXPECT_EQ(profile.getNosColor(1).s, 0.1f);
        // The name was built from the index when the child set it.
        EXPECT_EQ(profile.getCarDecalName(3), "playerPaintName3");
        EXPECT_EQ(profile.getControlsSetting(), 1);
        EXPECT_EQ(profile.getCoins(), 77);
        EXPECT_EQ(profile.getFreeClaimed(0), 1);
        EXPECT_EQ(GameManager::instance->getCash(), 500);
        EXPECT_EQ(GameManager::instance->getLevelStar(2), 3);
        EXPECT_EQ(GameManager::instance->getOwnLevel(0), 1);
        ExpGoldManager& xp = *ExpGoldManager::instance;
        EXPECT_EQ(xp.getPlayerCurrentLevel(), 1);
        EXPECT_EQ(xp.getCurrentPlayerExp(), 30);
        EXPECT_EQ(xp.getTotalEarnExp(), 130);
        EXPECT_EQ(xp.totalEarnExp, 130) << "loaded before the manager's first frame";
        EXPECT_EQ(xp.curPlayerLevel, 1);
        EXPECT_EQ(profile.getFreeClaimable(0), 1);
        // 90.7 seconds have passed and only whole seconds count, so the result is 90.
        EXPECT_EQ(TimeManager::instance->checkDate(), 90);
    }
    // This test has no fixture, so the store and the replaced clock are put back by hand for the
    // tests that follow.
    PreferenceStore::Close();
    TimeManager::now = nullptr;
    eng::Resources::ClearBuilt();
}

}  // namespace
