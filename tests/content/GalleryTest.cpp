/*
 * Runs the Gallery scene twice, once for its contents and once for its picture. The first test
 * counts turntables and icons and lets two seconds pass to see movement. The second renders into a
 * hidden window and samples a few pixels, and is skipped where no window can be opened. Each test
 * owns its engine, while the fixture registers the scenes beforehand and clears built resources
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "content/gallery/Flyover.h"
#include "content/gallery/Turntable.h"
#include "content/icons/GameIcons.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"

namespace {

using eng::GameObject;
using eng::Vector3;

class GalleryTest : public ::testing::Test {
protected:
    GalleryTest() { content::RegisterScenes(); }
    ~GalleryTest() override { eng::Resources::ClearBuilt(); }
};

TEST_F(GalleryTest, ShowsEveryVehicleOnATurntableUnderAFlyingCamera) {
    eng::Engine engine;
    ASSERT_TRUE(engine.LoadSceneNow("Gallery"));
    engine.Frame(1.0 / 60.0);
    std::vector<content::Turntable*> tables;
    GameObject::Find("Showcase")->GetComponentsInChildren(tables);
    ASSERT_EQ(tables.size(), 8u) << "six styles, the rival and the motorbike";
    for (auto* t : tables) EXPECT_EQ(t->transform().childCount(), 1);
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->GetComponent<content::Flyover>(), nullptr);
    Vector3 start = cam->transform().position();
    // Position and yaw are noted before 120 frames of 1/60 s, which is two seconds. The yaw check
    // needs the table to end at a different angle, so a speed that makes whole turns in that time
    // would fail it.
    float yaw = tables[0]->transform().eulerAngles().y;
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_GT(Vector3::Distance(start, cam->transform().position()), 5.0f) << "the camera flies";
    EXPECT_NE(tables[0]->transform().eulerAngles().y, yaw) << "the tables turn";
    std::vector<eng::Image*> images;
    GameObject::Find("IconSheet")->GetComponentsInChildren(images);
    size_t icons = 0;
    // The condition adds 1 or 0. An icon image without a sprite is not counted, so it shows up as
    // a total below the number of icons.
    for (auto* i : images) icons += i->gameObject().name().rfind("Icons/", 0) == 0 && i->sprite != nullptr;
    EXPECT_EQ(icons, content::GameIcons::All().size());
}

// The Gallery drawn for real (software GL, off screen): sky on top, the dark icon panel on the
// right, and nothing magenta (a missing shader or texture).
TEST_F(GalleryTest, DrawsTheSkyTheIconPanelAndNoMissingMaterial) {
    eng::WindowOptions wo;
    // The sample positions further down are fixed pixels in a 640 x 360 picture, so the size must
    // not change; high DPI and multisampling are turned off.
    wo.width = 640;
    wo.height = 360;
    wo.hidden = true;
    wo.resizable = false;
    wo.highDpi = false;
    wo.vsync = false;
    wo.msaaSamples = 0;
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::Open(wo, &error);
    if (!window) GTEST_SKIP() << "no GL window here: " << error;
    eng::Bitmap shot;
    {
        // The inner block ends the engine's life before window.reset(), so the engine is gone by
        // the time the window it draws to closes.
        eng::Engine engine;
        auto& rs = engine.GetSystem<eng::RenderSystem>();
        rs.UseWindow(*window);
        rs.SetScreenSize(window->drawableWidth(), window->drawableHeight());
        ASSERT_TRUE(engine.LoadSceneNow("Gallery"));
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(rs.ReadPixels(shot));
        // Built resources are dropped here while the engine and the window still exist; the
        // fixture's own clearing would come after both are gone.
        eng::Resources::ClearBuilt();
    }
    window.reset();
    ASSERT_EQ(shot.width(), 640);
    eng::Color32 sky = shot.GetPixel(320, 350);  // rows count from the bottom
    EXPECT_GT(sky.b, sky.r) << "a blue sky at the top";
    eng::Color32 panel = shot.GetPixel(595, 78);  // the empty end of the last row of icons
    eng::Color32 beside = shot.GetPixel(470, 78);  // the sunlit ground left of the panel
    EXPECT_LT(panel.r + panel.g + panel.b, 160) << "the icon panel is near black";
    // The first check is absolute, under 160 of a possible 765. This one is relative: the panel
    // must have less than a third of the brightness of the ground beside it.
    EXPECT_LT(3 * (panel.r + panel.g + panel.b), beside.r + beside.g + beside.b) << "and darkens what is behind it";
    int magenta = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            eng::Color32 c = shot.GetPixel(x, y);
            magenta += c.r > 240 && c.b > 240 && c.g < 30;
        }
    EXPECT_EQ(magenta, 0);
}

}  // namespace
