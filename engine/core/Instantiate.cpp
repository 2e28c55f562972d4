/*
 * Builds a copy of an object and its whole subtree in several passes. The sources are listed
 * parents first, table slots are reserved in that order, and the copies are constructed in the
 * same order so that each claims its own slot. Then the root is named and attached, active states
 * are worked out from the top down, the pose is set if one was given, and Wake runs last. A
 * destroyed original is refused with an error and null.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    if (original.isDestroyed()) {
        Log::Error("Cannot instantiate '" + original.name() + "': it was destroyed");
        return nullptr;
    }
    return Engine::current().Clone(original, parent);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (original.isDestroyed()) {
        Log::Error("Cannot instantiate '" + original.name() + "': it was destroyed");
        return nullptr;
    }
    return Engine::current().Clone(original, parent, &position, &rotation);
}

GameObject* Engine::Clone(const GameObject& original, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
    std::vector<const GameObject*> sources;
    std::vector<int> parentIndex;  // index into sources of each source's parent within the copy
    // Lists parents before children: A with children B and C, where B has child D, gives A, B, D,
    // C with parent indices -1, 0, 1, 0. The build loop needs this, as it looks up a parent among
    // the copies already made.
    auto collect = [&](auto& self, const GameObject& go, int parentAt) -> void {
        const int at = static_cast<int>(sources.size());
        sources.push_back(&go);
        parentIndex.push_back(parentAt);
        for (Transform* child : go.transform().children()) self(self, child->gameObject(), at);
    };
    collect(collect, original, -1);

    // Reserve every copy's slot first, in the order the copies are built below, so Refs copied
    // with any component can already be pointed at any part of the copy.
    ObjectTable::BeginClone();
    // Slots are claimed by position alone, so this must stay object first, then its components in
    // list order, exactly as the build loop constructs them. A mismatch would leave remapped Refs
    // pointing at the wrong copy.
    for (const GameObject* go : sources) {
        ObjectTable::Reserve(go->handle());
        for (const Component* c : go->components()) ObjectTable::Reserve(c->handle());
    }

    Scene& scene = parent ? *parent->gameObject().scene() : creationScene();
    if (parent && parent->isDestroyed()) {
        Log::Warning("Cannot place the copy of '" + original.name() + "' under '" +
                     parent->gameObject().name() + "': it was destroyed");
        parent = nullptr;
    }
    ++holdHooks_;
    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const GameObject& src = *sources[i];
        auto* copy = new GameObject(src);
        copy->scene_ = &scene;
        for (const Component* c : src.components()) {
            Component* cc = c->clone_(*c);
            // The first component of every object must be its Transform; the cast does not check
            // it.
            if (!copy->transform_) copy->transform_ = static_cast<Transform*>(cc);
            copy->AttachComponent(cc, c->clone_, c->hookMask_, c->executionOrder_);
        }
        if (parentIndex[i] >= 0) {
            Transform* p = &copies[static_cast<size_t>(parentIndex[i])]->transform();
            copy->transform_->parent_ = p;
            p->children_.push_back(copy->transform_);
        }
        copies.push_back(copy);
    }
    // Remapping has to stop before Wake: a Ref copied while the clone is open is redirected to the
    // copy if it points at an original.
    ObjectTable::EndClone();

    GameObject* root = copies.front();
    root->SetName(original.name() + "(Clone)");
    if (parent) {
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
    } else {
        scene.AddRoot(root);
    }
    // Parents come first in copies, so a parent's activeInHierarchy_ is final when its children
    // read it. An inactive B makes its child D inactive too, even if D's own activeSelf_ is true.
    for (size_t i = 0; i < copies.size(); ++i) {
        const bool parentActive = parentIndex[i] >= 0 ? copies[static_cast<size_t>(parentIndex[i])]->activeInHierarchy_
                                  : parent               ? parent->gameObject().activeInHierarchy()
                                                         : true;
        copies[i]->activeInHierarchy_ = parentActive && copies[i]->activeSelf_;
        copies[i]->transform_->MarkDirty();
    }
    if (position && rotation) root->transform_->SetPositionAndRotation(*position, *rotation);
    --holdHooks_;
    Wake({root});
    return root;
}

}  // namespace eng
