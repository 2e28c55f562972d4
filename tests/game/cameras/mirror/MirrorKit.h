#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/cameras/Reflection.h"

namespace test {

inline std::shared_ptr<eng::Material> MirrorMaterial(const std::string& name = "Mirror") {
    auto m = std::make_shared<eng::Material>("FX/MirrorReflection", name);
    m->SetFloat("_ReflectionStrength", 1.0f);  // the reflection only, so probes read it as it is
    return m;
}

// A square mirror facing `facing` (its up axis), centred on position, on the never-reflected layer.
inline game::Reflection* MakeMirror(const std::string& name, eng::Vector3 position, eng::Vector3 facing,
                                    float size = 4.0f, std::shared_ptr<eng::Material> material = nullptr) {
    auto* go = eng::GameObject::Create(name);
    go->SetLayer(4);
    go->transform().SetPosition(position);
    go->transform().SetRotation(eng::Quaternion::FromToRotation(eng::Vector3::up(), facing));
    go->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::MeshFactory::Plane(size, size));
    go->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material ? material : MirrorMaterial(name));
    auto* r = go->AddComponent<game::Reflection>();
    r->reflectionQuality = game::ReflectionQuality::Medium;
    return r;
}

}  // namespace test
