#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}

namespace game {

// Spins display wheels (a garage truck, a prop on a stand) at a fixed rate.
class WheelRotation : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::Transform>> wheels;
    int speed = 0;  // degrees per frame about each wheel's own x axis

    void WheelsStop() { SetEnabled(false); }
    void EnableWheels() { SetEnabled(true); }

    void Update() override;
};

}  // namespace game
