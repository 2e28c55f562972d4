/*
 * Installs the hooks that fit a car with time trial settings or a ghost, and builds the text for
 * the gap to the ghost. The hooks are static functions that run later, when something calls them,
 * while the text's canvas is made at once. That canvas carries the GhostDelta component, which is
 * handed the text it writes to.
 */
#include "content/hud/HudMetrics.h"
#include "content/scene/RaceWiring.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/GhostDelta.h"
#include "game/hud/WaypointArrow.h"
#include "game/race/RaceLinks.h"
#include "game/race/TimeTrialConfig.h"
#include "game/replay/GhostVehicle.h"

namespace content {

namespace {

constexpr int kDeltaOrder = 11;  // just over the HUD

// The delta to the ghost stands beside the lap clock, right of the position plate.
void BuildDeltaText() {
    using M = HudMetrics;
    eng::GameObject* canvas = eng::UIFactory::CreateCanvas("GhostDeltaCanvas", kDeltaOrder);
    canvas->GetComponent<eng::Canvas>()->matchWidthOrHeight = 1.0f;
    eng::Text* text =
        eng::UIFactory::CreateText("GhostDelta", &canvas->transform(), "", 44, eng::Color(1, 1, 1, 1),
                                   eng::TextAnchor::MiddleLeft, eng::FontStyle::Bold);
    text->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    // Anchor and pivot are both the top left corner, so x counts right from the screen's edge and
    // y is negative to go down. The text starts 18 units past the plate's right edge.
    eng::UIFactory::Place(&text->gameObject(), {0, 1},
                          {M::kSideMargin + M::kPlateWidth + 18.0f, -(M::kTopMargin + 150.0f)},
                          {260.0f, 50.0f}, {0, 1});
    auto* shadow = text->gameObject().AddComponent<eng::Shadow>();
    shadow->effectDistance = {0, -M::kShadowDrop};
    shadow->effectColor = eng::Color(0, 0, 0, M::kShadowAlpha);
    canvas->AddComponent<game::GhostDelta>()->deltaText = text;
}

}  // namespace

void RaceWiring::Ghost(game::RaceManager&) {
    game::RaceLinks::addTimeTrialConfig = [](eng::GameObject& car) {
        car.AddComponent<game::TimeTrialConfig>();
    };
    game::RaceLinks::addGhostVehicle = [](eng::GameObject& car) { car.AddComponent<game::GhostVehicle>(); };
    // The ghost shows no arrow over its roof.
    game::GhostVehicle::onStartGhost = [](eng::GameObject& ghost) {
        for (game::WaypointArrow* arrow : ghost.GetComponentsInChildren<game::WaypointArrow>(true)) {
            arrow->SetEnabled(false);
            // The arrow object is hidden only when it hangs under the ghost; one that the
            // component points to elsewhere in the scene stays visible.
            if (eng::GameObject* shown = arrow->waypointArrow.get())
                if (shown->transform().IsChildOf(ghost.transform())) shown->SetActive(false);
        }
    };
    BuildDeltaText();
}

}  // namespace content
