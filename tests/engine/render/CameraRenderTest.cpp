/*
 * Draws small scenes through the whole render path and checks single pixels of the result. A test
 * loads a scene, runs at least one frame so that the cameras draw, then reads the window with
 * Capture or a render texture with ReadPixels; the mirror test calls Render itself instead. Pixel
 * positions rest on a window 256 pixels square with (0, 0) at the lower left. Scenes mostly use
 * unlit colours, and those that need lighting compare two readings with each other.
 */
#include "GLTestSupport.h"
#include "SceneKit.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture2D.h"

using namespace eng;
using test::Near;
using test::Str;

class CameraRender : public test::GLEngineTest {};

TEST_F(CameraRender, HigherDepthDrawsLaterAndEachCameraClearsOnlyItsViewport) {
    ASSERT_NE(window, nullptr);
    LoadScene([](Scene&) {
        // Created in the "wrong" order: depth decides, not creation.
        auto* right = test::MakeCamera("Right", {0, 0, -5}, {0, 0, 0}, Color::green());
        // This camera draws last, so if its clear ignored the rectangle, the left half would come
        // out green instead of blue.
        right->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
        right->depth = 2;
        auto* full = test::MakeCamera("Full", {0, 0, -5}, {0, 0, 0}, Color::blue());
        full->depth = 1;
        auto* left = test::MakeCamera("Left", {0, 0, -5}, {0, 0, 0}, Color::red());
        left->rect = Rect(0.0f, 0.0f, 0.5f, 1.0f);
        left->depth = 0;
    });
    RunFrames(1);
    Bitmap b = Capture();
    // Left drew first, then Full over everything, then Right over its half.
    EXPECT_TRUE(Near(b.GetPixel(40, 128), Color32(0, 0, 255))) << Str(b.GetPixel(40, 128));
    EXPECT_TRUE(Near(b.GetPixel(200, 128), Color32(0, 255, 0))) << Str(b.GetPixel(200, 128));
}

TEST_F(CameraRender, ViewportCameraDrawsItsSceneInsideItsRectangle) {
    LoadScene([](Scene&) {
        auto* main = test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0}, Color::black());
        main->depth = 0;
        auto* inset = test::MakeCamera("Minimap", {0, 0, -5}, {0, 0, 0}, Color::white());
        inset->rect = Rect(0.75f, 0.75f, 0.25f, 0.25f);
        inset->depth = 1;
        test::MakeBox("Box", {0, 0, 0}, test::Unlit(Color::red()));
    });
    RunFrames(1);
    Bitmap b = Capture();
    const Camera* inset = GameObject::Find("Minimap")->GetComponent<Camera>();
    // On a 256 pixel window, 0.75 * 256 = 192 is the corner and 0.25 * 256 = 64 the side, which
    // puts the inset's centre at 192 + 32 = 224.
    EXPECT_EQ(inset->pixelRect(), Rect(192, 192, 64, 64));
    // The box at the centre of each view: the screen's centre and the inset's centre.
    EXPECT_TRUE(Near(b.GetPixel(128, 128), Color32(255, 0, 0))) << Str(b.GetPixel(128, 128));
    EXPECT_TRUE(Near(b.GetPixel(224, 224), Color32(255, 0, 0))) << Str(b.GetPixel(224, 224));
    // Three pixels inside the inset's left edge, clear of the box, so the inset's own white
    // background shows. The next check, at 180, is 12 pixels outside that edge and finds the main
    // camera's black.
    EXPECT_TRUE(Near(b.GetPixel(195, 250), Color32(255, 255, 255))) << Str(b.GetPixel(195, 250));
    EXPECT_TRUE(Near(b.GetPixel(180, 250), Color32(0, 0, 0))) << "outside the inset";
}

TEST_F(CameraRender, CullingMaskHidesLayersFromOneCameraOnly) {
    LoadScene([](Scene&) {
        auto* c = test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0}, Color::black());
        // All layers but Water. The box fills the centre of the view, so the black pixel read
        // there means it was skipped.
        c->cullingMask = ~(1u << LayerMask::Water);
        auto* water = test::MakeBox("Water", {0, 0, 0}, test::Unlit(Color::blue()));
        water->gameObject().SetLayer(LayerMask::Water);
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Capture().GetPixel(128, 128), Color32(0, 0, 0)));
}

