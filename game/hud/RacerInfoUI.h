#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// One row of a racer list (grid, standings, results); its object is the row shown and hidden.
class RacerInfoUI : public eng::Component {
public:
    eng::Ref<eng::Text> position, name, vehicleName, bestLapTime, totalTime;
};

}  // namespace game
