/*
 * Forwards transform and tag lookups to the owning GameObject, so the component must be attached
 * first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace eng {

// The owner and the wake flags keep their defaults, so a copy starts detached and unwoken.
Component::Component(const Component& other)
    : Object(other), clone_(other.clone_), hookMask_(other.hookMask_), executionOrder_(other.executionOrder_) {}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace eng
