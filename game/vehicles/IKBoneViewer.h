#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"

namespace game {

// Marks a rider's skeleton for drawing in an editor; the game itself draws nothing of it.
class IKBoneViewer : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> rootNode;
    eng::Color gizmoColor = eng::Color::red();
    std::vector<eng::Ref<eng::Transform>> childBones;
};

}  // namespace game
