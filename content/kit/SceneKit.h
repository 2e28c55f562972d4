#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TrackPoint.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
class Material;
class Mesh;
class PhysicMaterial;
class Transform;
}  // namespace eng

namespace content {

// Small helpers the scene and template builders share to make objects out of vertex data.
struct SceneKit {
    // An empty object at a local pose under parent (the template builders' parts).
    static eng::GameObject* Child(const std::string& name, eng::Transform* parent, eng::Vector3 local,
                                  eng::Quaternion rotation = eng::Quaternion::identity());
    // An empty object at a world pose under parent.
    static eng::GameObject* Point(const std::string& name, eng::Transform* parent, eng::Vector3 position,
                                  eng::Quaternion rotation = eng::Quaternion::identity());
    // A holder object with one child point per entry, in order (waypoints, grid slots, spawn points).
    static eng::GameObject* Points(const std::string& name, eng::Transform* parent,
                                   const std::vector<TrackPoint>& points);
    // A drawn mesh (MeshFilter + MeshRenderer) with one material per slot.
    static eng::GameObject* Drawn(const std::string& name, eng::Transform* parent, const MeshData& mesh,
                                  std::vector<std::shared_ptr<eng::Material>> materials, bool castShadows = true);
    static eng::GameObject* Drawn(const std::string& name, eng::Transform* parent, std::shared_ptr<eng::Mesh> mesh,
                                  std::vector<std::shared_ptr<eng::Material>> materials, bool castShadows = true);
    // A drawn mesh that is also a static mesh collider on "Ground".
    static eng::GameObject* Solid(const std::string& name, eng::Transform* parent, const MeshData& mesh,
                                  std::shared_ptr<eng::Material> material,
                                  std::shared_ptr<eng::PhysicMaterial> surface, bool castShadows = true);
    // A box collider at a world pose; a trigger on "Default", or a solid on "Ground".
    static eng::GameObject* Box(const std::string& name, eng::Transform* parent, eng::Vector3 centre,
                                eng::Quaternion rotation, eng::Vector3 size, bool trigger);
    // The sun, ambient light, sky colours and fog of a palette.
    static eng::GameObject* Lighting(const Palette& palette, eng::Transform* parent = nullptr);
    // A camera tagged "MainCamera" at a pose.
    // An unlit material of one colour: map markers, arrows, overlays.
    static std::shared_ptr<eng::Material> Flat(eng::Color colour, const char* name);
    // A triangle seen from both sides, for flat shapes a camera may view from either face.
    static void TwoSided(MeshData& mesh, eng::Vector3 a, eng::Vector3 b, eng::Vector3 c);
    static eng::GameObject* MainCamera(eng::Vector3 position, eng::Quaternion rotation, float farClip = 1200.0f);
};

}  // namespace content
