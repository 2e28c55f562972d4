/*
 * Builds boxes, balls and floors for physics tests and records the contact events a behaviour
 * receives. The builders create a game object, place it, add its collider and, when given a mass,
 * a Rigidbody; they return raw pointers for the test to configure further. EventLog turns each
 * callback into a line of text that tests can count, and keeps the collision data next to it.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace test {

// A headless engine with a real physics world; helpers build bodies and static colliders.
class PhysicsTest : public EngineTest {
protected:
    static eng::GameObject* Box(const std::string& name, const eng::Vector3& position,
                                const eng::Vector3& size, float mass = 0.0f,
                                int layer = eng::LayerMask::Default) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        // The mass decides the kind of body: above zero adds a Rigidbody, while the default of
        // zero leaves a bare collider with no Rigidbody to fetch.
        if (mass > 0.0f) go->AddComponent<eng::Rigidbody>()->SetMass(mass);
        return go;
    }
    static eng::GameObject* Ball(const std::string& name, const eng::Vector3& position, float radius,
                                 float mass = 0.0f, int layer = eng::LayerMask::Default) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        go->AddComponent<eng::SphereCollider>()->SetRadius(radius);
        if (mass > 0.0f) go->AddComponent<eng::Rigidbody>()->SetMass(mass);
        return go;
    }
    // A slab on "Ground" with its top face at y = top.
    static eng::GameObject* Floor(float top = 0.0f, float size = 100.0f) {
        // The slab is 1 m thick, so its centre sits half a metre below the requested top:
        // Floor(-2) is centred at y = -2.5 and spans -3 to -2.
        return Box("Floor", {0.0f, top - 0.5f, 0.0f}, {size, 1.0f, size}, 0.0f, eng::LayerMask::Ground);
    }
};

// Writes every contact and trigger event it receives, as "<hook> <other object>".
class EventLog : public eng::Behaviour {
public:
    std::vector<std::string> events;
    // Filled by the collision hooks but not by the trigger hooks, so its indices match those of
    // events only while no trigger event has been logged.
    std::vector<eng::Collision> collisions;

    void OnCollisionEnter(const eng::Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const eng::Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const eng::Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(eng::Collider& other) override {
        events.push_back("TriggerEnter " + other.gameObject().name());
    }
    void OnTriggerStay(eng::Collider& other) override {
        events.push_back("TriggerStay " + other.gameObject().name());
    }
    void OnTriggerExit(eng::Collider& other) override {
        events.push_back("TriggerExit " + other.gameObject().name());
    }

    // Matches the whole text, so the hook and the object name must both be given, as in
    // "TriggerEnter Gate".
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
    // Empties both lists together, so that later entries start again from the same index.
    void Clear() {
        events.clear();
        collisions.clear();
    }

private:
    void Note(const char* hook, const eng::Collision& c) {
        // The collision holds a handle that can yield null; the event is then logged with "?" as
        // the name instead of reading through the pointer.
        const eng::Collider* other = c.collider.get();
        events.push_back(std::string(hook) + " " + (other ? other->gameObject().name() : std::string("?")));
        collisions.push_back(c);
    }
};

}  // namespace test
