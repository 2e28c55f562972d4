/*
 * Looks up a collision's contact points and the other object's transform.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"

namespace eng {

ContactPoint Collision::GetContact(int index) const {
    // Checked first, since the fallback to index 0 needs at least one contact.
    if (contacts_.empty()) return {};
    if (index < 0 || index >= contactCount()) index = 0;
    return contacts_[static_cast<size_t>(index)];
}

Transform* Collision::transform() const {
    GameObject* go = gameObject.get();
    return go ? &go->transform() : nullptr;
}

}  // namespace eng
