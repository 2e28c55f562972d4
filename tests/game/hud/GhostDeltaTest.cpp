#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/GhostDelta.h"
#include "game/replay/GhostVehicle.h"
#include "tests/support/EngineTest.h"

namespace {

using game::GhostDelta;

TEST(GhostDeltaText, SignedHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case c :
         {Case{-0.424f, "-0.42"}, Case{1.1f, "+1.10"}, Case{0.0f, "+0.00"}, Case{-0.004f, "+0.00"},
          Case{-0.006f, "-0.01"}, Case{65.5f, "+65.50"}, Case{-12.345f, "-12.35"}})
        EXPECT_EQ(GhostDelta::DeltaText(c.seconds), c.text) << c.seconds;
}

// The player's truck with its ghost recording, and the delta text on a canvas.
class GhostDeltaTest : public test::EngineTest {
protected:
    GhostDeltaTest() {
        LoadScene([&](eng::Scene&) {
            eng::GameObject* player = eng::GameObject::Create("Player");
            player->SetTag("Player");
            ghost = player->AddComponent<game::GhostVehicle>();
            ghost->useGhostFile = false;
            ghost->record = true;
            eng::GameObject* canvas = eng::UIFactory::CreateCanvas("Canvas");
            text = eng::UIFactory::CreateText("Delta", &canvas->transform(), "", 40, eng::Color(1, 1, 1, 1),
                                              eng::TextAnchor::MiddleLeft, eng::FontStyle::Bold);
            delta = canvas->AddComponent<GhostDelta>();
            delta->deltaText = text;
        });
        RunFrames(1);
    }
    game::GhostVehicle* ghost = nullptr;
    eng::Text* text = nullptr;
    GhostDelta* delta = nullptr;
};

TEST_F(GhostDeltaTest, EachRoutePointShowsTheGapToTheGhostsLap) {
    ghost->splitsCache = {55, 110};
    RunFrames(1);
    EXPECT_EQ(text->text(), "");

    ghost->splits = {50};  // five steps sooner than the ghost
    RunFrames(1);
    EXPECT_EQ(text->text(), "-0.10");
    EXPECT_EQ(text->color(), delta->aheadColor);

    ghost->splits = {50, 120};  // ten steps later
    RunFrames(1);
    EXPECT_EQ(text->text(), "+0.20");
    EXPECT_EQ(text->color(), delta->behindColor);

    RunFrames(140);
    EXPECT_EQ(text->text(), "+0.20");
    RunFrames(20);  // past the three seconds
    EXPECT_EQ(text->text(), "");

    // A new lap starts its splits again.
    ghost->splits.clear();
    RunFrames(1);
    ghost->splits = {52};
    RunFrames(1);
    EXPECT_EQ(text->text(), "-0.06");

    // More route points than the ghost's lap had: nothing to compare.
    ghost->splits = {52, 100, 150};
    RunFrames(200);
    EXPECT_EQ(text->text(), "");
}

TEST_F(GhostDeltaTest, NoGhostLapNoDelta) {
    ghost->splits = {50};
    RunFrames(1);
    ghost->splits = {50, 120};
    RunFrames(1);
    EXPECT_EQ(text->text(), "");
    // Not recording (the flying start is still rolling up): nothing either.
    ghost->record = false;
    ghost->splitsCache = {55, 110, 160};
    ghost->splits = {50, 120, 170};
    RunFrames(1);
    EXPECT_EQ(text->text(), "");
}

}  // namespace
