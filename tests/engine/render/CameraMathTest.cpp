/*
 * Checks the conversions between world, viewport and screen space against values worked out by
 * hand. The fixture's camera stands at (1, 2, -10) looking along +Z on an 800 by 600 screen, and
 * the expected numbers rest on that pose and size. Each test gets a camera of its own, so changes
 * to its rectangle, projection, tag or enabled state do not carry over.
 */
#include <gtest/gtest.h>

#include "SceneKit.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

using namespace eng;

class CameraMath : public test::EngineTest {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        LoadScene([this](Scene&) { cam = test::MakeCamera("Main", {1, 2, -10}, {1, 2, 0}); });
        engine.GetSystem<RenderSystem>().SetScreenSize(800, 600);
    }
};

TEST_F(CameraMath, WorldAndScreenPointsRoundTrip) {
    const Vector3 points[] = {{1, 2, 0}, {3, -1, 5}, {-4, 6, 40}, {1.5f, 2.5f, -9}};
    for (const Vector3& p : points) {
        // The z of this result has to go into the way back: a pixel alone stands for a whole line
        // of points.
        const Vector3 s = cam->WorldToScreenPoint(p);
        const Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_TRUE(Vector3::Approximately(back, p, 1e-3f)) << p.x << "," << p.y << "," << p.z;
    }
    const Vector3 centre = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f) << "z is the distance along the view";
}

TEST_F(CameraMath, ScreenPointToRayStartsAtTheNearPlaneAndPointsThroughThePixel) {
    const Ray r = cam->ScreenPointToRay({400, 300, 0});
    EXPECT_TRUE(Vector3::Approximately(r.direction, Vector3::forward(), 1e-4f));
    EXPECT_NEAR(r.origin.z, -10.0f + cam->nearClipPlane, 1e-4f);
    const Vector3 target(5, -2, 20);
    const Ray toTarget = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
    // Measured from the ray's own origin, which lies on the near plane and not at the camera.
    const Vector3 along = (target - toTarget.origin).normalized();
    EXPECT_TRUE(Vector3::Approximately(along, toTarget.direction, 1e-3f));
}

TEST_F(CameraMath, ViewportFollowsTheCameraRectangle) {
    // The right and lower halves of 800 by 600: x from 400 to 800, y from 0 to 300. Pixel (600,
    // 150) is its middle, (600 - 400) / 400 = 0.5 across and 150 / 300 = 0.5 up.
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
    EXPECT_EQ(cam->pixelRect(), Rect(400, 0, 400, 300));
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 300.0f);
    const Vector3 v = cam->ScreenToViewportPoint({600, 150, 3});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    const Vector3 s = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(s.x, 600.0f, 1e-3f);
    EXPECT_NEAR(s.y, 150.0f, 1e-3f);
}

TEST_F(CameraMath, OrthographicCameraMapsItsSizeToTheScreenEdges) {
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    // The size is half the view's height, so the top edge is the camera's y of 2 plus 5. Half the
    // width is 5 * 800 / 600, about 6.67, and distance plays no part.
    const Vector3 top = cam->WorldToViewportPoint({1, 7, 0});
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    const Vector3 right = cam->WorldToViewportPoint({1 + 5.0f * 800.0f / 600.0f, 2, 3});
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
}

TEST_F(CameraMath, ObliqueNearPlaneClipsWhatLiesBehindTheMirror) {
    // The mirror plane z = 5 (world), facing the camera: keep only what is beyond it.
    const Matrix4x4 view = cam->worldToCameraMatrix();
    const Vector3 n = view.MultiplyVector(Vector3::forward());
    const Vector3 p = view.MultiplyPoint3x4({0, 0, 5});
    // The dot product of this plane with a view-space point (x, y, z, 1) is the distance beyond
    // the mirror: 0 at world z = 5, 3 at z = 8 and -3 at z = 2.
    const Vector4 plane(n.x, n.y, n.z, -Vector3::Dot(n, p));
    const Matrix4x4 oblique = cam->CalculateObliqueMatrix(plane);
    auto clipped = [&](Vector3 world) {
        const Vector4 c = oblique * Vector4(view.MultiplyPoint3x4(world), 1.0f);
        // Only the depth limits of clip space, -w to w, are tested; x and y are ignored.
        return c.z < -c.w || c.z > c.w;
    };
    EXPECT_TRUE(clipped({1, 2, 2})) << "in front of the mirror plane";
    EXPECT_FALSE(clipped({1, 2, 8}));
    EXPECT_FALSE(clipped({0, 3, 30}));
    // On the plane the near plane sits exactly there.
    const Vector4 onPlane = oblique * Vector4(view.MultiplyPoint3x4({1, 2, 5}), 1.0f);
    EXPECT_NEAR(onPlane.z / onPlane.w, -1.0f, 1e-4f);
    // Overrides stick until reset.
    cam->SetProjectionMatrix(oblique);
    EXPECT_EQ(cam->projectionMatrix(), oblique);
    cam->ResetProjectionMatrix();
    EXPECT_NE(cam->projectionMatrix(), oblique);
}

TEST_F(CameraMath, MainCameraIsTheEnabledOneTaggedMainCamera) {
    // The camera is named Main but has no tag yet, and the name does not count.
    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
