#pragma once
#include <memory>
#include <string>

namespace eng {

// How two touching surfaces merge a property. When the two sides ask for different modes the
// stronger one wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

// A friction material, shared as an asset between colliders (std::shared_ptr). Values are read at
// every contact, so a change acts from the next physics step.
class PhysicMaterial {
public:
    explicit PhysicMaterial(std::string name = "Default");

    std::string name;
    float dynamicFriction = 0.6f;  // while sliding
    float staticFriction = 0.6f;   // to start sliding
    float bounciness = 0.0f;       // 0 no bounce .. 1 no energy lost
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // A private copy named "<name> (Instance)".
    std::shared_ptr<PhysicMaterial> MakeInstance() const;

    // Merges two values by the stronger of the two modes.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace eng
