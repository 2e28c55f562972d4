#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameTimeOverlay.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderStats.h"

namespace eng {

class Bitmap;
class Camera;
class Light;
class Renderer;
class RenderTexture;
class Window;

// The renderer of the current engine: keeps the enabled cameras, renderers and lights, and each
// frame culls, calls OnWillRenderObject, sorts and hands the lists to its backend, camera by camera
// in depth order, then the interface on top. Without a window it uses the null backend.
class RenderSystem : public EngineSystem {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    RenderSystem();
    ~RenderSystem() override;
    int order() const override { return 100; }
    void Render() override;
    void EndFrame() override;
    void OnSceneUnloading(Scene& scene) override;

    RenderBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    // Draws with OpenGL into the window's context from now on.
    void UseWindow(Window& window);
    bool drawsPixels() const { return backend_->drawsPixels(); }
    // Whether this frame's edges are smoothed by a pass over the finished scene: when the quality
    // level asks for anti-aliasing (and QualitySettings::edgeSmoothing allows it) but the window has
    // no multisampling to give it.
    bool smoothsEdges() const;
    // The corner readout of frame rate and frame time (F3 in the game window, or --show-fps).
    FrameTimeOverlay& frameTimeOverlay() { return overlay_; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int width, int height);

    // Draw one frame in N (1 = every frame); the game loop keeps running in between.
    int renderFrameInterval = 1;
    // Whether a backend that draws no pixels still culls, collects, sorts and calls
    // OnWillRenderObject (tests and tools look at what would be drawn). Off, such a frame does no
    // render work at all: no renderer is visible and no hook runs. A headless game run turns it off.
    bool gatherWithoutPixels = true;
    bool renderedThisFrame() const { return renderedThisFrame_; }
    // Frames actually rendered so far (Renderer::isVisible compares against it).
    uint64_t renderFrame() const { return renderFrame_; }
    const RenderStats& stats() const { return lastStats_; }

    // Flips which side of a triangle is culled (mirror cameras render with a mirrored view).
    bool invertCulling = false;

    // Draws one camera now; used by Camera::Render and nested inside OnWillRenderObject (mirrors).
    void RenderCamera(Camera& camera);
    Camera* currentCamera() const { return current_; }

    // Screen-space interface geometry, drawn over every camera of this frame.
    void DrawScreenUI(std::span<const UIVertex> vertices, std::span<const uint32_t> indices,
                      std::span<const UIBatch> batches, const Texture* glyphAtlas);
    // The screen (or a render texture) as the backend last drew it; false headless.
    bool ReadPixels(Bitmap& out, const RenderTexture* source = nullptr);

    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddRenderer(Renderer* r);
    void RemoveRenderer(Renderer* r);
    void AddLight(Light* l);
    void RemoveLight(Light* l);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    // The light that lights the scene: the brightest enabled directional light, or null.
    Light* sun() const;
    const FrameLighting& lighting() const { return lighting_; }

private:
    struct Level {
        std::vector<Renderer*> visible;
        DrawList list;
    };
    static constexpr int kMaxNesting = 4;

    void PrepareLighting();
    void RenderShadows();
    Camera* ShadowReferenceCamera() const;
    void CallWillRender(Renderer& r, Camera& camera);

    std::unique_ptr<RenderBackend> backend_;
    int windowSamples_ = -1;  // the window's multisampling; -1 without a window
    FrameTimeOverlay overlay_;
    std::chrono::steady_clock::time_point lastFrameStart_{};
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::array<Level, kMaxNesting> levels_;
    int nesting_ = 0;
    DrawList shadowList_;
    FrameLighting lighting_;
    Camera* current_ = nullptr;
    uint64_t renderFrame_ = 0;
    bool renderedThisFrame_ = false;
    bool inFrame_ = false;
    RenderStats stats_;
    RenderStats lastStats_;
};

}  // namespace eng
