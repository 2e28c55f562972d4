#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "game/cameras/Reflection.h"

namespace eng {
class GameObject;
class Mesh;
class Transform;
}  // namespace eng

namespace content {

// How one reflective surface looks: its own tint, how much of the reflection shows through it, the
// reflection's texture size and how near the main camera must be for it to reflect at all.
struct MirrorLook {
    eng::Color tint{0.5f, 0.5f, 0.5f, 1.0f};
    float strength = 0.6f;
    game::ReflectionQuality quality = game::ReflectionQuality::Medium;
    float range = 60.0f;
};

struct MirrorSurface {
    // A drawn mesh that mirrors the scene about its object's up axis: its own material (the
    // reflection texture is handed to the material, so surfaces must not share one), on the
    // never-reflected layer, with a Reflection and a ReflectionRange.
    static eng::GameObject* Make(const std::string& name, eng::Transform* parent,
                                 std::shared_ptr<eng::Mesh> mesh, const MirrorLook& look);
};

}  // namespace content