TEST_F(CameraRender, RenderTextureCameraDrawsIntoItsTextureAndOthersCanShowIt) {
    auto rt = std::make_shared<RenderTexture>(64, 64, 16, "Mirror");
    LoadScene([&](Scene&) {
        auto* cam = test::MakeCamera("Texture Camera", {0, 0, -5}, {0, 0, 0}, Color::yellow());
        cam->targetTexture = rt;
        // Lower depths draw earlier, and the texture has to be filled before the main camera shows
        // it, since just one frame is run.
        cam->depth = -1;
        // The two masks keep the cameras apart. If the main camera saw layer 3, the red box itself
        // would cover the centre of the window, and the check there would pass without the texture
        // being shown.
        cam->cullingMask = 1u << 3;
        auto* red = test::MakeBox("Red", {0, 0, 0}, test::Unlit(Color::red()));
        red->gameObject().SetLayer(3);
        // The main camera sees only a quad showing the texture.
        auto* main = test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0}, Color::black());
        main->cullingMask = 1u << 0;
        auto screen = std::make_shared<Material>("Unlit/Texture", "Screen");
        screen->SetMainTexture(rt);
        // Large enough to fill the main view, so a pixel near the window's corner must show the
        // yellow of the texture's corner and not the black background.
        test::MakeBox("Screen", {0, 0, 20}, screen, {40, 40, 0.1f});
    });
    RunFrames(1);
    Bitmap tex;
    ASSERT_TRUE(engine.GetSystem<RenderSystem>().ReadPixels(tex, rt.get()));
    ASSERT_EQ(tex.width(), 64);
    EXPECT_TRUE(Near(tex.GetPixel(32, 32), Color32(255, 0, 0))) << Str(tex.GetPixel(32, 32));
    // Color::yellow() reads back as 255, 235, 4, not as full red and green.
    EXPECT_TRUE(Near(tex.GetPixel(2, 2), Color32(255, 235, 4))) << Str(tex.GetPixel(2, 2));
    Bitmap screen = Capture();
    EXPECT_TRUE(Near(screen.GetPixel(128, 128), Color32(255, 0, 0), 12)) << Str(screen.GetPixel(128, 128));
    EXPECT_TRUE(Near(screen.GetPixel(6, 6), Color32(255, 235, 4), 12)) << Str(screen.GetPixel(6, 6));
}

TEST_F(CameraRender, CustomViewMatrixAndInvertedCullingRenderAMirroredView) {
    auto rt = std::make_shared<RenderTexture>(64, 64);
    Camera* mirror = nullptr;
    LoadScene([&](Scene&) {
        mirror = test::MakeCamera("Mirror", {0, 0, -5}, {0, 0, 0}, Color::black());
        mirror->targetTexture = rt;
        // Must be off before any frame runs, so that the only picture in the texture is the one
        // made by Render below.
        mirror->SetEnabled(false);  // drawn by hand
        // A box to the camera's right (+X).
        test::MakeBox("Right", {1.5f, 0, 0}, test::Unlit(Color::green()));
    });
    // Mirror the view in the plane x = 0: the box shows on the left of the picture.
    Matrix4x4 flip = Matrix4x4::Scale({-1, 1, 1});
    // The flip is on the right, so it acts on world points before the view does: the box at x =
    // 1.5 is seen as if it stood at -1.5.
    mirror->SetWorldToCameraMatrix(mirror->worldToCameraMatrix() * flip);
    auto& rs = engine.GetSystem<RenderSystem>();
    // A mirrored view reverses the winding of the triangles on screen, so without this the box's
    // front faces would be culled. The flag belongs to the render system, not the camera, and has
    // to be cleared again before anything else is drawn.
    rs.invertCulling = true;
    mirror->Render();
    rs.invertCulling = false;
    Bitmap b;
    ASSERT_TRUE(rs.ReadPixels(b, rt.get()));
    EXPECT_TRUE(Near(b.GetPixel(14, 32), Color32(0, 255, 0))) << "mirrored to the left " << Str(b.GetPixel(14, 32));
    // Column 50 is where the box would show unmirrored, as far right of the middle (32) as column
    // 14 is left of it.
    EXPECT_TRUE(Near(b.GetPixel(50, 32), Color32(0, 0, 0))) << Str(b.GetPixel(50, 32));
}

