#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Component;

// What a Ref stores: a slot in the object table and the generation the slot had when the Ref was
// taken. A destroyed object's slot moves on to the next generation, so old Refs stop resolving.
struct ObjectHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

// Base of everything that lives in a scene or the template store: a name, an instance id that grows
// with creation order, and a handle that Refs resolve through.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique per run and increasing with creation order (physics events are ordered by it).
    uint64_t GetInstanceID() const { return id_; }
    // True from the moment Destroy marks the object (its memory lives on until the end of the frame).
    bool isDestroyed() const { return destroyed_; }
    ObjectHandle handle() const { return handle_; }

    // Marks the object destroyed at once (hooks stop, finds skip it, Refs test false, OnDisable and
    // OnDestroy run) and frees it at the end of the frame. With a delay, the mark happens once that
    // much game time has passed. Destroying twice does nothing. While its own OnDisable and OnDestroy
    // run, a destroyed object still knows its parent (and so its world pose), though its parent's
    // children and every find have already let it go.
    static void Destroy(Object* object, float delay = 0.0f);
    static void Destroy(Object& object, float delay = 0.0f) { Destroy(&object, delay); }

protected:
    explicit Object(std::string name = {});
    // A copy gets a new identity; while Instantiate runs it takes the slot reserved for it, so Refs
    // copied alongside can already point at it.
    Object(const Object& other);

private:
    friend class ObjectTable;
    friend class Engine;
    std::string name_;
    uint64_t id_ = 0;
    ObjectHandle handle_;
    bool destroyed_ = false;
};

// The table every Ref resolves through. Main thread only.
class ObjectTable {
public:
    static Object* Resolve(ObjectHandle handle);
    // Moves the slot to its next generation: every Ref to the object now tests false.
    static void Retire(Object& object);
    // Gives the slot back for reuse once the object's memory is released.
    static void Release(Object& object);

    // Instantiate support: slots reserved up front, claimed in order by the copies being built, and
    // a map from original to copy consulted by Ref's copy constructor.
    static void BeginClone();
    static ObjectHandle Reserve(ObjectHandle original);
    static void EndClone();
    static bool cloning();
    static ObjectHandle RemapForClone(ObjectHandle original);

private:
    friend class Object;
    static void Register(Object& object, bool fromCopy);
};

}  // namespace eng
