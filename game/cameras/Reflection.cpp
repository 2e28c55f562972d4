/*
 * Draws the scene as mirrored in a flat surface into a texture and hands that texture to the
 * surface's materials. OnWillRenderObject drives the work: CreateMirrorObjects supplies the
 * texture and a hidden camera for the viewer, UpdateCameraModes copies the viewer's lens and
 * background, then the mirror matrix and clip plane are set and the hidden camera renders. The
 * pixel light count, the culling flag and s_InsideRendering reach beyond this object, so they are
 * put back after the render. OnDisable drops texture and cameras, and the next draw builds them
 * again.
 */
#include "game/cameras/Reflection.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"

namespace game {
namespace {

// Water and the mirror surfaces themselves sit here: a reflection never draws them.
constexpr int kNeverReflectedLayer = 4;

}  // namespace

// The texture, its recorded size and the camera table keep their defaults, so the copy's first
// CreateMirrorObjects call builds its own. A new setting must be added to this list by hand or
// copies lose it.
Reflection::Reflection(const Reflection& other)
    : eng::Behaviour(other),
      reflectionQuality(other.reflectionQuality),
      m_DisablePixelLights(other.m_DisablePixelLights),
      m_TextureSize(other.m_TextureSize),
      m_ClipPlaneOffset(other.m_ClipPlaneOffset),
      m_ReflectLayers(other.m_ReflectLayers) {}

// A value outside the enum falls through the switch and gets the smallest size.
int Reflection::TextureSizeFor(ReflectionQuality quality) {
    switch (quality) {
        case ReflectionQuality::Low:
            return 256;
        case ReflectionQuality::Medium:
            return 512;
        case ReflectionQuality::High:
            return 1024;
    }
    return 256;
}

float Reflection::sgn(float a) {
    if (a > 0.0f) return 1.0f;
    if (a < 0.0f) return -1.0f;
    return 0.0f;
}

void Reflection::OnWillRenderObject(eng::Camera& camera) {
    if (!enabled()) return;
    auto* rend = gameObject().GetComponent<eng::Renderer>();
    if (!rend || !rend->sharedMaterial() || !rend->enabled()) return;
    eng::Camera* cam = eng::Camera::current() ? &camera : nullptr;
    // The hidden camera's own render can call back into this method, on this or another mirror;
    // the shared flag ends that here.
    if (!cam || s_InsideRendering) return;

    s_InsideRendering = true;
    eng::Camera* reflectionCamera = CreateMirrorObjects(*cam);
    if (!reflectionCamera) {
        // Left set, the flag would stop every later reflection, since it is shared by all
        // instances.
        s_InsideRendering = false;
        return;
    }

    const eng::Vector3 pos = transform().position();
    const eng::Vector3 normal = transform().up();

    // The light count is a global setting, so it is saved here and put back after the nested
    // render.
    const int oldPixelLightCount = eng::QualitySettings::pixelLightCount;
    if (m_DisablePixelLights) eng::QualitySettings::pixelLightCount = 0;

    UpdateCameraModes(*cam, *reflectionCamera);

    // The offset lifts the mirror plane slightly along the normal. A surface at height 2 facing
    // straight up with offset 0.02 gives d = -2.02, the plane y = 2.02.
    const float d = -eng::Vector3::Dot(normal, pos) - m_ClipPlaneOffset;
    const eng::Vector4 reflectionPlane(normal.x, normal.y, normal.z, d);
    eng::Matrix4x4 reflection = eng::Matrix4x4::identity();
    CalculateReflectionMatrix(reflection, reflectionPlane);
    const eng::Vector3 oldpos = cam->transform().position();
    const eng::Vector3 newpos = reflection.MultiplyPoint3x4(oldpos);
    // World points are mirrored first and then taken into the viewer's space. This must precede
    // CameraSpacePlane, which reads this matrix back from the reflection camera.
    reflectionCamera->SetWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

    // Everything between the eye and the mirror plane is cut away by the near plane.
    const eng::Vector4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f);
    reflectionCamera->SetProjectionMatrix(cam->CalculateObliqueMatrix(clipPlane));

