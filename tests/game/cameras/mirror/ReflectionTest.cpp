/*
 * Checks a mirror component by drawing real frames and then reading what it made. Apart from the
 * matrix test, which is plain arithmetic, each test loads a small scene with a viewing camera and
 * one or two mirrors, runs frames, and compares the mirror's fields with expected values.
 * Reflection cameras and textures are made while a frame draws, so nothing about them can be
 * checked before RunFrames. RenderProbe boxes record what holds during a draw, which is gone again
 * once the frame ends. The pixel light count and Reflection::s_InsideRendering are global, so a
 * test that changes either must have it put back.
 */
#include "game/cameras/Reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/cameras/mirror/MirrorKit.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Skybox.h"
#include "tests/engine/render/SceneKit.h"
#include "tests/support/EngineTest.h"

using namespace eng;
using game::Reflection;
using game::ReflectionQuality;

namespace {

// Notes what the renderer is doing whenever a camera is about to draw its object.
class RenderProbe : public Behaviour {
public:
    // One draw of the probe's object. The settings are copied, since the renderer changes them
    // between the reflection's draw and the viewing camera's; the camera is kept as a pointer and
    // compared by identity.
    struct Seen {
        Camera* camera;
        int pixelLights;
        bool invertCulling;
    };
    // In draw order, and it grows across frames until a test clears it. Tests index into it, so
    // the order matters.
    std::vector<Seen> seen;
    void OnWillRenderObject(Camera& camera) override {
        seen.push_back({&camera, QualitySettings::pixelLightCount,
                        Engine::current().GetSystem<RenderSystem>().invertCulling});
    }
};

// The box's game object owns the returned probe, so the pointer is good only while that scene is
// loaded.
RenderProbe* MakeProbe(const std::string& name, Vector3 position, int layer = 0) {
    auto* box = test::MakeBox(name, position, test::Unlit(Color::red()));
    box->gameObject().SetLayer(layer);
    return box->gameObject().AddComponent<RenderProbe>();
}

// Counts by searching the scene instead of reading a mirror's list, so a camera that was dropped
// from the list but left behind as an object still shows up. The rfind call with position 0 can
// match only at the start of the name, which makes it a prefix test.
int ReflectionCameraObjects() {
    int n = 0;
    std::vector<Camera*> all;
    GameObject::FindObjectsOfType(all, true);
    for (Camera* c : all)
        if (c->gameObject().name().rfind("Mirror Refl Camera", 0) == 0) ++n;
    return n;
}

}  // namespace

class ReflectionTest : public test::EngineTest {
protected:
    // The count is static and would carry over into the next test; one test here sets it to 3.
    ~ReflectionTest() override { QualitySettings::pixelLightCount = 2; }
    const RenderStats& stats() { return engine.GetSystem<RenderSystem>().stats(); }
};

// A mirror drawn inside another mirror's reflection must not start a reflection of its own. In the
// first case the eye at z = 2 looks towards z = 10, so the near mirror at z = 0 is behind it and
// must stay without a camera, even though the far mirror's reflection looks back that way.
TEST_F(ReflectionTest, MirrorsInViewOfEachOtherDoNotRecurse) {
    // Two mirrors face each other along z; the camera stands between them.
    struct Case {
        const char* what;
        Vector3 eye, lookAt;
        int wantCameras;  // the viewing camera plus one reflection per mirror it sees itself
        bool wantNearSeen, wantFarSeen;
    };
    const Case cases[] = {
        {"looking at the far mirror only", {0, 1, 2}, {0, 1, 10}, 2, false, true},
        {"looking across at both from the side", {-30, 1, 5}, {0, 1, 5}, 3, true, true},
    };
    for (const Case& c : cases) {
        Reflection *nearMirror = nullptr, *farMirror = nullptr;
        LogCapture log;
        LoadScene([&](Scene&) {
            test::MakeCamera("Main", c.eye, c.lookAt);
            nearMirror = test::MakeMirror("Near", {0, 1, 0}, Vector3::forward(), 6.0f);
            farMirror = test::MakeMirror("Far", {0, 1, 10}, Vector3::back(), 6.0f);
            // Off the never-reflected layer, so each mirror shows in the other.
            nearMirror->gameObject().SetLayer(0);
            farMirror->gameObject().SetLayer(0);
        });
        // The camera count is that of one frame and not a running sum: the first case wants 2
        // after two frames, where a sum would give 4.
        RunFrames(2);
        EXPECT_EQ(stats().cameras, c.wantCameras) << c.what;
        EXPECT_EQ(!nearMirror->m_ReflectionCameras.empty(), c.wantNearSeen) << c.what;
        EXPECT_EQ(!farMirror->m_ReflectionCameras.empty(), c.wantFarSeen) << c.what;
        // A flag left set would stop every mirror from drawing in later frames, as the "already
        // inside a reflection" case further down shows.
        EXPECT_FALSE(Reflection::s_InsideRendering) << c.what;
        EXPECT_FALSE(log.contains("too deeply")) << c.what;
    }
}

