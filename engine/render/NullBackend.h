#pragma once
#include "engine/render/RenderBackend.h"

namespace eng {

// Draws nothing: headless runs still cull, sort, call OnWillRenderObject and lay out the interface.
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
