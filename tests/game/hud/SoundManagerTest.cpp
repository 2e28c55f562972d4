/*
 * Runs a real SoundManager in the test engine and checks what its audio sources end up doing:
 * looping, volume, flat or positional blend and the number of voices. The first fixture builds a
 * small scene from synthesised tones, and a callback lets a test fill the manager's public fields
 * before the engine calls its hooks. The second loads a registered race scene and listens through
 * the countdown. A frame is 0.02 s, so clip lengths are chosen and checked in frames. Both
 * fixtures keep a preference store open in a temporary folder for the length of one test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/store/PreferenceStore.h"
#include "game/hud/RaceSoundLink.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/ui/SoundManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using game::SoundManager;

// The sample rate goes to the synth and to the clip, and the two must agree or the clip would no
// longer last `seconds`. A 0.05 s tone is about 400 mono samples.
std::shared_ptr<eng::AudioClip> Tone(const std::string& name, float seconds) {
    return eng::AudioClip::Create(name, eng::AudioSynth::Tone(eng::AudioSynth::Wave::Sine, 440.0f, seconds, 8000),
                                  1, 8000);
}

class SoundManagerTest : public test::EngineTest {
protected:
    // The member dir is constructed before this body runs, so its path can be used here. The
    // destructor body closes the store before dir is destroyed; keep that order.
    SoundManagerTest() { eng::PreferenceStore::Open(dir.path()); }
    ~SoundManagerTest() override { eng::PreferenceStore::Close(); }

    // A listener and a manager on its own flat source, set up by `set` before any hook runs.
    SoundManager& Build(const std::function<void(SoundManager&)>& set = {}) {
        SoundManager* made = nullptr;
        LoadScene([&](eng::Scene&) {
            eng::GameObject::Create("Listener")->AddComponent<eng::AudioListener>();
            eng::GameObject* go = eng::GameObject::Create("SoundManager");
            // With play on awake off, the source is silent until a sound is asked for, so
            // isPlaying() in a test reports the manager's work and not the scene's start.
            go->AddComponent<eng::AudioSource>()->SetPlayOnAwake(false);
            made = go->AddComponent<SoundManager>();
            if (set) set(*made);
        });
        // The callback has filled `made` by the time LoadScene returns. The object belongs to the
        // scene, so use the reference only until the next Build.
        return *made;
    }
    // Which track of the list is on, frame by frame, each time it changes.
    std::vector<int> TrackChanges(SoundManager& m, int frames) {
        // Samples the clip once per frame and records an index when it differs from the frame
        // before. A clip that is not in the list moves `last` on but adds no entry. Tracks are
        // matched by pointer, so a clip listed twice would add both of its indices.
        std::vector<int> seen;
        const eng::AudioClip* last = nullptr;
        for (int f = 0; f < frames; ++f) {
            RunFrames(1);
            const eng::AudioClip* now = m.bgmAudio ? m.bgmAudio->clip().get() : nullptr;
            if (now == last) continue;
            last = now;
            for (size_t i = 0; i < m.backgroundMusic.size(); ++i)
                if (m.backgroundMusic[i].get() == now) seen.push_back(static_cast<int>(i));
        }
        return seen;
    }
    test::TempDir dir;
};

TEST_F(SoundManagerTest, OneTrackLoopsFlatAndSeveralDoNot) {
    for (int tracks : {1, 2}) {
        SCOPED_TRACE(tracks);
        SoundManager& m = Build([&](SoundManager& s) {
            for (int i = 0; i < tracks; ++i) s.backgroundMusic.push_back(Tone("t" + std::to_string(i), 0.1f));
        });
        RunFrames(1);  // Immediate: the music starts before the first frame
        ASSERT_TRUE(m.bgmAudio);
        EXPECT_EQ(m.bgmAudio->gameObject().name(), "Background Music");
        // A single track can loop on its own source. With two the source must not loop, or the
        // first track would never end and give way to the second.
        EXPECT_EQ(m.bgmAudio->loop(), tracks == 1);
        EXPECT_EQ(m.bgmAudio->spatialBlend(), 0.0f);
        EXPECT_TRUE(m.bgmAudio->isPlaying());
        RunFrames(30);  // 0.6 s: six lengths of the track
        // One track is still heard because it loops; two are only heard if the manager starts
        // another clip each time one runs out.
        EXPECT_TRUE(m.bgmAudio->isPlaying());
    }
}

// The lookup by name catches a music object that was created but never stored in bgmAudio.
TEST_F(SoundManagerTest, NoTracksNoMusicObject) {
    SoundManager& m = Build();
    RunFrames(2);
    EXPECT_FALSE(m.bgmAudio);
    EXPECT_EQ(eng::GameObject::Find("Background Music"), nullptr);
}

TEST_F(SoundManagerTest, InOrderTheListWrapsAndAtRandomATrackNeverFollowsItself) {
    SoundManager& order = Build([](SoundManager& s) {
        for (int i = 0; i < 3; ++i) s.backgroundMusic.push_back(Tone("o" + std::to_string(i), 0.05f));
    });
    // A 0.05 s track covers two and a half frames, so the clip changes about every third frame: 40
    // frames give around 13 changes, enough for the ten compared below.
    std::vector<int> inOrder = TrackChanges(order, 40);
    ASSERT_GE(inOrder.size(), 10u);
    // The exact number of changes depends on frame rounding, so only the first ten are compared.
    inOrder.resize(10);
    EXPECT_EQ(inOrder, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));

    SoundManager& random = Build([](SoundManager& s) {
        s.playMode = SoundManager::PlayMode::Random;
        for (int i = 0; i < 3; ++i) s.backgroundMusic.push_back(Tone("r" + std::to_string(i), 0.05f));
    });
    // 200 frames at about three per track give some 66 changes, well over the 50 asked for.
    const std::vector<int> seen = TrackChanges(random, 200);
    ASSERT_GE(seen.size(), 50u);
    std::vector<int> plays(3, 0);
    for (size_t i = 0; i < seen.size(); ++i) {
        ++plays[static_cast<size_t>(seen[i])];
        if (i > 0) {
            EXPECT_NE(seen[i], seen[i - 1]) << "at change " << i;
        }
    }
    // An even share would be about 22 plays each. The bound of 5 is loose so that an uneven random
    // run does not fail the test.
    for (int n : plays) EXPECT_GT(n, 5) << "every track gets its turn";
}

TEST_F(SoundManagerTest, TheMusicVolumeTakesEffectOnTheNextFrame) {
    SoundManager& m = Build([](SoundManager& s) { s.backgroundMusic.push_back(Tone("m", 1.0f)); });
    RunFrames(1);
    ASSERT_TRUE(m.bgmAudio);
    // The test sets no volume before this, so 0.25 is what the manager uses by default. The clip
    // lasts 1 s and is still playing when the volume changes.
    EXPECT_FLOAT_EQ(m.bgmAudio->volume(), 0.25f);
    m.musicVolume = 0.0f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(m.bgmAudio->volume(), 0.0f);
}

TEST_F(SoundManagerTest, TheListenerTakesTheStoredMasterVolumeOrFull) {
    struct Case {
        bool stored;
        float value, heard;
    };
    // The second case stores a real 0, which must be heard as silence and not be taken for a
    // missing value; only the third, with nothing stored, falls back to 1.
    for (Case c : {Case{true, 0.6f, 0.6f}, Case{true, 0.0f, 0.0f}, Case{false, 0.0f, 1.0f}}) {
        eng::PreferenceStore::DeleteAll();
        if (c.stored) eng::PreferenceStore::SetFloat("MasterVolume", c.value);
        // The listener's volume is static and outlives a scene. None of the cases expects 0.3, so
        // a pass shows that building the manager wrote the volume.
        eng::AudioListener::SetVolume(0.3f);
        Build();
        EXPECT_FLOAT_EQ(eng::AudioListener::volume(), c.heard) << c.stored << " " << c.value;
    }
}

TEST_F(SoundManagerTest, ExtraSoundsPlayByNameFlatOrPositionalAndAJingleIsAlwaysFlat) {
    SoundManager& m = Build([](SoundManager& s) {
        // Two entries share the name Boom on purpose: playing by name must start every match, not
        // just the first.
        s.additionalGameSounds = {{"Boom", Tone("b1", 0.4f)}, {"Other", Tone("o", 0.4f)}, {"Boom", Tone("b2", 0.4f)}};
        s.defaultSounds.countdownSound = Tone("beep", 0.2f);
    });
    RunFrames(1);
    eng::AudioSource& source = *m.audioSource;
    m.PlaySound("Boom", false);
    EXPECT_EQ(source.spatialBlend(), 1.0f);
    EXPECT_EQ(eng::AudioSystem::current()->playingVoiceCount(), 2) << "both sounds called Boom";
    // 25 frames are 0.5 s, longer than the 0.4 s clips, so the first two voices have ended before
    // the next sounds start.
    RunFrames(25);
    m.PlaySound("Other", true);
    EXPECT_EQ(source.spatialBlend(), 0.0f);
    m.PlaySound("Boom", false);
    // The blend has to be positional just before the jingle, or finding it flat afterwards would
    // prove nothing.
    ASSERT_EQ(source.spatialBlend(), 1.0f);
    // The race's next beep must not be heard from wherever the last extra sound was.
    m.PlayDefaultSound(m.defaultSounds.countdownSound);
    EXPECT_EQ(source.spatialBlend(), 0.0f);
    // One Other, two Booms and the beep, all started in the same frame.
    EXPECT_EQ(eng::AudioSystem::current()->playingVoiceCount(), 4);
}

TEST_F(SoundManagerTest, ExtraSoundsByIndexOutsideTheListPlayNothing) {
    SoundManager& m = Build([](SoundManager& s) { s.additionalGameSounds = {{"PowerUp", Tone("p", 0.4f)}}; });
    RunFrames(1);
    // The list has one entry, so 0 is the only valid index: -1 lies before it, 1 is the first past
    // the end and 7 is well beyond.
    for (int index : {-1, 1, 7}) m.PlayAdditionalSound(index);
    EXPECT_FALSE(m.audioSource->isPlaying());
    m.PlayAdditionalSound(0);
    EXPECT_TRUE(m.audioSource->isPlaying());
}

TEST_F(SoundManagerTest, APositionalOneShotStandsAtItsPointAndGoesWithItsClip) {
    SoundManager& m = Build([](SoundManager& s) { s.additionalGameSounds = {{"Boom", Tone("b", 0.3f)}, {"Boom", Tone("c", 0.3f)}}; });
    RunFrames(1);
    m.PlayClip(Tone("hit", 0.5f), {4.0f, 1.0f, -2.0f}, 0.7f, 4.0f);
    eng::GameObject* shot = eng::GameObject::Find("One shot audio");
    ASSERT_NE(shot, nullptr);
    // The Ref turns false once the object is destroyed, which a raw pointer cannot show. After the
    // frames below, neither `shot` nor `source` may be used.
    eng::Ref<eng::GameObject> alive(shot);
    auto* source = shot->GetComponent<eng::AudioSource>();
    EXPECT_EQ(shot->transform().position(), (eng::Vector3{4.0f, 1.0f, -2.0f}));
    EXPECT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_FLOAT_EQ(source->minDistance(), 4.0f);
    EXPECT_TRUE(source->isPlaying());
    // The 0.5 s clip fills 25 frames; one more gives the object time to go.
    RunFrames(26);
    EXPECT_FALSE(alive);

    m.PlaySoundAtLocation("Boom", {1.0f, 2.0f, 3.0f});
    // Both Booms create an object with the same name, so they are counted by name and position
    // instead of being looked up once.
    std::vector<eng::AudioSource*> shots;
    eng::GameObject::FindObjectsOfType(shots);
    int at = 0;
    for (const eng::AudioSource* s : shots)
        if (s->gameObject().name() == "One shot audio" && s->transform().position() == eng::Vector3{1.0f, 2.0f, 3.0f})
            ++at;
    EXPECT_EQ(at, 2);
    m.PlayClip(nullptr, {}, 1.0f, 1.0f);  // no clip: nothing, and no crash
}

// The first track as the game loads it: its sound manager beeps the count and sounds the horn, with
// the music on before the count.
class RaceSoundTest : public test::EngineTest {
protected:
    RaceSoundTest() {
        // The quiet flag is global, so the destructor sets it back for the tests that follow.
        eng::Log::SetQuiet(true);
        eng::PreferenceStore::Open(dir.path());
        content::RegisterScenes();
    }
    ~RaceSoundTest() override {
        eng::PreferenceStore::Close();
        eng::Log::SetQuiet(false);
    }
    test::TempDir dir;
};

TEST_F(RaceSoundTest, ARaceBeepsThreeTimesThenSoundsTheHornWithTheMusicAlreadyOn) {
    ASSERT_TRUE(engine.LoadSceneNow("Track # 1"));
    ASSERT_NE(SoundManager::instance, nullptr);
    // Loading the scene must also have put the sound link in place, since the race reaches its
    // sounds through this static pointer.
    ASSERT_NE(dynamic_cast<game::RaceSoundLink*>(game::RaceLinks::sounds), nullptr);
    SoundManager& m = *SoundManager::instance;
    RunFrames(1);
    auto* race = game::RaceManager::instance;
    ASSERT_NE(race, nullptr);
    bool musicBeforeCount = false, playing = false;
    std::vector<int> lengths;  // frames each jingle was heard
    int after = 0;             // frames since the start
    // Stops 60 frames (1.2 s) after the start, which leaves time for the horn, or after 700 frames
    // (14 s) if the race never starts.
    for (int f = 0; f < 700 && after < 60; ++f) {
        RunFrames(1);
        if (race->raceStarted) ++after;
        if (!race->startCountdown && !race->raceStarted && m.bgmAudio && m.bgmAudio->isPlaying() &&
            lengths.empty())
            musicBeforeCount = true;
        const bool now = m.audioSource->isPlaying();
        // A change from silent to playing opens a new entry, and each further frame heard adds one
        // to it. Jingles need at least one silent frame between them to be counted apart.
        if (now && !playing) lengths.push_back(0);
        if (now) ++lengths.back();
        playing = now;
    }
    ASSERT_TRUE(race->raceStarted);
    EXPECT_TRUE(musicBeforeCount);
    ASSERT_EQ(lengths.size(), 4u) << "three beeps and the horn";
    // 15 frames are 0.3 s per beep, with one frame allowed for rounding. The horn's length is left
    // open.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lengths[static_cast<size_t>(i)], 15, 1) << "beep " << i;
    EXPECT_EQ(m.bgmAudio->spatialBlend(), 0.0f);
    EXPECT_EQ(m.audioSource->spatialBlend(), 0.0f);
}

}  // namespace
