/*
 * Folds a scene into one running 64-bit hash, depth first, with each object mixed in before its
 * children. All the Add functions continue from the same hash_, so call order affects the result
 * and adding a second scene extends the digest instead of restarting it.
 */
#include "engine/app/StateDigest.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace eng {

void StateDigest::AddBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ull;  // FNV-1a prime
    }
}

void StateDigest::AddText(std::string_view text) {
    const uint64_t size = text.size();  // the length first, so "ab"+"c" differs from "a"+"bc"
    AddBytes(&size, sizeof size);
    AddBytes(text.data(), text.size());
}

void StateDigest::Add(const Scene& scene) {
    AddText(scene.name());
    for (const GameObject* root : scene.GetRootGameObjects()) Add(*root);
}

void StateDigest::Add(const GameObject& go) {
    AddText(go.name());
    const unsigned char active = go.activeSelf() ? 1 : 0;
    AddBytes(&active, 1);
    const Transform& t = go.transform();
    const Vector3 p = t.localPosition(), s = t.localScale();
    const Quaternion r = t.localRotation();
    const float pose[] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
    AddBytes(pose, sizeof pose);
    // The count fixes the shape of the tree: without it, A with child B would hash the same as
    // siblings A and B.
    const uint64_t children = t.children().size();
    AddBytes(&children, sizeof children);
    for (const Transform* child : t.children()) Add(child->gameObject());
}

std::string StateDigest::hex() const {
    // Sixteen digits plus the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

}  // namespace eng
