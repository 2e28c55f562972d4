#pragma once
#include <cstdint>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Bitmap;
class Material;
class Mesh;
class RenderTexture;
class Texture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// One sub-mesh with one material at one place: what culling hands to a backend.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    float distance = 0.0f;  // from the camera, for sorting
    int queue = 2000;
    bool receiveShadows = true;
};

// Where and how one camera draws.
struct CameraPass {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the target
    const RenderTexture* target = nullptr;     // null: the screen
    int targetWidth = 0, targetHeight = 0;
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;
    bool invertCulling = false;
};

// The frame's sun, ambient, fog, sky and shadow settings.
struct FrameLighting {
    bool hasSun = false;
    Vector3 sunDirection = Vector3::up();  // towards the sun
    Color sunColor = Color::black();       // colour * intensity
    Color ambientSky, ambientEquator, ambientGround;
    int fogMode = 0;  // 0 none, 1 linear, 2 exp, 3 exp2
    float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 0.0f;
    Color fogColor;
    Color skyTop, skyHorizon, skyGround;
    bool shadows = false;
    bool softShadows = false;
    float shadowStrength = 1.0f;
    int shadowResolution = 1024;
    float depthBias = 0.002f, normalBias = 0.05f;
    Matrix4x4 shadowViewProjection;
};

// A vertex of the screen-space interface pass, in pixels from the bottom-left.
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
    float mode = 0.0f;  // 0 samples the sprite texture, 1 the glyph atlas
};

// A run of interface triangles sharing one sprite texture and one clip rectangle.
struct UIBatch {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    const Texture* sprite = nullptr;  // null: plain white
    bool clip = false;
    Rect clipRect;  // pixels
};

// The drawing side of the renderer: culling, sorting and the frame's order live in RenderSystem; a
// backend turns its lists into pixels (GL) or into nothing (null, for headless runs).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual bool drawsPixels() const = 0;
    // smoothEdges: draw the screen's cameras off screen, then copy them to the screen with their
    // edges smoothed before the first interface draw (or at the end of the frame).
    virtual void BeginFrame(int screenWidth, int screenHeight, bool smoothEdges) = 0;
    virtual void RenderShadowMap(const FrameLighting& lighting, std::span<const DrawItem> casters) = 0;
    virtual void RenderCamera(const CameraPass& pass, const FrameLighting& lighting,
                              std::span<const DrawItem> items) = 0;
    virtual void DrawUI(std::span<const UIVertex> vertices, std::span<const uint32_t> indices,
                        std::span<const UIBatch> batches, const Texture* glyphAtlas) = 0;
    virtual void EndFrame() = 0;
    // Waits until the GPU has finished what it was given (benchmarks, captures).
    virtual void Finish() {}
    // The screen (source null) or a render texture, rows bottom-up; false when nothing can be read.
    virtual bool ReadPixels(Bitmap& out, const RenderTexture* source) = 0;
};

}  // namespace eng
