/*
 * Derives view and projection matrices from a camera's settings and transform, and converts points
 * between world, viewport and screen. Conversions meet in viewport space, which runs from 0 to 1
 * across pixelRect and carries view depth in z, positive in front of the camera. Matrices set by
 * hand take precedence over the derived ones. Enabled cameras register with RenderSystem, and the
 * static lookups read its list.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace eng {

Camera::Camera(const Camera& other) : Behaviour(other) { CopyFrom(other); }

// Matrix overrides are not copied, so the copy does not take over view_ or projection_. A new
// setting has to be added here by hand, since the copy constructor relies on this list.
void Camera::CopyFrom(const Camera& o) {
    fieldOfView = o.fieldOfView;
    nearClipPlane = o.nearClipPlane;
    farClipPlane = o.farClipPlane;
    depth = o.depth;
    clearFlags = o.clearFlags;
    backgroundColor = o.backgroundColor;
    cullingMask = o.cullingMask;
    rect = o.rect;
    orthographic = o.orthographic;
    orthographicSize = o.orthographicSize;
    targetTexture = o.targetTexture;
    aspect_ = o.aspect_;
    aspectSet_ = o.aspectSet_;
}

// Size comes from the target texture, else the render system's screen, else a default, so the
// matrices also work without a running engine.
int Camera::targetWidth() const {
    if (targetTexture) return targetTexture->width();
    Engine* e = Engine::currentOrNull();
    const RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
    return rs ? rs->screenWidth() : RenderSystem::kDefaultWidth;
}

int Camera::targetHeight() const {
    if (targetTexture) return targetTexture->height();
    Engine* e = Engine::currentOrNull();
    const RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
    return rs ? rs->screenHeight() : RenderSystem::kDefaultHeight;
}

// Clamps the edges rather than the size: x -0.25 with width 0.5 on 800 pixels covers 0 to 200.
// Rounding edges lets neighbouring viewports meet without a gap: on 801 pixels two halves share
// edge 401.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect::MinMaxRect(std::round(x0 * w), std::round(y0 * h), std::round(x1 * w), std::round(y1 * h));
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float a) {
    // Written as a negated test so that NaN is refused too; the previous aspect then stays.
    if (!(a > 0.0f) || !std::isfinite(a)) return;
    aspect_ = a;
    aspectSet_ = true;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (viewSet_) return view_;
    const Transform& t = transform();
    // Unit scale keeps a scaled parent from stretching the view.
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& m) {
    view_ = m;
    viewSet_ = true;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (projectionSet_) return projection_;
    // Keeps near above zero and far beyond near, so the depth range never collapses.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // orthographicSize is half the height: 5 at aspect 2 shows 20 by 10 units.
        const float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, f);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    projectionSet_ = true;
}

// Replaces the projection's third row so that clip z = -w on the given plane (Lengyel's oblique
// near plane). Works for any projection that maps the near plane to z = -w.
Matrix4x4 Camera::CalculateObliqueMatrix(Vector4 plane) const {
    Matrix4x4 p = projectionMatrix();
    auto sgn = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
    // The plane is in view space. q is the far corner of the clip volume on the side the plane
    // faces; scaling by 2 / d makes the new far plane pass through it, which keeps depth range in
    // use.
    const Vector4 q = p.inverse() * Vector4(sgn(plane.x), sgn(plane.y), 1.0f, 1.0f);
    const float d = Vector4::Dot(plane, q);
    // No usable scale exists when q lies on the plane, so the projection is returned unchanged.
    if (std::fabs(d) < 1e-12f) return p;
    const Vector4 c = plane * (2.0f / d);
    p(2, 0) = c.x - p(3, 0);
    p(2, 1) = c.y - p(3, 1);
    p(2, 2) = c.z - p(3, 2);
    p(2, 3) = c.w - p(3, 3);
    return p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(p);
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // A point level with the eye has no projection, so it maps to the centre. A point behind a
    // perspective camera still gets x and y; its negative z tells it apart.
    if (std::fabs(clip.w) < 1e-12f) return Vector3(0.5f, 0.5f, view.z);
    return Vector3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    // Unproject the viewport point on the near and far planes, then walk to view depth v.z.
    const Matrix4x4 invProj = projectionMatrix().inverse();
    // Viewport 0 to 1 becomes clip -1 to 1, so 0.75 gives 0.5.
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    const Vector3 a = invProj.MultiplyPoint(Vector3(nx, ny, -1.0f));
    const Vector3 b = invProj.MultiplyPoint(Vector3(nx, ny, 1.0f));
    Vector3 viewPoint;
    if (std::fabs(b.z - a.z) < 1e-9f)
        viewPoint = a;
    else
        viewPoint = a + (b - a) * ((v.z - a.z) / (b.z - a.z));
    return cameraToWorldMatrix().MultiplyPoint3x4(viewPoint);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// Two points one unit of depth apart give the direction, which works for perspective and
// orthographic views alike. The ray starts on the near plane.
Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Vector3 nearPoint = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
    const Vector3 farPoint = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane + 1.0f));
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::Render() {
    if (isDestroyed()) return;
    Engine::current().GetSystem<RenderSystem>().RenderCamera(*this);
}

void Camera::OnEnable() {
    // Cameras in scenes that do not run hooks are never registered here.
    if (gameObject().scene() && gameObject().scene()->runsHooks()) Engine::current().GetSystem<RenderSystem>().AddCamera(this);
}

void Camera::OnDisable() {
    // The render system may already be gone, so it is looked up without being required.
    if (auto* rs = Engine::current().FindSystem<RenderSystem>()) rs->RemoveCamera(this);
}

// Returns the first enabled camera with the tag, in the render system's order.
Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::current() {
    Engine* e = Engine::currentOrNull();
    RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
    return rs ? rs->currentCamera() : nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // Gives the returned reference something to refer to when there is no engine or render system.
    static const std::vector<Camera*> none;
    Engine* e = Engine::currentOrNull();
    RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
    return rs ? rs->cameras() : none;
}

}  // namespace eng
