/*
 * Loads the registered templates by resource path and checks the names, child order and components
 * that other code looks up in them. The fixture registers materials, sounds, trucks and effects
 * first, because the tests reach everything through Resources::Load. Most tests inspect the loaded
 * template directly without placing it. Two go further: one drops a truck onto a real track and
 * lets physics settle it, the other plays an effect and counts its particles. Renaming or
 * reordering a child in a template shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/kit/ContentMaterials.h"
#include "content/scene/TrackInfo.h"
#include "content/scene/TrackScene.h"
#include "content/sounds/SoundBank.h"
#include "content/tracks/TrackPlans.h"
#include "content/trucks/EffectTemplates.h"
#include "content/trucks/TruckTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::GameObject;
using eng::Transform;
using eng::Vector3;

class TruckTemplateTest : public test::EngineTest {
protected:
    // Runs before each test body, so the paths loaded below are known whichever test runs first or
    // alone.
    TruckTemplateTest() {
        content::ContentMaterials::Register();
        content::SoundBank::Register();
        content::TruckTemplates::Register();
        content::EffectTemplates::Register();
    }
};

TEST_F(TruckTemplateTest, EveryPlayerTruckCarriesTheNamedMounts) {
    for (int i = 0; i < 6; ++i) {
        std::string name = "PlayerVehicles/Buggy" + std::to_string(i);
        // This is the shared template, not a placed copy, so the test only reads from it. A truck
        // that is to move or change has to go through Instantiate.
        GameObject* t = eng::Resources::Load(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->CompareTag("Player")) << name;
        ASSERT_NE(t->GetComponent<eng::Rigidbody>(), nullptr) << name;
        Transform& root = t->transform();
        // The first child carries the first box collider, holds the body renderer and the nitro mount.
        Transform* first = root.GetChild(0);
        EXPECT_EQ(first->gameObject().name(), "Body");
        EXPECT_NE(first->gameObject().GetComponent<eng::BoxCollider>(), nullptr);
        EXPECT_NE(first->Find("AfterBurner"), nullptr) << name;
        Transform* body = first->Find("BodyMesh");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->gameObject().CompareTag("mycar"));
        auto* bodyRenderer = body->gameObject().GetComponent<eng::MeshRenderer>();
        ASSERT_NE(bodyRenderer, nullptr);
        ASSERT_EQ(bodyRenderer->sharedMaterials().size(), 2u) << "paint, then the decal";
        // The paint's name carries the same number as the truck, and it must be in slot 0, because
        // the decal stripe is the body mesh's second submesh.
        EXPECT_EQ(bodyRenderer->sharedMaterials()[0]->name(), "PlayerDefaultMaterial/BuggyMaterial" + std::to_string(i));
        // Wheels: four children, each with its renderer as first child taking tyre, rim, rim.
        Transform* wheels = root.Find("Wheels");
        ASSERT_NE(wheels, nullptr);
        EXPECT_EQ(wheels->GetSiblingIndex(), 1) << "the second child is hidden at a knock-out";
        ASSERT_EQ(wheels->childCount(), 4);
        for (Transform* w : wheels->children()) {
            auto* r = w->GetChild(0)->gameObject().GetComponent<eng::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->sharedMaterials().size(), 3u);
            // Submeshes and materials are paired by index, so this count has to match the three
            // materials checked just above. A mismatch would leave part of the wheel drawn with
            // the wrong material or none.
            EXPECT_EQ(w->GetChild(0)->gameObject().GetComponent<eng::MeshFilter>()->sharedMesh()->subMeshCount(), 3);
        }
        for (int k = 1; k <= 4; ++k) {
            // Collider names count from 1 and end in "t", so the loop asks for "Wheel1t" up to
            // "Wheel4t", while the visible wheels are taken as children of "Wheels".
            Transform* wc = root.Find("WheelColliders/Wheel" + std::to_string(k) + "t");
            ASSERT_NE(wc, nullptr) << k;
            EXPECT_NE(wc->gameObject().GetComponent<eng::WheelCollider>(), nullptr);
        }
        for (const char* mount : {"ProbPosition", "CenterOfMass", "CameraPositions/Chase", "Body/BrakeLights",
                                  "EngineSound"})
            EXPECT_NE(root.Find(mount), nullptr) << name << " " << mount;
        // Nothing but the body sits on the root itself.
        EXPECT_EQ(t->GetComponent<eng::Collider>(), nullptr);
    }
}

TEST_F(TruckTemplateTest, OpponentsSideTrucksAndTheGarageUseTheirOwnLayout) {
    for (int i = 0; i < 4; ++i) {
        GameObject* t = eng::Resources::Load("AIVehicles/Buggy" + std::to_string(i));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->CompareTag("Opponent"));
        EXPECT_NE(t->transform().Find("WheelColliders/Wheel1t"), nullptr);
    }
    for (const char* side : {"SideVehicles/Pickup", "SideVehicles/Hauler", "SideVehicles/Wreck"}) {
        GameObject* t = eng::Resources::Load(side);
        ASSERT_NE(t, nullptr) << side;
        // Side vehicles carry no rigidbody on their root, so code that handles them must not
        // expect one there as it can with the player's trucks.
        EXPECT_EQ(t->GetComponent<eng::Rigidbody>(), nullptr) << side;
    }
    GameObject* garage = eng::Resources::Load("GarageVehicles/Buggy2");
    ASSERT_NE(garage, nullptr);
    // The garage version keeps its wheels under "Wheel Models" and has no "Wheels" child. A lookup
    // written for the racing trucks finds nothing here, and the other way round.
    EXPECT_NE(garage->transform().Find("Wheel Models"), nullptr);
    EXPECT_EQ(garage->transform().Find("Wheels"), nullptr);
    EXPECT_NE(garage->GetComponentInChildren<eng::BoxCollider>(), nullptr);
    GameObject* bike = eng::Resources::Load("PlayerVehicles/Motorbike");
    ASSERT_NE(bike, nullptr);
    // Full paths from the root, so each also fixes the parents in between: the head is found only
    // if Rider, Hips and Spine are nested in just this order.
    for (const char* part : {"Chassis", "Chassis/Handlebars", "Chassis/Handlebars/LeftHandTarget",
                             "Chassis/Rider/Hips/Spine/Head", "FrontWheel", "RearWheel", "WheelColliders/Front"})
        EXPECT_NE(bike->transform().Find(part), nullptr) << part;
}

TEST_F(TruckTemplateTest, ATruckDroppedOnAGridSlotSettlesOnItsWheels) {
    content::TrackInfo* info = nullptr;
    LoadScene([&](eng::Scene&) { info = content::TrackScene::Build(content::TrackPlans::Named("Track # 7")); });
    ASSERT_NE(info, nullptr);
    Transform* slot = info->spawnpointContainer->transform().GetChild(0);
    // The copy starts at the slot's own position and rotation, which lie above the road, so the
    // truck has to fall a short way before its wheels touch.
    GameObject* truck = eng::Instantiate(*eng::Resources::Load("PlayerVehicles/Buggy0"), slot->position(),
                                         slot->rotation());
    // Three seconds of game time for the fall and for the suspension to stop bouncing. A shorter
    // run could catch the truck still moving and fail the speed check below.
    RunSeconds(3.0);
    auto* rb = truck->GetComponent<eng::Rigidbody>();
    EXPECT_LT(rb->velocity().magnitude(), 0.2f);
    // The dot product of the two up vectors is 1 when level. 0.97 allows a tilt of about 14
    // degrees, enough for a sloping road but not for a truck on its side.
    EXPECT_GT(Vector3::Dot(truck->transform().up(), Vector3::up()), 0.97f) << "upright";
    // Positive means downwards. A drop of zero or less would mean the truck was pushed up or never
    // fell, and a large one that it went through the road.
    float drop = slot->position().y - truck->transform().position().y;
    EXPECT_GT(drop, 0.0f) << "came down onto the road";
    EXPECT_LT(drop, 1.2f) << "and stopped on it";
    int grounded = 0;
    std::vector<eng::WheelCollider*> wheels;
    truck->GetComponentsInChildren(wheels);
    // Each grounded wheel adds 1. Four are expected, so a truck resting on three wheels or on its
    // body fails even when it is still and upright.
    for (auto* w : wheels) grounded += w->isGrounded();
    EXPECT_EQ(grounded, 4);
}

TEST_F(TruckTemplateTest, CatalogueEffectsAndPropsLoadByName) {
    for (const char* prop : {"Props/RoofLights", "Props/Spoiler", "Props/Horns", "Props/Antenna", "Props/Cactus"}) {
        GameObject* p = eng::Resources::Load(prop);
        ASSERT_NE(p, nullptr) << prop;
        // Props must have their renderer on the root itself, as this lookup does not search the
        // children.
        EXPECT_NE(p->GetComponent<eng::MeshRenderer>(), nullptr) << prop;
    }
    for (const char* fx : {"NosEffects/Blue", "NosEffects/Rainbow", "EndParticles/Confetti", "EndParticles/Coins",
                           "Effects/Dust", "Effects/Mud", "Effects/Smoke", "Effects/Fire", "Effects/Explosion"}) {
        GameObject* p = eng::Resources::Load(fx);
        ASSERT_NE(p, nullptr) << fx;
        auto* ps = p->GetComponent<eng::ParticleSystem>();
        ASSERT_NE(ps, nullptr) << fx;
        // With this set, an effect would start as soon as it was placed, instead of waiting for a
        // call to Play.
        EXPECT_FALSE(ps->playOnAwake) << fx << ": the game starts it";
    }
    // A placed flame stays quiet until played, then burns.
    LoadScene([](eng::Scene&) {});
    // A copy is placed in the empty scene loaded just above, so that the frames run below advance
    // a live particle system and not the template.
    GameObject* flame = eng::Instantiate(*eng::Resources::Load("NosEffects/Red"));
    auto* ps = flame->GetComponent<eng::ParticleSystem>();
    RunFrames(10);
    // Ten frames without Play must leave no particles. Only then does the count after the second
    // ten frames show that it was Play that lit the flame.
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    RunFrames(10);
    EXPECT_GT(ps->particleCount(), 0);
}

}  // namespace
