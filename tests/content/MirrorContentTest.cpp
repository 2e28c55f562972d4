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
            if (r->gameObject().name().rfind("Puddle", 0) != 0) continue;
            ++puddles;
            EXPECT_EQ(r->gameObject().layer(), eng::LayerMask::Water) << "a puddle never reflects itself";
            auto mat = r->gameObject().GetComponent<eng::MeshRenderer>()->sharedMaterial();
            ASSERT_TRUE(mat);
            EXPECT_TRUE(mat->HasProperty("_ReflectionTex")) << c.track;
            materials.insert(mat.get());
            // Flat on the road a few centimetres up, not floating and not sunk into it.
            const Vector3 up = r->transform().up();
            eng::RaycastHit hit;
            ASSERT_TRUE(eng::Physics::Raycast(r->transform().position() + up * 2.0f, -up, hit, 5.0f))
                << c.track;
            EXPECT_NEAR(hit.distance, 2.04f, 0.03f) << c.track << " " << r->gameObject().name();
            EXPECT_GT(Vector3::Dot(hit.normal, up), 0.995f) << c.track;
        }
        EXPECT_EQ(puddles, c.puddles) << c.track;
        EXPECT_EQ(materials.size(), puddles)
            << "a shared material would show one puddle's picture in another";
    }
}

TEST_F(MirrorContentTest, EveryTrucksMirrorLetsTheDriverSeeBackDownTheRoad) {
    for (int i = 0; i < content::TruckStyle::kCount; ++i) {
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
TEST_F(MirrorContentTest, OnlyTheMirrorOfTheCabTheCameraSitsInReflects) {
    eng::SceneManager::LoadScene("Cockpit Preview");
    RunFrames(3);
    int reflecting = 0, truckMirrors = 0;
    for (game::Reflection* r : Mirrors()) {
        if (r->gameObject().name() != "RearViewMirror") continue;
        ++truckMirrors;
        if (!r->enabled()) {
            EXPECT_TRUE(r->m_ReflectionCameras.empty());
            continue;
        }
        ++reflecting;
        EXPECT_EQ(r->m_ReflectionCameras.size(), 1u);
        EXPECT_EQ(r->m_ReflectionTexture->width(), 512);
    }
    EXPECT_EQ(truckMirrors, 8);
    EXPECT_EQ(reflecting, 1);
}

}  // namespace
