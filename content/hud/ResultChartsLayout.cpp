/*
 * Builds two chart cards out of UI objects and hands their working parts to a game::ResultCharts
 * component added to the given parent. Build assembles each card from small helpers, stores the
 * plots, line, dot and empty texts in the component's fields, and calls Refresh only once all of
 * those are set. The component also supplies the winner and player colours, so it has to exist
 * before the first legend is made. RegisterPreview runs the same Build in a scene of its own, over
 * a race history filled with fixed numbers.
 */
#include "content/hud/ResultChartsLayout.h"

#include <cmath>
#include <string>

#include "content/kit/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/PolyLine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/RaceHistory.h"
#include "game/hud/ResultCharts.h"
#include "game/ui/GameTheme.h"

namespace content {

using eng::Image;
using eng::Text;
using eng::TextAnchor;
using eng::UIFactory;
using game::GameTheme;

namespace {

// kTitleBand is the strip kept free at the top of a card. Titles and legends hang 16 down and are
// 32 tall, so they end at 48, ten units short of it.
constexpr float kLineThickness = 5.0f, kPad = 22.0f, kTitleBand = 58.0f;

// Anchor and pivot are both the top-left corner, so kPad and 16 act as plain insets whatever the
// card's height.
Text* Title(eng::Transform* card, const char* text) {
    Text* t = UIFactory::CreateText("Title", card, text, 26, GameTheme::text, TextAnchor::MiddleLeft,
                                    eng::FontStyle::Bold);
    t->raycastTarget = false;
    UIFactory::Place(&t->gameObject(), {0, 1}, {kPad, -16}, {280, 32}, {0, 1});
    return t;
}

// A coloured square and its name, right-aligned at x from the card's right edge.
eng::GameObject* Legend(eng::Transform* card, const char* text, eng::Color color, float x) {
    eng::GameObject* key = UIFactory::CreateObject(text, card);
    UIFactory::Place(key, {1, 1}, {x, -16}, {120, 32}, {1, 1});
    Image* swatch = UIFactory::CreateImage("Swatch", &key->transform(), color, "UI/RoundedRect");
    swatch->type = eng::ImageType::Sliced;
    swatch->raycastTarget = false;
    UIFactory::Place(&swatch->gameObject(), {0, 0.5f}, {9, 0}, {18, 18});
    Text* t = UIFactory::CreateText("Text", &key->transform(), text, 20, GameTheme::mutedText, TextAnchor::MiddleLeft,
                                    eng::FontStyle::Bold);
    t->raycastTarget = false;
    // The text starts at 28, clear of the 18-unit swatch, and 28 + 92 uses up the key's 120. A
    // longer name needs a wider key.
    UIFactory::Place(&t->gameObject(), {0, 0.5f}, {28, 0}, {92, 28}, {0, 0.5f});
    return key;
}

// Fills the plot it is given. Build creates one per chart and leaves it showing; hiding it is up
// to the holder of the pointer.
Text* Dash(eng::Transform* plot) {
    Text* t = UIFactory::CreateText("Empty", plot, "\xE2\x80\x94", 44, GameTheme::mutedText);
    t->raycastTarget = false;
    UIFactory::Stretch(&t->gameObject());
    return t;
}

// top is measured downwards from the parent's upper edge, hence the minus sign. With the pivot on
// the card's own top edge, a taller card grows only downwards: the position card, at top 300 and
// 240 high, ends at 540.
eng::Transform* Card(eng::RectTransform& parent, const char* name, float top, float height) {
    Image* card = UIFactory::CreatePanel(name, &parent.transform(), GameTheme::panelLight);
    card->raycastTarget = false;
    UIFactory::Place(&card->gameObject(), {0.5f, 1}, {0, -top}, {ResultChartsLayout::kWidth, height}, {0.5f, 1});
    return &card->transform();
}

}  // namespace

game::ResultCharts* ResultChartsLayout::Build(eng::RectTransform& parent) {
    auto* charts = parent.gameObject().AddComponent<game::ResultCharts>();

    eng::Transform* laps = Card(parent, "LapTimesChart", 0, kLapsHeight);
    Title(laps, "LAP TIMES");
    // The key's right edge sits 22 in from the card's and its left edge at 142. The next key
    // starts at 152, which leaves ten units between them.
    charts->winnerLegend = Legend(laps, "WINNER", charts->winnerColor, -kPad);
    Legend(laps, "YOU", charts->playerColor, -kPad - 130);
    eng::GameObject* lapPlot = UIFactory::CreateObject("Plot", laps);
    // Below: the "L1"... labels; above: the title row.
    UIFactory::Stretch(lapPlot, kPad + 6, 44, kPad + 6, kTitleBand + 6);
    charts->lapPlot = lapPlot->GetComponent<eng::RectTransform>();
    charts->lapEmpty = Dash(&lapPlot->transform());

    eng::Transform* pos = Card(parent, "PositionChart", kLapsHeight + kGap, kPositionHeight);
    Title(pos, "POSITION");
    // The margins below leave 422 by 152 of the 540 by 240 card for the plot itself.
    eng::GameObject* posPlot = UIFactory::CreateObject("Plot", pos);
    // Left: the "P1"... labels.
    UIFactory::Stretch(posPlot, 84, 26, kPad + 12, kTitleBand + 4);
    charts->positionPlot = posPlot->GetComponent<eng::RectTransform>();
    eng::GameObject* lineObject = UIFactory::CreateObject("Line", &posPlot->transform());
    auto* line = lineObject->AddComponent<eng::PolyLine>();
    line->thickness = kLineThickness;
    line->raycastTarget = false;
    // Grown by half the line on each side, so the line's points fall on the plot's own edges.
    const float h = kLineThickness * 0.5f;
    UIFactory::Stretch(lineObject, -h, -h, -h, -h);
    charts->positionLine = line;
    Image* dot = UIFactory::CreateImage("Finish", &posPlot->transform(), charts->playerColor, "UI/Circle");
    dot->raycastTarget = false;
    UIFactory::Place(&dot->gameObject(), {1, 1}, {0, 0}, {20, 20});
    charts->finishDot = dot;
    charts->positionEmpty = Dash(&posPlot->transform());

    charts->Refresh();
    return charts;
}

namespace {

// Eight racers over three laps: the player starts sixth, climbs to third; the winner leads from the
// second lap.
void FillPreviewHistory(game::RaceHistory& h) {
    // A racer's place in this list is the index used for the lap rows, the player flag and the
    // winner, so reordering the names means reordering the rest. "You" is index 3.
    const char* names[] = {"Rex Dalton", "Mara Voss", "Jules Kane", "You", "Ty Brenner", "Kit Ramos",
                           "Dee Harlow", "Sam Pike"};
    for (int i = 0; i < 8; ++i) h.AddRacer(names[i], i == 3);
    const float laps[8][3] = {{63.8f, 61.2f, 60.9f}, {64.1f, 62.0f, 61.8f}, {64.6f, 62.4f, 62.9f},
                              {66.2f, 62.1f, 63.4f}, {65.0f, 63.3f, 63.0f}, {64.9f, 64.1f, 63.6f},
                              {66.0f, 64.8f, 65.2f}, {67.3f, 65.5f, 66.1f}};
    for (int i = 0; i < 8; ++i)
        for (float t : laps[i]) h.AddLap(i, t);
    // Racer 0 has the lowest sum of laps, 63.8 + 61.2 + 60.9 = 185.9 s, so the winner agrees with
    // the times above.
    h.SetWinner(0);
    const float total = laps[3][0] + laps[3][1] + laps[3][2];
    // Position changes: (time, rank) steps.
    const float steps[][2] = {{0, 6}, {9, 7}, {21, 6}, {48, 5}, {77, 5}, {92, 4}, {118, 5}, {131, 4}, {160, 3}};
    // k is the step in force at time t and only moves forward. At t = 20.5 it is still 1, giving
    // rank 7; at 21 it becomes 2, giving rank 6. The k + 1 test keeps the look-ahead inside the
    // table once the last step is reached.
    int k = 0;
    for (float t = 0; t < total; t += 0.5f) {
        while (k + 1 < static_cast<int>(std::size(steps)) && t >= steps[k + 1][0]) ++k;
        h.AddPositionSample(t, static_cast<int>(steps[k][1]));
    }
    // The player's laps add up to 191.7 s, but the half-second loop ends at 191.5. This sample
    // closes the line at the finish itself.
    h.AddPositionSample(total, 3);
}

}  // namespace

void ResultChartsLayout::RegisterPreview() {
    eng::SceneManager::Register("Charts Preview", [](eng::Scene&) {
        SceneKit::MainCamera({0, 2, -10}, eng::Quaternion::identity());
        auto* history = eng::GameObject::Create("RaceHistory")->AddComponent<game::RaceHistory>();
        // Filled before Build, because Build ends with the only Refresh this scene asks for.
        FillPreviewHistory(*history);

        eng::GameObject* canvas = UIFactory::CreateCanvas("ResultsCanvas", 30);
        Image* backdrop = UIFactory::CreateImage("Backdrop", &canvas->transform(), {0.33f, 0.25f, 0.18f, 1});
        UIFactory::Stretch(&backdrop->gameObject());
        Image* card = UIFactory::CreatePanel("ResultsCard", &canvas->transform(), GameTheme::panel, true);
        UIFactory::Place(&card->gameObject(), {0.5f, 0.5f}, {0, 0}, {1500, 820});
        Text* heading = UIFactory::CreateText("Heading", &card->transform(), "RACE RESULTS", 44, GameTheme::text,
                                              TextAnchor::MiddleLeft, eng::FontStyle::Bold);
        UIFactory::Place(&heading->gameObject(), {0, 1}, {48, -30}, {600, 56}, {0, 1});
        eng::GameObject* column = UIFactory::CreateObject("Charts", &card->transform());
        // The column's height is the sum of both cards and the gap, 280 + 20 + 240 = 540. Build
        // neither measures nor resizes its parent.
        UIFactory::Place(column, {1, 1}, {-40, -110}, {kWidth, kLapsHeight + kGap + kPositionHeight}, {1, 1});
        Build(*column->GetComponent<eng::RectTransform>());
    });
}

}  // namespace content
