/*
 * Builds cameras, flat-coloured materials and boxes for render tests. The builders that create a
 * game object return the component a test is likely to adjust, and the object is reached through
 * it. Tests call them inside a scene-loading callback.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace test {

// Small builders for render test scenes.
inline eng::Camera* MakeCamera(const std::string& name, eng::Vector3 position, eng::Vector3 lookAt,
                               eng::Color background = eng::Color::black()) {
    auto* go = eng::GameObject::Create(name);
    auto* c = go->AddComponent<eng::Camera>();
    // A solid background gives uncovered pixels a known colour, which pixel checks rely on.
    c->clearFlags = eng::CameraClearFlags::SolidColor;
    c->backgroundColor = background;
    go->transform().SetPosition(position);
    // LookAt works from the current position, so the position has to be set first.
    go->transform().LookAt(lookAt);
    return c;
}

inline std::shared_ptr<eng::Material> Unlit(eng::Color c) {
    auto m = std::make_shared<eng::Material>("Unlit/Color", "Unlit");
    m->SetColor(c);
    return m;
}

inline eng::MeshRenderer* MakeBox(const std::string& name, eng::Vector3 position, std::shared_ptr<eng::Material> m,
                                  eng::Vector3 size = eng::Vector3::one()) {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetPosition(position);
    // The size goes into the mesh, and the transform's scale is left alone.
    go->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::MeshFactory::Box(size));
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
}

}  // namespace test