    // Clearing bit 4 wins over m_ReflectLayers: a mask with all 32 bits set becomes 0xFFFFFFEF.
    reflectionCamera->cullingMask = m_ReflectLayers & ~(1u << kNeverReflectedLayer);
    reflectionCamera->targetTexture = m_ReflectionTexture;
    auto& renderSystem = eng::Engine::current().GetSystem<eng::RenderSystem>();
    // The old value is flipped and later restored, not assumed to be false, so a view that already
    // draws with inverted culling still comes out right.
    const bool oldCulling = renderSystem.invertCulling;
    renderSystem.invertCulling = !oldCulling;  // the mirrored view turns every triangle round
    eng::Transform& rt = reflectionCamera->transform();
    rt.SetPosition(newpos);
    const eng::Vector3 euler = cam->transform().eulerAngles();
    rt.SetEulerAngles(eng::Vector3(0.0f, euler.y, euler.z));
    reflectionCamera->Render();
    // Code run during the render may have destroyed the hidden camera, and rt belongs to it, so
    // the transform is touched only while the camera lives.
    if (!reflectionCamera->isDestroyed()) rt.SetPosition(oldpos);
    renderSystem.invertCulling = oldCulling;

    // The hooks of the nested render may have destroyed the surface's renderer.
    if (!rend->isDestroyed())
        for (const auto& mat : rend->sharedMaterials())
            if (mat && mat->HasProperty("_ReflectionTex"))
                mat->SetTexture("_ReflectionTex", m_ReflectionTexture);

    if (m_DisablePixelLights) eng::QualitySettings::pixelLightCount = oldPixelLightCount;
    s_InsideRendering = false;
}

// The materials are cleared first because ForgetTextureInMaterials recognises them by
// m_ReflectionTexture, which must still be set. The recorded size of 0 matches no quality.
void Reflection::OnDisable() {
    ForgetTextureInMaterials();
    m_ReflectionTexture.reset();
    m_OldReflectionTextureSize = 0;
    for (auto& [viewer, reflectionCamera] : m_ReflectionCameras)
        if (eng::Camera* c = reflectionCamera.get()) eng::Object::Destroy(&c->gameObject());
    m_ReflectionCameras.clear();
}

// Materials that still held the old texture would keep its memory and show a stale picture.
void Reflection::ForgetTextureInMaterials() {
    if (!m_ReflectionTexture) return;
    auto* rend = gameObject().GetComponent<eng::Renderer>();
    if (!rend) return;
    // Only materials that hold this mirror's own texture are cleared; one that has since been
    // given another picture keeps it. The materials are shared, so other objects using them are
    // affected too.
    for (const auto& mat : rend->sharedMaterials())
        if (mat && mat->GetTexture("_ReflectionTex") == m_ReflectionTexture)
            mat->SetTexture("_ReflectionTex", nullptr);
}

// Runs before each reflection, so changes to the viewer's lens or background show up in the next
// one.
void Reflection::UpdateCameraModes(const eng::Camera& src, eng::Camera& dest) {
    dest.clearFlags = src.clearFlags;
    dest.backgroundColor = src.backgroundColor;
    if (src.clearFlags == eng::CameraClearFlags::Skybox) {
        const auto* sky = src.GetComponent<eng::Skybox>();
        auto* mysky = dest.GetComponent<eng::Skybox>();
        if (mysky) {
            // Without a usable sky on the viewer, the hidden camera's own Skybox is switched off,
            // or it would go on showing the material copied on an earlier frame.
            if (!sky || !sky->isActiveAndEnabled() || !sky->material) {
                mysky->SetEnabled(false);
            } else {
                mysky->SetEnabled(true);
                mysky->material = sky->material;
            }
        }
    }
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    dest.SetAspect(src.aspect());
    dest.orthographicSize = src.orthographicSize;
}

