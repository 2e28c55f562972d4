/*
 * Proves that HUD texts are really painted where the layout says, by comparing two captures of the
 * same frozen race, one with the texts and one without. Pixels that change between the two must
 * belong to the texts: many are expected inside each box and almost none around it. The race is
 * simulated undrawn first, and then time is stopped so that nothing else moves between the
 * captures. The check skips itself where no GL window can be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Rect.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceManager.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Rect;

// Pixels that differ between two captures in a box (x0, y0 inclusive, x1, y1 exclusive, clipped),
// leaving out the pixels inside `skip`.
int Differing(const eng::Bitmap& a, const eng::Bitmap& b, Rect box, const std::vector<Rect>& skip) {
    // Clips to the size of a alone, so b must be at least as large. Fractions are cut off: an xMax
    // of 100.7 makes column 99 the last one.
    const int x0 = std::max(0, static_cast<int>(box.xMin())), y0 = std::max(0, static_cast<int>(box.yMin()));
    const int x1 = std::min(a.width(), static_cast<int>(box.xMax())),
              y1 = std::min(a.height(), static_cast<int>(box.yMax()));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            bool skipped = false;
            // Tests the pixel's centre, hence the added half.
            for (const Rect& s : skip) skipped = skipped || s.Contains({x + 0.5f, y + 0.5f});
            if (skipped) continue;
            const eng::Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            // The comparison yields 0 or 1, so a pixel counts once however much it changed.
            // Channel differences of 10, 8 and 6 add up to 24 and are ignored; one more would
            // count.
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
        }
    return n;
}

Rect Grown(Rect r, float by) { return Rect(r.xMin() - by, r.yMin() - by, r.width + 2 * by, r.height + 2 * by); }

class RaceHudPixelTest : public ::testing::Test {
protected:
    RaceHudPixelTest() {
        content::RegisterScenes();
        eng::PreferenceStore::Open(dir.path());
    }
    ~RaceHudPixelTest() override {
        eng::PreferenceStore::Close();
        eng::Resources::ClearBuilt();
    }

    // "Track # 1" raced a few seconds without drawing, then frozen; captures the HUD with the
    // given texts drawn and again with them switched off, and checks each is drawn in its box and
    // nowhere around it.
    void CheckTextsDrawnInTheirBoxes(int width, int height, bool withLap) {
        eng::WindowOptions wo;
        wo.width = width;
        wo.height = height;
        wo.hidden = true;
        wo.resizable = false;
        // Keeps the drawable at the requested size, which the width check on the capture relies
        // on.
        wo.highDpi = false;
        wo.vsync = false;
        wo.msaaSamples = 0;
        std::string error;
        std::unique_ptr<eng::Window> window = eng::Window::Open(wo, &error);
        if (!window) GTEST_SKIP() << "no GL window here: " << error;
        eng::Bitmap drawn, blank;
        std::vector<std::pair<std::string, Rect>> boxes;
        {
            // The inner scope destroys the engine before the window it draws to is reset, while
            // the bitmaps and boxes declared outside live on for the comparison.
            eng::Engine engine;
            auto& rs = engine.GetSystem<eng::RenderSystem>();
            rs.UseWindow(*window);
            rs.SetScreenSize(window->drawableWidth(), window->drawableHeight());
            // Far more than the 3150 frames simulated at most below, so they pass without drawing.
            rs.renderFrameInterval = 100000;
            ASSERT_TRUE(engine.LoadSceneNow("Track # 1"));
            game::RaceManager* race = game::RaceManager::instance;
            ASSERT_NE(race, nullptr);
            int frames = 0;
            // Gives up after 3000 steps of 0.02 s, one minute of game time, rather than looping
            // forever if the race does not start.
            for (; frames < 3000 && race->raceState != game::RaceManager::RaceState::Racing; ++frames)
                engine.Frame(0.02);
            ASSERT_EQ(race->raceState, game::RaceManager::RaceState::Racing) << "the race starts by itself";
            for (int i = 0; i < 150; ++i) engine.Frame(0.02);
            // With time running, moving cars and scenery would differ between the captures and be
            // mistaken for text.
            eng::Time::SetTimeScale(0.0f);
            rs.renderFrameInterval = 1;
            for (int i = 0; i < 3; ++i) engine.Frame(0.02);
            ASSERT_TRUE(rs.ReadPixels(drawn));
            game::RaceUI* ui = game::RaceUI::instance;
            ASSERT_NE(ui, nullptr);
            std::vector<eng::Text*> texts{ui->racingUI.rank.get()};
            if (withLap) texts.push_back(ui->racingUI.lap.get());
            for (eng::Text* t : texts) {
                ASSERT_NE(t, nullptr);
                ASSERT_FALSE(t->text().empty()) << t->gameObject().name() << " shows a value mid-race";
                // The box is noted before the text is switched off, so it describes the state in
                // the first capture.
                boxes.emplace_back(t->gameObject().name(), t->GetComponent<eng::RectTransform>()->screenRect());
                t->SetEnabled(false);
            }
            for (int i = 0; i < 3; ++i) engine.Frame(0.02);
            ASSERT_TRUE(rs.ReadPixels(blank));
            // The time scale is static and would stay at zero for whatever runs next.
            eng::Time::SetTimeScale(1.0f);
        }
        window.reset();
        ASSERT_EQ(drawn.width(), width);
        // The ring 8 to 40 px round each box, clear of every switched-off text's own box.
        std::vector<Rect> near;
        // Every box is left out of every ring, because a neighbouring text vanishes too and its
        // pixels would count against this one.
        for (const auto& [name, box] : boxes) near.push_back(Grown(box, 8.0f));
        for (const auto& [name, box] : boxes) {
            // Three pixels of slack take in soft glyph edges, and the minimum of 150 rules out an
            // empty or barely visible text.
            EXPECT_GE(Differing(drawn, blank, Grown(box, 3.0f), {}), 150) << name << " is drawn inside its box";
            EXPECT_LE(Differing(drawn, blank, Grown(box, 40.0f), near), 2) << name << " draws nothing around its box";
        }
    }

    test::TempDir dir;
};

TEST_F(RaceHudPixelTest, PositionAndLapAreDrawnWhereTheLayoutPutsThem) { CheckTextsDrawnInTheirBoxes(1280, 720, true); }

TEST_F(RaceHudPixelTest, OnAPhonesShapeThePositionIsDrawnWhereTheLayoutPutsIt) {
    // The same proportions as 2340x1080 at a third of the size; only the position is checked here.
    CheckTextsDrawnInTheirBoxes(780, 360, false);
}

}  // namespace
