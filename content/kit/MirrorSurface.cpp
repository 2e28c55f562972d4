/*
 * Assembles a reflective object from a drawn mesh, a reflection component and a component that
 * switches that reflection by camera position.
 */
#include "content/kit/MirrorSurface.h"

#include "content/kit/ReflectionRange.h"
#include "content/kit/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Material.h"

namespace content {

eng::GameObject* MirrorSurface::Make(const std::string& name, eng::Transform* parent,
                                     std::shared_ptr<eng::Mesh> mesh, const MirrorLook& look) {
    // Made afresh on each call, so tint and strength belong to this surface alone.
    auto material = std::make_shared<eng::Material>("FX/MirrorReflection", name);
    material->SetColor(look.tint);
    material->SetFloat("_ReflectionStrength", look.strength);
    eng::GameObject* go = SceneKit::Drawn(name, parent, std::move(mesh), {material}, false);
    go->SetLayer(eng::LayerMask::Water);
    auto* reflection = go->AddComponent<game::Reflection>();
    reflection->reflectionQuality = look.quality;
    // ReflectionRange looks up the Reflection on its own object, so both must sit on this one.
    go->AddComponent<ReflectionRange>()->range = look.range;
    return go;
}

}  // namespace content
