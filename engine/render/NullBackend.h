#pragma once
#include "engine/render/RenderBackend.h"

namespace eng {

// Draws nothing. Unless RenderSystem::gatherWithoutPixels is off, the frame is still culled, sorted
// and OnWillRenderObject called; the interface is laid out either way.
class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    void BeginFrame(int, int, bool) override {}
    void RenderShadowMap(const FrameLighting&, std::span<const DrawItem>) override {}
    void RenderCamera(const CameraPass&, const FrameLighting&, std::span<const DrawItem>) override {}
    void DrawUI(std::span<const UIVertex>, std::span<const uint32_t>, std::span<const UIBatch>,
                const Texture*) override {}
    void EndFrame() override {}
    bool ReadPixels(Bitmap&, const RenderTexture*) override { return false; }
};

}  // namespace eng
