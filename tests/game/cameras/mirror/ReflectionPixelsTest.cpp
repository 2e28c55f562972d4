#include <gtest/gtest.h>

#include "tests/game/cameras/mirror/MirrorKit.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "game/cameras/Reflection.h"
#include "tests/engine/render/GLTestSupport.h"
#include "tests/engine/render/SceneKit.h"

using namespace eng;
using test::Near;
using test::Str;

class ReflectionPixels : public test::GLEngineTest {};

// A mirror floor under three boxes: one standing on it, one on the never-reflected layer, one
// buried under the floor (so only a reflection that fails to clip at the mirror would show it).
TEST_F(ReflectionPixels, TheFloorShowsTheSceneMirroredAboutItsPlane) {
    ASSERT_NE(window, nullptr);
    const Color32 background(51, 51, 51);
    Camera* main = nullptr;
    game::Reflection* floor = nullptr;
    LoadScene([&](Scene&) {
        RenderSettings::fog = false;
        main = test::MakeCamera("Main", {0, 2.5f, -6}, {0, 0, 3}, Color(0.2f, 0.2f, 0.2f));
        floor = test::MakeMirror("Floor", {0, 0, 0}, Vector3::up(), 40.0f);
        test::MakeBox("Red", {-1.5f, 1.0f, 4}, test::Unlit(Color::red()));
        test::MakeBox("Water", {1.5f, 1.0f, 4}, test::Unlit(Color::blue()))->gameObject().SetLayer(4);
        test::MakeBox("Buried", {0, -1.2f, 7}, test::Unlit(Color::green()));
    });
    RunFrames(2);
    Bitmap b = Capture();
    auto at = [&](Vector3 world) {
        const Vector3 s = main->WorldToScreenPoint(world);
        return b.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // Straight views of the standing boxes.
    EXPECT_TRUE(Near(at({-1.5f, 1.0f, 4}), Color32(255, 0, 0))) << Str(at({-1.5f, 1.0f, 4}));
    EXPECT_TRUE(Near(at({1.5f, 1.0f, 4}), Color32(0, 0, 255))) << Str(at({1.5f, 1.0f, 4}));
    // In the floor: the red box upside down below itself, on its own side.
    EXPECT_TRUE(Near(at({-1.5f, -1.0f, 4}), Color32(255, 0, 0), 10)) << Str(at({-1.5f, -1.0f, 4}));
    EXPECT_TRUE(Near(at({1.5f, -1.0f, 4}), background, 10))
        << "layer 4 is never reflected " << Str(at({1.5f, -1.0f, 4}));
    EXPECT_TRUE(Near(at({-4.0f, -1.0f, 4}), background, 10)) << Str(at({-4.0f, -1.0f, 4}));

    // The reflection texture itself: where the buried box would be mirrored to, only background.
    Bitmap tex;
    ASSERT_TRUE(engine.GetSystem<RenderSystem>().ReadPixels(tex, floor->m_ReflectionTexture.get()));
    ASSERT_EQ(tex.width(), 512);
    auto inTexture = [&](Vector3 world) {
        const Vector3 v = main->WorldToViewportPoint(world);
        return tex.GetPixel(static_cast<int>(v.x * 511), static_cast<int>(v.y * 511));
    };
    EXPECT_TRUE(Near(inTexture({0, 1.2f, 7}), background, 10))
        << "below the mirror is clipped " << Str(inTexture({0, 1.2f, 7}));
    EXPECT_TRUE(Near(inTexture({-1.5f, -1.0f, 4}), Color32(255, 0, 0), 10))
        << Str(inTexture({-1.5f, -1.0f, 4}));
}

// A mirror standing up facing the camera shows what is behind the camera, left and right kept.
TEST_F(ReflectionPixels, AnUprightMirrorShowsWhatIsBehindTheViewer) {
    ASSERT_NE(window, nullptr);
    Camera* main = nullptr;
    LoadScene([&](Scene&) {
        RenderSettings::fog = false;
        main = test::MakeCamera("Main", {0, 1, 0}, {0, 1, 10}, Color::black());
        test::MakeMirror("Mirror", {0, 1, 10}, Vector3::back(), 12.0f);
        // Behind the viewer, green on its left (-x), yellow on its right.
        test::MakeBox("Left", {-2, 1, -5}, test::Unlit(Color::green()), {2, 2, 2});
        test::MakeBox("Right", {2, 1, -5}, test::Unlit(Color::yellow()), {2, 2, 2});
    });
    RunFrames(2);
    Bitmap b = Capture();
    // The boxes seen in the mirror lie where their mirror images (z = 25) project.
    auto at = [&](Vector3 world) {
        const Vector3 s = main->WorldToScreenPoint(world);
        return b.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(at({-2, 1, 25}), Color32(0, 255, 0), 10)) << Str(at({-2, 1, 25}));
    EXPECT_TRUE(Near(at({2, 1, 25}), Color32(255, 235, 4), 12)) << Str(at({2, 1, 25}));
    EXPECT_TRUE(Near(at({0, 4, 25}), Color32(0, 0, 0), 10)) << Str(at({0, 4, 25}));
}
