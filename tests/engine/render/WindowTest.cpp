/*
 * Tests real windows and their GL contexts: opening with fallback or failure, mesh and text
 * changes read back as pixels, and the built-in shaders on OpenGL ES. A test that opens a second
 * window in this process destroys it and then makes the shared window's context current again,
 * because other tests draw through that one. The missing driver is tried in a child process, which
 * keeps the changed environment out of this one.
 */
#include "GLTestSupport.h"
#include "SceneKit.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"

using namespace eng;
using test::Near;
using test::Str;

TEST(WindowOpen, AContextRefusedWithMultisamplingIsRetriedWithFewerSamples) {
    test::SharedGLWindow(256, 256);  // SDL's video is up with the offscreen driver
    LogCapture log;
    WindowOptions o;
    o.hidden = true;
    o.width = o.height = 64;
    o.msaaSamples = 64;  // more than any driver offers
    std::string error;
    auto w = Window::Open(o, &error);
    ASSERT_NE(w, nullptr) << error;
    EXPECT_LT(w->msaaSamples(), 64);
    EXPECT_TRUE(log.contains("refused 64x multisampling"));
    EXPECT_FALSE(w->glRenderer().empty());
    w.reset();
    if (Window* shared = test::SharedGLWindow(256, 256)) shared->MakeCurrent();
}

TEST(WindowOpenDeathTest, AVideoDriverThatIsNotThereGivesAnErrorNotACrash) {
    // This style runs the test program anew for the child instead of merely forking, so SDL starts
    // there from nothing and reads the driver name set below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 3 means Open returned null and 0 that it gave a window, while a crash would end by
    // a signal. The pattern also wants text after "error: ", so an empty message fails.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            std::string error;
            auto w = Window::Open(WindowOptions{}, &error);
            std::fprintf(stderr, "error: %s\n", error.c_str());
            std::exit(w ? 0 : 3);
        },
        testing::ExitedWithCode(3), "error: .+");
}

class DynamicMeshes : public test::GLEngineTest {};

TEST_F(DynamicMeshes, ChangesToAMeshReachTheGpuAtTheNextDraw) {
    MeshRenderer* r = nullptr;
    LoadScene([&](Scene&) {
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0});
        r = test::MakeBox("Box", {0, 0, 0}, std::make_shared<Material>("Unlit/Texture"));
    });
    RunFrames(1);
    // The material has no texture set, and the box is then drawn plain white.
    EXPECT_TRUE(Near(Capture().GetPixel(128, 128), Color32(255, 255, 255)));
    auto mesh = r->GetComponent<MeshFilter>()->mesh();
    mesh->MarkDynamic();
    // One colour for each vertex, so the whole box turns blue in a shader that reads them.
    std::vector<Color32> colors(static_cast<size_t>(mesh->vertexCount()), Color32(0, 0, 255));
    mesh->SetColors(colors);
    RunFrames(1);
    EXPECT_TRUE(Near(Capture().GetPixel(128, 128), Color32(255, 255, 255))) << "this shader ignores vertex colours";
    // This shader does use vertex colours, so the blue set earlier shows up without being written
    // again.
    auto tinted = std::make_shared<Material>("Particles/Alpha Blended");
    r->SetSharedMaterial(tinted);
    RunFrames(1);
    const Color32 c = Capture().GetPixel(128, 128);
    EXPECT_GT(c.b, 100) << Str(c);
    EXPECT_LT(c.r, 40) << Str(c);
    // Moving the vertices away empties the picture.
    std::vector<Vector3> far(mesh->vertices().size(), Vector3(0, 50, 0));
    // All vertices land on one point 50 units up, which leaves no area to draw and only the black
    // background to see.
    mesh->SetVertices(far);
    RunFrames(1);
    EXPECT_TRUE(Near(Capture().GetPixel(128, 128), Color32(0, 0, 0)));
}

