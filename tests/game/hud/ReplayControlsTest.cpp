/*
 * Checks the controls of the replay screen in two groups. The ReplayControlsRates tests call
 * static functions that turn a rate, a bar fraction or a time into another value, and need no
 * scene. The ReplayControlsTest tests build the race HUD with a replay manager, run one frame,
 * then find buttons by their label or look up the controls object and use it. The manager pointer
 * and the camera callback are static, so the fixture's destructor clears them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/hud/RaceHudLayout.h"
#include "content/scene/RaceWiring.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/RaceUI.h"
#include "game/hud/ReplayScreenControls.h"
#include "game/hud/ReplayScrubBar.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"
#include "tests/support/EngineTest.h"

namespace {

using game::ReplayScreenControls;

// The ladder is 0.25, 0.5, 1, 2, 4, and a step stops at either end: faster from 4 stays 4, slower
// from 0.25 stays 0.25. The steps work on the size and keep the sign, so -1 becomes -2 when faster
// and -0.5 when slower.
TEST(ReplayControlsRates, FasterAndSlowerClimbTheLadderKeepingTheDirection) {
    struct Case {
        float from, faster, slower;
    };
    for (const Case& c :
         {Case{1, 2, 0.5f}, Case{4, 4, 2}, Case{0.25f, 0.5f, 0.25f}, Case{0.5f, 1, 0.25f}, Case{2, 4, 1},
          Case{-1, -2, -0.5f}, Case{-4, -4, -2}, Case{-0.25f, -0.5f, -0.25f}}) {
        EXPECT_EQ(ReplayScreenControls::FasterRate(c.from), c.faster) << c.from;
        EXPECT_EQ(ReplayScreenControls::SlowerRate(c.from), c.slower) << c.from;
    }
}

// The result stays between 0 and frames - 1: of 1001 frames, 1.2 gives 1000 and -0.1 gives 0. One
// frame or none gives 0, so an empty recording does not lead to frame -1.
TEST(ReplayControlsRates, ScrubFrameMapsTheBarOntoTheRecording) {
    struct Case {
        float fraction;
        int frames, frame;
    };
    for (const Case& c :
         {Case{0.25f, 1001, 250}, Case{-0.1f, 1001, 0}, Case{1.2f, 1001, 1000}, Case{1, 1001, 1000},
          Case{0, 1001, 0}, Case{0.5f, 2, 1}, Case{0.7f, 1, 0}, Case{0.7f, 0, 0}})
        EXPECT_EQ(ReplayScreenControls::ScrubFrame(c.fraction, c.frames), c.frame)
            << c.fraction << " of " << c.frames;
}

// Rates print without trailing zeros and with the sign after the x, so -2 reads "x-2". Zero is the
// one rate shown as a word.
TEST(ReplayControlsRates, RateTextShowsTheSpeedOrPaused) {
    struct Case {
        float rate;
        const char* text;
    };
    for (const Case& c : {Case{1, "x1"}, Case{0.25f, "x0.25"}, Case{0.5f, "x0.5"}, Case{-2, "x-2"},
                          Case{4, "x4"}, Case{0, "PAUSED"}})
        EXPECT_EQ(ReplayScreenControls::RateText(c.rate), c.text) << c.rate;
}

TEST(ReplayControlsRates, SavedFileIsNamedAfterTheTrackAndTheUtcTime) {
    const std::time_t when = 1798141500;  // 2026-12-24 19:45:00 UTC
    const std::string name = ReplayScreenControls::ReplayFileName("Track # 1", when);
    // SafeName is applied on the expected side too, so this pins the joining, the UTC stamp and
    // the ending, but not which characters SafeName replaces.
    EXPECT_EQ(name, game::ReplayFile::SafeName("Track # 1") + "-20261224-194500.dbr");
}

class ReplayControlsTest : public test::EngineTest {
protected:
    // The callback may hold a reference to a local of the test that set it, so it must not be left
    // for the next test.
    ~ReplayControlsTest() override {
        LoadScene([](eng::Scene&) {});
        game::ReplayManager::instance = nullptr;
        ReplayScreenControls::switchCamera = nullptr;
    }
    // The race's own screens with the replay's controls added, and a replay manager.
    void BuildScreens() {
        LoadScene([&](eng::Scene&) {
            ui = content::RaceHudLayout::Build();
            manager = eng::GameObject::Create("RaceManager")->AddComponent<game::ReplayManager>();
            content::RaceWiring::Screens();
        });
        // Set by hand before the first frame runs, so whatever looks the manager up during that
        // frame finds this one.
        game::ReplayManager::instance = manager;
        RunFrames(1);
    }
    static eng::Button* ButtonLabelled(eng::GameObject& under, const std::string& label) {
        // The true argument takes in inactive children, which matters because the panels searched
        // here may be hidden. The first exact match wins, and without one the result is null, so
        // callers check it before use.
        for (eng::Button* b : under.GetComponentsInChildren<eng::Button>(true))
            if (eng::Text* t = b->GetComponentInChildren<eng::Text>(true); t && t->text() == label) return b;
        return nullptr;
    }
    game::RaceUI* ui = nullptr;
    game::ReplayManager* manager = nullptr;
};

TEST_F(ReplayControlsTest, ResultCardAndReplayPanelCarryTheControls) {
    BuildScreens();
    ASSERT_NE(ButtonLabelled(*ui->raceCompletePanel, "REPLAY"), nullptr);
    ASSERT_NE(ButtonLabelled(*ui->raceCompletePanel, "SAVE REPLAY"), nullptr);
    for (const char* label : {"REWIND", "PAUSE", "x2", "x4", "CAMERA", "RESTART", "EXIT"})
        EXPECT_NE(ButtonLabelled(*ui->replayPanel, label), nullptr) << label;
    // The draggable strip lies over the whole bar, so a fraction of it is a fraction of the bar.
    auto scrubs = ui->replayPanel->GetComponentsInChildren<game::ReplayScrubBar>(true);
    // Fatal, because the next lines read scrubs[0].
    ASSERT_EQ(scrubs.size(), 1u);
    EXPECT_EQ(scrubs[0]->transform().parent(), ui->progressBar->transform().parent());
    EXPECT_TRUE(scrubs[0]->GetComponent<eng::Image>()->raycastTarget);

    // Nothing recorded (a time trial): nothing to watch or save.
    auto controls = eng::GameObject::FindObjectOfType<ReplayScreenControls>();
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->replayButtons);
    // The buttons exist either way, as the lookups above show. What an empty recording changes is
    // whether replayButtons is active.
    EXPECT_FALSE(controls->replayButtons->activeSelf());
}

TEST_F(ReplayControlsTest, SavingWithoutADataFolderSaysNotSaved) {
    // A store in memory has no folder on disk, so SaveReplay has nowhere to write and must say so
    // both on screen and in the log.
    eng::PreferenceStore::OpenInMemory();
    BuildScreens();
    auto controls = eng::GameObject::FindObjectOfType<ReplayScreenControls>();
    eng::LogCapture log;
    controls->SaveReplay();
    EXPECT_EQ(controls->savedText->text(), "Not saved");
    EXPECT_TRUE(log.contains("Replay not saved: no data folder"));
    eng::PreferenceStore::Close();
}

TEST_F(ReplayControlsTest, CameraButtonAsksTheScenesReplayCameras) {
    BuildScreens();
    int switched = 0;
    ReplayScreenControls::switchCamera = [&] { ++switched; };
    eng::Button* camera = ButtonLabelled(*ui->replayPanel, "CAMERA");
    ASSERT_NE(camera, nullptr);
    // Fires the click event directly, without a pointer or a hit test, so the panel need not be
    // visible and only the wiring is checked.
    camera->onClick.Invoke();
    EXPECT_EQ(switched, 1);
}

}  // namespace
