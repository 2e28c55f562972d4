/*
 * Gives each object an id and a slot in one global table, and resolves handles by comparing
 * generations. An object registers when constructed, is retired when its handles must stop
 * resolving, and is released when its memory goes, which makes the slot reusable. During a clone,
 * copies take reserved slots in order instead of fresh ones, while a map from originals to copies
 * redirects the Refs being copied.
 */
#include "engine/core/Object.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    // Starts at 1 so that a default handle, with generation 0, does not match even slot 0.
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
    std::vector<uint32_t> free;
    uint64_t nextId = 1;

    bool cloning = false;
    std::unordered_map<uint32_t, std::pair<ObjectHandle, ObjectHandle>> cloneMap;  // slot -> (original, copy)
    std::vector<ObjectHandle> reserved;
    size_t nextReserved = 0;

    ObjectHandle Allocate() {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        return {index, slots[index].generation};
    }
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Object::Object(std::string name) : name_(std::move(name)) { ObjectTable::Register(*this, false); }

Object::Object(const Object& other) : name_(other.name_) { ObjectTable::Register(*this, true); }

Object::~Object() {
    // Objects freed without passing through Destroy (engine shutdown) still give their slot back.
    if (handle_.slot != 0 && ObjectTable::Resolve(handle_) == this) ObjectTable::Retire(*this);
    if (handle_.slot != 0) ObjectTable::Release(*this);
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    if (Engine* engine = Engine::currentOrNull()) engine->Destroy(*object, delay);
}

void ObjectTable::Register(Object& object, bool fromCopy) {
    Table& t = table();
    object.id_ = t.nextId++;
    // Only copy-constructed objects claim reserved slots. An object newly made while a clone is
    // open gets an ordinary slot and leaves the order intact.
    if (fromCopy && t.cloning && t.nextReserved < t.reserved.size()) {
        object.handle_ = t.reserved[t.nextReserved++];
    } else {
        object.handle_ = t.Allocate();
    }
    t.slots[object.handle_.slot].object = &object;
}

Object* ObjectTable::Resolve(ObjectHandle handle) {
    const Table& t = table();
    if (handle.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
}

void ObjectTable::Retire(Object& object) {
    Slot& s = table().slots[object.handle_.slot];
    // With handle {5, 1}, slot 5 moves to generation 2 and the handle resolves to null. The slot
    // is not free yet; after Release the next owner gets {5, 2}, which old handles cannot match.
    if (s.generation == object.handle_.generation) ++s.generation;
}

void ObjectTable::Release(Object& object) {
    Table& t = table();
    Slot& s = t.slots[object.handle_.slot];
    if (s.object == &object) {
        s.object = nullptr;
        if (s.generation == object.handle_.generation) ++s.generation;
        t.free.push_back(object.handle_.slot);
    }
    object.handle_ = {};
}

void ObjectTable::BeginClone() {
    Table& t = table();
    t.cloning = true;
    t.cloneMap.clear();
    t.reserved.clear();
    t.nextReserved = 0;
}

ObjectHandle ObjectTable::Reserve(ObjectHandle original) {
    Table& t = table();
    ObjectHandle copy = t.Allocate();
    // Until the copy is constructed and registers itself, Refs to this handle resolve to null.
    t.slots[copy.slot].object = nullptr;
    t.reserved.push_back(copy);
    t.cloneMap[original.slot] = {original, copy};
    return copy;
}

void ObjectTable::EndClone() {
    Table& t = table();
    t.cloning = false;
    t.cloneMap.clear();
    t.reserved.clear();
    t.nextReserved = 0;
}

bool ObjectTable::cloning() { return table().cloning; }

ObjectHandle ObjectTable::RemapForClone(ObjectHandle original) {
    const Table& t = table();
    auto it = t.cloneMap.find(original.slot);
    // The map is keyed by slot alone, so the generation must be compared too: a stale Ref {7, 2}
    // must not be redirected when the original being copied is {7, 3}.
    if (it == t.cloneMap.end() || !(it->second.first == original)) return original;
    return it->second.second;
}

}  // namespace eng
