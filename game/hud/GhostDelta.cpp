/*
 * Flashes the time gap to the recorded lap whenever the player's truck adds a split. Update runs
 * down the display timer first, then finds the vehicle, compares split counts and hands the newest
 * difference to DeltaText.
 */
#include "game/hud/GhostDelta.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "game/replay/GhostVehicle.h"

namespace game {

void GhostDelta::Update() {
    eng::Text* text = deltaText.get();
    if (shownFor_ > 0) {
        shownFor_ -= eng::Time::deltaTime();
        if (shownFor_ <= 0 && text) text->SetText("");
    }
    GhostVehicle* ghost = ghost_.get();
    if (!ghost) {
        // The player's truck is spawned after the HUD is built.
        eng::GameObject* player = eng::GameObject::FindWithTag("Player");
        ghost = player ? player->GetComponent<GhostVehicle>() : nullptr;
        if (!ghost) return;
        ghost_ = ghost;
        // Splits already present when the truck is found count as shown, so they raise no text.
        shownSplits_ = ghost->splits.size();
    }
    if (!ghost->record) return;
    const size_t k = ghost->splits.size();
    if (k < shownSplits_) shownSplits_ = 0;  // a new lap began
    if (k == shownSplits_) return;
    shownSplits_ = k;
    if (k > ghost->splitsCache.size() || !text) return;
    // The difference counts physics steps: 450 against 475 at 0.02 s each gives -0.5, which is
    // ahead.
    const float d =
        static_cast<float>(ghost->splits[k - 1] - ghost->splitsCache[k - 1]) * eng::Time::fixedDeltaTime();
    text->SetText(DeltaText(d));
    text->SetColor(d < 0 ? aheadColor : behindColor);
    shownFor_ = showSeconds;
}

std::string GhostDelta::DeltaText(float seconds) {
    // Rounding before choosing the sign makes -0.004 read "+0.00", not "-0.00".
    const double hundredths = std::round(static_cast<double>(seconds) * 100.0);
    return (hundredths < 0 ? "-" : "+") + eng::Format::Fixed(std::fabs(hundredths) / 100.0, 2);
}

}  // namespace game
