#include "game/hud/ReplayScrubBar.h"

namespace game {

void ReplayScrubBar::OnPointerDown(eng::PointerEventData&) {}

void ReplayScrubBar::OnDrag(eng::PointerEventData&) {}

void ReplayScrubBar::OnPointerUp(eng::PointerEventData&) {}

float ReplayScrubBar::Fraction(const eng::PointerEventData&) const { return 0; }

}  // namespace game