TEST_F(CameraRender, MissingShaderDrawsMagentaWithOneLogLine) {
    // Has to exist before the scene is loaded and drawn, or it could miss the one warning.
    LogCapture log;
    LoadScene([](Scene&) {
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0}, Color::black());
        test::MakeBox("Odd", {0, 0, 0}, std::make_shared<Material>("Custom/DoesNotExist"));
    });
    // Several frames, so that a warning repeated on each draw would push the count past 1.
    RunFrames(3);
    EXPECT_TRUE(Near(Capture().GetPixel(128, 128), Color32(255, 0, 255))) << Str(Capture().GetPixel(128, 128));
    EXPECT_EQ(log.countOf(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("Custom/DoesNotExist"));
}

TEST_F(CameraRender, MissingTextureDrawsMagentaWithOneLogLine) {
    LogCapture log;
    LoadScene([](Scene&) {
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0}, Color::black());
        auto m = std::make_shared<Material>("Unlit/Texture");
        m->SetMainTexture(Texture2D::LoadPng("no/such/picture.png"));
        test::MakeBox("Odd", {0, 0, 0}, m);
        auto m2 = std::make_shared<Material>("Unlit/Texture");
        // A second material asks for the same missing file. The count of 1 below therefore covers
        // two loads as well as two frames: one line per path, not one per material or per draw.
        m2->SetMainTexture(Texture2D::LoadPng("no/such/picture.png"));
        test::MakeBox("Odd2", {2, 0, 0}, m2);
    });
    RunFrames(2);
    EXPECT_TRUE(Near(Capture().GetPixel(128, 128), Color32(255, 0, 255))) << Str(Capture().GetPixel(128, 128));
    EXPECT_EQ(log.countOf(LogLevel::Warning), 1);
}

TEST_F(CameraRender, DetailAlbedoKeywordDoublesTheDetailTexture) {
    auto detail = std::make_shared<Texture2D>(2, 2);
    detail->Fill(Color(0.25f, 0.25f, 0.25f));
    detail->Apply();
    std::shared_ptr<Material> m;
    LoadScene([&](Scene&) {
        // Fog would blend its own colour into the pixels that are compared by value below.
        RenderSettings::fog = false;
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0}, Color::black());
        m = std::make_shared<Material>("Standard");
        m->SetColor(Color::black());
        m->SetColor("_EmissionColor", Color(0.5f, 0.5f, 0.5f));
        m->SetTexture("_DetailAlbedoMap", detail);
        test::MakeBox("Box", {0, 0, 0}, m);
    });
    RunFrames(1);
    const Color32 plain = Capture().GetPixel(128, 128);
    // Albedo black: only emission shows, with or without the keyword.
    m->SetColor(Color::white());
    // With emission gone, the pixel depends on albedo and light alone. Nothing but the keyword
    // changes between the next two readings, so their ratio is the effect of the detail texture,
    // whatever the light: a reading of 200 without it should become about 100.
    m->SetColor("_EmissionColor", Color::black());
    RunFrames(1);
    const Color32 without = Capture().GetPixel(128, 128);
    m->EnableKeyword("_DETAIL_MULX2");
    RunFrames(1);
    const Color32 with = Capture().GetPixel(128, 128);
    EXPECT_TRUE(Near(plain, Color32(128, 128, 128), 3)) << Str(plain);
    // 0.25 x 2 = half as bright.
    EXPECT_NEAR(with.r, without.r / 2, 3) << Str(with) << " vs " << Str(without);
}

