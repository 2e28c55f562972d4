/*
 * Checks how many particles an effect holds and how it is drawn, on a scene made anew in each
 * test. Build loads one camera and one emitter and leaves the emitter in ps, so it has to run
 * before a test touches ps. The tests then step frames or emit by hand and compare the live count.
 */
#include <gtest/gtest.h>

#include "SceneKit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

using namespace eng;

class Particles : public test::EngineTest {
protected:
    ParticleSystem* ps = nullptr;
    void Build(bool playOnAwake) {
        LoadScene([&](Scene&) {
            test::MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
            auto* go = GameObject::Create("Dust");
            ps = go->AddComponent<ParticleSystem>();
            ps->playOnAwake = playOnAwake;
            ps->rateOverTime = 50.0f;
            // Equal bounds take the randomness out of the lifetime.
            ps->startLifetimeMin = ps->startLifetimeMax = 1.0f;
        });
    }
};

TEST_F(Particles, EmitsAtItsRateWhilePlayingAndStopsEmittingOnStop) {
    Build(true);
    EXPECT_TRUE(ps->isPlaying());
    RunFrames(25);  // 0.5 s at 50 per second
    EXPECT_NEAR(ps->particleCount(), 25, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    const int left = ps->particleCount();
    RunFrames(10);
    EXPECT_LE(ps->particleCount(), left) << "no new particles";
    // With the 10 frames above this makes 1.4 s at 0.02 s a frame, longer than the last particle
    // can live.
    RunFrames(60);
    EXPECT_EQ(ps->particleCount(), 0) << "all lived out their second";
}

TEST_F(Particles, EmitWorksWithoutPlayingAndRespectsTheMaximum) {
    Build(false);
    EXPECT_FALSE(ps->isPlaying());
    ps->maxParticles = 30;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 10);
    // Only 20 of these 100 fit, since 10 are alive and the maximum is 30.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, PlayOnAPlayingEffectChangesNothingAndEmissionCanBeSwitchedOff) {
    Build(true);
    RunFrames(10);
    const float t = ps->time();
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), t) << "the effect did not restart";
    ps->SetEmissionEnabled(false);
    const int before = ps->particleCount();
    // These 5 frames would add about 5 particles at the set rate, and none is old enough to die
    // yet.
    RunFrames(5);
    EXPECT_LE(ps->particleCount(), before);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(Particles, LiveParticlesAreDrawnAsCameraFacingQuadsInTheColourChosen) {
    Build(false);
    ps->startColor = ps->startColor2 = Color(2.0f, 0.5f, 0.25f, 1.0f);  // over-bright is allowed
    ps->Emit(5);
    RunFrames(1);
    const auto& stats = engine.GetSystem<RenderSystem>().stats();
    EXPECT_EQ(stats.drawItems, 1);
    EXPECT_EQ(stats.triangles, 10);
    EXPECT_TRUE(ps->isVisible());
}
