/*
 * Creates the scene objects that builders share: empty points, drawn meshes, colliders, the sun
 * and the camera. The larger helpers are layered on the smaller ones, so Solid goes through Drawn
 * and Box through Point, and a change low down reaches them all. Vertex data passes through
 * MeshBaker on its way to a renderer or collider. Lighting differs from the rest in that it also
 * writes the global render settings.
 */
#include "content/kit/SceneKit.h"

#include "content/kit/MeshBaker.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace content {

using eng::GameObject;
using eng::LayerMask;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

// Sets the pose relative to the parent, so the object follows the parent's own position and turn;
// Point takes world coordinates instead.
GameObject* SceneKit::Child(const std::string& name, Transform* parent, Vector3 local, Quaternion rotation) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPositionAndRotation(local, rotation);
    return go;
}

// The pose is set after parenting and in world space, so the given position holds wherever the
// parent stands.
GameObject* SceneKit::Point(const std::string& name, Transform* parent, Vector3 position, Quaternion rotation) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

GameObject* SceneKit::Drawn(const std::string& name, Transform* parent, std::shared_ptr<eng::Mesh> mesh,
                            std::vector<std::shared_ptr<eng::Material>> materials, bool castShadows) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<eng::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->SetSharedMaterials(std::move(materials));
    r->castShadows = castShadows;
    return go;
}

GameObject* SceneKit::Drawn(const std::string& name, Transform* parent, const MeshData& mesh,
                            std::vector<std::shared_ptr<eng::Material>> materials, bool castShadows) {
    // The object's name also becomes the mesh's name.
    return Drawn(name, parent, MeshBaker::ToMesh(mesh, name), std::move(materials), castShadows);
}

GameObject* SceneKit::Solid(const std::string& name, Transform* parent, const MeshData& mesh,
                            std::shared_ptr<eng::Material> material, std::shared_ptr<eng::PhysicMaterial> surface,
                            bool castShadows) {
    GameObject* go = Drawn(name, parent, mesh, {std::move(material)}, castShadows);
    go->SetLayer(LayerMask::Ground);
    auto* c = go->AddComponent<eng::MeshCollider>();
    // The collider is baked from the source data, not from the render mesh, so it keeps its
    // triangles even when render meshes store only bounds.
    c->SetSharedMesh(MeshBaker::ToTriangleMesh(mesh, name));
    // Without a surface the collider keeps the material it was created with.
    if (surface) c->SetSharedMaterial(std::move(surface));
    return go;
}

GameObject* SceneKit::Points(const std::string& name, Transform* parent, const std::vector<TrackPoint>& points) {
    GameObject* holder = GameObject::Create(name, parent);
    // Only name and pose carry over to the objects; distance and lookAt stay in the TrackPoint
    // list. Children are created in list order, so a child's place matches its entry.
    for (const TrackPoint& p : points) Point(p.name, &holder->transform(), p.position, p.rotation);
    return holder;
}

GameObject* SceneKit::Box(const std::string& name, Transform* parent, Vector3 centre, Quaternion rotation,
                          Vector3 size, bool trigger) {
    GameObject* go = Point(name, parent, centre, rotation);
    // Solids share the Ground layer with the meshes made by Solid, while triggers stay off it.
    go->SetLayer(trigger ? LayerMask::Default : LayerMask::Ground);
    auto* c = go->AddComponent<eng::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return go;
}

// RenderSettings is global, so a later call replaces the ambient, fog and sky of an earlier one;
// the parent affects only where the sun object hangs.
GameObject* SceneKit::Lighting(const Palette& p, Transform* parent) {
    GameObject* sun = GameObject::Create("Sun", parent);
    // Turns the sun's forward axis along the direction the light travels, not towards the sun.
    sun->transform().SetRotation(Quaternion::LookRotation(p.sunDirection));
    auto* light = sun->AddComponent<eng::Light>();
    light->type = eng::LightType::Directional;
    light->color = p.sun;
    light->intensity = 1.15f;
    light->shadows = eng::LightShadows::Soft;
    light->shadowStrength = 0.6f;
    sun->SetTag("Light");

    using eng::RenderSettings;
    RenderSettings::ambientSkyColor = p.skyHorizon;
    RenderSettings::ambientEquatorColor = p.ambient;
    // Taken from the dirt layer, so a theme that recolours dirt, as Canyon does, also tints the
    // light from below.
    RenderSettings::ambientGroundColor = Shade(p.layer(SurfaceLayer::Dirt), 0.6f);
    RenderSettings::fog = true;
    RenderSettings::fogMode = eng::FogMode::Linear;
    RenderSettings::fogColor = p.fog;
    RenderSettings::fogStartDistance = p.fogStart;
    RenderSettings::fogEndDistance = p.fogEnd;
    RenderSettings::skyTopColor = p.skyZenith;
    // The drawn horizon uses the haze colour; the palette's skyHorizon feeds the ambient light
    // above instead.
    RenderSettings::skyHorizonColor = p.haze;
    // Matches the fog colour, so ground fading into fog blends with the lower sky.
    RenderSettings::skyGroundColor = p.fog;
    return sun;
}

// Created without a parent, so the camera does not move with any scene object.
GameObject* SceneKit::MainCamera(Vector3 position, Quaternion rotation, float farClip) {
    GameObject* go = Point("Main Camera", nullptr, position, rotation);
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<eng::Camera>();
    cam->farClipPlane = farClip;
    cam->nearClipPlane = 0.3f;
    cam->fieldOfView = 55.0f;
    return go;
}

// Each call makes a new material, so recolouring one marker leaves the others alone.
std::shared_ptr<eng::Material> SceneKit::Flat(eng::Color colour, const char* name) {
    auto m = std::make_shared<eng::Material>("Unlit/Color", name);
    m->SetColor(colour);
    return m;
}

// Adds the same corners twice in opposite winding, so one copy faces the viewer from either side;
// this doubles the triangle count.
void SceneKit::TwoSided(MeshData& mesh, eng::Vector3 a, eng::Vector3 b, eng::Vector3 c) {
    mesh.AddFlatTriangle(a, b, c, eng::Color::white());
    mesh.AddFlatTriangle(a, c, b, eng::Color::white());
}

}  // namespace content