TEST_F(CameraRender, ACameraWithItsOwnSkyboxDrawsItsSkyColours) {
    LoadScene([](Scene&) {
        auto* cam = test::MakeCamera("Main", {0, 0, 0}, {0, 5, 100});
        cam->clearFlags = CameraClearFlags::Skybox;
        auto sky = std::make_shared<Material>("Unlit/Color", "Night");
        // All three bands get the same colour, so the result does not depend on which part of the
        // sky the pixel looks at. 0.1 * 255 = 25.5 and 0.3 * 255 = 76.5 give the expected 26 and
        // 77.
        for (const char* name : {"_SkyTopColor", "_SkyHorizonColor", "_SkyGroundColor"})
            sky->SetColor(name, Color(0.1f, 0.0f, 0.3f));
        cam->gameObject().AddComponent<Skybox>()->material = sky;
        cam->gameObject().AddComponent<FlareLayer>();
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Capture().GetPixel(128, 250), Color32(26, 0, 77), 3)) << Str(Capture().GetPixel(128, 250));
}

TEST_F(CameraRender, MirroredObjectsKeepTheirFrontFaces) {
    LoadScene([](Scene&) {
        // Looks almost straight down on the sheets. The small offset in z keeps the view direction
        // from being parallel to the up axis, which would leave the camera's roll undefined.
        test::MakeCamera("Main", {0, 10, -0.01f}, {0, 0, 0});
        for (float sx : {-1.0f, 1.0f}) {
            auto* go = GameObject::Create("Sheet");
            go->transform().SetPosition({sx * 2.0f, 0, 0});
            // For sx = -1 the scale mirrors the sheet and reverses its triangles' winding. Unless
            // the renderer allows for that, the left sheet is culled as if seen from behind and
            // its pixel is not red.
            go->transform().SetLocalScale({sx, 1, 1});
            go->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Plane(3, 3));
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(test::Unlit(Color::red()));
        }
    });
    RunFrames(1);
    const Camera* cam = GameObject::Find("Main")->GetComponent<Camera>();
    // The pixels to read come from the camera itself, so the test does not depend on its field of
    // view.
    const Vector3 left = cam->WorldToScreenPoint({-2, 0, 0});
    const Vector3 right = cam->WorldToScreenPoint({2, 0, 0});
    Bitmap b = Capture();
    EXPECT_TRUE(Near(b.GetPixel(static_cast<int>(left.x), static_cast<int>(left.y)), Color32(255, 0, 0)));
    EXPECT_TRUE(Near(b.GetPixel(static_cast<int>(right.x), static_cast<int>(right.y)), Color32(255, 0, 0)));
}

TEST_F(CameraRender, RotatedAndStretchedObjectsAreLitOnTheSideFacingTheSun) {
    LoadScene([](Scene&) {
        RenderSettings::fog = false;
        test::MakeCamera("Main", {0, 0, -6}, {0, 0, 0});
        auto* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->shadows = LightShadows::None;
        sun->transform().SetRotation(Quaternion::Euler(0, -90, 0));  // shining towards -X, from the right
        auto grey = std::make_shared<Material>("Standard");
        grey->SetColor(Color(0.5f, 0.5f, 0.5f));
        auto* box = test::MakeBox("Box", {0, 0, 0}, grey, {2, 2, 2});
        // Turned by 45 degrees, the box shows the camera two upright faces, with normals of about
        // (0.71, 0, -0.71) on the right and (-0.71, 0, -0.71) on the left. Only the right one
        // faces the sun at +X. The uneven scale set next must not bend these normals.
        box->transform().SetRotation(Quaternion::Euler(0, 45, 0));
        box->transform().SetLocalScale({1.0f, 1.0f, 0.6f});
    });
    RunFrames(1);
    Bitmap b = Capture();
    // One pixel on each face, 28 to either side of the middle column at 128. Only the difference
    // counts, so light that reaches both faces equally does not matter.
    const Color32 left = b.GetPixel(100, 128), right = b.GetPixel(156, 128);
    EXPECT_GT(right.r, left.r + 40) << "the right face looks at the sun: " << Str(left) << " " << Str(right);
}
