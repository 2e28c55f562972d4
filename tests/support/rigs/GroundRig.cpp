/*
 * Builds static ground for physics tests from single box colliders, placed by their top face
 * rather than by their centre.
 */
#include "tests/support/rigs/GroundRig.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"

namespace test::rigs {

using namespace eng;

GameObject* BuildFlatGround(float width, float length, float top, std::shared_ptr<PhysicMaterial> material) {
    constexpr float kThickness = 1.0f;
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(LayerMask::Ground);
    // The box is centred on its position, so it sits half a thickness below the wanted top: for
    // top 0 the centre is at -0.5 and the slab fills -1 to 0.
    ground->transform().SetPosition({0.0f, top - kThickness * 0.5f, 0.0f});
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetSize({width, kThickness, length});
    // Without a material the collider keeps the one it was created with.
    if (material) box->SetSharedMaterial(std::move(material));
    return ground;
}

GameObject* BuildRamp(const Vector3& foot, float angleDegrees, float length, float width) {
    constexpr float kThickness = 0.5f;
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->SetLayer(LayerMask::Ground);
    // Pitching by -angle about X lifts +Z; the slab's top edge at the foot sits on the ground.
    const Quaternion tilt = Quaternion::Euler(-angleDegrees, 0.0f, 0.0f);
    const Vector3 up = tilt * Vector3::up();
    const Vector3 along = tilt * Vector3::forward();
    // From the foot, half the length up the slope and half the thickness down along the tilted
    // normal leads to the centre. At 15 degrees and 10 m that is 5 m along and 0.25 m under the
    // surface, and the far edge ends about 2.59 m up.
    ramp->transform().SetPositionAndRotation(foot + along * (length * 0.5f) - up * (kThickness * 0.5f), tilt);
    ramp->AddComponent<BoxCollider>()->SetSize({width, kThickness, length});
    return ramp;
}

}  // namespace test::rigs
