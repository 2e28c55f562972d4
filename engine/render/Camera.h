#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class RenderTexture;

// A view of the scene drawn every frame in depth order (lower first) into the screen or a render
// texture. Screen points are pixels from the bottom-left of the camera's target; viewport points
// are 0..1 across the camera's rectangle; a point's z is its distance along the camera's forward.
class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera& other);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    uint32_t cullingMask = 0xFFFFFFFFu;
    Rect rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);  // normalised viewport
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in metres
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height of the pixel rectangle unless set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspectSet_ = false; }

    // World to view (+Z forward); follows the transform unless set by hand.
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m);
    void ResetWorldToCameraMatrix() { viewSet_ = false; }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    // From the field of view (or size), aspect and clip planes unless set by hand.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { projectionSet_ = false; }
    // This camera's projection with its near plane replaced by clipPlane (camera space, the visible
    // side positive): mirrors clip away what lies behind the mirror.
    Matrix4x4 CalculateObliqueMatrix(Vector4 clipPlane) const;

    // Pixel rectangle in the target (screen or texture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    int targetWidth() const;
    int targetHeight() const;

    Vector3 WorldToScreenPoint(Vector3 p) const;
    Vector3 WorldToViewportPoint(Vector3 p) const;
    Vector3 ScreenToWorldPoint(Vector3 p) const;
    Vector3 ViewportToWorldPoint(Vector3 p) const;
    Vector3 ScreenToViewportPoint(Vector3 p) const;
    Vector3 ViewportToScreenPoint(Vector3 p) const;
    Ray ScreenPointToRay(Vector3 p) const;
    Ray ViewportPointToRay(Vector3 p) const;

    // Draws this camera now (cameras made for mirrors are disabled and drawn by hand).
    void Render();
    void CopyFrom(const Camera& other);

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // The camera being drawn right now (inside OnWillRenderObject), or null.
    static Camera* current();
    static const std::vector<Camera*>& allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = 1.0f;
    bool aspectSet_ = false;
    Matrix4x4 view_;
    bool viewSet_ = false;
    Matrix4x4 projection_;
    bool projectionSet_ = false;
};

}  // namespace eng