TEST_F(DynamicMeshes, ThreeDTextIsDrawnInItsColour) {
    LoadScene([](Scene&) {
        RenderSettings::fog = false;
        test::MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
        auto* go = GameObject::Create("Lap");
        auto* t = go->AddComponent<TextMesh>();
        t->SetText("LAP 2/3");
        t->characterSize = 2.0f;
        t->SetColor(Color::green());
    });
    RunFrames(1);
    Bitmap b = Capture();
    int green = 0;
    // Counting over the whole picture avoids depending on where the strokes of a glyph fall.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (Near(b.GetPixel(x, y), Color32(0, 255, 0), 20)) ++green;
    EXPECT_GT(green, 500);
    EXPECT_FALSE(Near(b.GetPixel(128, 220), Color32(0, 255, 0), 20)) << "well above the line";
}

// Every built-in shader compiles as OpenGL ES 3.0 and draws the same picture there.
TEST(GlesContext, TheShadersRunOnOpenGLES3) {
    Window* shared = test::SharedGLWindow(256, 256);
    ASSERT_NE(shared, nullptr);
    WindowOptions o;
    o.hidden = true;
    o.width = o.height = 128;
    o.msaaSamples = 0;
    o.preferGles = true;
    auto es = Window::Open(o);
    ASSERT_NE(es, nullptr);
    // preferGles is a wish, and Open may still return a window with desktop OpenGL.
    if (!es->isGles()) GTEST_SKIP() << "no OpenGL ES here";
    {
        // This block ends the engine before es is destroyed, since the engine's GL objects belong
        // to that window's context.
        LogCapture log;
        Engine engine;
        engine.GetSystem<RenderSystem>().UseWindow(*es);
        engine.LoadSceneNow("Gles", [](Scene&) {
            test::MakeCamera("Main", {0, 1, -6}, {0, 0, 0}, Color::black())->gameObject().SetTag("MainCamera");
            GameObject::Create("Sun")->AddComponent<Light>()->transform().SetRotation(Quaternion::Euler(50, 30, 0));
            const char* shaders[] = {"Standard", "Transparent/Diffuse", "Unlit/Color", "Unlit/Texture",
                                     "Particles/Additive", "SkidMarks", "FX/MirrorReflection", "GUI/Text Shader"};
            // Eight boxes stand at x from -3.5 to 3.5, each 0.8 wide with gaps of 0.2, so the
            // middle row crosses one box per shader.
            float x = -3.5f;
            for (const char* name : shaders) {
                auto m = std::make_shared<Material>(name);
                m->EnableKeyword("_DETAIL_MULX2");
                test::MakeBox(name, {x, 0, 0}, m, {0.8f, 0.8f, 0.8f});
                x += 1.0f;
            }
            auto* cam2 = test::MakeCamera("Sky", {0, 0, 0}, {0, 1, 1});
            cam2->clearFlags = CameraClearFlags::Skybox;
            // The sky camera fills the top fifth, from about row 102 of 128 counted from the
            // bottom, so row 120 below lies inside it. Its higher depth draws it after the main
            // camera.
            cam2->rect = Rect(0, 0.8f, 1, 0.2f);
            cam2->depth = 1;
        });
        engine.RunFrames(2);
        Bitmap b;
        ASSERT_TRUE(engine.GetSystem<RenderSystem>().ReadPixels(b));
        EXPECT_EQ(log.countOf(LogLevel::Error), 0) << "a shader failed to compile or link";
        int lit = 0;
        // The comparison applies to the whole sum, so lit grows by 1 for each column brighter than
        // 60, not by the brightness.
        for (int x = 0; x < 128; ++x) lit += b.GetPixel(x, 64).r + b.GetPixel(x, 64).g + b.GetPixel(x, 64).b > 60;
        EXPECT_GT(lit, 64) << "the boxes across the middle";
        const Color32 sky = b.GetPixel(64, 120);
        EXPECT_GT(sky.b, 100) << "the sky above";
    }
    es.reset();
    shared->MakeCurrent();
}
