#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace eng

namespace game {

// Side of the square reflection texture: 256, 512 or 1024 pixels.
enum class ReflectionQuality { Low = 0, Medium = 1, High = 2 };

// Makes a flat surface (a puddle, a wet floor, a rear-view mirror) a planar mirror. Just before a
// camera draws the surface, a hidden camera of its own draws the scene mirrored about the surface
// (the object's position, its up axis as the normal) into a texture, which every shared material of
// the surface that reads "_ReflectionTex" then samples. Things on layer 4 (water, the mirror glass
// itself) never show in a reflection.
class Reflection : public eng::Behaviour {
public:
    Reflection() = default;
    // A copy (a ghost of a truck, say) takes the settings only: it makes its own texture and
    // cameras rather than drawing into, and later destroying, the original's.
    Reflection(const Reflection& other);

    ReflectionQuality reflectionQuality = ReflectionQuality::Low;
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.02f;
    uint32_t m_ReflectLayers = eng::LayerMask::kAll;

    // Each viewing camera and the hidden camera that draws its reflection.
    std::vector<std::pair<eng::Ref<eng::Camera>, eng::Ref<eng::Camera>>> m_ReflectionCameras;
    std::shared_ptr<eng::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;

    // Set while any reflection renders, so a mirror seen in another mirror does not recurse.
    static inline bool s_InsideRendering = false;

    static int TextureSizeFor(ReflectionQuality quality);

    // The reflection camera for this viewing camera, made on first use; also (re)makes the texture
    // when the quality's size changed, and forgets cameras whose viewing camera is gone.
    eng::Camera* CreateMirrorObjects(eng::Camera& currentCamera);
    static void UpdateCameraModes(const eng::Camera& src, eng::Camera& dest);
    // The reflection about plane (a, b, c, d), a x + b y + c z + d = 0 with (a, b, c) of unit length.
    static void CalculateReflectionMatrix(eng::Matrix4x4& reflectionMat, eng::Vector4 plane);
    // The plane through pos with the given normal in cam's space, nudged by m_ClipPlaneOffset.
    eng::Vector4 CameraSpacePlane(const eng::Camera& cam, eng::Vector3 pos, eng::Vector3 normal,
                                  float sideSign) const;
    static float sgn(float a);

    void OnWillRenderObject(eng::Camera& camera) override;
    void OnDisable() override;

private:
    void PruneDestroyedViewers();
    void ForgetTextureInMaterials();
};

}  // namespace game
