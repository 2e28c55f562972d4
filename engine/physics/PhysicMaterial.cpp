/*
 * Copies friction materials and merges the values of two touching surfaces. Combine first picks
 * one mode by rank, then applies it to both values, so swapping the two sides gives the same
 * result.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace eng {

PhysicMaterial::PhysicMaterial(std::string name_) : name(std::move(name_)) {}

std::shared_ptr<PhysicMaterial> PhysicMaterial::MakeInstance() const {
    auto copy = std::make_shared<PhysicMaterial>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // The declared numbering is not the priority order, so rank the modes explicitly.
    auto rank = [](PhysicMaterialCombine m) {
        switch (m) {
            case PhysicMaterialCombine::Average:
                return 0;
            case PhysicMaterialCombine::Minimum:
                return 1;
            case PhysicMaterialCombine::Multiply:
                return 2;
            case PhysicMaterialCombine::Maximum:
                return 3;
        }
        return 0;
    };
    // Multiply beats Minimum although its enum value is lower: 0.6 with Minimum against 0.2 with
    // Multiply gives 0.12, not 0.2.
    switch (rank(modeA) >= rank(modeB) ? modeA : modeB) {
        case PhysicMaterialCombine::Average:
            return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    // Reached only by a value outside the enum, which ranks as Average and is averaged too.
    return 0.5f * (a + b);
}

}  // namespace eng
