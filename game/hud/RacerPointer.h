#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/race/RaceLinks.h"

namespace eng {
class GameObject;
}

namespace game {

// A marker that follows a racer high above it, turned with it, for the top-down map.
class RacerPointer : public eng::Behaviour, public RaceLinks::Label {
public:
    eng::Ref<eng::GameObject> target;
    float height = 25.0f;       // above the racer's starting height
    float wantedHeight = 0.0f;  // where the pointer stays, set before its first frame

    void SetTarget(eng::GameObject& racer) override { target = &racer; }
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