// Each case draws once at the old quality and once at the new one. The texture is remade only when
// the size really differs, so Medium to Medium must keep the very same object.
TEST_F(ReflectionTest, QualityChangeRemakesTheTextureAtItsSizeOnTheNextDraw) {
    struct Case {
        ReflectionQuality from, to;
        int wantSize;
        bool wantNewTexture;
    };
    const Case cases[] = {
        {ReflectionQuality::Low, ReflectionQuality::High, 1024, true},
        {ReflectionQuality::High, ReflectionQuality::Low, 256, true},
        {ReflectionQuality::Medium, ReflectionQuality::Medium, 512, false},
        {ReflectionQuality::Low, ReflectionQuality::Medium, 512, true},
    };
    for (const Case& c : cases) {
        Reflection* mirror = nullptr;
        LoadScene([&](Scene&) {
            test::MakeCamera("Main", {0, 3, -8}, {0, 0, 0});
            mirror = test::MakeMirror("Puddle", {0, 0, 0}, Vector3::up());
            mirror->reflectionQuality = c.from;
        });
        RunFrames(1);
        ASSERT_TRUE(mirror->m_ReflectionTexture);
        // A copy of the shared pointer, not a reference. It keeps the old texture alive, so a new
        // one can't be given the same address and the comparison below means what it says.
        const auto before = mirror->m_ReflectionTexture;
        EXPECT_EQ(before->width(), Reflection::TextureSizeFor(c.from));
        mirror->reflectionQuality = c.to;
        EXPECT_EQ(mirror->m_ReflectionTexture, before) << "nothing changes before the next draw";
        RunFrames(1);
        // A reference to the mirror's own field, read after the second draw.
        const auto& after = mirror->m_ReflectionTexture;
        ASSERT_TRUE(after);
        EXPECT_EQ(after->width(), c.wantSize);
        EXPECT_EQ(after->height(), c.wantSize);
        EXPECT_EQ(mirror->m_TextureSize, c.wantSize);
        EXPECT_EQ(after != before, c.wantNewTexture) << c.wantSize;
        EXPECT_TRUE(after->isPowerOfTwo);
        EXPECT_EQ(after->depth(), 16);
        // The instance id in the name tells the textures of several mirrors apart.
        EXPECT_EQ(after->name(), "__MirrorReflection" + std::to_string(mirror->GetInstanceID()));
        auto* rend = mirror->gameObject().GetComponent<MeshRenderer>();
        EXPECT_EQ(rend->sharedMaterial()->GetTexture("_ReflectionTex"), after)
            << "the surface samples the new one";
    }
}

// The mask is the mirror's chosen layers with bit 4 taken out. In the last case bits 0, 4 and 8
// give 1 + 16 + 256 = 273, and the camera must end up with 257.
TEST_F(ReflectionTest, LayerFourIsNeverInTheReflectionCamerasMask) {
    struct Case {
        uint32_t reflectLayers, wantMask;
    };
    const Case cases[] = {
        {LayerMask::kAll, LayerMask::kAll & ~(1u << 4)},
        {1u << 4, 0u},
        {(1u << 0) | (1u << 4) | (1u << 8), (1u << 0) | (1u << 8)},
    };
    for (const Case& c : cases) {
        Reflection* mirror = nullptr;
        RenderProbe *plain = nullptr, *water = nullptr;
        LoadScene([&](Scene&) {
            auto* cam = test::MakeCamera("Main", {0, 3, -8}, {0, 0, 0});
            // The viewing camera must draw layer 4 itself, or the water box would record nothing
            // and its checks would prove little.
            cam->cullingMask = LayerMask::kAll;
            mirror = test::MakeMirror("Puddle", {0, 0, 0}, Vector3::up(), 20.0f);
            mirror->m_ReflectLayers = c.reflectLayers;
            plain = MakeProbe("Crate", {0, 1, 2}, 0);
            water = MakeProbe("Water", {1, 1, 2}, 4);
        });
        RunFrames(1);
        // A camera is made even when the mask comes out as 0; it then has no layer to draw.
        ASSERT_EQ(mirror->m_ReflectionCameras.size(), 1u);
        Camera* reflection = mirror->m_ReflectionCameras[0].second.get();
        EXPECT_EQ(reflection->cullingMask, c.wantMask);
        // The layer-4 box is drawn by the viewing camera but never by the reflection.
        for (const auto& s : water->seen) EXPECT_NE(s.camera, reflection) << c.reflectLayers;
        EXPECT_FALSE(water->seen.empty());
        // The crate sits on layer 0, so it is expected in the reflection exactly when bit 0 is
        // chosen: in the first and third cases, but not in the second.
        const bool plainReflected =
            std::any_of(plain->seen.begin(), plain->seen.end(),
                        [&](const RenderProbe::Seen& s) { return s.camera == reflection; });
        EXPECT_EQ(plainReflected, (c.reflectLayers & 1u) != 0) << c.reflectLayers;
    }
}

