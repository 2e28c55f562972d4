/*
 * Builds the result charts over a race history written by hand and measures what they draw in
 * screen space. Show loads a scene, fills a RaceHistory with racers, laps, a winner and position
 * samples, builds the charts in a fixed column, then runs a frame and updates the layout, after
 * which the rectangles can be read. The tests compare bar heights, line points and marks with the
 * values they came from, and check which parts are hidden when there is too little to compare or
 * draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/hud/ResultChartsLayout.h"
#include "engine/render/RenderSystem.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "game/hud/RaceHistory.h"
#include "game/hud/ResultCharts.h"
#include "tests/support/EngineTest.h"

namespace {

using game::RaceHistory;
using game::ResultCharts;

// The order of the list passed to Show matters: racers are added in that order, and the winner is
// named by its place in it, counted from 0.
struct Racer {
    const char* name;
    bool player;
    std::vector<float> laps;
};

class ResultChartsTest : public test::EngineTest {
protected:
    // A fixed screen size, set before any canvas exists, keeps the pixel rectangles and the
    // half-pixel tolerances the same on every run.
    ResultChartsTest() { engine.GetSystem<eng::RenderSystem>().SetScreenSize(1280, 720); }
    ~ResultChartsTest() override {
        // Clears the pointer only while it still names this fixture's history, so one set by
        // something else is left alone.
        if (RaceHistory::instance == history) RaceHistory::instance = nullptr;
    }
    // A finished race written into the history by hand, and the charts built over it.
    void Show(const std::vector<Racer>& racers, int winner, std::vector<int> ranks = {}) {
        // Each call loads a new scene, so a test may call Show again. The members then point at
        // the new objects, and anything taken from the old charts must not be used any more.
        LoadScene([&](eng::Scene&) {
            history = eng::GameObject::Create("RaceHistory")->AddComponent<RaceHistory>();
            for (const Racer& r : racers) {
                const int i = history->AddRacer(r.name, r.player);
                for (float t : r.laps) history->AddLap(i, t);
            }
            // A winner of -1 stands for a race in which no winner was taken.
            history->SetWinner(winner);
            // Samples lie 0.5 apart: ranks 4, 3, 3 are stored at 0, 0.5 and 1. An empty list adds
            // none.
            for (size_t i = 0; i < ranks.size(); ++i) history->AddPositionSample(0.5f * i, ranks[i]);
            eng::GameObject* canvas = eng::UIFactory::CreateCanvas("Results");
            eng::GameObject* column = eng::UIFactory::CreateObject("Charts", &canvas->transform());
            eng::UIFactory::Place(column, {0.5f, 0.5f}, {0, 0}, {540, 540});
            charts = content::ResultChartsLayout::Build(*column->GetComponent<eng::RectTransform>());
        });
        RunFrames(1);
        // The layout is settled here because the tests read screenRect as soon as Show returns.
        eng::UISystem::Get().UpdateLayout();
    }
    static eng::Rect ScreenRect(const eng::Component* c) {
        return c->GetComponent<eng::RectTransform>()->screenRect();
    }
    RaceHistory* history = nullptr;
    ResultCharts* charts = nullptr;
};

// Bars rise from one baseline in proportion to the time above 0.8 x the fastest lap, the slowest the
// tallest; the player's and the winner's bars of a lap stand side by side, the player's on the left;
// the player's best lap carries the mark above its bar.
TEST_F(ResultChartsTest, LapBarsAreProportionalAndThePlayersBestLapIsMarked) {
    Show({{"Winner", false, {48, 49, 47}}, {"You", true, {60, 50, 55}}}, 0);
    ASSERT_EQ(charts->seriesCount(), 2);
    const auto& bars = charts->bars();
    ASSERT_EQ(bars.size(), 6u);
    // The fastest lap of either racer is 47, so bars start at 37.6. A lap of 47 stands for 9.4 and
    // one of 60 for 22.4, which makes the slowest bar about 2.4 times as tall.
    const float lo = 0.8f * 47.0f;
    float perSecond = -1, baseline = 0;
    for (const auto& b : bars) {
        const eng::Rect r = ScreenRect(b.image.get());
        // The first bar gives the scale and the baseline, and the others are held to them, so no
        // pixel height is written into the test. The divisor is above zero, since the shortest
        // lap, 47, lies above 37.6.
        if (perSecond < 0) {
            perSecond = r.height / (b.seconds - lo);
            baseline = r.yMin();
        }
        EXPECT_NEAR(r.height, perSecond * (b.seconds - lo), 0.5f) << "lap " << b.lap << " " << b.player;
        EXPECT_NEAR(r.yMin(), baseline, 0.5f);
        EXPECT_EQ(b.image->color(), b.player ? charts->playerColor : charts->winnerColor);
    }
    for (int lap = 0; lap < 3; ++lap) {
        const eng::Image *mine = nullptr, *theirs = nullptr;
        // The conditional chooses which pointer is assigned, so the check does not depend on the
        // order of the bars.
        for (const auto& b : bars)
            if (b.lap == lap) (b.player ? mine : theirs) = b.image.get();
        ASSERT_TRUE(mine && theirs);
        // Equal edges are allowed: the two bars may touch but not overlap.
        EXPECT_LE(ScreenRect(mine).xMax(), ScreenRect(theirs).xMin());
    }
    // Laps count from 0, so this is the second one, 50, the shortest of 60, 50 and 55.
    ASSERT_EQ(charts->bestLap(), 1);
    ASSERT_NE(charts->bestMark(), nullptr);
    const eng::Image* best = nullptr;
    for (const auto& b : bars)
        if (b.player && b.lap == 1) best = b.image.get();
    const eng::Rect mark = ScreenRect(charts->bestMark()->GetComponent<eng::RectTransform>());
    EXPECT_NEAR(mark.center().x, ScreenRect(best).center().x, 0.5f);
    // Here y grows upward, so the mark's lower edge must be at or over the bar's top.
    EXPECT_GE(mark.yMin(), ScreenRect(best).yMax());
    EXPECT_TRUE(charts->winnerLegend->activeInHierarchy());
}

// One series when there is nobody else to compare with: the player alone, or the player the winner.
TEST_F(ResultChartsTest, OneSeriesWhenThePlayerRacedAloneOrWon) {
    struct Case {
        const char* what;
        std::vector<Racer> racers;
        int winner;
    };
    // In the third case the other racer even drove the faster lap, 39 against 40, but with no
    // winner set there is still only the player's series.
    const Case cases[] = {
        {"alone", {{"You", true, {40, 41}}}, 0},
        {"won", {{"You", true, {40, 41}}, {"Second", false, {42, 43}}}, 0},
        {"no winner taken", {{"You", true, {40, 41}}, {"Other", false, {39, 44}}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.racers, c.winner);
        EXPECT_EQ(charts->seriesCount(), 1);
        ASSERT_EQ(charts->bars().size(), 2u);
        for (const auto& b : charts->bars()) EXPECT_TRUE(b.player);
        // Asks for activeInHierarchy, so the legend also counts as hidden when a parent is
        // switched off.
        EXPECT_FALSE(charts->winnerLegend->activeInHierarchy());
        EXPECT_FALSE(charts->lapEmpty->gameObject().activeInHierarchy());
    }
}

// The position line: P1 along the top, the last place along the bottom, a dot on its last point;
// a dash instead of a line with fewer than two samples.
TEST_F(ResultChartsTest, PositionLineRunsFromTopForFirstAndFallsBackToADash) {
    // Four racers make P4 the last place. The seven samples start there, reach P1 at index 4 and
    // end on P2, so both edges of the plot are touched and the line ends on neither.
    Show({{"A", false, {50}}, {"You", true, {52}}, {"C", false, {53}}, {"D", false, {54}}}, 0,
         {4, 3, 3, 2, 1, 1, 2});
    const eng::PolyLine* line = charts->positionLine.get();
    ASSERT_TRUE(line->gameObject().activeInHierarchy());
    EXPECT_FALSE(charts->positionEmpty->gameObject().activeInHierarchy());
    const auto points = line->points();
    ASSERT_EQ(points.size(), 7u);
    const eng::Rect plot = ScreenRect(charts->positionPlot.get());
    auto screenY = [&](eng::Vector2 p) {
        // The line keeps its points as fractions, 0 to 1 across, so a point goes through the
        // line's local space and its matrix before it can be compared with a screen rectangle.
        const eng::Vector2 local = line->LocalPoint(p);
        return line->transform().localToWorldMatrix().MultiplyPoint3x4(eng::Vector3(local.x, local.y, 0)).y;
    };
    EXPECT_NEAR(screenY(points[4]), plot.yMax(), 0.5f);  // P1
    EXPECT_NEAR(screenY(points[0]), plot.yMin(), 0.5f);  // P4 of 4
    EXPECT_FLOAT_EQ(points.front().x, 0.0f);
    EXPECT_FLOAT_EQ(points.back().x, 1.0f);
    // The last place is P2, below the top edge, so the dot has to follow the end of the line to
    // pass.
    EXPECT_NEAR(ScreenRect(charts->finishDot.get()).center().y, screenY(points.back()), 0.5f);
    EXPECT_NEAR(ScreenRect(charts->finishDot.get()).center().x, plot.xMax(), 0.5f);

    // One sample makes no segment, so the line and its dot both give way to the dash. This call
    // replaces the scene, so line and points from above are not used after it.
    Show({{"You", true, {52}}}, 0, {1});
    EXPECT_TRUE(charts->positionEmpty->gameObject().activeInHierarchy());
    EXPECT_FALSE(charts->positionLine->gameObject().activeInHierarchy());
    EXPECT_FALSE(charts->finishDot->gameObject().activeInHierarchy());
}

}  // namespace
