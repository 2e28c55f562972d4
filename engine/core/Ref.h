#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

// A weak reference to an object or component. It tests false once the target is destroyed, so
// "if it exists" reads naturally: `if (auto* t = target.get())`. Cheap to copy; never dangles.
// Refs inside a hierarchy copied by Instantiate are remapped to the copies.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target && !target->isDestroyed()) handle_ = target->handle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : handle_(other.handle_) {
        if (ObjectTable::cloning()) handle_ = ObjectTable::RemapForClone(handle_);
    }
    Ref(const Ref& other) : handle_(other.handle_) {
        if (ObjectTable::cloning()) handle_ = ObjectTable::RemapForClone(handle_);
    }
    Ref& operator=(const Ref& other) = default;

    // Resolves a reference of another static type when the target really is a T.
    template <class U>
    static Ref FromOther(const Ref<U>& other) {
        return Ref(dynamic_cast<T*>(other.get()));
    }

    T* get() const {
        if (handle_.slot == 0) return nullptr;
        return static_cast<T*>(ObjectTable::Resolve(handle_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset() { handle_ = {}; }
    ObjectHandle handle() const { return handle_; }

    bool operator==(const Ref& other) const { return handle_ == other.handle_ || (!*this && !other); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <class U>
    friend class Ref;
    ObjectHandle handle_;
};

}  // namespace eng

template <class T>
struct std::hash<eng::Ref<T>> {
    size_t operator()(const eng::Ref<T>& r) const noexcept {
        return (static_cast<size_t>(r.handle().slot) << 32) ^ r.handle().generation;
    }
};
