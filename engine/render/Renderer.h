#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"

namespace eng {

class DrawList;
class Material;
struct CameraView;

// Something drawn with materials: a mesh, particles, a 3-D text. Material slots hold shared assets;
// material() / materials() give this renderer its own copies (named "<name> (Instance)") on first
// use, so tinting one object never changes another.
class Renderer : public Behaviour {
public:
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of slot 0 (made from the shared one, or a default white one).
    std::shared_ptr<Material> material();
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Puts a material in slot 0 as it is (no copy).
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    bool castShadows = true;
    bool receiveShadows = true;

    // World-space box used for culling.
    virtual Bounds bounds() const = 0;
    // True when some camera drew it in the last rendered frame.
    bool isVisible() const;

    // Renderer internals used by RenderSystem.
    virtual void CollectDraws(DrawList& out, const CameraView& view) = 0;
    void MarkVisible(uint64_t renderFrame) { visibleFrame_ = renderFrame; }
    int systemIndex = -1;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);
    void OnEnable() override;
    void OnDisable() override;
    bool IsOwn(size_t slot) const { return slot < own_.size() && own_[slot]; }

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;
    uint64_t visibleFrame_ = 0;
};

}  // namespace eng
