/*
 * Drops bodies with various collider shapes onto floors, meshes and terrain, runs the simulation
 * for a few seconds and compares resting heights, ray hits and log lines with values worked out by
 * hand. Scene objects are made inside the LoadScene callback and kept through pointers captured by
 * reference, so the later checks read the same objects. Height is the main probe: a shape of the
 * wrong size rests at the wrong level, and a missing one falls through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;

namespace {

class ShapeTest : public test::PhysicsTest {};

// A flat square of two triangles at height y, size metres across, centred on the origin.
std::shared_ptr<TriangleMesh> Square(float y, float size) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float h = size * 0.5f;
    mesh->vertices = {{-h, y, -h}, {h, y, -h}, {h, y, h}, {-h, y, h}};
    // The corner order makes the cross product of the first two edges point to +Y in both
    // triangles, so the square faces up; the ray test on the static mesh expects that normal.
    mesh->AddTriangle(0, 2, 1);
    mesh->AddTriangle(0, 3, 2);
    return mesh;
}

TEST_F(ShapeTest, EachShapeRestsOnTheFloorAtItsOwnExtent) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        float restY;
    };
    // restY is the distance from the object's origin down to the lowest point of its shape: the
    // box gives 0.4 / 2 = 0.2, the scaled one 0.2 x 3 / 2 = 0.3, and the one set 1 m below its
    // origin 1 + 0.5 = 1.5. The capsule lies along X, so its radius counts and not its height.
    const Case cases[] = {
        {"box",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->SetSize({1.0f, 0.4f, 1.0f});
         },
         0.2f},
        {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(0.3f); }, 0.3f},
        {"capsule on its side",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             c->SetRadius(0.25f);
             c->SetHeight(2.0f);
         },
         0.25f},
        {"scaled box",
         [](GameObject* g) {
             g->transform().SetLocalScale({2.0f, 3.0f, 2.0f});
             g->AddComponent<BoxCollider>()->SetSize({0.5f, 0.2f, 0.5f});
         },
         0.3f},
        {"offset box",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider>();
             b->SetCenter({0.0f, -1.0f, 0.0f});
             b->SetSize({1.0f, 1.0f, 1.0f});
         },
         1.5f},
    };
    for (const Case& c : cases) {
        GameObject* go = nullptr;
        LoadScene([&](Scene&) {
            Floor(0.0f);
            go = GameObject::Create("Body");
            go->transform().SetPosition({0.0f, 3.0f, 0.0f});
            c.add(go);
            go->AddComponent<Rigidbody>();
        });
        RunSeconds(3.0);
        EXPECT_NEAR(go->transform().position().y, c.restY, 0.01f) << c.name;
    }
}

TEST_F(ShapeTest, RescalingAnObjectRebuildsItsShape) {
    GameObject* box = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        box = Box("Box", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    });
    RunSeconds(1.0);
    // The half height grows from 0.5 to 1, which leaves the box 0.5 m deep in the floor; it can
    // only come to rest at 1 if the shape takes the new scale and is pushed out.
    box->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    RunSeconds(2.0);
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);
}

TEST_F(ShapeTest, StaticMeshCarriesABodyAndAnswersRays) {
    GameObject* crate = nullptr;
    LoadScene([&](Scene&) {
        GameObject* ground = GameObject::Create("Mesh");
        ground->SetLayer(LayerMask::Ground);
        ground->AddComponent<MeshCollider>()->SetSharedMesh(Square(1.0f, 20.0f));
        crate = Box("Crate", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    });
    RunSeconds(2.0);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.01f);
    RaycastHit hit;
    // At x = z = 5 the ray misses the crate, which covers 0.5 m either side of the origin, and
    // meets the mesh on the diagonal its two triangles share.
    ASSERT_TRUE(Physics::Raycast({5.0f, 10.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Mesh");
}

TEST_F(ShapeTest, MeshOnAMovingBodyCollidesAsItsConvexHull) {
    GameObject* rock = nullptr;
    LogCapture log;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        rock = GameObject::Create("Rock");
        rock->transform().SetPosition({0.0f, 0.55f, 0.0f});
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = {
            {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.0f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.0f}};
        mesh->indices = {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3};
        rock->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
        rock->AddComponent<Rigidbody>();
    });
    RunSeconds(3.0);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(log.contains("convex hull"));
}

TEST_F(ShapeTest, TerrainHoldsBodiesOnItsSlopeAndTellsTheDominantLayer) {
    auto data = std::make_shared<TerrainData>();
    data->size = {100.0f, 10.0f, 100.0f};
    // 11 samples over 100 m stand 10 m apart, and heights are fractions of size.y: 0.02 x 10 m is
    // 0.2 m a sample. At 65 m the height lies halfway between 1.2 and 1.4.
    data->SetResolution(11);
    for (int z = 0; z < 11; ++z)
        for (int x = 0; x < 11; ++x) data->SetHeight(x, z, 0.02f * static_cast<float>(x));  // 0.2 m per 10 m
    data->SetAlphamapSize(4, 4, 3);
    data->SetAlphamapWeight(0, 0, 2, 0.7f);
    data->SetAlphamapWeight(0, 0, 1, 0.3f);
    data->SetAlphamapWeight(3, 3, 1, 0.5f);
    data->SetAlphamapWeight(3, 3, 2, 0.5f);  // a tie: the first layer wins
    TerrainCollider* terrain = nullptr;
    GameObject* box = nullptr;
    LoadScene([&](Scene&) {
        GameObject* t = GameObject::Create("Terrain");
        t->SetLayer(LayerMask::Ground);
        // The terrain extends from its corner, so this shift centres it on the origin: world x =
        // 15 is 65 m along it.
        t->transform().SetPosition({-50.0f, 0.0f, -50.0f});
        terrain = t->AddComponent<TerrainCollider>();
        terrain->SetTerrainData(data);
        box = Box("Box", {15.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    });
    // 65 m from the terrain's corner: 1.3 m up.
    EXPECT_NEAR(data->SampleHeight(65.0f, 50.0f), 1.3f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({15.0f, 20.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.point.y, 1.3f, 1e-3f);
    EXPECT_EQ(hit.collider.get(), terrain);
    RunSeconds(2.0);
    EXPECT_NEAR(box->transform().position().y, 1.3f + 0.5f, 0.05f);

    struct Case {
        Vector3 at;
        int layer;
    };
    // An alphamap cell spans 100 / 4 = 25 m: 45 becomes 95 m, 95 / 25 = 3.8, so cell 3; 0 becomes
    // 50 m, cell 2, whose weights were not set; 500 is clamped to cell 3.
    const Case cases[] = {
        {{-49.0f, 0.0f, -49.0f}, 2},  // cell (0, 0): layer 2 dominates
        {{45.0f, 0.0f, 45.0f}, 1},    // cell (3, 3): tie, the first
        {{0.0f, 0.0f, 0.0f}, 0},      // all weights zero
        {{500.0f, 0.0f, 500.0f}, 1},  // outside: the edge cell
    };
    for (const Case& c : cases) EXPECT_EQ(terrain->DominantLayerAt(c.at), c.layer) << c.at.x;
}

TEST_F(ShapeTest, ZeroSizedShapesAndDegenerateTrianglesAreLoggedOnceAndLeftOut) {
    LogCapture log;
    GameObject* flat = nullptr;
    GameObject* pin = nullptr;
    GameObject* mesh = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        flat = Box("Flat", {0.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, 1.0f);
        pin = Ball("Pin", {5.0f, 3.0f, 0.0f}, 0.0f, 1.0f);
        mesh = GameObject::Create("Broken");
        auto triangles = Square(2.0f, 4.0f);
        // Square fills indices 0 to 3, so the NaN corner is 4 and the one added after it 5. Corner
        // 5 repeats the position of corner 0, giving a triangle with three different indices but
        // no area.
        triangles->vertices.push_back({std::nanf(""), 0.0f, 0.0f});
        triangles->AddTriangle(0, 0, 1);   // repeated corner
        triangles->AddTriangle(0, 1, 99);  // index out of range
        triangles->AddTriangle(0, 1, 4);   // NaN corner
        triangles->vertices.push_back({-2.0f, 2.0f, -2.0f});
        triangles->AddTriangle(0, 1, 5);  // zero area
        mesh->AddComponent<MeshCollider>()->SetSharedMesh(triangles);
    });
    RunSeconds(1.0);
    RunSeconds(1.0);
    EXPECT_TRUE(log.contains("box size must be finite and above zero"));
    EXPECT_TRUE(log.contains("sphere radius must be finite and above zero"));
    EXPECT_TRUE(log.contains("4 degenerate or broken triangles ignored"));
    // One each for the box, the sphere and the whole mesh: the four bad triangles share a message.
    EXPECT_EQ(log.countOf(LogLevel::Warning), 3);
    // Without shapes the bodies fall through everything, without NaN; the good triangles still work.
    const Vector3 p = flat->transform().position();
    EXPECT_TRUE(std::isfinite(p.y));
    EXPECT_LT(p.y, -1.0f);
    EXPECT_LT(pin->transform().position().y, -1.0f);
    // From y = 5 a ray of 3.5 m ends at 1.5, so it reaches the mesh at 2 but not the floor at 0.
    EXPECT_TRUE(Physics::Raycast({0.5f, 5.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 3.5f));
}

}  // namespace
