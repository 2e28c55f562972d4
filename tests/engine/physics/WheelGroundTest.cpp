#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/WheelTruckRig.h"

using namespace eng;
using test::rigs::WheelTruck;

namespace {

class WheelGroundTest : public test::PhysicsTest {};

// A flat square of two triangles at height y, size metres across, centred on the origin.
std::shared_ptr<TriangleMesh> Square(float y, float size) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float h = size * 0.5f;
    mesh->vertices = {{-h, y, -h}, {h, y, -h}, {h, y, h}, {-h, y, h}};
    mesh->AddTriangle(0, 2, 1);
    mesh->AddTriangle(0, 3, 2);
    return mesh;
}

// A slab of the given size as eight corners and twelve triangles, for a hull.
std::shared_ptr<TriangleMesh> Slab(const Vector3& size) {
    auto mesh = std::make_shared<TriangleMesh>();
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        mesh->AddTriangle(f[0], f[1], f[2]);
        mesh->AddTriangle(f[0], f[2], f[3]);
    }
    return mesh;
}

// The driving surface of a ground: its normal and signed distance at a point.
struct Surface {
    std::function<Vector3(const Vector3&)> normal;
    std::function<float(const Vector3&)> distance;
};
Surface Plane(const Vector3& point, const Vector3& up) {
    return {[up](const Vector3&) { return up; },
            [=](const Vector3& p) { return Vector3::Dot(p - point, up); }};
}
// Round about an axis through `centre` (a ball when the axis is zero).
Surface Round(const Vector3& centre, const Vector3& axis, float radius) {
    auto out = [=](const Vector3& p) {
        const Vector3 r = p - centre;
        return r - axis * Vector3::Dot(r, axis);
    };
    return {[=](const Vector3& p) { return out(p).normalized(); },
            [=](const Vector3& p) { return out(p).magnitude() - radius; }};
}

