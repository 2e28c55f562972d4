#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace eng {

// Finds and calls event handlers on interface objects.
class ExecuteEvents {
public:
    // Whether the object has an enabled component implementing T.
    template <class T>
    static bool Has(const GameObject& go) {
        for (Component* c : go.components())
            if (dynamic_cast<T*>(c) && Usable(c)) return true;
        return false;
    }
    // The first object from go up through its parents with a handler for T, or null.
    template <class T>
    static GameObject* GetHandler(GameObject* go) {
        for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
            if (Has<T>(t->gameObject())) return &t->gameObject();
        return nullptr;
    }
    // Calls fn on every enabled T on the object; stops if the object dies during a call.
    template <class T, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go || go->isDestroyed()) return false;
        bool any = false;
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i];
            T* h = dynamic_cast<T*>(c);
            if (!h || !Usable(c)) continue;
            any = true;
            fn(*h);
            if (go->isDestroyed()) break;
        }
        return any;
    }
    // Execute on the first handler up the hierarchy; returns the object that handled it.
    template <class T, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* h = GetHandler<T>(go);
        if (h) Execute<T>(h, fn);
        return h;
    }

private:
    static bool Usable(const Component* c) {
        if (c->isDestroyed()) return false;
        const auto* b = dynamic_cast<const Behaviour*>(c);
        return !b || b->isActiveAndEnabled();
    }
};

}  // namespace eng
