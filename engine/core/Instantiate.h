#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

// Deep-copies an object with its children and components. Refs that point inside the copied
// hierarchy point at the copies; others stay. The copy is named after the original plus "(Clone)",
// keeps the original's local pose (under parent if given), and its Awake/OnEnable run before this
// returns (Start before its first frame or step). A copy made while a scene unloads, or under a
// destroyed parent, is placed as GameObject::Create places a new object.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// The same, placed at a world position and rotation.
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    const GameObject& source = component.gameObject();
    GameObject* copy = Instantiate(source, parent);
    const auto& from = source.components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i] == &component) return dynamic_cast<T*>(copy->components()[i]);
    return nullptr;
}

}  // namespace eng