// Every wheel of a truck parked on each kind of ground reads that ground every step: grounded, the
// surface's own normal (never tilted, never flipped) and a contact point on the surface.
TEST_F(WheelGroundTest, WheelsReadEveryKindOfGroundExactly) {
    struct Case {
        std::string name;
        std::function<void()> build;  // makes the ground
        Surface surface;
        Vector3 truckAt;
    };
    const Quaternion tilt = Quaternion::Euler(-10.0f, 0.0f, 0.0f);
    const Vector3 rampFoot{0.0f, 0.0f, -15.0f};
    const Vector3 onRamp = rampFoot + tilt * Vector3::forward() * 15.0f;
    auto solid = [](const char* name, const Vector3& at) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(LayerMask::Ground);
        g->transform().SetPosition(at);
        return g;
    };
    const Case cases[] = {
        {"a big box, far from its centre",
         [] { test::rigs::BuildFlatGround(2000.0f, 2000.0f); },
         Plane({}, Vector3::up()),
         {240.0f, 0.4f, 72.0f}},
        {"a tilted box", [&] { test::rigs::BuildRamp(rampFoot, 10.0f, 30.0f, 10.0f); },
         Plane(onRamp, tilt * Vector3::up()), onRamp + tilt * Vector3::up() * 0.45f},
        {"a triangle mesh",
         [&] { solid("Ground", {})->AddComponent<MeshCollider>()->SetSharedMesh(Square(0.5f, 1600.0f)); },
         Plane({0.0f, 0.5f, 0.0f}, Vector3::up()),
         {310.0f, 0.9f, -250.0f}},
        {"terrain",
         [&] {
             auto data = std::make_shared<TerrainData>();
             data->size = {1000.0f, 20.0f, 1000.0f};
             data->SetResolution(65, 0.25f);
             solid("Ground", {-500.0f, 0.0f, -500.0f})->AddComponent<TerrainCollider>()->SetTerrainData(data);
         },
         Plane({0.0f, 5.0f, 0.0f}, Vector3::up()),
         {180.0f, 5.4f, 230.0f}},
        {"a box on a moving body",
         [] {
             GameObject* g =
                 Box("Ground", {0.0f, -0.5f, 0.0f}, {2000.0f, 1.0f, 2000.0f}, 5000.0f, LayerMask::Ground);
             g->GetComponent<Rigidbody>()->SetIsKinematic(true);
         },
         Plane({}, Vector3::up()),
         {-260.0f, 0.4f, 140.0f}},
        {"a convex hull",
         [&] {
             auto* hull = solid("Ground", {0.0f, -1.0f, 0.0f})->AddComponent<MeshCollider>();
             hull->SetSharedMesh(Slab({1500.0f, 2.0f, 1500.0f}));
             hull->SetConvex(true);
         },
         Plane({0.0f, 0.005f, 0.0f}, Vector3::up()),
         {200.0f, 0.405f, 200.0f}},
        {"a big ball",
         [&] {
             solid("Ground", {0.0f, -400.0f, 0.0f})->AddComponent<SphereCollider>()->SetRadius(400.0f);
         },
         Round({0.0f, -400.0f, 0.0f}, Vector3::zero(), 400.0f),
         {0.0f, 0.4f, 0.0f}},
        {"a big capsule on its side",
         [&] {
             auto* capsule = solid("Ground", {0.0f, -300.0f, 0.0f})->AddComponent<CapsuleCollider>();
             capsule->SetDirection(0);
             capsule->SetRadius(300.0f);
             capsule->SetHeight(1400.0f);
         },
         Round({0.0f, -300.0f, 0.0f}, Vector3::right(), 300.0f),
         {150.0f, 0.4f, 0.0f}},
    };
    for (const Case& c : cases) {
        WheelTruck truck;
        LoadScene([&](Scene&) {
            c.build();
            truck = test::rigs::BuildWheelTruck({.position = c.truckAt, .yaw = 17.0f});
        });
        truck.SetBrakeTorque(2000.0f, 2000.0f);
        int misses = 0;
        float worstTilt = 1.0f, worstGap = 0.0f;
        for (int step = 0; step < 150; ++step) {
            RunFrames(1);
            if (step < 25) continue;  // dropped and settled
            for (const WheelCollider* w : truck.wheels) {
                WheelHit hit;
                if (!w->GetGroundHit(hit)) {
                    ++misses;
                    continue;
                }
                worstTilt = std::min(worstTilt, Vector3::Dot(hit.normal, c.surface.normal(hit.point)));
                worstGap = std::max(worstGap, std::fabs(c.surface.distance(hit.point)));
            }
        }
        EXPECT_EQ(misses, 0) << c.name;
        EXPECT_GT(worstTilt, 0.99999f) << c.name;
        EXPECT_LT(worstGap, 2e-3f) << c.name;
    }
}

// A truck's wheels stand on a loose box like any ground, but never on another vehicle: standing on
// it would lift the truck up and over it where the two should only shove each other.
TEST_F(WheelGroundTest, WheelsStandOnALooseBoxButNeverOnAnotherVehicle) {
    struct Case {
        const char* name;
        bool vehicleBelow;
    };
    for (const Case c : {Case{"a loose box", false}, Case{"another truck", true}}) {
        WheelTruck top;
        GameObject* below = nullptr;
        LoadScene([&](Scene&) {
            test::rigs::BuildFlatGround(200.0f, 200.0f);
            if (c.vehicleBelow) {
                below = test::rigs::BuildWheelTruck({.name = "Below", .position = {0.0f, 0.4f, 0.0f}}).root;
            } else {
                below = Box("Below", {0.0f, 0.7f, 0.0f}, {1.8f, 0.6f, 4.0f}, 1500.0f);
            }
            // Square on top of it, its wheels on the roof (the rig's wheels reach 0.4 m below it).
            const float roof = c.vehicleBelow ? 0.7f : 1.0f;
            top = test::rigs::BuildWheelTruck({.name = "Top", .position = {0.0f, roof + 0.4f, 0.0f}});
        });
        int onBelow = 0;
        for (int step = 0; step < 25; ++step) {
            RunFrames(1);
            for (const WheelCollider* w : top.wheels) {
                WheelHit hit;
                if (w->GetGroundHit(hit) && hit.collider && &hit.collider->transform().root().gameObject() == below)
                    ++onBelow;
            }
        }
        if (c.vehicleBelow)
            EXPECT_EQ(onBelow, 0) << c.name;
        else
            EXPECT_GT(onBelow, 0) << c.name;
    }
}

}  // namespace
