#include "content/trucks/RearViewMirror.h"

#include "content/geometry/MeshShapes.h"
#include "content/kit/ContentMaterials.h"
#include "content/kit/MirrorSurface.h"
#include "content/kit/SceneKit.h"
#include "content/trucks/TruckModel.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFactory.h"

namespace content {

using eng::Vector3;

eng::GameObject* RearViewMirror::Build(const TruckModel& m, eng::Transform* body) {
    // A flat mirror shows the eye what lies along its reflected line of sight: face it half-way
    // between the eye and a line back down the road, dipped to the cabs of the trucks behind.
    const Vector3 toEye = (m.driverEye - m.rearMirror).normalized();
    const Vector3 backDownTheRoad = Vector3{0.0f, -0.06f, -1.0f}.normalized();
    const Vector3 normal = (toEye + backDownTheRoad).normalized();
    const float w = m.rearMirrorSize.x, h = m.rearMirrorSize.y;

    MirrorLook look;
    look.tint = eng::Color{0.22f, 0.24f, 0.26f, 1.0f};
    look.strength = 0.92f;
    look.quality = game::ReflectionQuality::Medium;
    look.range = 2.5f;  // the cab only: from outside, a dark glass is all anyone could make out
    eng::GameObject* glass = MirrorSurface::Make("RearViewMirror", body, eng::MeshFactory::Plane(w, h), look);
    // The glass's up is its mirror normal; its depth runs up and down, square to the normal.
    const Vector3 alongGlass = (Vector3::up() - normal * Vector3::Dot(Vector3::up(), normal)).normalized();
    glass->transform().SetLocalPosition(m.rearMirror);
    glass->transform().SetLocalRotation(eng::Quaternion::LookRotation(alongGlass, normal));

    const eng::Color housing{0.1f, 0.1f, 0.11f, 1.0f};
    MeshData frame = MeshShapes::Box({0.0f, -0.018f, 0.0f}, {w + 0.03f, 0.03f, h + 0.03f}, housing);
    frame.Append(MeshShapes::Box({0.0f, -0.03f, h * 0.5f + 0.04f}, {0.025f, 0.025f, 0.09f}, housing));
    SceneKit::Drawn("Housing", &glass->transform(), frame, {ContentMaterials::World()}, false);
    return glass;
}

}  // namespace content
