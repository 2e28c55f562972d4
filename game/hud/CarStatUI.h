#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Rigidbody;
class TextMesh;
}  // namespace eng

namespace game {

// The own truck's speed on a 3-D text (the object tagged "Time" when none is given).
class CarStatUI : public eng::Behaviour {
public:
    static inline CarStatUI* instance = nullptr;

    eng::Ref<eng::TextMesh> SpeedText;
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::Rigidbody> playerRB;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static int ShownSpeed(float metresPerSecond);  // the figure the text shows

private:
    float nextLookup_ = 0.0f;  // real time of the next search for a missing part
    int shown_ = -1;
    char buffer_[24] = {};
};

}  // namespace game
