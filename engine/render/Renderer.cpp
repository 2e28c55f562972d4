/*
 * Holds a renderer's material slots and signs it in and out of the RenderSystem as it is enabled
 * and disabled. Two parallel arrays describe the slots: the material, and a flag telling whether
 * it is this renderer's own copy, so every change must keep them the same length. Setters store
 * shared materials and clear the flag; material() and materials() swap a shared entry for a copy
 * once and set it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {
// An empty slot gets a new Standard material, so the result is never null; a material named Brick
// gives "Brick (Instance)".
std::shared_ptr<Material> Instance(const std::shared_ptr<Material>& shared) {
    auto own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Standard", "Default-Material");
    own->SetName(own->name() + " (Instance)");
    return own;
}
}  // namespace

// Own materials are copied too: a clone of a tinted object is tinted, yet the two stay independent.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), castShadows(other.castShadows), receiveShadows(other.receiveShadows), own_(other.own_) {
    materials_.reserve(other.materials_.size());
    for (size_t i = 0; i < other.materials_.size(); ++i) {
        const auto& m = other.materials_[i];
        materials_.push_back(other.IsOwn(i) && m ? std::make_shared<Material>(*m) : m);
    }
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        own_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        own_.push_back(false);
    }
    // The flag makes the copy happen once: later calls return the same object and keep earlier
    // edits.
    if (!own_[0]) {
        materials_[0] = Instance(materials_[0]);
        own_[0] = true;
    }
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!own_[i]) {
            materials_[i] = Instance(materials_[i]);
            own_[i] = true;
        }
    return materials_;
}

bool Renderer::isVisible() const {
    Engine* engine = Engine::currentOrNull();
    const RenderSystem* rs = engine ? engine->FindSystem<RenderSystem>() : nullptr;
    // Frame 0 stands for never drawn, so a new renderer is not reported visible while the frame
    // count is still 0.
    return rs && visibleFrame_ != 0 && visibleFrame_ == rs->renderFrame();
}

void Renderer::OnEnable() {
    if (gameObject().scene() && gameObject().scene()->runsHooks()) Engine::current().GetSystem<RenderSystem>().AddRenderer(this);
}

void Renderer::OnDisable() {
    if (auto* rs = Engine::current().FindSystem<RenderSystem>()) rs->RemoveRenderer(this);
}

}  // namespace eng
