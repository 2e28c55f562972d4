/*
 * Runs the renderer without GL and checks that everything short of drawing still happens: culling,
 * camera order, statistics and the per-object hook. Small behaviours attached to boxes record or
 * misuse that hook, and the tests read their counters after a few frames. The later tests cover
 * the ways to do less work, by drawing only some frames or by gathering nothing at all.
 */
#include <gtest/gtest.h>

#include "SceneKit.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {
// Counts OnWillRenderObject calls and which cameras made them.
class WillRenderProbe : public Behaviour {
public:
    void OnWillRenderObject(Camera& camera) override {
        ++calls;
        last = camera.gameObject().name();
        // Overwritten by each call, like the name above, so after a run both describe the latest
        // camera only.
        sawCurrent = Camera::current() == &camera;
    }
    int calls = 0;
    std::string last;
    bool sawCurrent = false;
};

// Renders another camera from inside the hook (a mirror), including itself: nesting is capped.
class Recursive : public Behaviour {
public:
    void OnWillRenderObject(Camera& camera) override {
        ++depth;
        // Rendering the same camera sees the same box and lands in this hook again. Nothing here
        // ends the recursion; the renderer's own limit has to.
        camera.Render();
    }
    int depth = 0;
};
}  // namespace

class NullBackend : public test::EngineTest {};

TEST_F(NullBackend, CamerasCullAndCallOnWillRenderObjectWithoutGL) {
    WillRenderProbe *seen = nullptr, *behind = nullptr, *hidden = nullptr;
    LoadScene([&](Scene&) {
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0});
        auto* second = test::MakeCamera("Second", {0, 0, -5}, {0, 0, 0});
        // Puts this camera after Main, so its name is the last one the probe records.
        second->depth = 1;
        seen = test::MakeBox("Seen", {0, 0, 0}, test::Unlit(Color::red()))->gameObject().AddComponent<WillRenderProbe>();
        // The camera stands at z = -5 and looks towards the origin, so z = -20 is behind it.
        behind = test::MakeBox("Behind", {0, 0, -20}, test::Unlit(Color::red()))->gameObject().AddComponent<WillRenderProbe>();
        auto* h = test::MakeBox("Hidden", {1, 0, 0}, test::Unlit(Color::red()));
        h->SetEnabled(false);
        hidden = h->gameObject().AddComponent<WillRenderProbe>();
    });
    auto& rs = engine.GetSystem<RenderSystem>();
    EXPECT_FALSE(rs.drawsPixels());
    RunFrames(3);
    // Three frames times two cameras.
    EXPECT_EQ(seen->calls, 6) << "once per camera per frame";
    EXPECT_EQ(seen->last, "Second") << "cameras in depth order";
    EXPECT_TRUE(seen->sawCurrent);
    EXPECT_EQ(behind->calls, 0) << "outside the view";
    EXPECT_EQ(hidden->calls, 0) << "disabled renderer";
    EXPECT_EQ(rs.stats().cameras, 2);
    // Statistics cover one frame, not the whole run: one visible box for each of two cameras, at
    // 12 triangles a box.
    EXPECT_EQ(rs.stats().drawItems, 2);
    EXPECT_EQ(rs.stats().triangles, 24);
    EXPECT_TRUE(seen->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_FALSE(behind->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(NullBackend, DestroyingARendererFromItsHookIsSafe) {
    class Self : public Behaviour {
    public:
        // Destroys the object while the camera is still working through the objects it found.
        void OnWillRenderObject(Camera&) override { Object::Destroy(gameObject()); }
    };
    LoadScene([](Scene&) {
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0});
        test::MakeBox("Gone", {0, 0, 0}, test::Unlit(Color::red()))->gameObject().AddComponent<Self>();
        test::MakeBox("Stays", {0.5f, 0, 0}, test::Unlit(Color::red()));
    });
    // The second frame shows the result: only the other box is left to be counted.
    RunFrames(2);
    EXPECT_EQ(engine.GetSystem<RenderSystem>().stats().drawItems, 1);
}

TEST_F(NullBackend, CamerasRenderedInsideHooksAreCappedNotInfinite) {
    LogCapture log;
    Recursive* r = nullptr;
    LoadScene([&](Scene&) {
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0});
        r = test::MakeBox("Mirror", {0, 0, 0}, test::Unlit(Color::red()))->gameObject().AddComponent<Recursive>();
    });
    RunFrames(1);
    // The hook runs at four nested levels; the render requested by the fourth is refused with a
    // log line and never reaches the hook.
    EXPECT_EQ(r->depth, 4);
    EXPECT_TRUE(log.contains("too deeply"));
}

TEST_F(NullBackend, RenderFrameIntervalSkipsFramesButTheGameRuns) {
    WillRenderProbe* p = nullptr;
    LoadScene([&](Scene&) {
        test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0});
        p = test::MakeBox("Box", {0, 0, 0}, test::Unlit(Color::red()))->gameObject().AddComponent<WillRenderProbe>();
    });
    engine.GetSystem<RenderSystem>().renderFrameInterval = 3;
    RunFrames(9);
    // Nine frames at an interval of three draw three times, with one camera each.
    EXPECT_EQ(p->calls, 3);
}

TEST_F(NullBackend, WithoutGatheringNothingIsCulledCollectedOrHooked) {
    WillRenderProbe* p = nullptr;
    Camera* cam = nullptr;
    LoadScene([&](Scene&) {
        cam = test::MakeCamera("Main", {0, 0, -5}, {0, 0, 0});
        p = test::MakeBox("Box", {0, 0, 0}, test::Unlit(Color::red()))->gameObject().AddComponent<WillRenderProbe>();
    });
    auto& rs = engine.GetSystem<RenderSystem>();
    // With no pixels to draw, even the gathering can be switched off; the hooks then stay silent,
    // the counters stay at zero and no renderer counts as visible.
    rs.gatherWithoutPixels = false;
    RunFrames(3);
    cam->Render();  // a camera asked to draw by hand is skipped too
    EXPECT_EQ(p->calls, 0);
    EXPECT_EQ(rs.stats().drawItems, 0);
    EXPECT_EQ(rs.stats().cameras, 0);
    EXPECT_FALSE(p->GetComponent<MeshRenderer>()->isVisible());
    rs.gatherWithoutPixels = true;
    RunFrames(1);
    EXPECT_EQ(p->calls, 1) << "switched back on, the next frame gathers again";
}