// The linear part is the identity minus twice the normal's product with itself, and the last
// column shifts by -2d along the normal. For the plane (0, 1, 0, -2.02), m(1, 1) is -1 and m(1, 3)
// is 4.04, so an eye at height 5 lands at -0.96, as far below 2.02 as it was above.
void Reflection::CalculateReflectionMatrix(eng::Matrix4x4& m, eng::Vector4 plane) {
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    m(0, 0) = 1.0f - 2.0f * a * a;
    m(0, 1) = -2.0f * a * b;
    m(0, 2) = -2.0f * a * c;
    m(0, 3) = -2.0f * a * d;
    m(1, 0) = -2.0f * b * a;
    m(1, 1) = 1.0f - 2.0f * b * b;
    m(1, 2) = -2.0f * b * c;
    m(1, 3) = -2.0f * b * d;
    m(2, 0) = -2.0f * c * a;
    m(2, 1) = -2.0f * c * b;
    m(2, 2) = 1.0f - 2.0f * c * c;
    m(2, 3) = -2.0f * c * d;
    m(3, 0) = 0.0f;
    m(3, 1) = 0.0f;
    m(3, 2) = 0.0f;
    m(3, 3) = 1.0f;
}

eng::Vector4 Reflection::CameraSpacePlane(const eng::Camera& cam, eng::Vector3 pos, eng::Vector3 normal,
                                          float sideSign) const {
    const eng::Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const eng::Matrix4x4 m = cam.worldToCameraMatrix();
    const eng::Vector3 cpos = m.MultiplyPoint3x4(offsetPos);
    const eng::Vector3 cnormal = m.MultiplyVector(normal).normalized() * sideSign;
    // The last component makes the plane equation zero at cpos, the shifted surface point in
    // camera space.
    return eng::Vector4(cnormal.x, cnormal.y, cnormal.z, -eng::Vector3::Dot(cpos, cnormal));
}

eng::Camera* Reflection::CreateMirrorObjects(eng::Camera& currentCamera) {
    // The size is derived from the quality on each call, so a value written to m_TextureSize
    // directly does not last.
    m_TextureSize = TextureSizeFor(reflectionQuality);
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        // Has to run before the new texture replaces the pointer, as the old one is what it looks
        // for.
        ForgetTextureInMaterials();
        m_ReflectionTexture = std::make_shared<eng::RenderTexture>(
            m_TextureSize, m_TextureSize, 16, "__MirrorReflection" + std::to_string(GetInstanceID()));
        m_ReflectionTexture->isPowerOfTwo = true;
        m_OldReflectionTextureSize = m_TextureSize;
    }

    // Pruning first means an entry found by the search below still has its hidden camera, and one
    // that lost it is made anew.
    PruneDestroyedViewers();
    for (auto& [viewer, reflectionCamera] : m_ReflectionCameras)
        if (viewer.get() == &currentCamera) return reflectionCamera.get();

    auto* go = eng::GameObject::Create("Mirror Refl Camera id" + std::to_string(GetInstanceID()) + " for " +
                                       std::to_string(currentCamera.GetInstanceID()));
    if (!go) return nullptr;
    auto* reflectionCamera = go->AddComponent<eng::Camera>();
    reflectionCamera->SetEnabled(false);  // drawn by hand, never in the frame's own camera list
    // UpdateCameraModes copies a sky only into a Skybox it finds on the hidden camera, so one is
    // added up front.
    go->AddComponent<eng::Skybox>();
    go->AddComponent<eng::FlareLayer>();
    go->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    m_ReflectionCameras.emplace_back(eng::Ref<eng::Camera>(&currentCamera),
                                     eng::Ref<eng::Camera>(reflectionCamera));
    return reflectionCamera;
}

// A viewing camera that was destroyed leaves its reflection camera behind; without this the table
// and the hidden objects grow with every camera a scene ever made.
void Reflection::PruneDestroyedViewers() {
    // An entry is finished when either side is gone. Its hidden camera, if still alive, is
    // destroyed before the entry is erased, because the entry is what leads to it.
    auto gone = [](const auto& entry) { return !entry.first || !entry.second; };
    for (auto& entry : m_ReflectionCameras)
        if (gone(entry))
            if (eng::Camera* c = entry.second.get()) eng::Object::Destroy(&c->gameObject());
    std::erase_if(m_ReflectionCameras, gone);
}

}  // namespace game
