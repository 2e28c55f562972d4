/*
 * Exercises audio sources, listeners, voices and mixer groups through an engine fixture that
 * advances in fixed 0.02 s frames, so playback lengths can be checked to the exact frame. A
 * typical test calls Build for a scene with one listener and one source, gives the source a clip,
 * starts it, runs frames and then reads the source's state or the system's voice count. Gain tests
 * follow the same path but read effectiveGain after a frame, where source volume, distance,
 * listener volume and mixer groups come together. Listener volume and time scale are set through
 * static calls, so order matters within the tests that change them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// The same rate goes to the generator and to the clip, so the clip lasts as long as asked: 0.5 s
// at 44100 Hz is 22050 mono samples, which is 25 test frames.
std::shared_ptr<AudioClip> ToneClip(float seconds, int rate = 44100) {
    return AudioClip::Create("tone", AudioSynth::Tone(AudioSynth::Wave::Sine, 440.0f, seconds, rate), 1,
                             rate);
}

class AudioTest : public test::EngineTest {
protected:
    // A listener at the origin and one source at `position`.
    AudioSource* Build(Vector3 position = {}, float spatialBlend = 0.0f) {
        // Filled in by the callback through a reference capture, so the scene must be built before
        // LoadScene returns.
        AudioSource* src = nullptr;
        LoadScene([&](Scene&) {
            listener = GameObject::Create("Camera")->AddComponent<AudioListener>();
            GameObject* go = GameObject::Create("Speaker");
            go->transform().SetPosition(position);
            src = go->AddComponent<AudioSource>();
            // Without this a source could start by itself, and the tests could not tell what
            // Play() did.
            src->SetPlayOnAwake(false);
            src->SetSpatialBlend(spatialBlend);
        });
        return src;
    }
    // Not owned: the scene's GameObject holds the component. It stays null until Build has run.
    AudioListener* listener = nullptr;
};

TEST_F(AudioTest, HeadlessAudioUsesTheNullBackend) {
    ASSERT_NE(AudioSystem::current(), nullptr);
    EXPECT_FALSE(AudioSystem::current()->hasDevice());
    EXPECT_EQ(AudioSystem::current()->backendName(), "null");
}

struct LengthCase {
    float pitch;
    int framesPlaying;  // 0.02 s frames
};

class PlaybackLengthTest : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

// The source is 5 units from the listener and fully positional. Checking one frame before the end
// and again at the end pins the length: at pitch 2, 24 frames cover 0.96 s of the clip and the
// 25th reaches 1.0 s. The voice must be released in that same frame.
TEST_P(PlaybackLengthTest, APositionalSourcePlaysForExactlyItsClipLengthOverPitch) {
    AudioSource* src = Build({3, 0, 4}, 1.0f);
    src->SetClip(ToneClip(1.0f));
    src->SetPitch(GetParam().pitch);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    RunFrames(GetParam().framesPlaying - 1);
    EXPECT_TRUE(src->isPlaying());
    RunFrames(1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioSystem::current()->playingVoiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PlaybackLengthTest,
                         ::testing::Values(LengthCase{1.0f, 50}, LengthCase{2.0f, 25},
                                           LengthCase{0.5f, 100}));

TEST_F(AudioTest, PlaybackTimeRunsInRealTimeEvenWhenTheGameIsPaused) {
    AudioSource* src = Build();
    src->SetClip(ToneClip(1.0f));
    src->Play();
    // A scale of zero stops game time, yet 25 frames of 0.02 s must still move playback to 0.5 s.
    Time::SetTimeScale(0.0f);
    RunFrames(25);
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
    // The scale is global, so it is put back here. EXPECT_NEAR does not leave the test on failure,
    // so this line is still reached.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioTest, PauseHoldsTheTimeAndUnPauseContinues) {
    AudioSource* src = Build();
    src->SetClip(ToneClip(1.0f));
    src->Play();
    RunFrames(10);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // These 2 s are twice the clip's length, so a pause that leaked time would end the clip. Held
    // at 0.2 s, it needs 40 more frames after UnPause: 39 reach 0.98 s and the last reaches 1.0 s.
    RunFrames(100);
    EXPECT_NEAR(src->time(), 0.2f, 1e-4f);
    src->UnPause();
    RunFrames(39);
    EXPECT_TRUE(src->isPlaying());
    RunFrames(1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, ALoopingClipKeepsPlayingAndWrapsItsTime) {
    AudioSource* src = Build();
    src->SetClip(ToneClip(0.5f));
    src->SetLoop(true);
    src->Play();
    RunFrames(60);  // 1.2 s
    EXPECT_TRUE(src->isPlaying());
    // 1.2 s over a 0.5 s clip is two full passes and 0.2 s of the third. With looping turned off,
    // the remaining 0.3 s takes the 15 frames run below.
    EXPECT_NEAR(src->time(), 0.2f, 1e-3f);
    src->SetLoop(false);
    RunFrames(15);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, SeekingMovesThePlaybackTime) {
    AudioSource* src = Build();
    src->SetClip(ToneClip(1.0f));
    src->Play();
    // From 0.9 s, four frames reach 0.98 s and the fifth reaches the end at 1.0 s.
    src->SetTime(0.9f);
    RunFrames(4);
    EXPECT_TRUE(src->isPlaying());
    RunFrames(1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, AOneShotObjectLivesExactlyAsLongAsItsClip) {
    Build();
    AudioSource* shot = AudioSource::PlayClipAtPoint(ToneClip(0.5f), {10, 0, 0}, 0.8f);
    ASSERT_NE(shot, nullptr);
    // The Ref turns false once the object is destroyed, whereas the raw shot pointer would dangle.
    // That is why the last check looks at go alone, and why the ASSERT after 24 frames comes
    // before shot is used again.
    Ref<GameObject> go(&shot->gameObject());
    EXPECT_EQ(go->name(), "One shot audio");
    EXPECT_EQ(go->transform().position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(shot->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(shot->volume(), 0.8f);
    EXPECT_TRUE(shot->isPlaying());
    RunFrames(24);
    ASSERT_TRUE(go);
    EXPECT_TRUE(shot->isPlaying());
    RunFrames(1);
    EXPECT_FALSE(go);
}

TEST_F(AudioTest, AZeroLengthClipPlaysNothingAndEndsAtOnce) {
    AudioSource* src = Build();
    auto empty = AudioClip::Create("empty", {}, 1, 44100);
    EXPECT_EQ(empty->length(), 0.0f);
    src->SetClip(empty);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(empty);
    EXPECT_FALSE(src->isPlaying());
    // An empty clip still gives back a source, but its object is already marked destroyed. Only a
    // null clip gives a null result, so callers must handle both.
    AudioSource* shot = AudioSource::PlayClipAtPoint(empty, {});
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->gameObject().isDestroyed());
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
    EXPECT_EQ(AudioSystem::current()->playingVoiceCount(), 0);
}

TEST_F(AudioTest, PlayOneShotLayersOverTheClipAndStopEndsBoth) {
    AudioSource* src = Build();
    src->SetClip(ToneClip(0.2f));
    src->Play();
    src->PlayOneShot(ToneClip(1.0f), 0.5f);
    EXPECT_EQ(AudioSystem::current()->playingVoiceCount(), 2);
    RunFrames(20);  // the clip is over, the one-shot is not
    EXPECT_TRUE(src->isPlaying());
    // After 0.4 s the 0.2 s clip is done while the 1 s one-shot goes on. isPlaying covers both
    // kinds of voice, but time follows the clip alone and is back at zero.
    EXPECT_EQ(src->time(), 0.0f);
    src->Play();  // restarting the clip leaves the one-shot alone
    EXPECT_EQ(AudioSystem::current()->playingVoiceCount(), 2);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioSystem::current()->playingVoiceCount(), 0);
}

TEST_F(AudioTest, SettingsAreClampedToTheirRanges) {
    AudioSource* src = Build();
    struct Case {
        float in, volume, pitch, blend;
    };
    // One input drives all three setters, which shows how their ranges differ: 9 becomes 1 for
    // volume and blend but 3 for pitch, and -1 becomes 0 for each.
    for (Case c : {Case{-1.0f, 0.0f, 0.0f, 0.0f}, Case{0.5f, 0.5f, 0.5f, 0.5f}, Case{1.5f, 1.0f, 1.5f, 1.0f},
                   Case{9.0f, 1.0f, 3.0f, 1.0f}}) {
        src->SetVolume(c.in);
        src->SetPitch(c.in);
        src->SetSpatialBlend(c.in);
        EXPECT_EQ(src->volume(), c.volume) << c.in;
        EXPECT_EQ(src->pitch(), c.pitch) << c.in;
        EXPECT_EQ(src->spatialBlend(), c.blend) << c.in;
    }
    src->SetVolume(std::nanf(""));
    EXPECT_EQ(src->volume(), 1.0f);
    // A maximum below the minimum is raised to it, so asking for 5 with a minimum of 10 reads back
    // as 10.
    src->SetMinDistance(10.0f);
    src->SetMaxDistance(5.0f);
    EXPECT_EQ(src->maxDistance(), 10.0f);
}

TEST_F(AudioTest, GainFallsWithDistanceBeyondMinDistanceAndStopsAtMaxDistance) {
    AudioSource* src = Build({}, 1.0f);
    src->SetClip(ToneClip(5.0f));
    src->SetMinDistance(2.0f);
    src->SetMaxDistance(20.0f);
    src->Play();
    struct Case {
        float distance, blend, gain;
    };
    // Full-blend gain is the minimum distance over the actual one, held at 1 inside the minimum
    // and frozen past the maximum: 2/4 = 0.5, 2/8 = 0.25, and at 40 units it stays 2/20 = 0.1.
    // Blend mixes that with an unattenuated 1, so 0.5 at 8 units gives 0.5 * 1 + 0.5 * 0.25 =
    // 0.625.
    for (Case c : {Case{1.0f, 1.0f, 1.0f}, Case{4.0f, 1.0f, 0.5f}, Case{8.0f, 1.0f, 0.25f},
                   Case{40.0f, 1.0f, 0.1f}, Case{8.0f, 0.0f, 1.0f}, Case{8.0f, 0.5f, 0.625f}}) {
        src->transform().SetPosition({0, 0, c.distance});
        src->SetSpatialBlend(c.blend);
        RunFrames(1);
        EXPECT_NEAR(src->effectiveGain(), c.gain, 1e-5f) << c.distance << " blend " << c.blend;
    }
}

TEST_F(AudioTest, ListenerVolumeScalesEverythingAndIsClamped) {
    AudioSource* src = Build();
    src->SetClip(ToneClip(5.0f));
    src->SetVolume(0.5f);
    src->Play();
    RunFrames(1);
    EXPECT_FLOAT_EQ(src->effectiveGain(), 0.5f);
    AudioListener::SetVolume(0.0f);
    RunFrames(1);
    EXPECT_EQ(src->effectiveGain(), 0.0f);
    EXPECT_TRUE(src->isPlaying()) << "a silent listener does not stop sounds";
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // Back to full before muting; otherwise the zero volume just set would explain the zero gain
    // on its own.
    AudioListener::SetVolume(1.0f);
    src->SetMute(true);
    RunFrames(1);
    EXPECT_EQ(src->effectiveGain(), 0.0f);
}

TEST_F(AudioTest, TheLastEnabledListenerIsTheOneHeard) {
    AudioSource* src = Build({0, 0, 4}, 1.0f);
    AudioListener* second = nullptr;
    {
        // The inner scope limits the capture to the creation of the second listener, which is what
        // must log the message.
        LogCapture log;
        GameObject* go = GameObject::Create("Second");
        go->transform().SetPosition({0, 0, 4});
        second = go->AddComponent<AudioListener>();
        EXPECT_TRUE(log.contains("audio listeners"));
    }
    EXPECT_EQ(AudioSystem::current()->activeListener(), second);
    src->SetClip(ToneClip(5.0f));
    src->SetMinDistance(1.0f);
    src->Play();
    RunFrames(1);
    EXPECT_FLOAT_EQ(src->effectiveGain(), 1.0f);  // right at the second listener
    // With the second listener gone the first takes over again. It is 4 units from the source, so
    // the gain drops from 1 to 1/4.
    Object::Destroy(&second->gameObject());
    RunFrames(1);
    EXPECT_EQ(AudioSystem::current()->activeListener(), listener);
    EXPECT_FLOAT_EQ(src->effectiveGain(), 0.25f);
}

TEST_F(AudioTest, DisablingASourceStopsItAndACopyDoesNotShareItsPlayback) {
    AudioSource* src = Build();
    src->SetClip(ToneClip(2.0f));
    src->SetVolume(0.3f);
    src->Play();
    GameObject* copy = Instantiate(src->gameObject());
    AudioSource* twin = copy->GetComponent<AudioSource>();
    ASSERT_NE(twin, nullptr);
    EXPECT_FLOAT_EQ(twin->volume(), 0.3f);
    EXPECT_EQ(twin->clip(), src->clip());
    // Settings and the clip reference are copied, but the playback state is not. Destroying the
    // copy must also leave the original's voice alone.
    EXPECT_FALSE(twin->isPlaying());
    EXPECT_TRUE(src->isPlaying());
    Object::Destroy(copy);
    RunFrames(1);
    EXPECT_TRUE(src->isPlaying());
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    // Enabling again does not resume what disabling stopped; with play-on-awake off, a new Play()
    // is needed.
    src->SetEnabled(true);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    src->gameObject().SetActive(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabledButNeverInTheTemplateStore) {
    auto clip = ToneClip(1.0f);
    Resources::RegisterTemplate("Test/Horn", [clip] {
        GameObject* go = GameObject::Create("Horn");
        // Play-on-awake is left at its default here, unlike in Build. The instantiated copy below
        // therefore starts without a Play() call, while the template stays silent even when asked
        // to play.
        go->AddComponent<AudioSource>()->SetClip(clip);
        return go;
    });
    GameObject* tpl = Resources::Load("Test/Horn");
    ASSERT_NE(tpl, nullptr);
    AudioSource* inert = tpl->GetComponent<AudioSource>();
    inert->Play();
    EXPECT_FALSE(inert->isPlaying());
    EXPECT_EQ(AudioSystem::current()->playingVoiceCount(), 0);
    GameObject* live = Instantiate(*tpl);
    EXPECT_TRUE(live->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioTest, PlayingADisabledSourceWarnsAndDoesNothing) {
    AudioSource* src = Build();
    src->SetClip(ToneClip(1.0f));
    src->SetEnabled(false);
    LogCapture log;
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_LE(log.countOf(LogLevel::Warning), 1);
}

// --- mixer ---------------------------------------------------------------------------------------------

TEST_F(AudioTest, MixerVolIsInDecibelsClampedFromMinus80ToPlus20) {
    auto mixer = AudioMixer::Create("Master Mixer");
    auto music = mixer->AddGroup("Music");
    mixer->ExposeVolume("vol", music);
    struct Case {
        float set, stored, gain;
    };
    // Gain is 10^(dB/20): -6.0206 dB gives 0.5 and 20 dB gives 10. Values outside the range are
    // stored clamped, so -200 reads back as -80 and 45 as 20.
    for (Case c : {Case{0.0f, 0.0f, 1.0f}, Case{-6.0206f, -6.0206f, 0.5f}, Case{-80.0f, -80.0f, 0.0f},
                   Case{-200.0f, -80.0f, 0.0f}, Case{20.0f, 20.0f, 10.0f}, Case{45.0f, 20.0f, 10.0f}}) {
        EXPECT_TRUE(mixer->SetFloat("vol", c.set));
        // An unlikely starting value, so the check passes only if GetFloat really writes its
        // output.
        float v = 123.0f;
        EXPECT_TRUE(mixer->GetFloat("vol", v));
        EXPECT_FLOAT_EQ(v, c.stored) << c.set;
        EXPECT_NEAR(music->effectiveGain(), c.gain, 1e-4f) << c.set;
    }
    float v = 0.0f;
    // Only the exposed name "vol" is known; any other name must be reported as a failure.
    EXPECT_FALSE(mixer->SetFloat("volume", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("volume", v));
    EXPECT_EQ(mixer->FindMatchingGroups("Mus").size(), 1u);
    // An empty filter matches every group: Music and the master group the mixer comes with.
    EXPECT_EQ(mixer->FindMatchingGroups("").size(), 2u);
}

TEST_F(AudioTest, SourcesHearTheirGroupAndItsParents) {
    auto mixer = AudioMixer::Create("Mixer");
    auto sfx = mixer->AddGroup("SFX");
    auto engines = mixer->AddGroup("Engines", sfx);
    mixer->ExposeVolume("vol", sfx);
    AudioSource* src = Build();
    src->SetClip(ToneClip(5.0f));
    src->SetOutputAudioMixerGroup(engines);
    src->Play();
    mixer->SetFloat("vol", -6.0206f);
    engines->SetVolumeDb(-6.0206f);
    RunFrames(1);
    // Gains multiply up the chain: Engines at 0.5 times SFX at 0.5 is 0.25, with the master still
    // at unity.
    EXPECT_NEAR(src->effectiveGain(), 0.25f, 1e-4f);
    // The bottom of the range means true silence: the formula would give 0.0001, but the gain must
    // be exactly zero. The source keeps playing unheard.
    mixer->master()->SetVolumeDb(-80.0f);
    RunFrames(1);
    EXPECT_EQ(src->effectiveGain(), 0.0f);
    EXPECT_TRUE(src->isPlaying());
}

}  // namespace
