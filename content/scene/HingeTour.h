#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace game {
class MonsterTruckController;
}

namespace content {

// Takes a hinge-joint truck round a short tour of the Proving Ground's yard through its written
// inputs: up the bump lane, round behind the slope and over the jump. The wheel motors turn the
// wheels at the throttle's share of their speed, so the throttle alone sets the pace; the truck
// narrows its own lock with speed, so the tour steers by the aim alone.
class HingeTour : public eng::Behaviour {
public:
    struct Stop {
        eng::Vector3 point;
        float kmh = 35.0f;  // on the way to it
    };
    std::vector<Stop> stops;
    eng::Ref<game::MonsterTruckController> truck;
    bool finished() const { return next_ >= stops.size(); }

    void FixedUpdate() override;

private:
    size_t next_ = 0;
    float stuckFor_ = 0.0f;
    float backingFor_ = 0.0f;
};

}  // namespace content
