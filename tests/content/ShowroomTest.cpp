/*
 * Draws the demo scene into a hidden window and judges the result by reading pixels back, then
 * runs the same scene without a window. The pixel tests share one window from ShowroomWindow; Show
 * builds the scene, runs two frames and copies the picture into `frame`, which the tests sample at
 * positions taken from interface rectangles. Reading of real input is switched off, so clicks come
 * only from the pointer events a test sends. Quality level is global state, which one test lowers
 * to compare the picture with and without shadows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "content/scene/Showroom.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ui/GameTheme.h"
#include "tests/support/EngineTest.h"

using namespace eng;
using content::Showroom;
using game::GameTheme;

namespace {

// Opened on the first call and kept for the whole process. `tried` stops a failed open from being
// repeated, so the failure is reported once and later callers just get null.
Window* ShowroomWindow() {
    static std::unique_ptr<Window> window;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The last argument, 0, leaves a driver already set in the environment alone. It has to be
        // set before the window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.hidden = true;
        o.resizable = false;
        o.highDpi = false;
        o.vsync = false;
        o.msaaSamples = 0;
        std::string error;
        window = Window::Open(o, &error);
        if (!window) ADD_FAILURE() << "no GL window: " << error;
    }
    return window.get();
}

// The sum of three 8-bit channels, from 0 for black to 765 for white. The thresholds in the tests
// are on this scale.
int Brightness(Color32 c) { return c.r + c.g + c.b; }
// Compares channel by channel, so a large error in one cannot be hidden by the others. A
// difference equal to the tolerance still passes.
bool Close(Color32 a, Color32 b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Does the segment from a to b pass through the box?
bool SegmentHitsBox(Vector3 a, Vector3 b, const Bounds& box) {
    // Keeps the part of the segment, as fractions from 0 to 1, that lies between the box's faces
    // on the axes seen so far. If x allows 0.4 to 0.6 and y allows 0.7 to 0.9, nothing is left and
    // it misses.
    float t0 = 0.0f, t1 = 1.0f;
    const Vector3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these two faces would divide by almost zero. It misses if it
        // starts outside them, and otherwise this axis sets no limit.
        if (std::fabs(d[i]) < 1e-9f) {
            if (a[i] < box.min()[i] || a[i] > box.max()[i]) return false;
            continue;
        }
        float n = (box.min()[i] - a[i]) / d[i], f = (box.max()[i] - a[i]) / d[i];
        // When the segment runs towards lower values the far face is met first, so the two
        // fractions change places.
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

// The demo scene drawn with GL at 1280 x 720, checked pixel by pixel.
class ShowroomPixels : public test::EngineTest {
protected:
    // Render settings and quality are static and may hold what an earlier test left, so both are
    // set before the scene is built.
    ShowroomPixels() {
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(2);
        window = ShowroomWindow();
        if (window) engine.GetSystem<RenderSystem>().UseWindow(*window);
        engine.GetSystem<EventSystem>().readsInput = false;
    }
    // Puts the quality level back for the tests that follow, including after the shadow test,
    // which leaves it at 0.
    ~ShowroomPixels() override { QualitySettings::SetQualityLevel(2); }
    // The frames must run before the read, because ReadPixels copies what has been drawn. `frame`
    // keeps that picture until the next read.
    void Show() {
        LoadScene(&Showroom::Build, Showroom::kSceneName);
        RunFrames(2);
        engine.GetSystem<RenderSystem>().ReadPixels(frame);
    }
    Rect ScreenRect(const char* path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        // A wrong path records a failure and gives an empty rectangle, so the test goes on without
        // dereferencing null.
        return go ? go->GetComponent<RectTransform>()->screenRect() : Rect();
    }
    // The casts cut off the fraction: x = 100.7 reads pixel column 100.
    Color32 At(float x, float y) const { return frame.GetPixel(static_cast<int>(x), static_cast<int>(y)); }

    Window* window = nullptr;
    Bitmap frame;
};

TEST_F(ShowroomPixels, TheButtonShowsItsColourInsideItsRectangle) {
    ASSERT_NE(window, nullptr);
    Show();
    ASSERT_EQ(frame.width(), 1280);
    const Rect r = ScreenRect("Canvas/Panel/SelectButton");
    const Color32 want = GameTheme::primary.ToColor32();
    // Left and right of the label, well inside the rounded corners.
    for (float fx : {0.08f, 0.92f}) {
        // Samples 8% and 92% of the way across on the middle row. The tolerance of 3 allows for
        // rounding of the colour.
        const Color32 c = At(r.x + r.width * fx, r.center().y);
        EXPECT_TRUE(Close(c, want, 3)) << fx << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // Just outside it is the dark panel.
    EXPECT_LT(Brightness(At(r.x - 6, r.center().y)), 150);
    // The label is drawn in white over the middle.
    int white = 0;
    for (float x = r.x; x < r.xMax(); x += 1.0f)
        if (Brightness(At(x, r.center().y)) > 720) ++white;
    EXPECT_GT(white, 10);
}

TEST_F(ShowroomPixels, TheFilledBarCoversItsFillAmountOfTheTrack) {
    Show();
    const Rect track = ScreenRect("Canvas/HudPanel/NitroBar Track");
    const Color32 fill = GameTheme::accent.ToColor32();
    int filled = 0, total = 0;
    // Walks the middle row one pixel at a time from the first whole column inside the track.
    // `total` goes up in the loop header, so it counts columns whether or not they match.
    for (float x = std::ceil(track.x); x < track.xMax(); x += 1.0f, ++total)
        if (Close(At(x, track.center().y), fill, 6)) ++filled;
    // The error allowed is two columns: for a track 200 wide, the filled share may be off by 0.01.
    EXPECT_NEAR(static_cast<float>(filled) / total, Showroom::kNitroFill, 2.0f / total);
    // Filled from the left: the first pixel is fill, the last is track.
    EXPECT_TRUE(Close(At(track.x + 1, track.center().y), fill, 6));
    EXPECT_FALSE(Close(At(track.xMax() - 2, track.center().y), fill, 40));
}

TEST_F(ShowroomPixels, TextIsDrawnInsideItsRectangleAndNowhereAround) {
    Show();
    const Rect r = ScreenRect("Canvas/Panel/Title");
    int inside = 0, outside = 0;
    // Scans the rectangle grown by 8 pixels on each side, so letters that spill over its edge are
    // found.
    for (int y = static_cast<int>(r.y) - 8; y < static_cast<int>(r.yMax()) + 8; ++y)
        for (int x = static_cast<int>(r.x) - 8; x < static_cast<int>(r.xMax()) + 8; ++x) {
            // Only nearly white pixels count, so the dimmer blended edges of letters are ignored
            // both inside and outside.
            if (Brightness(frame.GetPixel(x, y)) < 690) continue;
            // The half pixel moves the test to the pixel's centre, so pixels on the border fall on
            // a definite side.
            if (r.Contains(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)))
                ++inside;
            else
                ++outside;
        }
    // Asks for 8% of the area: a title box of 300 by 40 needs more than 960 bright pixels.
    EXPECT_GT(inside, static_cast<int>(r.width * r.height * 0.08f)) << "the title's letters";
    EXPECT_EQ(outside, 0);
}

TEST_F(ShowroomPixels, TheTrucksShadowsAreDarkerThanTheLitGround) {
    Show();
    // A copy, because the second ReadPixels below overwrites `frame`.
    const Bitmap withShadows = frame;
    // Quality level 0 turns shadows off, as the check below confirms. The scene is not rebuilt, so
    // the two pictures can be compared pixel for pixel.
    QualitySettings::SetQualityLevel(0);
    RunFrames(1);
    engine.GetSystem<RenderSystem>().ReadPixels(frame);
    const Bitmap lit = frame;
    EXPECT_FALSE(engine.GetSystem<RenderSystem>().lighting().shadows);

    const Camera* cam = Camera::main();
    const Vector3 toSun = engine.GetSystem<RenderSystem>().lighting().sunDirection;
    const Vector3 eye = cam->transform().position();
    int checked = 0;
    for (int i = 0; i < Showroom::kTrucks; ++i) {
        GameObject* truck = GameObject::Find(("Truck " + std::to_string(i)).c_str());
        // Points inside the body, so their shadows fall well inside the truck's shadow.
        for (float x : {-0.4f, 0.4f})
            for (float z : {-1.6f, -0.5f, 0.5f, 1.6f}) {
                const Vector3 inBody = truck->transform().TransformPoint({x, 2.3f, z});
                // Follows the sun's ray back down to height 0. With the point at height 2.3 and
                // toSun.y = 0.5 the factor is 4.6, which takes off exactly 2.3. This relies on the
                // sun being above the horizon.
                const Vector3 spot = inBody - toSun * (inBody.y / toSun.y);
                // Only spots the camera sees (no truck in between) and no panel covers.
                bool hidden = false;
                // Tests the line of sight against the bounds of each truck, including the one
                // casting the shadow. The end point is raised by 0.05 to keep it just off the
                // ground.
                for (int j = 0; j < Showroom::kTrucks; ++j)
                    hidden = hidden || SegmentHitsBox(eye, spot + Vector3(0, 0.05f, 0),
                                                      GameObject::Find(("Truck " + std::to_string(j)).c_str())
                                                          ->GetComponent<MeshRenderer>()
                                                          ->bounds());
                const Vector3 s = cam->WorldToScreenPoint(spot);
                if (hidden || s.x < 0 || s.y < 0 || s.x >= 1280 || s.y >= 720 || UISystem::Get().Raycast({s.x, s.y}))
                    continue;
                const Color32 dark = withShadows.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
                const Color32 bright = lit.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
                // Integer form of "less than 80% as bright": where the lit ground reads 400, the
                // shadow must be below 320.
                EXPECT_LT(Brightness(dark) * 10, Brightness(bright) * 8)
                    << "truck " << i << " shadow at " << s.x << "," << s.y;
                ++checked;
            }
    }
    // Skipped spots check nothing, so a minimum is required; otherwise a view with no usable spot
    // would pass.
    EXPECT_GE(checked, 4) << "shadows in view";
}

TEST_F(ShowroomPixels, ClickingTheButtonChangesTheStatusText) {
    Show();
    Text* status = GameObject::Find("Canvas/Panel/StatusText")->GetComponent<Text>();
    // Taken before the first click so that the last check can show the text really changed.
    const std::string before = status->text();
    const Rect r = ScreenRect("Canvas/Panel/SelectButton");
    auto& events = engine.GetSystem<EventSystem>();
    // A press and a release at the same point make one click. The second pair shows that clicking
    // again moves on to another name and does not repeat the first.
    events.ProcessPointer(0, r.center(), true);
    events.ProcessPointer(0, r.center(), false);
    EXPECT_EQ(status->text(), "SANDSTORM selected");
    events.ProcessPointer(0, r.center(), true);
    events.ProcessPointer(0, r.center(), false);
    EXPECT_EQ(status->text(), "MUDSLINGER selected");
    EXPECT_NE(before, status->text());
}

// The same scene with no GL at all: cameras, culling and the interface still run.
class ShowroomHeadless : public test::EngineTest {};

// Covers what must work without pixels: the render statistics are still filled in, rectangles are
// still laid out and clicks still reach the button.
TEST_F(ShowroomHeadless, RunsWithTheNullBackendAndStillLaysOutAndRoutesClicks) {
    engine.GetSystem<EventSystem>().readsInput = false;
    LoadScene(&Showroom::Build, Showroom::kSceneName);
    RunFrames(3);
    auto& rs = engine.GetSystem<RenderSystem>();
    EXPECT_FALSE(rs.drawsPixels());
    EXPECT_EQ(rs.stats().cameras, 1);
    EXPECT_GT(rs.stats().triangles, 28000) << "eight trucks and the world";
    EXPECT_GT(rs.stats().shadowCasters, 8);
    EXPECT_GT(rs.stats().uiVertices, 1000);
    // An upper limit: a change that splits the interface into more draws fails here even if the
    // picture would look the same.
    EXPECT_LE(rs.stats().uiBatches, 3) << "one atlas: the interface batches into few draws";
    const Rect r = GameObject::Find("Canvas/Panel/SelectButton")->GetComponent<RectTransform>()->screenRect();
    // A width of 528 units scaled by two thirds is 352 pixels, so this checks that the canvas
    // scale is applied without a window.
    EXPECT_NEAR(r.width, 528.0f * 2.0f / 3.0f, 0.01f);
    auto& events = engine.GetSystem<EventSystem>();
    events.ProcessPointer(0, r.center(), true);
    events.ProcessPointer(0, r.center(), false);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/StatusText")->GetComponent<Text>()->text(), "SANDSTORM selected");
}
