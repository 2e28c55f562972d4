/*
 * Checks how a collision turns into a sound: which clip, how loud, where, and how often. Build
 * sets up a block facing a wall and gives it a speed; a test then runs frames until a sound
 * appears, or calls OnCollisionEnter itself to control the timing. Shots finds what was played by
 * searching the scene for one-shot sources. The volume and strength curves are also checked
 * directly on a bare ImpactSound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/ui/SoundManager.h"
#include "game/vehicles/ImpactSound.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::ImpactSound;

// The clips differ in name alone, which is how the tests tell them apart.
std::shared_ptr<eng::AudioClip> Tone(const std::string& name) {
    return eng::AudioClip::Create(name, eng::AudioSynth::Tone(eng::AudioSynth::Wave::Sine, 200.0f, 0.5f, 8000), 1,
                                  8000);
}

// A block sliding without gravity into a wall, a sound manager in the scene.
class ImpactSoundTest : public test::EngineTest {
protected:
    ImpactSound* Build(float speed, bool withManager = true) {
        ImpactSound* impact = nullptr;
        LoadScene([&](eng::Scene&) {
            GameObject::Create("Listener")->AddComponent<eng::AudioListener>();
            if (withManager) {
                GameObject* sm = GameObject::Create("SoundManager");
                sm->AddComponent<eng::AudioSource>()->SetPlayOnAwake(false);
                sm->AddComponent<game::SoundManager>();
            }
            GameObject* wall = GameObject::Create("Wall");
            wall->transform().SetPosition({0.0f, 0.0f, 6.0f});
            wall->AddComponent<eng::BoxCollider>()->SetSize({20.0f, 20.0f, 1.0f});
            GameObject* block = GameObject::Create("Block");
            auto* body = block->AddComponent<eng::Rigidbody>();
            body->SetUseGravity(false);
            block->AddComponent<eng::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
            impact = block->AddComponent<ImpactSound>();
            // The order matters: clips run from the lightest hit to the heaviest.
            impact->clips = {Tone("light"), Tone("medium"), Tone("heavy")};
        });
        GameObject::Find("Block")->GetComponent<eng::Rigidbody>()->SetVelocity({0.0f, 0.0f, speed});
        return impact;
    }
    // Played sounds are recognised by their object's name, which leaves out the manager's own
    // source.
    std::vector<eng::AudioSource*> Shots() {
        std::vector<eng::AudioSource*> all, shots;
        GameObject::FindObjectsOfType(all);
        for (eng::AudioSource* s : all)
            if (s->gameObject().name() == "One shot audio") shots.push_back(s);
        return shots;
    }
};

TEST_F(ImpactSoundTest, HarderHitsPlayHeavierLouderSoundsAtTheContact) {
    struct Case {
        float speed;
        const char* clip;  // null: nothing heard
    };
    float lastVolume = 0.0f;
    for (Case c : {Case{3.0f, nullptr}, Case{6.0f, "light"}, Case{12.0f, "medium"}, Case{25.0f, "heavy"}}) {
        SCOPED_TRACE(c.speed);
        Build(c.speed);
        std::vector<eng::AudioSource*> shots;
        // The block has 5 m to cover, so even at 3 m/s it hits after about 1.7 s, within these 2
        // s. Silence there means a hit too soft to hear, not a missed one.
        for (int f = 0; f < 100 && shots.empty(); ++f) {
            RunFrames(1);
            shots = Shots();
        }
        if (!c.clip) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        eng::AudioSource& shot = *shots[0];
        EXPECT_EQ(shot.clip()->name(), c.clip);
        EXPECT_GT(shot.volume(), lastVolume);
        // Carried into the next case, so each audible hit must be louder than the one before.
        lastVolume = shot.volume();
        EXPECT_EQ(shot.spatialBlend(), 1.0f);
        EXPECT_FLOAT_EQ(shot.minDistance(), 4.0f);
        EXPECT_NEAR(shot.transform().position().z, 5.5f, 0.3f) << "at the wall's face";
    }
}

TEST_F(ImpactSoundTest, TheVolumeRisesFromAFifthToFull) {
    ImpactSound sound;
    struct Case {
        float speed, volume;
    };
    // These values fit (speed - 4) / 14 held between 0.2 and 1: 8.2 gives 0.3, 11 gives 0.5, 4 is
    // raised to 0.2 and 40 is cut to 1.
    for (Case c : {Case{4.0f, 0.2f}, Case{8.2f, 0.3f}, Case{11.0f, 0.5f}, Case{18.0f, 1.0f}, Case{40.0f, 1.0f}})
        EXPECT_NEAR(sound.VolumeFor(c.speed), c.volume, 1e-5f) << c.speed;
    // A strength starts at its threshold itself: 3.99 is still None, 4 is already Light.
    EXPECT_EQ(sound.StrengthFor(3.99f), ImpactSound::Strength::None);
    EXPECT_EQ(sound.StrengthFor(4.0f), ImpactSound::Strength::Light);
    EXPECT_EQ(sound.StrengthFor(9.0f), ImpactSound::Strength::Medium);
    EXPECT_EQ(sound.StrengthFor(18.0f), ImpactSound::Strength::Heavy);
}

TEST_F(ImpactSoundTest, ARattleOfContactsSoundsOncePerCooldownAndNothingWithoutAManager) {
    // At zero speed the block never reaches the wall, so the contacts are the ones sent by hand
    // below.
    ImpactSound* impact = Build(0.0f);
    RunFrames(1);
    eng::Collision hit;
    hit.relativeVelocity = {0.0f, 0.0f, 10.0f};
    impact->OnCollisionEnter(hit);
    // The cooldown has to lie between the two gaps tried: 0.06 s after the first sound is
    // swallowed, 0.16 s is heard.
    RunFrames(3);  // 0.06 s
    impact->OnCollisionEnter(hit);
    EXPECT_EQ(Shots().size(), 1u);
    RunFrames(5);  // 0.16 s after the first
    impact->OnCollisionEnter(hit);
    EXPECT_EQ(Shots().size(), 2u);

    // The same hit that sounded above is sent to a scene without a sound manager, where it must
    // pass silently.
    ImpactSound* alone = Build(0.0f, false);
    RunFrames(1);
    alone->OnCollisionEnter(hit);
    RunFrames(1);
    EXPECT_TRUE(Shots().empty());
}

}  // namespace
