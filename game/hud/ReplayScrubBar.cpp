/*
 * Turns the pointer's place along the bar into a frame and seeks the replay there. A press stores
 * the rate and stops playback, drags seek, and the release puts the rate back; holding_ makes
 * drags and releases count only after an accepted press.
 */
#include "game/hud/ReplayScrubBar.h"

#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/ReplayScreenControls.h"
#include "game/replay/ReplayManager.h"

namespace game {

float ReplayScrubBar::Fraction(const eng::PointerEventData& e) const {
    const auto* rect = GetComponent<eng::RectTransform>();
    if (!rect) return 0;
    const eng::Vector2 local = rect->ScreenToLocal(e.position);
    const eng::Rect r = rect->rect();
    // Clamped, so a pointer dragged past either end stays on the first or last frame.
    return eng::Mathf::Clamp01(eng::Mathf::InverseLerp(r.xMin(), r.xMax(), local.x));
}

void ReplayScrubBar::OnPointerDown(eng::PointerEventData& e) {
    ReplayManager* replay = ReplayManager::instance;
    if (!replay || replay->TotalFrames() <= 0) return;
    // Held still under the pointer while it moves; the speed comes back on release.
    heldRate_ = replay->rate();
    holding_ = true;
    replay->SetRate(0);
    // Seeks at once, so a click without any movement also jumps.
    OnDrag(e);
}

void ReplayScrubBar::OnDrag(eng::PointerEventData& e) {
    ReplayManager* replay = ReplayManager::instance;
    if (!replay || !holding_) return;
    replay->Seek(ReplayScreenControls::ScrubFrame(Fraction(e), replay->TotalFrames()));
}

void ReplayScrubBar::OnPointerUp(eng::PointerEventData&) {
    ReplayManager* replay = ReplayManager::instance;
    if (!holding_) return;
    // Cleared even when the manager is gone, so the next drag can't act on an old press.
    holding_ = false;
    if (replay) replay->SetRate(heldRate_);
}

}  // namespace game
