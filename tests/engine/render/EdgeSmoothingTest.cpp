#include "GLTestSupport.h"
#include "SceneKit.h"
#include "engine/math/Quaternion.h"

using namespace eng;
using test::Str;

namespace {

// Draws a white diamond (slanted edges, no smoothing of its own) in the interface pass, top right.
class DiamondPainter : public EngineSystem {
public:
    int order() const override { return 110; }  // after the cameras, as the widget set draws
    void Render() override {
        const Color32 white(255, 255, 255, 255);
        const UIVertex v[] = {{{225, 200}, {}, white, 0.0f},
                              {{250, 225}, {}, white, 0.0f},
                              {{225, 250}, {}, white, 0.0f},
                              {{200, 225}, {}, white, 0.0f}};
        const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
        UIBatch batch;
        batch.indexCount = 6;
        Engine::current().GetSystem<RenderSystem>().DrawScreenUI(v, idx, std::span<const UIBatch>(&batch, 1),
                                                                 nullptr);
    }
};

// Pixels in the square [x0, x1) x [y0, y1) that are neither near black nor near white.
int Blended(const Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 c = b.GetPixel(x, y);
            if (c.r > 24 && c.r < 231) ++n;
        }
    return n;
}

}  // namespace

class EdgeSmoothing : public test::GLEngineTest {
protected:
    ~EdgeSmoothing() override { QualitySettings::edgeSmoothing = true; }
};

TEST_F(EdgeSmoothing, RunsWhenTheLevelAsksForAntiAliasingThatTheWindowCannotGive) {
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->msaaSamples(), 0);
    struct Case {
        int antiAliasing;
        bool edgeSmoothing;
        bool want;
    };
    const Case cases[] = {
        {4, true, true},    // High on a window without multisampling: the pass stands in
        {2, true, true},    // Medium likewise
        {0, true, false},   // Low asks for no anti-aliasing at all
        {4, false, false},  // switched off
    };
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    for (const Case& c : cases) {
        QualitySettings::antiAliasing = c.antiAliasing;
        QualitySettings::edgeSmoothing = c.edgeSmoothing;
        EXPECT_EQ(rs.smoothsEdges(), c.want) << c.antiAliasing << "x, smoothing " << c.edgeSmoothing;
    }
    rs.SetBackend(nullptr);
    QualitySettings::antiAliasing = 4;
    QualitySettings::edgeSmoothing = true;
    EXPECT_FALSE(rs.smoothsEdges()) << "headless draws no pixels to smooth";
}

TEST(EdgeSmoothingWindow, AMultisampledWindowNeedsNoPass) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    QualitySettings::SetQualityLevel(2);
    WindowOptions o;
    o.width = o.height = 64;
    o.hidden = true;
    o.resizable = false;
    o.vsync = false;
    o.msaaSamples = 4;
    std::unique_ptr<Window> w = Window::Open(o);
    ASSERT_NE(w, nullptr);
    if (w->msaaSamples() == 0) GTEST_SKIP() << "this GL has no multisampling";
    {
        Engine engine;
        engine.GetSystem<RenderSystem>().UseWindow(*w);
        EXPECT_FALSE(engine.GetSystem<RenderSystem>().smoothsEdges());
    }
}

// A slanted white box on black: drawn without the pass its edge pixels are all black or white; with
// it they blend, while the box's middle, the background and the interface drawn on top stay exact.
TEST_F(EdgeSmoothing, SoftensSlantedEdgesOfTheSceneButNotItsFlatPartsOrTheInterface) {
    ASSERT_NE(window, nullptr);
    engine.GetSystem<DiamondPainter>();
    LoadScene([](Scene&) {
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0}, Color::black());
        auto* box = test::MakeBox("Box", {0, 0, 0}, test::Unlit(Color::white()), {1.2f, 1.2f, 0.1f});
        box->transform().SetRotation(Quaternion::Euler(0, 0, 30));
    });
    Bitmap frame[2];
    for (bool smooth : {false, true}) {
        QualitySettings::edgeSmoothing = smooth;
        RunFrames(1);
        ASSERT_EQ(engine.GetSystem<RenderSystem>().smoothsEdges(), smooth);
        frame[smooth] = Capture();
    }
    EXPECT_EQ(Blended(frame[0], 64, 64, 192, 192), 0) << "no multisampling, no pass: hard edges";
    EXPECT_GT(Blended(frame[1], 64, 64, 192, 192), 60) << "the box's outline is softened";
    for (const Bitmap& f : frame) {
        EXPECT_EQ(f.GetPixel(128, 128), Color32(255, 255, 255, 255)) << Str(f.GetPixel(128, 128));
        EXPECT_EQ(f.GetPixel(20, 20), Color32(0, 0, 0, 255)) << Str(f.GetPixel(20, 20));
        EXPECT_EQ(f.GetPixel(225, 225), Color32(255, 255, 255, 255)) << "the diamond is drawn";
        EXPECT_EQ(Blended(f, 196, 196, 254, 254), 0) << "the interface is drawn after the pass";
    }
}
