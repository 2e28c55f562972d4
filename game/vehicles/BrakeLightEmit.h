#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class GameObject;
class Material;
}  // namespace eng

namespace game {

class MonsterTruckController;

// The brake and reversing lamps of a hinge truck: lit while "Brake" or "HandBrake" is held, dark
// otherwise, and blinking the reverse colour, half a second on and half off, at full reverse. A truck
// without a truck controller keeps its lamps as they are.
class BrakeLightEmit : public eng::Behaviour {
public:
    eng::Color Off{0.05f, 0.0f, 0.0f, 1.0f};
    eng::Color On{2.0f, 0.1f, 0.05f, 1.0f};
    eng::Color Reverse{1.3f, 1.25f, 1.1f, 1.0f};
    std::shared_ptr<eng::Material> BrakeEmitMat;
    eng::Ref<eng::GameObject> Mesh;
    eng::Ref<MonsterTruckController> player;
    float timeelapsed = 0.0f;
    bool change = false;

    void Start() override;
    void Update() override;

private:
    void Show(const eng::Color& c);
};

}  // namespace game
