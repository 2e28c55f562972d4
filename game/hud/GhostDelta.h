#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace game {

class GhostVehicle;

// How far ahead of or behind the ghost's lap the player is, shown at each route point.
class GhostDelta : public eng::Behaviour {
public:
    eng::Ref<eng::Text> deltaText;
    float showSeconds = 3;
    eng::Color aheadColor{0.35f, 0.95f, 0.45f, 1}, behindColor{1, 0.3f, 0.25f, 1};
    void Update() override;
    static std::string DeltaText(float seconds);  // "-0.42", "+1.10"

private:
    eng::Ref<GhostVehicle> ghost_;
    size_t shownSplits_ = 0;
    float shownFor_ = 0;
};

}  // namespace game
