/*
 * Checks the on-screen frame time figures in two ways. The first tests feed made-up frame lengths
 * and draw counts straight into an overlay object and compare its text, so they need neither an
 * engine nor a window. The last test goes through the render system instead, drawing into the
 * shared GL window and counting light and dark pixels in the corner where the text belongs.
 */
#include "GLTestSupport.h"
#include "SceneKit.h"
#include "engine/render/FrameTimeOverlay.h"

using namespace eng;

TEST(FrameTimeOverlayFigures, AverageHalfASecondOfFramesAndNameTheWorst) {
    struct Case {
        const char* what;
        int steady;        // frames of 1/64 s
        double hitch;      // then one frame this long (0: none)
        const char* want;  // the first line
    };
    // The hitch case fills the half second exactly: 16 / 64 s + 0.25 s = 0.5 s for 17 frames, so
    // 34 fps and 500 / 17 = 29.4 ms on average. 31 steady frames make only 0.484 s, which leaves
    // the placeholder standing.
    const Case cases[] = {
        {"steady", 32, 0.0, "64 fps  15.6 ms  (worst 15.6)"},
        {"one hitch", 16, 0.25, "34 fps  29.4 ms  (worst 250.0)"},
        {"under half a second", 31, 0.0, "-- fps"},
    };
    for (const Case& c : cases) {
        FrameTimeOverlay overlay;
        RenderStats drawn;
        drawn.drawItems = 134;
        drawn.triangles = 32163;
        for (int i = 0; i < c.steady; ++i) overlay.AddFrame(1.0 / 64.0, drawn, "FXAA");
        if (c.hitch > 0.0) overlay.AddFrame(c.hitch, drawn, "FXAA");
        const std::string& text = overlay.text();
        EXPECT_EQ(text.substr(0, text.find('\n')), c.want) << c.what;
        if (text != "-- fps") {
            EXPECT_EQ(text.substr(text.find('\n') + 1), "134 draws  32.2k triangles  AA FXAA");
        }
    }
}

TEST(FrameTimeOverlayFigures, EachHalfSecondStartsAfresh) {
    FrameTimeOverlay overlay;
    RenderStats drawn;
    drawn.triangles = 950;
    // This frame fills a half second by itself. If it leaked into the next one, the worst figure
    // would read 500.0 rather than 15.6.
    overlay.AddFrame(0.5, drawn, "off");  // a slow first frame (the scene loading)
    for (int i = 0; i < 32; ++i) overlay.AddFrame(1.0 / 64.0, drawn, "MSAA 4x");
    EXPECT_EQ(overlay.text(), "64 fps  15.6 ms  (worst 15.6)\n0 draws  950 triangles  AA MSAA 4x");
    // 1/64 is exact in binary, so 32 of them add up to 0.5 without rounding.
    EXPECT_DOUBLE_EQ(overlay.framesPerSecond(), 64.0);
    EXPECT_DOUBLE_EQ(overlay.frameMilliseconds(), 15.625);
}

class FrameTimeOverlayPixels : public test::GLEngineTest {};

// Light text on a dark backing in the top-left corner, over the scene, only while it is shown.
TEST_F(FrameTimeOverlayPixels, IsDrawnInTheCornerOnlyWhileVisible) {
    ASSERT_NE(window, nullptr);
    LoadScene([](Scene&) { test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0}, Color(0.5f, 0.5f, 0.5f, 1.0f)); });
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    for (bool shown : {true, false}) {
        rs.frameTimeOverlay().visible = shown;
        RunFrames(1);
        const Bitmap b = Capture();
        int light = 0, dark = 0;
        // Rows count upwards from the bottom, so the top 40 rows are the highest y values.
        for (int y = kHeight - 40; y < kHeight; ++y)
            for (int x = 0; x < 100; ++x) {
                // The grey background of about 128 falls between both limits and counts as neither
                // light nor dark.
                const int v = b.GetPixel(x, y).r;
                light += v > 200;
                dark += v < 60;
            }
        if (shown) {
            EXPECT_GT(light, 15) << "the figures";
            EXPECT_GT(dark, 300) << "their backing";
        } else {
            EXPECT_EQ(light + dark, 0);
        }
        EXPECT_TRUE(test::Near(b.GetPixel(128, 128), Color32(128, 128, 128)));
    }
}
