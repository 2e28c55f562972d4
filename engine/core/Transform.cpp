/*
 * Links objects into a tree and works out their world placement. The local position, rotation and
 * scale are the source; the world matrix, rotation and position are caches, flagged by MarkDirty
 * and refilled by UpdateWorld when read. Setters that take world values convert them into the
 * parent's space and store them as local ones. SetParent relinks the tree, settles scene,
 * placement and active state, and only then notifies the components.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Matrix4x4.h"

namespace eng {
namespace {

// A zero scale cannot be undone, so that axis gives 0 instead of infinity or NaN: (6, 4, 5) by (2,
// 0, 1) is (3, 0, 5).
Vector3 Divide(const Vector3& v, const Vector3& s) {
    auto safe = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

// Each object stores its own scene, so without the walk the descendants would still name the old
// one.
void SetSceneRecursive(GameObject& go, Scene* scene, void (*assign)(GameObject&, Scene*)) {
    assign(go, scene);
    for (Transform* child : go.transform().children()) SetSceneRecursive(child->gameObject(), scene, assign);
}

}  // namespace

// Takes over the local placement only; the other's parent, children and cached world values are
// not copied.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Warning("Child index " + std::to_string(index) + " is out of range on '" + gameObject().name() + "'");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts at this transform, which therefore counts as a child of itself. SetParent relies
// on that to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& s = parent_->children_;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    if (Scene* scene = gameObject().scene()) {
        auto& roots = scene->GetRootGameObjects();
        return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    // Roots return here too, so their order in the scene cannot be changed this way.
    if (!parent_ || isDestroyed()) return;  // a destroyed one is no longer among its siblings
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, when the list is one shorter. With three siblings,
    // SetAsLastSibling passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

// Walks one name per level: "Arm/Hand" looks for Arm among the children, then for Hand under it.
// The first live match is taken without going back, so if two children are called Arm and only the
// second has a Hand, the result is null. An empty path also gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (!child->isDestroyed() && child->gameObject().name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

void Transform::DetachFromParent() {
    // Needs parent_ to know which list to leave, so it runs before the link is cleared.
    Unlist();
    parent_ = nullptr;
}

void Transform::Unlist() {
    if (parent_) {
        auto& s = parent_->children_;
        if (auto it = std::find(s.begin(), s.end(), this); it != s.end()) s.erase(it);
    } else if (Scene* scene = gameObject().scene()) {
        scene->RemoveRoot(&gameObject());
    }
}

// Turns the world placement into the local one and cuts the link upwards. Unlike DetachFromParent
// it leaves the parent's child list alone.
void Transform::ForgetParent() {
    if (!parent_) return;
    // All three are computed through the parent, so they are read while the link still stands.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    parent_ = nullptr;
    localPosition_ = worldPos;
    localRotation_ = worldRot;
    localScale_ = worldScale;
    MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Nothing changes and no hook runs when the parent is the same.
    if (parent == parent_) return;
    if (isDestroyed()) {
        Log::Warning("'" + gameObject().name() + "' was destroyed; it keeps its parent");
        return;
    }
    if (parent && parent->isDestroyed()) {
        Log::Warning("Cannot parent '" + gameObject().name() + "' under '" + parent->gameObject().name() +
                     "': it was destroyed");
        return;
    }
    // A cycle would make root() loop and UpdateWorld recurse without end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Warning("Cannot parent '" + gameObject().name() + "' under its own descendant");
        return;
    }
    // Read before detaching, while the old parent still counts.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    GameObject& go = gameObject();
    // Kept because the scene may be overwritten below, and the engine is told only of a real
    // change.
    Scene* from = go.scene();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        Scene* target = parent->gameObject().scene();
        if (target != go.scene())
            SetSceneRecursive(go, target, [](GameObject& g, Scene* s) { g.scene_ = s; });
    } else if (Scene* scene = go.scene()) {
        // An object without a parent stays in its scene and becomes the last root.
        scene->AddRoot(&go);
    }

    // Otherwise the local values stay and the object shifts with its new parent. For a parent at x
    // 10 without rotation or scale, world x 12 becomes local x 2.
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * worldRot : worldRot;
        localScale_ = parent ? Divide(worldScale, parent->lossyScale()) : worldScale;
    }
    MarkDirty();

    const bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
    // Must be read before the update below, so that !wasActive is the new state.
    const bool wasActive = go.activeInHierarchy();
    std::vector<GameObject*> changed;
    go.UpdateActiveInHierarchy(parentActive, changed);
    if (Engine* engine = Engine::currentOrNull()) {
        if (!changed.empty()) engine->OnActivationChanged(changed, !wasActive);
        if (go.scene() != from) engine->OnSceneChanged(go, from);
    }
    // Comes last so that hooks see the finished tree, placement and active state.
    NotifyParentChanged();
}

void Transform::NotifyParentChanged() {
    GameObject& go = gameObject();
    const auto components = go.components();  // a hook may add or remove components
    for (Component* c : components)
        if (!c->isDestroyed() && c->isAwake()) c->OnTransformParentChanged();
    // Copied because a hook may change the child list during the walk.
    const auto kids = children_;
    for (Transform* child : kids) child->NotifyParentChanged();
}

void Transform::MarkDirty() {
    // Rises even when already dirty, so that a comparison with an earlier version shows every
    // change.
    ++version_;
    if (dirty_) {
        // Descendants of a dirty transform are already dirty; only their versions move.
        for (Transform* child : children_) child->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    // MarkDirty reaches all descendants, so a clean transform has clean ancestors and its cache
    // can be used without checking them.
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent's caches are read directly below, so they must be fresh first.
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = localToWorld_.GetPosition();
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    // Normalizing keeps rounding errors from building up over repeated rotations.
    localRotation_ = r.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    localPosition_ = p;
    localRotation_ = r.normalized();
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
// Multiplies the scales up the chain axis by axis and ignores rotations: 2 under a parent of 3
// gives 6.
Vector3 Transform::lossyScale() const {
    const Vector3 s = localScale_;
    return parent_ ? Vector3::Scale(parent_->lossyScale(), s) : s;
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
void Transform::SetRotation(const Quaternion& r) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r);
}
// Writes both fields before a single MarkDirty, which spares a second walk over the descendants.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r).normalized();
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return localToWorld_.MultiplyPoint3x4(p);
}

// Goes into the parent's space first, then undoes position, rotation and scale in that order. With
// local x 10, scale 2 and no parent, x 14 becomes 2. The matrix is not inverted, so a scale of 0
// gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Divide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    UpdateWorld();
    return localToWorld_.MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    // A vector has no place, so no position is subtracted.
    return Divide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    const Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point as well as the object: at (1, 0, 0), half a turn about y
    // around the origin leads to (-1, 0, 0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::Translate(const Vector3& v, Space space) {
    // The sum is made in world space, so a Self offset is converted first.
    SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

}  // namespace eng
