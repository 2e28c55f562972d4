/*
 * Checks the reflecting surfaces in the built content: puddles on two tracks and the rear-view
 * mirror of each truck. Mirrors gathers the reflection components of the current scene, and the
 * tests sort them by object name. The truck checks work on geometry alone, tracing lines of sight
 * from the driver's eye off the glass and out through the windows. The cockpit scene then shows
 * that a single mirror does any reflecting, which keeps the cost of the extra scene draws down.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/kit/ContentMaterials.h"
#include "content/kit/TruckStyle.h"
#include "content/scene/TrackScene.h"
#include "content/tracks/TrackPlans.h"
#include "content/trucks/TruckModel.h"
#include "content/trucks/TruckTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "game/cameras/Reflection.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// Reflections that are switched off must be found as well, because the cockpit test counts the
// trucks whose mirror is idle.
std::vector<game::Reflection*> Mirrors() {
    std::vector<game::Reflection*> all;
    GameObject::FindObjectsOfType(all, true);
    return all;
}

class MirrorContentTest : public test::EngineTest {
protected:
    MirrorContentTest() { content::RegisterScenes(); }
};

TEST_F(MirrorContentTest, PuddlesLieOnTheRoadEachWithItsOwnMirrorMaterial) {
    struct Case {
        const char* track;
        size_t puddles;
    };
    const Case cases[] = {{"Track # 1", 2}, {"Track # 3", 2}};
    for (const Case& c : cases) {
        LoadScene([&](eng::Scene&) { content::TrackScene::Build(content::TrackPlans::Named(c.track)); },
                  c.track);
        RunFrames(1);
        std::set<const eng::Material*> materials;
        size_t puddles = 0;
        for (game::Reflection* r : Mirrors()) {
            // Keeps only names that begin with "Puddle"; a match further along in the name does
            // not count.
            if (r->gameObject().name().rfind("Puddle", 0) != 0) continue;
            ++puddles;
            EXPECT_EQ(r->gameObject().layer(), eng::LayerMask::Water) << "a puddle never reflects itself";
            auto mat = r->gameObject().GetComponent<eng::MeshRenderer>()->sharedMaterial();
            ASSERT_TRUE(mat);
            EXPECT_TRUE(mat->HasProperty("_ReflectionTex")) << c.track;
            // A set of addresses: two puddles sharing a material would add one entry between them,
            // and the size check after the loop would fail.
            materials.insert(mat.get());
            // Flat on the road a few centimetres up, not floating and not sunk into it.
            const Vector3 up = r->transform().up();
            eng::RaycastHit hit;
            ASSERT_TRUE(eng::Physics::Raycast(r->transform().position() + up * 2.0f, -up, hit, 5.0f))
                << c.track;
            // The ray starts 2 m above the puddle along its own up direction, so 2.04 means the
            // road lies 4 cm below it. The tolerance allows from 1 to 7 cm, and a result of 2.00
            // would mean the ray had struck the puddle itself.
            EXPECT_NEAR(hit.distance, 2.04f, 0.03f) << c.track << " " << r->gameObject().name();
            // The limit of 0.995 lets the puddle lean less than six degrees from the road under
            // it.
            EXPECT_GT(Vector3::Dot(hit.normal, up), 0.995f) << c.track;
        }
        EXPECT_EQ(puddles, c.puddles) << c.track;
        EXPECT_EQ(materials.size(), puddles)
            << "a shared material would show one puddle's picture in another";
    }
}

TEST_F(MirrorContentTest, EveryTrucksMirrorLetsTheDriverSeeBackDownTheRoad) {
    for (int i = 0; i < content::TruckStyle::kCount; ++i) {
        // The model is built again beside the loaded truck because it holds the driver's eye and
        // the roof height, which the checks below need.
        const content::TruckModel m = content::TruckModel::Build(content::TruckStyle::ForIndex(i));
        GameObject* truck = eng::Resources::Load("PlayerVehicles/Buggy" + std::to_string(i));
        ASSERT_NE(truck, nullptr);
        eng::Transform* glass = truck->transform().Find("Body/RearViewMirror");
        ASSERT_NE(glass, nullptr) << i;
        ASSERT_NE(glass->gameObject().GetComponent<game::Reflection>(), nullptr) << i;
        EXPECT_EQ(glass->gameObject().layer(), eng::LayerMask::Water);
        // The driver's line of sight off the glass runs back along the truck, a little downward.
        const Vector3 normal = glass->up();
        const Vector3 in = (glass->position() - truck->transform().TransformPoint(m.driverEye)).normalized();
        // The mirror formula: take away twice the part of the incoming direction that lies along
        // the normal. For the sight line to run back within about eight degrees, z must be below
        // -0.99, and y between -0.15 and 0 tilts it down to the road instead of the sky.
        const Vector3 out = in - normal * (2.0f * Vector3::Dot(in, normal));
        EXPECT_LT(out.z, -0.99f) << i;
        EXPECT_LT(out.y, 0.0f) << i;
        EXPECT_GT(out.y, -0.15f) << i;
        EXPECT_LT(m.rearMirror.y, m.roofHeight) << "under the roof line " << i;
    }
    eng::Resources::ClearBuilt();
}

// From the driver's seat only that truck's mirror reflects: a mirror in every truck of the grid
// would cost a scene draw each.
// Nearest body face a ray from the eye meets from its front side; a large value when none.
float FirstFaceAhead(const content::MeshData& m, Vector3 eye, Vector3 dir) {
    // Tries every triangle and keeps the smallest distance. The starting value is returned when
    // nothing is struck, so an open view passes any "farther than" check.
    float best = 1e9f;
    for (const std::vector<uint32_t>& tris : m.submeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vector3 a = m.vertices[tris[i]], b = m.vertices[tris[i + 1]], c = m.vertices[tris[i + 2]];
            const Vector3 n = m.normals[tris[i]];
            const float facing = Vector3::Dot(n, dir);
            if (facing >= 0.0f) continue;  // seen from behind: culled
            // Distance along the ray to the triangle's plane. It is a true length only if dir is a
            // unit vector: a plane 3 m ahead that faces the eye gives -3 over -1, which is 3.
            const float t = Vector3::Dot(n, a - eye) / facing;
            // Drops planes behind the eye, and those no nearer than the best so far, before the
            // costlier corner test.
            if (t <= 0.0f || t >= best) continue;
            const Vector3 p = eye + dir * t;
            // Tells whether the point lies on the inner side of one edge. The caller tries the
            // edges both ways round, so the answer does not hang on the winding, and the small
            // tolerance stops a ray from slipping between two triangles along their common edge.
            const auto inside = [&](Vector3 u, Vector3 v) { return Vector3::Dot(Vector3::Cross(v - u, p - u), n) >= -1e-5f; };
            if ((inside(a, b) && inside(b, c) && inside(c, a)) || (inside(b, a) && inside(c, b) && inside(a, c)))
                best = t;
        }
    return best;
}

TEST_F(MirrorContentTest, FromTheDriversSeatTheWindowsAreOpenAheadAndToTheSides) {
    for (int i = 0; i < content::TruckStyle::kCount; ++i) {
        const content::TruckModel m = content::TruckModel::Build(content::TruckStyle::ForIndex(i));
        // Looks about six degrees below level, towards the road, where a bonnet or a dashboard
        // would get in the way.
        const Vector3 ahead = Vector3{0.0f, -0.1f, 1.0f}.normalized();
        EXPECT_GT(FirstFaceAhead(m.body, m.driverEye, ahead), 2.0f) << "windscreen of truck " << i;
        EXPECT_GT(FirstFaceAhead(m.body, m.driverEye, Vector3::left()), 2.0f) << "side window of truck " << i;
    }
}

TEST_F(MirrorContentTest, OnlyTheMirrorOfTheCabTheCameraSitsInReflects) {
    eng::SceneManager::LoadScene("Cockpit Preview");
    // Gives the scene a few frames to run, so that the mirrors have settled which of them is on
    // before their cameras are counted.
    RunFrames(3);
    int reflecting = 0, truckMirrors = 0;
    for (game::Reflection* r : Mirrors()) {
        if (r->gameObject().name() != "RearViewMirror") continue;
        ++truckMirrors;
        if (!r->enabled()) {
            // An idle mirror must own no camera at all, since a leftover one would mean it had
            // been drawing.
            EXPECT_TRUE(r->m_ReflectionCameras.empty());
            continue;
        }
        ++reflecting;
        EXPECT_EQ(r->m_ReflectionCameras.size(), 1u);
        EXPECT_EQ(r->m_ReflectionTexture->width(), 512);
    }
    // Eight trucks and one reflecting mirror, so the other seven took the branch above. Checking
    // the total too keeps the test from passing on a scene without its grid.
    EXPECT_EQ(truckMirrors, 8);
    EXPECT_EQ(reflecting, 1);
}

}  // namespace
