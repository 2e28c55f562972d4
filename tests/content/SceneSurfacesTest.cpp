#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/arenas/ArenaPlans.h"
#include "content/kit/SurfaceLayer.h"
#include "content/scene/ArenaScene.h"
#include "content/scene/TrackInfo.h"
#include "content/scene/TrackScene.h"
#include "content/tracks/TrackPlans.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/Skidmark.h"
#include "game/vehicles/SurfaceManager.h"
#include "game/vehicles/Wheels.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::GameObject;

class SceneSurfacesTest : public test::EngineTest {
protected:
    SceneSurfacesTest() {
        eng::Log::SetQuiet(true);
        content::RegisterScenes();
    }
    ~SceneSurfacesTest() override { eng::Log::SetQuiet(false); }

    // Every layer some cell of the terrain is mostly made of.
    static std::set<int> DominantLayers(const eng::TerrainData& d) {
        std::set<int> out;
        for (int z = 0; z < d.alphamapHeight; ++z)
            for (int x = 0; x < d.alphamapWidth; ++x) {
                int best = 0;
                for (int l = 1; l < d.alphamapLayers; ++l)
                    if (d.GetAlphamapWeight(x, z, l) > d.GetAlphamapWeight(x, z, best)) best = l;
                out.insert(best);
            }
        return out;
    }

    // One surface table and one mark mesh; every painted layer and every friction material a wheel
    // can stand on has its surface, each with its dust and its sound.
    static void CheckSurfaces(const std::string& scene) {
        std::vector<game::SurfaceManager*> managers;
        GameObject::FindObjectsOfType(managers);
        std::vector<game::Skidmark*> marks;
        GameObject::FindObjectsOfType(marks);
        ASSERT_EQ(managers.size(), 1u) << scene;
        EXPECT_EQ(marks.size(), 1u) << scene;
        EXPECT_TRUE(marks[0]->skidmarksMaterial) << scene;
        const game::SurfaceManager& m = *managers[0];
        for (const auto& s : m.terrainSurfaceTypes) {
            EXPECT_TRUE(s.skidParticle && s.skidParticle->GetComponent<eng::ParticleSystem>())
                << scene << " " << s.surfaceName;
            EXPECT_TRUE(s.skidSound) << scene << " " << s.surfaceName;
        }
        for (const auto& s : m.physicMaterialSurface) {
            EXPECT_TRUE(s.skidParticle && s.physicMaterial) << scene << " " << s.surfaceName;
            EXPECT_TRUE(s.skidSound) << scene << " " << s.surfaceName;
        }

        auto* terrain = GameObject::FindObjectOfType<eng::TerrainCollider>();
        ASSERT_TRUE(terrain && terrain->terrainData()) << scene;
        for (int layer : DominantLayers(*terrain->terrainData())) {
            bool found = false;
            for (const auto& s : m.terrainSurfaceTypes) found = found || s.texture == layer;
            EXPECT_TRUE(found) << scene << ": layer " << layer << " is painted but has no surface";
        }
        std::vector<eng::Collider*> colliders;
        GameObject::FindObjectsOfType(colliders);
        std::set<std::string> materials;
        for (const eng::Collider* c : colliders)
            if (c->gameObject().layer() == eng::LayerMask::Ground && c->sharedMaterial())
                materials.insert(c->sharedMaterial()->name);
        EXPECT_FALSE(materials.empty()) << scene << ": the road has a friction material";
        for (const std::string& name : materials) {
            bool found = false;
            for (const auto& s : m.physicMaterialSurface) found = found || s.physicMaterial->name == name;
            EXPECT_TRUE(found) << scene << ": ground of " << name << " has no surface";
        }
    }
};

TEST_F(SceneSurfacesTest, EveryTrackAndArenaKnowsEveryGroundItIsMadeOf) {
    for (const content::TrackPlan& plan : content::TrackPlans::All()) {
        LoadScene([&](eng::Scene&) { content::TrackScene::Build(plan, false); }, plan.sceneName);
        CheckSurfaces(plan.sceneName);
    }
    for (const content::ArenaPlan& plan : content::ArenaPlans::All()) {
        LoadScene([&](eng::Scene&) { content::ArenaScene::Build(plan, false); }, plan.sceneName);
        CheckSurfaces(plan.sceneName);
    }
}

TEST_F(SceneSurfacesTest, EveryTruckTemplateFeelsTheGroundUnderEachPhysicsWheel) {
    for (const char* name : {"PlayerVehicles/Buggy0", "PlayerVehicles/Buggy5", "AIVehicles/Buggy2"}) {
        const GameObject* t = eng::Resources::Load(name);
        ASSERT_NE(t, nullptr);
        std::vector<eng::WheelCollider*> wheels;
        t->GetComponentsInChildren(wheels, true);
        ASSERT_EQ(wheels.size(), 4u) << name;
        for (const eng::WheelCollider* w : wheels) {
            EXPECT_NE(w->GetComponent<game::Wheels>(), nullptr) << name;
            EXPECT_NE(w->GetComponent<eng::AudioSource>(), nullptr) << name;
        }
    }
}

// A truck on the grid of a dirt, a mud and a sand track stands on that track's road and takes its
// dust; on a tarmac track, its smoke.
TEST_F(SceneSurfacesTest, ATruckOnTheGridTakesTheRoadsOwnSurface) {
    struct Case {
        const char* scene;
        const char* road;      // friction material
        const char* particle;  // the wheel's effect
    };
    const Case cases[] = {
        {"Track # 1", "Asphalt", "SkidTarmac(Clone)"},
        {"Track # 3", "Dirt", "SkidDirt(Clone)"},
        {"Track # 5", "Mud", "SkidMud(Clone)"},
        {"Track # 8", "Sand", "SkidSand(Clone)"},
    };
    for (const Case& c : cases) {
        content::TrackInfo* info = nullptr;
        const content::TrackPlan plan = content::TrackPlans::Named(c.scene);
        LoadScene([&](eng::Scene&) { info = content::TrackScene::Build(plan, false); }, plan.sceneName);
        const eng::Transform& slot = *info->spawnpointContainer->transform().GetChild(0);
        GameObject* truck = eng::Instantiate(*eng::Resources::Load("PlayerVehicles/Buggy1"),
                                             slot.position() + eng::Vector3{0, 0.5f, 0}, slot.rotation());
        truck->GetComponent<game::CarDrive>()->externallyControlled = true;
        RunFrames(40);
        std::vector<game::Wheels*> wheels;
        truck->GetComponentsInChildren(wheels);
        ASSERT_EQ(wheels.size(), 4u);
        for (const game::Wheels* w : wheels) {
            ASSERT_TRUE(w->currentPhysicMaterial) << c.scene;
            EXPECT_EQ(w->currentPhysicMaterial->name, c.road) << c.scene;
            ASSERT_TRUE(w->particleToEmit) << c.scene;
            EXPECT_EQ(w->particleToEmit->gameObject().name(), c.particle) << c.scene;
            EXPECT_TRUE(w->useSkidmarks) << c.scene;
            EXPECT_FALSE(w->wheelOnPenaltySurface) << c.scene;
        }
    }
}

}  // namespace
