/*
 * Builds arenas from their plans and probes the finished scenes with raycasts and child lookups.
 * Load runs the builder inside a test scene and hands back the TrackInfo, from which the tests
 * reach the spawn slots, pick-ups, hazards and gates. Counts and names are compared with the same
 * ArenaPlan that drove the build, while heights are measured against the Ground layer. The first
 * test walks through all plans; the second looks closely at the gate course of "Free Mode" and
 * ends with an arena that has no track manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/arenas/ArenaPlans.h"
#include "content/kit/ContentMaterials.h"
#include "content/scene/ArenaScene.h"
#include "content/scene/TrackInfo.h"
#include "content/sounds/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using content::ArenaPlan;
using content::ArenaPlans;
using content::TrackInfo;
using eng::GameObject;
using eng::Transform;
using eng::Vector3;

class ArenaSceneTest : public test::EngineTest {
protected:
    // Both registrations run before a test body starts, so they are in place when Load builds its
    // first arena.
    ArenaSceneTest() {
        content::ContentMaterials::Register();
        content::SoundBank::Register();
    }
    // The builder lambda stores its result through the captured reference. The pointer stays null
    // if the build yields nothing, which is why callers assert on it before use.
    TrackInfo* Load(const ArenaPlan& plan) {
        TrackInfo* info = nullptr;
        LoadScene([&](eng::Scene&) { info = content::ArenaScene::Build(plan); }, plan.sceneName);
        return info;
    }
};

// Gives the world height of the ground under p, not the distance to it. The ray reaches 20 units
// down and sees the Ground layer alone. A miss returns 1e9, which fails any EXPECT_NEAR around
// floor level instead of passing as a height of 0.
float FloorBelow(Vector3 p) {
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(p, Vector3::down(), hit, 20.0f, 1u << eng::LayerMask::Ground)) return 1e9f;
    return hit.point.y;
}

TEST_F(ArenaSceneTest, TrucksAndPickupsStartOnTheFloor) {
    for (const ArenaPlan& plan : ArenaPlans::All()) {
        TrackInfo* info = Load(plan);
        ASSERT_NE(info, nullptr) << plan.sceneName;
        const auto& slots = info->spawnpointContainer->transform().children();
        ASSERT_EQ(static_cast<int>(slots.size()), plan.truckSlots) << plan.sceneName;
        for (Transform* s : slots) EXPECT_NEAR(FloorBelow(s->position()), 0.0f, 1.0f) << plan.sceneName << " " << s->gameObject().name();
        const auto& picks = info->pickupSpawner->transform().children();
        ASSERT_EQ(static_cast<int>(picks.size()), plan.pickupPoints) << plan.sceneName;
        for (size_t i = 0; i < picks.size(); ++i) {
            // Pick-up points are named after their child index, so the first is "0"; a changed
            // order or a gap in the numbers fails here.
            EXPECT_EQ(picks[i]->gameObject().name(), std::to_string(i));
            EXPECT_NEAR(FloorBelow(picks[i]->position()), 0.0f, 1.0f) << plan.sceneName << " pick-up " << i;
        }
        // The wall stops a truck: a ray outward from the middle meets it before the bowl ends.
        eng::RaycastHit hit;
        // Angles are in degrees, and 0.0174533 turns them into radians: 0 looks along +z, 90 along
        // +x, and 200 back towards -z and slightly to -x. The ray is level and starts 1.5 above
        // bankHeight.
        for (float a : {0.0f, 90.0f, 200.0f}) {
            Vector3 dir{std::sin(a * 0.0174533f), 0.0f, std::cos(a * 0.0174533f)};
            ASSERT_TRUE(eng::Physics::Raycast({0.0f, plan.bankHeight + 1.5f, 0.0f}, dir, hit, 500.0f,
                                              1u << eng::LayerMask::Ground))
                << plan.sceneName;
        }
        for (const auto& h : info->hazards) {
            auto* box = h->GetComponent<eng::BoxCollider>();
            ASSERT_NE(box, nullptr);
            // rfind with position 0 can match at the start only, so this is a prefix test. Fire
            // pits must be triggers on the Default layer, which keeps them out of the Ground
            // raycasts; other hazards must be solid and on Ground.
            bool fire = h->name().rfind("FirePit", 0) == 0;
            EXPECT_EQ(box->isTrigger(), fire) << h->name();
            EXPECT_EQ(h->layer(), fire ? eng::LayerMask::Default : eng::LayerMask::Ground) << h->name();
        }
        // The loop above would pass with hazards left out, so the count is compared as well.
        EXPECT_EQ(info->hazards.size(), plan.hazards.size());
    }
}

TEST_F(ArenaSceneTest, FreeDriveHasARespawnPointAndAGateCourse) {
    TrackInfo* info = Load(ArenaPlans::Named("Free Mode"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->respawnPoint);
    EXPECT_EQ(info->respawnPoint->name(), "01");
    ASSERT_TRUE(info->trackManager);
    EXPECT_EQ(info->trackManager->name(), "TrackManager");
    // A lookup by name has to reach the very object that info holds, not a second one with the
    // same name.
    EXPECT_EQ(GameObject::Find("TrackManager"), info->trackManager.get());
    const auto& gates = info->trackManager->transform().children();
    ASSERT_EQ(static_cast<int>(gates.size()), ArenaPlans::Named("Free Mode").gateCourse);
    for (Transform* g : gates) {
        Transform* pipes = g->Find("NeonPipes");
        ASSERT_NE(pipes, nullptr);
        auto* r = pipes->gameObject().GetComponent<eng::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_FALSE(r->sharedMaterials().empty());
        EXPECT_TRUE(r->sharedMaterials()[0]->HasProperty("_EmissionColor"));
        Transform* detector = g->Find("Detector");
        ASSERT_NE(detector, nullptr);
        EXPECT_TRUE(detector->gameObject().GetComponent<eng::BoxCollider>()->isTrigger());
        Transform* lights = g->Find("lights");
        ASSERT_NE(lights, nullptr);
        ASSERT_GT(lights->childCount(), 0);
        for (Transform* l : lights->children()) EXPECT_NE(l->gameObject().GetComponent<eng::Light>(), nullptr);
        Transform* sound = g->Find("sound");
        ASSERT_NE(sound, nullptr);
        EXPECT_NE(sound->gameObject().GetComponent<eng::AudioSource>(), nullptr);
    }
    // Each gate has its own neon material, so lighting one leaves the others as they are.
    auto first = gates[0]->Find("NeonPipes")->gameObject().GetComponent<eng::MeshRenderer>()->sharedMaterials()[0];
    // Indexing gates[1] relies on the plan's gateCourse being at least 2; the earlier assert ties
    // the number of gates to that value.
    auto second = gates[1]->Find("NeonPipes")->gameObject().GetComponent<eng::MeshRenderer>()->sharedMaterials()[0];
    EXPECT_NE(first, second);
    // This builds another arena, so it stays after the last use of info and gates.
    EXPECT_FALSE(Load(ArenaPlans::Named("Durby Mode0"))->trackManager);
}

}  // namespace
