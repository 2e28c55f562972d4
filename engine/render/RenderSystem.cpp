/*
 * Turns the registered cameras, renderers and lights into sorted draw lists and passes them to a
 * backend. Render opens the frame, works out the lighting and shadow map, then draws the enabled
 * cameras in depth order; interface geometry can follow until EndFrame closes the frame and
 * publishes its counts. A visibility hook may draw another camera in the middle of one, so each
 * nesting depth has its own working lists. The registries hold plain pointers they do not own, so
 * an object must be removed before it is freed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Skybox.h"
#include "engine/render/Window.h"

namespace eng {
namespace {

// A point p is on the inner side when Dot(n, p) + d >= 0; with n of unit length that sum is a
// distance.
struct Plane {
    Vector3 n;
    float d;
};

// The six planes of a clip-space frustum (z from -w to w), normals pointing inwards.
void ExtractPlanes(const Matrix4x4& m, Plane out[6]) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // Clip x is r0 * p and clip w is r3 * p, so the test -w <= x becomes (r3 + r0) * p >= 0; the
    // other five follow the same way.
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float len = p[i].xyz().magnitude();
        // A plane with no usable normal becomes one that rejects nothing: its distance is 1
        // everywhere.
        out[i] = len > 1e-12f ? Plane{p[i].xyz() / len, p[i].w / len} : Plane{Vector3::zero(), 1.0f};
    }
}

// A box is rejected only when it lies wholly behind one plane. One near a frustum corner can be
// out of view and still pass, which costs a draw but hides nothing visible.
bool Outside(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        // The box's half-size measured along the normal. With normal (1, 0, 0) and extents.x 2, a
        // centre at distance -3 is outside, while one at -1 still reaches in.
        const float r = std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y + std::fabs(p.n.z) * b.extents.z;
        if (Vector3::Dot(p.n, b.center) + p.d < -r) return true;
    }
    return false;
}

// Fills the gap with the last element instead of shifting the rest, so the list's order is not
// kept. An item that is not in the list is ignored.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Opaque draws go front to back (hidden pixels then fail the depth test before they are shaded,
// which matters most on software GL), each keyed by its far extent so a huge ground plane that
// starts under the camera still comes after the things standing on it; blended draws go back to
// front. Ties keep materials together.
bool DrawBefore(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.queue >= 2500 ? a.distance > b.distance : a.distance < b.distance;
    // A material without a shader sorts as -1, ahead of those that have one.
    const int sa = a.material->shader() ? a.material->shader()->index() : -1;
    const int sb = b.material->shader() ? b.material->shader()->index() : -1;
    if (sa != sb) return sa < sb;
    // Address order means nothing in itself; it only brings equal materials next to each other.
    return a.material < b.material;
}

}  // namespace

// Starting on the null backend means backend_ is never null, so the other methods call it
// unchecked.
RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) {
    for (Level& l : levels_) {
        l.visible.reserve(256);
        l.list.items().reserve(512);
    }
    cameras_.reserve(16);
    sortedCameras_.reserve(16);
    renderers_.reserve(1024);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
    // The sample count belongs to a window, so a backend set directly goes back to "no window".
    windowSamples_ = -1;
}

void RenderSystem::UseWindow(Window& window) {
    // GL calls act on the current context, so this comes before the backend is created.
    window.MakeCurrent();
    SetBackend(std::make_unique<GLBackend>(window.isGles()));
    // Has to follow SetBackend, which resets the count to -1.
    windowSamples_ = window.msaaSamples();
    SetScreenSize(window.drawableWidth(), window.drawableHeight());
}

bool RenderSystem::smoothsEdges() const {
    // Zero means a window without multisampling; -1, no window at all, does not qualify.
    return windowSamples_ == 0 && QualitySettings::antiAliasing > 0 && QualitySettings::edgeSmoothing &&
           backend_->drawsPixels();
}

void RenderSystem::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void RenderSystem::OnSceneUnloading(Scene& scene) {
    // Unloading a scene of another kind leaves the current look alone.
    if (scene.kind() == Scene::Kind::Regular) RenderSettings::Reset();
}

void RenderSystem::AddCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::RemoveCamera(Camera* c) {
    auto it = std::find(cameras_.begin(), cameras_.end(), c);
    if (it != cameras_.end()) cameras_.erase(it);  // keeps the registration order for ties in depth
    if (current_ == c) current_ = nullptr;
}
void RenderSystem::AddRenderer(Renderer* r) {
    // A non-negative systemIndex marks a registered renderer, so adding it twice does nothing. The
    // index also lets RemoveRenderer find the slot without a search.
    if (r->systemIndex >= 0) return;
    r->systemIndex = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}
void RenderSystem::RemoveRenderer(Renderer* r) {
    const int i = r->systemIndex;
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<size_t>(i)] != r) return;
    renderers_[static_cast<size_t>(i)] = renderers_.back();
    renderers_[static_cast<size_t>(i)]->systemIndex = i;
    renderers_.pop_back();
    // Comes last because, when r was the final entry, the swap above has just written i back into
    // it.
    r->systemIndex = -1;
}
void RenderSystem::AddLight(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderSystem::RemoveLight(Light* l) { SwapRemove(lights_, l); }

// On equal intensity the earlier light in the list wins. RemoveLight reorders the list, so
// removing a light can change which one that is.
Light* RenderSystem::sun() const {
    Light* best = nullptr;
    for (Light* l : lights_)
        if (l->type == LightType::Directional && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

void RenderSystem::Render() {
    renderedThisFrame_ = false;
    const int interval = std::max(renderFrameInterval, 1);
    // With an interval of 3, frames 0, 3 and 6 are drawn. On the others inFrame_ stays false, so
    // EndFrame does nothing.
    if (interval > 1 && Time::frameCount() % static_cast<uint64_t>(interval) != 0) return;
    // Nothing will be drawn: the frame's culling, shadows and sorting would be thrown away unseen.
    if (!gatherWithoutPixels && !backend_->drawsPixels()) return;
    renderedThisFrame_ = true;
    inFrame_ = true;
    // Raised before any culling, because visible renderers are stamped with this number.
    ++renderFrame_;
    const bool smooth = smoothsEdges();
    const auto now = std::chrono::steady_clock::now();
    if (renderFrame_ > 1) {
        char aa[24];
        if (windowSamples_ > 0)
            std::snprintf(aa, sizeof aa, "MSAA %dx", windowSamples_);
        else
            std::snprintf(aa, sizeof aa, "%s", smooth ? "FXAA" : "off");
        // The time runs from the last frame's start to this one's, so it is paired with the last
        // frame's counts.
        overlay_.AddFrame(std::chrono::duration<double>(now - lastFrameStart_).count(), lastStats_, aa);
    }
    lastFrameStart_ = now;
    stats_ = RenderStats{};
    backend_->BeginFrame(width_, height_, smooth);
    PrepareLighting();
    RenderShadows();

    // Sorting a copy leaves cameras_ in registration order and lets hooks add or remove cameras
    // during the loop below.
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    std::sort(sortedCameras_.begin(), sortedCameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // std::sort is not stable, so the instance id keeps cameras of equal depth in the same
        // order from frame to frame.
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (Camera* c : sortedCameras_)
        if (!c->isDestroyed() && c->isActiveAndEnabled()) RenderCamera(*c);
}

void RenderSystem::EndFrame() {
    if (!inFrame_) return;
    if (overlay_.visible && backend_->drawsPixels()) overlay_.Draw(*backend_, width_, height_);
    backend_->EndFrame();
    // Published only now, so stats() returns a finished frame and not one still being counted.
    lastStats_ = stats_;
    inFrame_ = false;
}

void RenderSystem::PrepareLighting() {
    FrameLighting& l = lighting_;
    const Light* s = sun();
    l.hasSun = s != nullptr;
    // The light shines along its forward axis, so the way towards the sun is the opposite.
    l.sunDirection = s ? -s->transform().forward() : Vector3::up();
    l.sunColor = s ? s->color * s->intensity : Color::black();
    const float ai = RenderSettings::ambientIntensity;
    l.ambientSky = RenderSettings::ambientSkyColor * ai;
    l.ambientEquator = RenderSettings::ambientEquatorColor * ai;
    l.ambientGround = RenderSettings::ambientGroundColor * ai;
    // Shifts the enum by one to leave 0 for no fog: Linear 0 becomes 1, ExponentialSquared 2
    // becomes 3.
    l.fogMode = !RenderSettings::fog ? 0 : 1 + static_cast<int>(RenderSettings::fogMode);
    l.fogDensity = RenderSettings::fogDensity;
    l.fogStart = RenderSettings::fogStartDistance;
    l.fogEnd = RenderSettings::fogEndDistance;
    l.fogColor = RenderSettings::fogColor;
    l.skyTop = RenderSettings::skyTopColor;
    l.skyHorizon = RenderSettings::skyHorizonColor;
    l.skyGround = RenderSettings::skyGroundColor;
    l.shadows = s && s->shadows != LightShadows::None && QualitySettings::shadows != ShadowQuality::Disable;
    // Soft edges need both the light and the quality level to allow them.
    l.softShadows = l.shadows && s->shadows == LightShadows::Soft && QualitySettings::shadows == ShadowQuality::All;
    l.shadowStrength = s ? Mathf::Clamp01(s->shadowStrength) : 1.0f;
    l.shadowResolution = Mathf::Clamp(QualitySettings::shadowResolution, 256, 4096);
}

// Takes the main camera unless it draws into a texture, then the enabled on-screen camera with the
// greatest depth. Returns null if there is none.
Camera* RenderSystem::ShadowReferenceCamera() const {
    if (Camera* m = Camera::main(); m && !m->targetTexture) return m;
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && !c->targetTexture && (!best || c->depth > best->depth)) best = c;
    return best;
}

// Fits an orthographic sun view around the near part of the reference camera's frustum (up to the
// shadow distance), snapped to whole texels so the shadows do not shimmer as the camera moves.
void RenderSystem::RenderShadows() {
    if (!lighting_.shadows) return;
    Camera* cam = ShadowReferenceCamera();
    if (!cam) {
        // No map is drawn this frame, so the camera passes must not be told to use one.
        lighting_.shadows = false;
        return;
    }
    const float nearD = cam->nearClipPlane;
    // Near 0.3, far 1000 and a shadow distance of 80 give 80; a shadow distance of 0 gives 1.3, so
    // the slice always has some depth.
    const float farD = std::max(std::min(cam->farClipPlane, QualitySettings::shadowDistance), nearD + 1.0f);
    Vector3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) corners[k++] = cam->ViewportToWorldPoint(Vector3(x, y, d));
    Vector3 center;
    for (const Vector3& c : corners) center += c / 8.0f;
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, center));
    // A sphere keeps its size as the camera turns, and rounding up hides small float differences,
    // so the texel size below stays steady.
    radius = std::ceil(radius);

    const Vector3 lightDir = -lighting_.sunDirection;  // the way the light travels
    // LookAt needs an up vector that is not parallel to the view, which world up nearly is when
    // the sun is overhead.
    const Vector3 up = std::fabs(lightDir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Matrix4x4 rot = Matrix4x4::LookAt(Vector3::zero(), lightDir, up);
    Vector3 c = rot.MultiplyPoint3x4(center);
    // Radius 64 at 2048 pixels gives texels of 0.0625, so a centre x of 10.1 snaps to 10.0625.
    const float texel = 2.0f * radius / static_cast<float>(lighting_.shadowResolution);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float back = radius + 150.0f;  // casters up to 150 m sunward of the slice still cast
    // Places the slice's centre at depth back. With radius 64, back is 214 and the range 278, so
    // the slice fills depths 150 to 278 and casters use the rest.
    const Matrix4x4 view = Matrix4x4::Translate(Vector3(-c.x, -c.y, -(c.z - back))) * rot;
    const float depthRange = back + radius;
    const Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, depthRange);
    lighting_.shadowViewProjection = proj * view;
    const Light* s = sun();
    // Turns a length into a fraction of the map's depth: 0.05 over a range of 278 is about
    // 0.00018.
    lighting_.depthBias = (s ? s->shadowBias : 0.05f) / depthRange;
    lighting_.normalBias = s ? s->shadowNormalBias : 0.06f;

    Plane planes[6];
    ExtractPlanes(lighting_.shadowViewProjection, planes);
    shadowList_.Clear();
    CameraView cv;
    cv.position = center - lightDir * back;
    cv.forward = lightDir;
    cv.shadowPass = true;
    // Tested against the sun's volume, not the camera's, so an object off screen can still cast
    // into view. Casters are not marked visible here.
    for (Renderer* r : renderers_) {
        if (!r->castShadows || !r->isActiveAndEnabled()) continue;
        if (Outside(planes, r->bounds())) continue;
        r->CollectDraws(shadowList_, cv);
    }
    stats_.shadowCasters += static_cast<int>(shadowList_.items().size());
    backend_->RenderShadowMap(lighting_, shadowList_.items());
}

void RenderSystem::CallWillRender(Renderer& r, Camera& camera) {
    GameObject& go = r.gameObject();
    // A hook may add or remove components, so the size is read again on each step and no iterator
    // is held.
    for (size_t i = 0; i < go.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components()[i]);
        if (!b || !(b->hookMask() & kHookWillRenderObject) || !b->isActiveAndEnabled()) continue;
        ++stats_.willRenderCalls;
        b->OnWillRenderObject(camera);
        // Once one of these is destroyed, the remaining hooks have nothing valid to work on.
        if (r.isDestroyed() || go.isDestroyed() || camera.isDestroyed()) return;
    }
}

void RenderSystem::RenderCamera(Camera& camera) {
    // Repeats Render's check because this method is also called directly.
    if (!gatherWithoutPixels && !backend_->drawsPixels()) return;
    // Four cameras can be open at once, at depths 0 to 3; a fifth is skipped, which ends mirrors
    // that see each other.
    if (nesting_ >= kMaxNesting) {
        Log::WarningOnce("render-nesting", "Cameras rendered inside each other too deeply; the innermost was skipped");
        return;
    }
    if (!inFrame_) PrepareLighting();
    const Rect pr = camera.pixelRect();
    // Early returns belong above the nesting_ increment, which is undone only at the end of the
    // method.
    if (pr.width < 1.0f || pr.height < 1.0f) return;

    Level& level = levels_[static_cast<size_t>(nesting_++)];
    Camera* previous = current_;
    current_ = &camera;

    CameraPass pass;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    // Taken from the view matrix itself, so the position agrees with the view being drawn.
    pass.position = pass.view.inverse().GetPosition();
    pass.x = static_cast<int>(pr.x);
    pass.y = static_cast<int>(pr.y);
    pass.width = static_cast<int>(pr.width);
    pass.height = static_cast<int>(pr.height);
    pass.target = camera.targetTexture.get();
    pass.targetWidth = camera.targetWidth();
    pass.targetHeight = camera.targetHeight();
    pass.clear = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.invertCulling = invertCulling;

    Plane planes[6];
    ExtractPlanes(pass.viewProjection, planes);
    level.visible.clear();
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        if (!r->isActiveAndEnabled()) continue;
        // Layer 3 tests bit 3 of the mask; the & 31 keeps the shift within the 32 bits.
        if (!(camera.cullingMask & (1u << (static_cast<unsigned>(r->gameObject().layer()) & 31u)))) continue;
        if (Outside(planes, r->bounds())) continue;
        r->MarkVisible(renderFrame_);
        level.visible.push_back(r);
    }
    // Hooks may render other cameras (mirrors) before this one collects its own draws.
    bool aborted = false;
    // A nested camera fills the next level's list, so this one is not disturbed while it is
    // walked.
    for (size_t i = 0; i < level.visible.size() && !aborted; ++i) {
        CallWillRender(*level.visible[i], camera);
        aborted = camera.isDestroyed();
    }
    if (!aborted) {
        CameraView cv;
        const Matrix4x4 camToWorld = pass.view.inverse();
        cv.position = pass.position;
        cv.forward = camToWorld.MultiplyVector(Vector3::forward()).normalized();
        cv.right = camToWorld.MultiplyVector(Vector3::right()).normalized();
        cv.up = camToWorld.MultiplyVector(Vector3::up()).normalized();
        level.list.Clear();
        // Checked again because a hook may have disabled or destroyed a renderer since culling.
        for (Renderer* r : level.visible)
            if (!r->isDestroyed() && r->isActiveAndEnabled()) r->CollectDraws(level.list, cv);
        auto& items = level.list.items();
        std::sort(items.begin(), items.end(), DrawBefore);
        ++stats_.cameras;
        stats_.drawItems += static_cast<int>(items.size());
        // Three indices make a triangle, so a sub-mesh of 36 counts as 12.
        for (const DrawItem& d : items) stats_.triangles += static_cast<int>(d.mesh->subMesh(d.subMesh).count / 3);
        const Skybox* sky = camera.GetComponent<Skybox>();
        if (sky && sky->isActiveAndEnabled() && sky->material) {
            // This camera's own sky colours; everything else stays the frame's.
            FrameLighting own = lighting_;
            const Material& m = *sky->material;
            own.skyTop = m.GetColor("_SkyTopColor");
            own.skyHorizon = m.GetColor("_SkyHorizonColor");
            own.skyGround = m.GetColor("_SkyGroundColor");
            backend_->RenderCamera(pass, own, items);
        } else {
            backend_->RenderCamera(pass, lighting_, items);
        }
    }
    // Reached on the aborted path too, so the outer camera and its level are restored either way.
    current_ = previous;
    --nesting_;
}

void RenderSystem::DrawScreenUI(std::span<const UIVertex> vertices, std::span<const uint32_t> indices,
                                std::span<const UIBatch> batches, const Texture* glyphAtlas) {
    stats_.uiBatches += static_cast<int>(batches.size());
    stats_.uiVertices += static_cast<int>(vertices.size());
    // The counts above are kept even when there is nothing to send.
    if (!vertices.empty()) backend_->DrawUI(vertices, indices, batches, glyphAtlas);
}

bool RenderSystem::ReadPixels(Bitmap& out, const RenderTexture* source) { return backend_->ReadPixels(out, source); }

}  // namespace eng
