/*
 * Tests the boost bar on its own, without a truck: how long it lasts, what is left after letting
 * go and what happens once it is spent. Build sets up the button with its bar, flame and sound,
 * and HoldFor and LetGo make the paired calls that start and stop the boost and its sound. The
 * charge is read back from the bar image, or from charge() when there is no image.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "game/vehicles/BoostManager.h"
#include "tests/support/EngineTest.h"

namespace {

using game::BoostManager;

// A boost button with its bar on a canvas, a flame tagged "NOSParticle" and the boost sound.
class BoostManagerTest : public test::EngineTest {
protected:
    void Build() {
        LoadScene([&](eng::Scene&) {
            eng::Transform* canvas = &eng::UIFactory::CreateCanvas("Canvas")->transform();
            auto* holder = eng::UIFactory::CreateObject("Boost", canvas);
            boost = holder->AddComponent<BoostManager>();
            eng::Image* button = eng::UIFactory::CreateImage("Button", &holder->transform(), eng::Color::white());
            bar = eng::UIFactory::CreateImage("Bar", &button->transform(), eng::Color::white());
            bar->type = eng::ImageType::Filled;
            // The bar is a child of this button, so hiding the button takes the bar with it. The
            // manager sits on the holder above them and stays active.
            boost->boosterButton = &button->gameObject();
            boost->fill = bar;
            sound = holder->AddComponent<eng::AudioSource>();
            boost->NosSound = sound;
            auto* flameObject = eng::GameObject::Create("Flame");
            flameObject->SetTag("NOSParticle");
            flame = flameObject->AddComponent<eng::ParticleSystem>();
            flame->playOnAwake = false;
        });
        RunFrames(30);  // past the half second it waits to find the flame
    }
    // Frames of 0.02 s with the button held.
    void HoldFor(int frames) {
        boost->Boost();
        boost->PlaySound();
        RunFrames(frames);
    }
    void LetGo() {
        boost->NOnBoost();
        boost->StopSound();
        RunFrames(1);
    }

    BoostManager* boost = nullptr;
    eng::Image* bar = nullptr;
    eng::AudioSource* sound = nullptr;
    eng::ParticleSystem* flame = nullptr;
};

TEST_F(BoostManagerTest, HoldingDrainsTheBarAndLettingGoKeepsWhatIsLeft) {
    Build();
    ASSERT_EQ(boost->nosParticles.get(), flame);
    struct Case {
        int frames;   // held this time
        float want;   // left on the bar after it
    };
    // The cases build on one another. A full bar lasts 2.6 s, so 65 frames use half of it, 13 more
    // take 0.26 s or a tenth, and 26 take a fifth. The case with 0 frames only lets go again and
    // must cost nothing.
    const Case cases[] = {{65, 0.5f}, {0, 0.5f}, {13, 0.4f}, {26, 0.2f}};  // 1.3 s is half the bar
    for (const Case& c : cases) {
        if (c.frames) HoldFor(c.frames);
        LetGo();
        EXPECT_NEAR(bar->fillAmount(), c.want, 2e-3f) << "after " << c.frames << " frames";
        EXPECT_FALSE(boost->isPressing);
        EXPECT_TRUE(boost->available());
    }
    RunFrames(50);
    EXPECT_NEAR(bar->fillAmount(), 0.2f, 2e-3f) << "nothing drains while it is not held";
}

TEST_F(BoostManagerTest, AFullBarLastsTwoPointSixSecondsThenTheButtonGoes) {
    Build();
    HoldFor(64);
    EXPECT_TRUE(boost->isPressing);
    EXPECT_TRUE(flame->isPlaying());
    // Calls Boost again in the middle of a hold. That must not refill the bar: 64 and 66 frames
    // make 130, exactly the 2.6 s of one bar.
    HoldFor(66);  // 2.6 s in all
    EXPECT_FALSE(boost->isPressing) << "used up";
    EXPECT_FALSE(boost->available());
    EXPECT_FALSE(boost->boosterButton->activeSelf()) << "the button is hidden";
    // A spent bar is set back to full, so a full bar does not mean that a boost is left;
    // available() tells that.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FALSE(flame->isPlaying());
}

TEST_F(BoostManagerTest, WorksWithoutItsFlameSoundOrBar) {
    LoadScene([&](eng::Scene&) { boost = eng::GameObject::Create("Boost")->AddComponent<BoostManager>(); });
    RunFrames(30);
    boost->PlaySound();
    boost->Boost();
    RunFrames(65);
    EXPECT_NEAR(boost->charge(), 0.5f, 2e-3f);
    // Makes 135 frames in all, five more than the bar lasts. The refilled bar stays at 1 through
    // the spare frames because the press has ended.
    RunFrames(70);
    EXPECT_FALSE(boost->isPressing);
    EXPECT_FLOAT_EQ(boost->charge(), 1.0f);
    EXPECT_TRUE(boost->available()) << "no button to hide";
}

}  // namespace
