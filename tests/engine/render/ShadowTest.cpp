/*
 * Renders a slab over a floor and compares a pixel in the expected shadow with one in open light.
 * BuildScene makes the scene for a given shadow mode, and a frame must run before ShadowSpot,
 * which takes the sun direction from the render system and projects the shadow's place to the
 * screen.
 */
#include "GLTestSupport.h"
#include "SceneKit.h"

using namespace eng;
using test::Str;

class Shadows : public test::GLEngineTest {
protected:
    // A grey floor under a slab lit by a slanted sun, seen from above.
    void BuildScene(LightShadows mode) {
        LoadScene([mode](Scene&) {
            RenderSettings::fog = false;
            // The small z offset keeps the view from running exactly along the up axis, where
            // LookAt would have no definite roll.
            auto* cam = test::MakeCamera("Main", {0, 12, -0.01f}, {0, 0, 0});
            // ShadowSpot finds this camera through Camera::main(), which goes by the tag.
            cam->gameObject().SetTag("MainCamera");
            auto* sun = GameObject::Create("Sun");
            auto* light = sun->AddComponent<Light>();
            light->shadows = mode;
            light->shadowStrength = 1.0f;
            sun->transform().SetRotation(Quaternion::Euler(50, 70, 0));
            auto floor = std::make_shared<Material>("Standard");
            floor->SetColor(Color(0.4f, 0.4f, 0.4f));
            auto* ground = GameObject::Create("Ground");
            ground->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Plane(30, 30));
            ground->AddComponent<MeshRenderer>()->SetSharedMaterial(floor);
            test::MakeBox("Slab", {-3, 3, 0}, std::make_shared<Material>("Standard"), {1.5f, 0.2f, 1.5f});
        });
    }
    // Where the slab's shadow lands on the floor, in screen pixels.
    Vector3 ShadowSpot() {
        const Vector3 toSun = engine.GetSystem<RenderSystem>().lighting().sunDirection;
        // Steps from the slab's centre away from the sun until the height is 0. The slab is 3 up
        // and the sun stands 50 degrees high, so toSun.y is about 0.77 and the step about 3.9.
        const Vector3 onFloor = Vector3(-3, 3, 0) - toSun * (3.0f / toSun.y);
        return Camera::main()->WorldToScreenPoint(onFloor);
    }
};

TEST_F(Shadows, TheSlabShadowIsDarkerThanTheLitFloor) {
    ASSERT_NE(window, nullptr);
    BuildScene(LightShadows::Soft);
    RunFrames(1);
    const Vector3 spot = ShadowSpot();
    Bitmap b = Capture();
    const Color32 shadow = b.GetPixel(static_cast<int>(spot.x), static_cast<int>(spot.y));
    const Color32 lit = b.GetPixel(220, 40);
    // The floor is grey, so the red channel alone can stand for brightness.
    EXPECT_LT(shadow.r + 40, lit.r) << Str(shadow) << " vs " << Str(lit);
}

TEST_F(Shadows, LowQualityAndShadowlessLightsDrawNoShadow) {
    struct Case {
        int quality;
        LightShadows mode;
        bool shadowed;
    };
    // Level 1 allows only hard shadows, yet a soft light still casts one there. Shadows vanish
    // only at level 0 or when the light has none.
    const Case cases[] = {{2, LightShadows::Soft, true}, {1, LightShadows::Soft, true}, {1, LightShadows::Hard, true},
                          {0, LightShadows::Soft, false}, {2, LightShadows::None, false}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.quality);
        BuildScene(c.mode);
        RunFrames(1);
        const Vector3 spot = ShadowSpot();
        Bitmap b = Capture();
        const Color32 at = b.GetPixel(static_cast<int>(spot.x), static_cast<int>(spot.y));
        const Color32 lit = b.GetPixel(220, 40);
        EXPECT_EQ(engine.GetSystem<RenderSystem>().lighting().shadows, c.shadowed) << "quality " << c.quality;
        if (c.shadowed)
            EXPECT_LT(at.r + 40, lit.r) << "quality " << c.quality << " " << Str(at);
        else
            EXPECT_NEAR(at.r, lit.r, 3) << "quality " << c.quality << " " << Str(at);
    }
    QualitySettings::SetQualityLevel(2);
}
