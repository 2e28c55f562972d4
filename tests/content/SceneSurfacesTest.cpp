/*
 * Builds track and arena scenes straight from their plans and checks that the ground, the surface
 * tables and the truck wheels agree with each other. The painted side is read from the terrain's
 * layer weights by DominantLayers, and CheckSurfaces compares that and the road colliders'
 * friction materials with the scene's SurfaceManager. Another test stands a truck on the grid, or
 * slides it through a gravel trap found by RunOffSpot, and reads what its wheels picked up. The
 * fixture registers the scenes and silences the log for the length of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/arenas/ArenaPlans.h"
#include "content/kit/SurfaceLayer.h"
#include "content/scene/ArenaScene.h"
#include "content/scene/TrackInfo.h"
#include "content/scene/TrackScene.h"
#include "content/tracks/TrackGeometry.h"
#include "content/tracks/TrackPlans.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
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
    // Quiet is a static setting on the log and outlasts the fixture, so the destructor has to
    // switch it back off for later tests.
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
                // Starts at layer 0 and moves on only for a strictly greater weight, so ties go to
                // the lower index: weights 0.4, 0.4 and 0.2 give layer 0. A layer that is blended
                // in but nowhere the strongest is not reported.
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
        // Asserted because managers[0] is read below. A failed ASSERT returns from this helper
        // only, so the calling test still goes on to the next scene.
        ASSERT_EQ(managers.size(), 1u) << scene;
        EXPECT_EQ(marks.size(), 1u) << scene;
        EXPECT_TRUE(marks[0]->skidmarksMaterial) << scene;
        const game::SurfaceManager& m = *managers[0];
        for (const auto& s : m.terrainSurfaceTypes) {
            // The effect must exist and also carry a ParticleSystem; the && keeps a missing effect
            // from being dereferenced.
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
        // Surfaces refer to a terrain layer by its index, so the layer number is compared directly
        // with each entry's texture.
        for (int layer : DominantLayers(*terrain->terrainData())) {
            bool found = false;
            for (const auto& s : m.terrainSurfaceTypes) found = found || s.texture == layer;
            EXPECT_TRUE(found) << scene << ": layer " << layer << " is painted but has no surface";
        }
        std::vector<eng::Collider*> colliders;
        GameObject::FindObjectsOfType(colliders);
        std::set<std::string> materials;
        // Colliders on other layers, or with no material, are skipped. The set keeps one copy of
        // each name however many road pieces share it.
        for (const eng::Collider* c : colliders)
            if (c->gameObject().layer() == eng::LayerMask::Ground && c->sharedMaterial())
                materials.insert(c->sharedMaterial()->name);
        // With no names collected the loop below would pass without checking anything, so an empty
        // set is a failure in itself.
        EXPECT_FALSE(materials.empty()) << scene << ": the road has a friction material";
        for (const std::string& name : materials) {
            bool found = false;
            // Materials are matched by name and not by address, so separate material objects with
            // the same name count as the same ground.
            for (const auto& s : m.physicMaterialSurface) found = found || s.physicMaterial->name == name;
            EXPECT_TRUE(found) << scene << ": ground of " << name << " has no surface";
        }
    }
};

// Walks the plan lists themselves, so a track or arena added to them is checked here without a
// change to this test.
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

// Inspects the loaded templates without instantiating them. The Wheels and AudioSource components
// must sit on the same object as the WheelCollider, not merely somewhere on the truck.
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

// Where a truck stands, on the grid or out in the gravel trap of a sharp bend.
struct Spot {
    eng::Vector3 position;
    eng::Quaternion rotation;
};

// A place in a gravel trap with stones under all four wheels, facing along the road; `away` is the
// direction out from the road.
Spot RunOffSpot(const content::TrackPlan& plan, eng::Vector3& away) {
    // The geometry is worked out from the plan again, so the search needs nothing from the loaded
    // scene.
    content::TrackGeometry g(plan);
    // Only x and z are looked up, so a point's height does not matter here.
    const auto gravel = [&](eng::Vector3 p) {
        return g.terrain.DominantLayerAt(p.x, p.z) == content::SurfaceLayer::Gravel;
    };
    for (const content::RoadSample& s : g.layout.samples()) {
        const float width = std::max(s.runOffLeft, s.runOffRight);
        // Bridges are left out, and so are stretches where even the wider side falls short of the
        // planned run-off. The 1% slack accepts 9.9 where the plan says 10.
        if (s.bridge || width < plan.runOffWidth * 0.99f) continue;
        // Picks the wider side as a sign on the sample's right vector: -1 is left, 1 is right, and
        // equal widths go right.
        const float side = s.runOffLeft > s.runOffRight ? -1.0f : 1.0f;
        // Steps outwards from the road's edge, not its centre. With a run-off 12 wide it tries 3,
        // 4 and so on up to 9.
        for (float out = 3.0f; out < width - 2.0f; out += 1.0f) {
            eng::Vector3 p = s.centre + s.right * side * (s.halfWidth + out);
            bool clear = true;
            // Tests the corners of a footprint 6 long and 5 wide around the candidate. At the
            // first step the inner corners are just 0.5 beyond the road's edge, and one corner off
            // the gravel rejects the place.
            for (float f : {-3.0f, 3.0f})
                for (float r : {-2.5f, 2.5f}) clear = clear && gravel(p + s.forward * f + s.right * r);
            if (!clear) continue;
            // Lifted above the terrain so that the truck drops onto it and does not start inside
            // it.
            p.y = g.terrain.HeightAt(p.x, p.z) + 0.6f;
            away = s.right * side;
            return {p, eng::Quaternion::LookRotation(s.forward, eng::Vector3::up())};
        }
    }
    // Nothing fitted. The caller recognises this by comparing the position with zero, and `away`
    // is left as it was passed in.
    return {};
}

// A truck on the grid of a dirt, a mud and a sand track stands on that track's road and takes its
// dust; on a tarmac track, its smoke. One sliding sideways through a gravel trap feels the stones.
TEST_F(SceneSurfacesTest, ATruckTakesTheSurfaceItStandsOn) {
    struct Case {
        const char* scene;
        bool runOff;           // in the gravel trap rather than on the grid
        const char* road;      // friction material under the wheels, or nullptr for the terrain
        const char* particle;  // the wheel's effect
    };
    const Case cases[] = {
        {"Track # 1", false, "Asphalt", "SkidTarmac(Clone)"}, {"Track # 3", false, "Dirt", "SkidDirt(Clone)"},
        {"Track # 5", false, "Mud", "SkidMud(Clone)"},        {"Track # 8", false, "Sand", "SkidSand(Clone)"},
        {"Track # 10", true, nullptr, "SkidGravel(Clone)"},
    };
    for (const Case& c : cases) {
        content::TrackInfo* info = nullptr;
        const content::TrackPlan plan = content::TrackPlans::Named(c.scene);
        // Build runs inside LoadScene, and the captured reference carries the track's info out for
        // the grid branch below.
        LoadScene([&](eng::Scene&) { info = content::TrackScene::Build(plan, false); }, plan.sceneName);
        Spot at;
        eng::Vector3 away;
        if (c.runOff) {
            at = RunOffSpot(plan, away);
            // Stops before a truck is placed at the origin when the search came back empty.
            ASSERT_NE(at.position, eng::Vector3::zero()) << c.scene << " has no gravel trap";
        } else {
            // The first child of the container is the first grid slot. The truck starts 0.5 above
            // it, facing the way the slot faces.
            const eng::Transform& slot = *info->spawnpointContainer->transform().GetChild(0);
            at = {slot.position() + eng::Vector3{0, 0.5f, 0}, slot.rotation()};
        }
        GameObject* truck =
            eng::Instantiate(*eng::Resources::Load("PlayerVehicles/Buggy1"), at.position, at.rotation);
        truck->GetComponent<game::CarDrive>()->externallyControlled = true;
        if (c.runOff) RunFrames(20);  // settle, then slide sideways through the stones
        // Sets 6 outwards and 2 forwards in the truck's own frame, a speed of about 6.3 that is
        // mostly sideways.
        if (c.runOff)
            truck->GetComponent<eng::Rigidbody>()->SetVelocity(away * 6.0f +
                                                               at.rotation * eng::Vector3{0, 0, 2.0f});
        // The sliding truck gets only 12 frames, so its wheels are read soon after the push. A
        // truck on the grid gets 40 to drop and come to rest.
        RunFrames(c.runOff ? 12 : 40);
        std::vector<game::Wheels*> wheels;
        truck->GetComponentsInChildren(wheels);
        ASSERT_EQ(wheels.size(), 4u);
        for (const game::Wheels* w : wheels) {
            // On a road the wheel reports the collider's friction material; in the trap there is
            // none to expect, so the terrain layer index is checked instead.
            if (c.road) {
                ASSERT_TRUE(w->currentPhysicMaterial) << c.scene;
                EXPECT_EQ(w->currentPhysicMaterial->name, c.road) << c.scene;
            } else {
                EXPECT_EQ(w->currentTexture, static_cast<int>(content::SurfaceLayer::Gravel)) << c.scene;
                EXPECT_TRUE(w->shouldEmit) << c.scene << ": a fast wheel off the road throws stones";
            }
            ASSERT_TRUE(w->particleToEmit) << c.scene;
            // The expected names end in "(Clone)", the mark of an instantiated copy, so the wheel
            // must hold an instance and not the template.
            EXPECT_EQ(w->particleToEmit->gameObject().name(), c.particle) << c.scene;
            EXPECT_TRUE(w->useSkidmarks) << c.scene;
            EXPECT_FALSE(w->wheelOnPenaltySurface) << c.scene;
        }
    }
}

// Gravel is painted where it belongs: in the traps of the tracks that have them, along a rally
// stage's edges and on the scrapyard's floor; and nowhere on a track without any.
TEST_F(SceneSurfacesTest, GravelLiesWhereThePlansPutIt) {
    struct Case {
        const char* scene;
        bool gravel;
    };
    const Case cases[] = {
        {"Track # 1", false}, {"Track # 2", true},  {"Track # 3", false},   {"Track # 4", true},
        {"Track # 6", true},  {"Track # 10", true}, {"Durby Mode0", false}, {"Durby Mode3", true},
    };
    for (const Case& c : cases) {
        const std::string scene = c.scene;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test that sends the other names to the arena plans.
        if (scene.rfind("Track", 0) == 0) {
            const content::TrackPlan plan = content::TrackPlans::Named(scene);
            LoadScene([&](eng::Scene&) { content::TrackScene::Build(plan, false); }, plan.sceneName);
        } else {
            const content::ArenaPlan plan = content::ArenaPlans::Named(scene);
            LoadScene([&](eng::Scene&) { content::ArenaScene::Build(plan, false); }, plan.sceneName);
        }
        auto* terrain = GameObject::FindObjectOfType<eng::TerrainCollider>();
        ASSERT_TRUE(terrain && terrain->terrainData()) << scene;
        // One cell in which gravel is the strongest layer is enough to count as painted. Gravel
        // that is only blended in under another layer does not count.
        const bool painted =
            DominantLayers(*terrain->terrainData()).count(static_cast<int>(content::SurfaceLayer::Gravel)) >
            0;
        EXPECT_EQ(painted, c.gravel) << scene;
    }
}

}  // namespace
