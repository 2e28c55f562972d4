/*
 * Creates the timing texts of the gate course and the match clock, and stores each changing text
 * in the object that owns the numbers. Build makes titles and times for the lap and the best lap,
 * BuildClock a single counter; either can be called without the other. Later changes to the times
 * go through those stored references, as nothing here updates a text.
 */
#include "content/hud/GateCourseHud.h"

#include <string>
#include <string_view>

#include "content/hud/HudMetrics.h"
#include "content/hud/RaceHudLayout.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/race/TrackManager.h"
#include "game/race/gameTimer.h"
#include "game/ui/GameTheme.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::Text;
using eng::TextAnchor;
using eng::UIFactory;
using eng::Vector2;
using game::GameTheme;
using M = HudMetrics;

namespace {

constexpr int kOrder = 11;  // just over the race HUD's order

GameObject* Canvas(const char* name) {
    GameObject* go = UIFactory::CreateCanvas(name, kOrder);
    // Scales by height alone, so the sizes below keep their share of the screen height on wide and
    // narrow screens.
    go->GetComponent<eng::Canvas>()->matchWidthOrHeight = 1.0f;
    return go;
}

// Passes on to the race HUD's text helper with bold fixed on, so these texts carry the same shadow
// and ignore the pointer as well.
Text* Label(std::string name, eng::Transform* parent, std::string_view text, int size, Color color,
            TextAnchor align, Vector2 anchor, Vector2 position, Vector2 box, Vector2 pivot) {
    return RaceHudLayout::ShadowedText(std::move(name), parent, text, size, color, align, true, anchor,
                                       position, box, pivot);
}

}  // namespace

void GateCourseHud::Build(game::TrackManager& course) {
    GameObject* canvas = Canvas("GateTimes");
    eng::Transform* c = &canvas->transform();
    const float left = M::kSideMargin, top = M::kTopMargin;
    // Anchor and pivot are both the top-left corner, so each offset is a text's own top left.
    // Downwards from 28 the lines start at 28, 62, 128 and 162.
    Label("LapTitle", c, "LAP", 26, GameTheme::mutedText, TextAnchor::MiddleLeft, {0, 1}, {left, -top},
          {300, 34}, {0, 1});
    course.lapTime_UI = Label("LapTime", c, "0.00 sec", 44, GameTheme::text, TextAnchor::MiddleLeft, {0, 1},
                              {left, -(top + 34)}, {360, 56}, {0, 1});
    Label("BestTitle", c, "BEST", 26, GameTheme::mutedText, TextAnchor::MiddleLeft, {0, 1},
          {left, -(top + 100)}, {300, 34}, {0, 1});
    // Dashes stand in for a best time until a lap has set one.
    course.bestLapTime_UI = Label("BestLapTime", c, "--.-- sec", 44, GameTheme::primary,
                                  TextAnchor::MiddleLeft, {0, 1}, {left, -(top + 134)}, {360, 56}, {0, 1});
}

void GateCourseHud::BuildClock(game::gameTimer& clock) {
    GameObject* canvas = Canvas("MatchClock");
    // Anchor and pivot share the top centre, so the box hangs 28 units under the edge and stays
    // centred. The text is empty until the clock writes it.
    clock.counterText = Label("Counter", &canvas->transform(), "", 56, GameTheme::text,
                              TextAnchor::MiddleCenter, {0.5f, 1}, {0, -M::kTopMargin}, {360, 72}, {0.5f, 1});
}

}  // namespace content