// The reflection pass changes global render state in the middle of the viewing camera's pass. The
// crate is in both views, so its two records show the state during the reflection and again after
// it was put back.
TEST_F(ReflectionTest, ReflectionRendersMirroredWithPixelLightsOffAndPutsBothBack) {
    Reflection* mirror = nullptr;
    RenderProbe* crate = nullptr;
    Camera* main = nullptr;
    LoadScene([&](Scene&) {
        main = test::MakeCamera("Main", {2, 3, -8}, {0, 0, 0});
        main->fieldOfView = 50.0f;
        main->farClipPlane = 300.0f;
        mirror = test::MakeMirror("Puddle", {0, 0, 0}, Vector3::up(), 20.0f);
        crate = MakeProbe("Crate", {0, 1, 2});
    });
    // Set to 3 so that a restored value can be told from the 0 used in the reflection and from the
    // fixture's 2.
    QualitySettings::pixelLightCount = 3;
    RunFrames(1);
    ASSERT_EQ(mirror->m_ReflectionCameras.size(), 1u);
    Camera* reflection = mirror->m_ReflectionCameras[0].second.get();
    // One draw for each camera. The reflection comes first because the mirror starts it before the
    // viewing camera gets to the crate.
    ASSERT_EQ(crate->seen.size(), 2u);
    EXPECT_EQ(crate->seen[0].camera, reflection) << "the reflection draws inside the viewing camera's pass";
    EXPECT_EQ(crate->seen[0].pixelLights, 0);
    EXPECT_TRUE(crate->seen[0].invertCulling);
    EXPECT_EQ(crate->seen[1].camera, main);
    EXPECT_EQ(crate->seen[1].pixelLights, 3);
    EXPECT_FALSE(crate->seen[1].invertCulling);
    EXPECT_EQ(QualitySettings::pixelLightCount, 3);

    // The hidden camera copies the viewing camera's modes, is drawn by hand and mirrors the eye.
    EXPECT_FALSE(reflection->enabled());
    // Both values were set on the main camera before the frame, so finding them here shows that
    // they were copied.
    EXPECT_EQ(reflection->fieldOfView, 50.0f);
    EXPECT_EQ(reflection->farClipPlane, 300.0f);
    EXPECT_EQ(reflection->targetTexture, mirror->m_ReflectionTexture);
    const Vector3 eye = reflection->cameraToWorldMatrix().GetPosition();
    EXPECT_NEAR(eye.x, 2.0f, 1e-3f);
    // The plane is raised by the offset, and mirroring y about a plane at height h gives 2h - y.
    // With the eye at y = 3 and an offset of 0.05, that is 0.1 - 3 = -2.9; x and z don't change
    // for a level mirror.
    EXPECT_NEAR(eye.y, -3.0f + 2.0f * mirror->m_ClipPlaneOffset, 1e-3f);  // about the nudged plane
    EXPECT_NEAR(eye.z, -8.0f, 1e-3f);
    // The name holds the ids of both the mirror and the viewer, so each pair has its own camera
    // object. ReflectionCameraObjects counts by the start of this name.
    EXPECT_EQ(reflection->gameObject().name(), "Mirror Refl Camera id" +
                                                   std::to_string(mirror->GetInstanceID()) + " for " +
                                                   std::to_string(main->GetInstanceID()));
    EXPECT_NE(reflection->gameObject().GetComponent<Skybox>(), nullptr);

    // Without the pixel-light switch the count is left alone.
    mirror->m_DisablePixelLights = false;
    // Drops the first frame's records, so index 0 is the reflection's draw again.
    crate->seen.clear();
    RunFrames(1);
    ASSERT_EQ(crate->seen.size(), 2u);
    EXPECT_EQ(crate->seen[0].pixelLights, 3);
}

