#pragma once
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/cameras/ChildCameraPosition.h"
#include "game/cameras/PlayerCamera.h"
#include "game/vehicles/InputManager.h"
#include "tests/support/EngineTest.h"

namespace camtest {

// Small real scenes for the race cameras: flat ground on the ground layer (its top at y = 0), a
// "Player" body that floats on no gravity at whatever velocity a test gives it, mounts on it, the
// scene's input manager and the test's hand on the keys and axes. 0.02 s frames, fixed seed.
class CameraFixture : public test::EngineTest {
protected:
    struct Mount {
        game::CameraMode mode = game::CameraMode::Fixed;
        eng::Vector3 local;
        eng::Vector3 euler;
    };

    static eng::GameObject* Ground(float size = 400.0f) {
        eng::GameObject* g = eng::GameObject::Create("Ground");
        g->SetLayer(eng::LayerMask::Ground);
        g->transform().SetPosition({0.0f, -0.5f, 0.0f});
        g->AddComponent<eng::BoxCollider>()->SetSize({size, 1.0f, size});
        return g;
    }

    // A solid block on the ground layer, centred at centre.
    static eng::GameObject* Block(eng::Vector3 centre, eng::Vector3 size) {
        eng::GameObject* b = eng::GameObject::Create("Block");
        b->SetLayer(eng::LayerMask::Ground);
        b->transform().SetPosition(centre);
        b->AddComponent<eng::BoxCollider>()->SetSize(size);
        return b;
    }

    // The player's vehicle facing along yaw, its base at `at`; its box rides clear of the ground.
    static eng::GameObject* Player(eng::Vector3 at = {}, float yaw = 0.0f,
                                   std::initializer_list<Mount> mounts = {}, bool body = true) {
        eng::GameObject* p = eng::GameObject::Create("Player");
        p->SetTag("Player");
        p->transform().SetPositionAndRotation(at, eng::Quaternion::Euler(0.0f, yaw, 0.0f));
        if (body) {
            eng::GameObject* box = eng::GameObject::Create("Body", &p->transform());
            auto* collider = box->AddComponent<eng::BoxCollider>();
            collider->SetCenter({0.0f, 1.5f, 0.0f});
            collider->SetSize({1.5f, 1.0f, 3.0f});
            auto* rb = p->AddComponent<eng::Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetDrag(0.0f);
            rb->SetAngularDrag(0.0f);
            rb->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
        }
        eng::GameObject* holder = eng::GameObject::Create("CameraPositions", &p->transform());
        int i = 0;
        for (const Mount& m : mounts) {
            eng::GameObject* go =
                eng::GameObject::Create("Mount" + std::to_string(i++), &holder->transform());
            go->transform().SetLocalPositionAndRotation(m.local, eng::Quaternion::Euler(m.euler));
            go->AddComponent<game::ChildCameraPosition>()->mode = m.mode;
        }
        return p;
    }

    static void SetVelocity(eng::GameObject& player, eng::Vector3 v) {
        if (auto* rb = player.GetComponent<eng::Rigidbody>()) rb->SetVelocity(v);
    }

    static game::PlayerCamera* ChaseCamera(eng::Vector3 at = {0.0f, 10.0f, -30.0f}) {
        eng::GameObject* go = eng::GameObject::Create("PlayerCamera");
        go->transform().SetPosition(at);
        go->AddComponent<eng::Camera>();
        return go->AddComponent<game::PlayerCamera>();
    }

    static game::InputManager* Inputs() {
        auto* m = eng::GameObject::Create("InputManager")->AddComponent<game::InputManager>();
        m->autoDetectInputDevice = false;
        return m;
    }

    // Level direction the transform looks along, degrees 0..360.
    static float Heading(const eng::Transform& t) {
        const eng::Vector3 f = t.forward();
        return eng::Mathf::Repeat(std::atan2(f.x, f.z) * eng::Mathf::Rad2Deg, 360.0f);
    }
    static float AngleBetween(float a, float b) { return std::fabs(eng::Mathf::DeltaAngle(a, b)); }
    static float Flat(eng::Vector3 a, eng::Vector3 b) {
        const eng::Vector3 d{a.x - b.x, 0.0f, a.z - b.z};
        return d.magnitude();
    }

    eng::InputDriver hand;
};

}  // namespace camtest
