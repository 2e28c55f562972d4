/*
 * Checks that the fade panel's event methods reach whatever GarageEvents::instance points to, and
 * that they switch one hydraulic sound on and off. A counting stub plays the garage, and each test
 * builds its panel with or without a sound source.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/GameObject.h"
#include "game/menu/GarageEvents.h"
#include "game/menu/fadepanel.h"
#include "tests/support/EngineTest.h"

namespace {

using game::fadepanel;

struct CountingGarage : game::GarageEvents {
    int enabled = 0, shown = 0;
    void PlayEnable() override { ++enabled; }
    void SelectedCar() override { ++shown; }
};

class FadePanelTest : public test::EngineTest {
protected:
    // The stub is a local of the test body and is already gone here. Clearing the static pointer
    // keeps the next test from calling a dead object.
    ~FadePanelTest() override { game::GarageEvents::instance = nullptr; }
    fadepanel& Build(bool withSound) {
        fadepanel* made = nullptr;
        LoadScene([&](eng::Scene&) {
            eng::GameObject::Create("Listener")->AddComponent<eng::AudioListener>();
            eng::GameObject* go = eng::GameObject::Create("FadePanel");
            made = go->AddComponent<fadepanel>();
            if (!withSound) return;
            auto* s = go->AddComponent<eng::AudioSource>();
            s->SetPlayOnAwake(false);
            s->SetClip(eng::AudioClip::Create(
                "Hydraulic", eng::AudioSynth::Tone(eng::AudioSynth::Wave::Saw, 90.0f, 2.0f, 8000), 1, 8000));
            // Starts disabled so that the test can see PlaySound enable it. The 2 s clip outlasts
            // the half second the test waits.
            s->SetEnabled(false);
            made->hydraulicSound = s;
        });
        RunFrames(1);
        return *made;
    }
};

// Both the garage and the sound are null here; getting to the end without a crash is the whole
// check.
TEST_F(FadePanelTest, EventsWithoutAGarageOrASoundDoNothing) {
    fadepanel& panel = Build(false);
    panel.Play_Enable();
    panel.Show_Selected_Car();
    panel.PlaySound();
    panel.StopSound();
    SUCCEED();
}

TEST_F(FadePanelTest, EventsReachTheGarageWhenThereIsOne) {
    fadepanel& panel = Build(false);
    CountingGarage garage;
    game::GarageEvents::instance = &garage;
    panel.Play_Enable();
    panel.Show_Selected_Car();
    panel.Show_Selected_Car();
    EXPECT_EQ(garage.enabled, 1);
    EXPECT_EQ(garage.shown, 2);
}

TEST_F(FadePanelTest, TheHydraulicSoundStartsOverFromTheBeginningAndStops) {
    fadepanel& panel = Build(true);
    eng::AudioSource* sound = panel.hydraulicSound.get();
    panel.PlaySound();
    EXPECT_TRUE(sound->enabled());
    EXPECT_TRUE(sound->isPlaying());
    RunSeconds(0.5);
    // The sound must be well past its start first, so that a time under 0.05 s can only come from
    // a restart.
    ASSERT_GT(sound->time(), 0.3f);
    panel.PlaySound();
    EXPECT_LT(sound->time(), 0.05f) << "from the start again";
    panel.StopSound();
    EXPECT_FALSE(sound->enabled());
    EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