// Each case spoils one thing the mirror needs before it draws. The frame must then cost one
// camera, the viewer's own, and leave the mirror with nothing made.
TEST_F(ReflectionTest, NothingRendersWhenTheSurfaceCannotShowIt) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*spoil)(Reflection&);
    };
    const Case cases[] = {
        {"renderer switched off",
         [](Reflection& r) { r.gameObject().GetComponent<MeshRenderer>()->SetEnabled(false); }},
        {"no shared material",
         [](Reflection& r) { r.gameObject().GetComponent<MeshRenderer>()->SetSharedMaterial(nullptr); }},
        {"component switched off", [](Reflection& r) { r.SetEnabled(false); }},
        {"already inside a reflection", [](Reflection&) { Reflection::s_InsideRendering = true; }},
    };
    for (const Case& c : cases) {
        Reflection* mirror = nullptr;
        LoadScene([&](Scene&) {
            test::MakeCamera("Main", {0, 3, -8}, {0, 0, 0});
            mirror = test::MakeMirror("Puddle", {0, 0, 0}, Vector3::up());
        });
        // Spoiled before the first RunFrames, so the empty fields below mean that nothing was
        // made, not that something was made and then freed.
        c.spoil(*mirror);
        RunFrames(1);
        EXPECT_TRUE(mirror->m_ReflectionCameras.empty()) << c.what;
        EXPECT_FALSE(mirror->m_ReflectionTexture) << c.what;
        EXPECT_EQ(stats().cameras, 1) << c.what;
        // Undoes the last case. The flag is static, and left set it would keep the mirrors of
        // later tests from drawing.
        Reflection::s_InsideRendering = false;
    }
}

// A mirror keeps one reflection camera for each viewing camera but only one texture, so two
// viewers give two list entries and two objects in the scene.
TEST_F(ReflectionTest, SwitchingOffFreesTheTextureAndEveryReflectionCamera) {
    Reflection* mirror = nullptr;
    LoadScene([&](Scene&) {
        test::MakeCamera("Main", {0, 3, -8}, {0, 0, 0});
        auto* second = test::MakeCamera("Second", {0, 5, -6}, {0, 0, 0});
        second->depth = 1;
        mirror = test::MakeMirror("Puddle", {0, 0, 0}, Vector3::up());
    });
    RunFrames(1);
    ASSERT_EQ(mirror->m_ReflectionCameras.size(), 2u);
    EXPECT_EQ(ReflectionCameraObjects(), 2);
    // Taken before the switch-off, so the material's texture slot can still be read afterwards.
    auto material = mirror->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
    // Weak, so the test doesn't keep the texture alive itself. Once it has expired, no owner is
    // left, neither the mirror nor the material.
    std::weak_ptr<RenderTexture> texture = mirror->m_ReflectionTexture;

    mirror->SetEnabled(false);
    RunFrames(1);
    EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
    EXPECT_FALSE(mirror->m_ReflectionTexture);
    EXPECT_EQ(ReflectionCameraObjects(), 0);
    EXPECT_EQ(material->GetTexture("_ReflectionTex"), nullptr) << "no stale picture stays on the surface";
    EXPECT_TRUE(texture.expired());

    // Back on, it makes what it needs again.
    mirror->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(mirror->m_ReflectionCameras.size(), 2u);
    // The material kept from before must get the new texture, so the mirror has to set the slot
    // again when it comes back on.
    EXPECT_EQ(material->GetTexture("_ReflectionTex"), mirror->m_ReflectionTexture);
}

// The mirror must drop its entry when a viewer is destroyed, or the list and the hidden cameras
// would grow with every short-lived camera.
TEST_F(ReflectionTest, ReflectionCamerasOfDestroyedViewersAreLetGo) {
    Reflection* mirror = nullptr;
    LoadScene([&](Scene&) {
        test::MakeCamera("Main", {0, 3, -8}, {0, 0, 0});
        mirror = test::MakeMirror("Puddle", {0, 0, 0}, Vector3::up());
    });
    // Replay cameras, cut-aways and the like come and go all race long.
    for (int i = 0; i < 5; ++i) {
        auto* passing = test::MakeCamera("Passing", {1, 4, -7}, {0, 0, 0});
        passing->depth = 1;
        RunFrames(1);
        // Main plus the passing camera. If old entries were kept, the second round would already
        // find 3.
        EXPECT_EQ(mirror->m_ReflectionCameras.size(), 2u) << i;
        // The pointer is not used again after this; each round makes a new camera.
        Object::Destroy(&passing->gameObject());
        RunFrames(1);
    }
    EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);
    EXPECT_EQ(ReflectionCameraObjects(), 1);
}

