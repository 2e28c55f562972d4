#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace game {

// Drag along the replay's progress bar to move through the recording.
class ReplayScrubBar : public eng::Behaviour,
                       public eng::IPointerDownHandler,
                       public eng::IDragHandler,
                       public eng::IPointerUpHandler {
public:
    void OnPointerDown(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;

private:
    float Fraction(const eng::PointerEventData& e) const;  // pointer x across the bar, 0..1
    float heldRate_ = 1;
    bool holding_ = false;
};

}  // namespace game
