#pragma once
#include <memory>

#include "engine/render/RenderBackend.h"

namespace eng {

// Draws with OpenGL 3.3 core or OpenGL ES 3.0 into the current context (the window's). Must be
// created and destroyed while that context is current.
class GLBackend final : public RenderBackend {
public:
    explicit GLBackend(bool gles);
    ~GLBackend() override;

    const char* name() const override { return "gl"; }
    bool drawsPixels() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight, bool smoothEdges) override;
    void RenderShadowMap(const FrameLighting& lighting, std::span<const DrawItem> casters) override;
    void RenderCamera(const CameraPass& pass, const FrameLighting& lighting, std::span<const DrawItem> items) override;
    void DrawUI(std::span<const UIVertex> vertices, std::span<const uint32_t> indices, std::span<const UIBatch> batches,
                const Texture* glyphAtlas) override;
    void EndFrame() override;
    void Finish() override;
    bool ReadPixels(Bitmap& out, const RenderTexture* source) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