// The plane is (n, d) with a unit normal n, and a point p goes to p - 2(n.p + d)n. For the wall, n
// = (0, 0, -1), d = 10 and z = 2 give -2 + 10 = 8, so z becomes 2 + 16 = 18. For the slope n.p + d
// is 0.36 + 0.64 = 1, which takes the point from n to -n.
TEST_F(ReflectionTest, ReflectionMatrixMirrorsPointsAboutThePlane) {
    struct Case {
        Vector4 plane;
        Vector3 point, want;
    };
    const Case cases[] = {
        {{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}},                     // the ground
        {{0, 1, 0, -1}, {0, 3, 0}, {0, -1, 0}},                    // a floor one metre up
        {{0, 0, -1, 10}, {4, 1, 2}, {4, 1, 18}},                   // a wall at z = 10 facing back
        {{0.6f, 0.8f, 0, 0}, {0.6f, 0.8f, 5}, {-0.6f, -0.8f, 5}},  // a slope
    };
    for (const Case& c : cases) {
        Matrix4x4 m = Matrix4x4::identity();
        Reflection::CalculateReflectionMatrix(m, c.plane);
        const Vector3 got = m.MultiplyPoint3x4(c.point);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(got.y, c.want.y, 1e-5f);
        EXPECT_NEAR(got.z, c.want.z, 1e-5f);
        // A reflection keeps volumes but turns left into right, hence -1 and not 1. That also
        // reverses the winding of triangles, which is why culling is inverted during the
        // reflection pass.
        EXPECT_NEAR(m.determinant(), -1.0f, 1e-5f);
    }
}

// A copy takes over the settings but not the live camera and texture. If it shared those,
// destroying the copy could take them away from the original.
TEST_F(ReflectionTest, ACopyMakesItsOwnTextureAndCamerasAndLeavesTheOriginalsAlone) {
    Reflection* mirror = nullptr;
    LoadScene([&](Scene&) {
        test::MakeCamera("Main", {0, 3, -8}, {0, 0, 0});
        mirror = test::MakeMirror("Puddle", {0, 0, 0}, Vector3::up());
        mirror->m_ClipPlaneOffset = 0.05f;
    });
    RunFrames(1);
    ASSERT_EQ(mirror->m_ReflectionCameras.size(), 1u);
    Camera* original = mirror->m_ReflectionCameras[0].second.get();
    // Held as a shared pointer, so the texture's address can't be reused by the copy and the
    // comparison below is a real one.
    const auto texture = mirror->m_ReflectionTexture;

    // A ghost of the truck, copied while its mirror is live, then sent away.
    Reflection* copy = Instantiate(*mirror);
    // The mirror writes its texture into the renderer's shared material. With the same material,
    // copy and original would overwrite each other's picture.
    copy->gameObject().GetComponent<MeshRenderer>()->SetSharedMaterial(test::MirrorMaterial("Ghost"));
    copy->transform().SetPosition({0, 0, 3});
    EXPECT_EQ(copy->m_ClipPlaneOffset, 0.05f);
    EXPECT_EQ(copy->reflectionQuality, ReflectionQuality::Medium);
    EXPECT_TRUE(copy->m_ReflectionCameras.empty());
    EXPECT_FALSE(copy->m_ReflectionTexture);
    RunFrames(1);
    ASSERT_EQ(copy->m_ReflectionCameras.size(), 1u);
    EXPECT_NE(copy->m_ReflectionCameras[0].second.get(), original);
    EXPECT_NE(copy->m_ReflectionTexture, texture);

    Object::Destroy(&copy->gameObject());
    RunFrames(1);
    // After the copy is gone, the original must still have the same camera entry and the same
    // texture as before.
    EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);
    EXPECT_TRUE(mirror->m_ReflectionCameras[0].second) << "the original's camera lives on";
    EXPECT_EQ(mirror->m_ReflectionTexture, texture);
}
