/*
 * Steps small scenes to check two wheel effects: a smoke component that takes charge of the
 * particle system below it and plays it on request, and a component that turns display wheels by a
 * fixed angle each frame. The results are read from the play state of the particle system and from
 * the directions of the wheel transforms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/TireSmoke.h"
#include "game/vehicles/WheelRotation.h"
#include "tests/support/EngineTest.h"

namespace vehicletest {
namespace {

using eng::GameObject;

class WheelEffectsTest : public test::EngineTest {};

TEST_F(WheelEffectsTest, TyreSmokeIsStoppedWhenMadeAndPlaysOnlyWhenAskedTo) {
    game::TireSmoke* smoke = nullptr;
    eng::ParticleSystem* ps = nullptr;
    LoadScene([&](eng::Scene&) {
        GameObject* go = GameObject::Create("TireSmoke");
        GameObject* effect = GameObject::Create("Smoke", &go->transform());
        ps = effect->AddComponent<eng::ParticleSystem>();
        // Set to start by itself, so that finding it stopped below shows the smoke component
        // stopped it.
        ps->playOnAwake = true;
        ps->rateOverTime = 200.0f;
        smoke = go->AddComponent<game::TireSmoke>();
    });
    RunFrames(3);
    EXPECT_EQ(smoke->smoke.get(), ps);
    EXPECT_FALSE(ps->isPlaying());
    smoke->playSmoke();
    RunFrames(5);
    EXPECT_TRUE(ps->isPlaying());
    // Five frames are 0.1 s, time for about 20 particles at 200 a second.
    EXPECT_GT(ps->particleCount(), 0);
    smoke->stopSmoke();
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(WheelEffectsTest, DisplayWheelsTurnAFixedAngleEachFrameUntilStopped) {
    game::WheelRotation* rotation = nullptr;
    eng::Transform* a = nullptr;
    eng::Transform* b = nullptr;
    LoadScene([&](eng::Scene&) {
        GameObject* go = GameObject::Create("Display");
        a = &GameObject::Create("WheelA", &go->transform())->transform();
        b = &GameObject::Create("WheelB", &go->transform())->transform();
        b->SetLocalRotation(eng::Quaternion::Euler(0.0f, 90.0f, 0.0f));  // its own x is the world's -z
        rotation = go->AddComponent<game::WheelRotation>();
        rotation->wheels = {a, b};
        rotation->speed = 6;
    });
    RunFrames(5);
    // Thirty degrees about each wheel's own x: its forward tips down by sin(30 deg).
    EXPECT_NEAR(a->forward().y, -0.5f, 1e-4f);
    EXPECT_NEAR(b->forward().y, -0.5f, 1e-4f);
    // Turning about its own x leaves that axis in place, so right still points along -z.
    EXPECT_NEAR(b->right().z, -1.0f, 1e-4f) << "b turned about its own axis";
    rotation->WheelsStop();
    RunFrames(5);
    EXPECT_NEAR(a->forward().y, -0.5f, 1e-4f);
    rotation->EnableWheels();
    RunFrames(10);
    // Ten more frames add 60 degrees to the 30 kept through the stop; at 90 the forward axis
    // points straight down.
    EXPECT_NEAR(a->forward().y, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace vehicletest
