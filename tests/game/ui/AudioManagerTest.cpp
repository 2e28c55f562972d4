/*
 * Checks the AudioManager's sources, its music and effect playback, its stored volume levels and
 * its survival across a scene load. Each test builds a scene with a listener and a manager whose
 * sounds are short generated tones, then calls the manager and looks at the sources, the mixers or
 * the preference store. Levels travel from a slider value into the store and from there to the
 * mixer's exposed "vol", so both ends are compared. The preference store and
 * AudioManager::instance are shared by the whole process, so the fixture opens the first on a
 * temporary directory and resets both afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/ui/AudioManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using eng::PreferenceStore;
using game::AudioManager;

std::shared_ptr<eng::AudioClip> Tone(const std::string& name, float seconds) {
    // The synth and the clip are given the same rate of 8000, so the clip lasts as long as asked;
    // differing rates would change its length and pitch.
    return eng::AudioClip::Create(
        name, eng::AudioSynth::Tone(eng::AudioSynth::Wave::Sine, 330.0f, seconds, 8000), 1, 8000);
}

AudioManager::AudioSources Record(std::string name, float seconds, bool loop = false) {
    AudioManager::AudioSources r;
    r.name = std::move(name);
    // Uses r.name because name has just been moved from and no longer holds a dependable value.
    r.clip = Tone(r.name, seconds);
    r.loop = loop;
    return r;
}

class AudioManagerTest : public test::EngineTest {
protected:
    // The store has to be open before a manager starts, since that is when stored levels are
    // applied. The dir member is built before this body runs and removed after the destructor's
    // body, so the store is closed while its directory still exists.
    AudioManagerTest() { PreferenceStore::Open(dir.path()); }
    ~AudioManagerTest() override {
        PreferenceStore::Close();
        // A manager gives way when another one is already registered, so a pointer left behind
        // here would affect the next test's manager.
        AudioManager::instance = nullptr;
    }

    // A manager as the game sets it up: two mixers exposing "vol", four effects and two tunes.
    AudioManager* Make(const std::string& objectName = "AudioManager") {
        auto* m = eng::GameObject::Create(objectName)->AddComponent<AudioManager>();
        // Both members are replaced on each call. Once a second manager has been made, Vol reads
        // that one's mixers and not those of the first.
        effects = eng::AudioMixer::Create("Effects");
        effects->ExposeVolume("vol", effects->master());
        music = eng::AudioMixer::Create("Music");
        music->ExposeVolume("vol", music->master());
        m->vfxMixer = effects->master();
        m->bgMixer = music->master();
        m->vfxSounds = {Record("Button", 0.1f), Record("CarPaint", 0.3f), Record("MenuNos", 0.5f, true),
                        Record("ach", 0.4f)};
        m->bgSounds = {Record("MenuMusic", 4.0f, true), Record("Other", 4.0f, true)};
        return m;
    }
    AudioManager& Build() {
        AudioManager* made = nullptr;
        LoadScene([&](eng::Scene&) {
            eng::GameObject::Create("Listener")->AddComponent<eng::AudioListener>();
            made = Make();
        });
        // Gives the manager a frame to start, so that its sources and levels are in place when a
        // test asks for them.
        RunFrames(1);
        return *made;
    }
    static float Vol(const std::shared_ptr<eng::AudioMixer>& m) {
        // A value outside the levels tested, so a mixer that does not know "vol" and leaves v
        // alone fails the comparison.
        float v = 99.0f;
        m->GetFloat("vol", v);
        return v;
    }

    test::TempDir dir{"dustbowl-audio"};
    std::shared_ptr<eng::AudioMixer> effects, music;
};

TEST_F(AudioManagerTest, EachRecordGetsItsOwnSourceOnItsMixerAndTheMusicWaits) {
    AudioManager& m = Build();
    for (const char* name : {"Button", "CarPaint", "MenuNos", "ach"}) {
        eng::AudioSource* s = m.SourceOf(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->outputAudioMixerGroup(), m.vfxMixer) << name;
        EXPECT_FLOAT_EQ(s->spatialBlend(), 0.0f) << name;
        EXPECT_FALSE(s->isPlaying()) << name;
    }
    for (const char* name : {"MenuMusic", "Other"}) {
        ASSERT_NE(m.SourceOf(name), nullptr) << name;
        EXPECT_EQ(m.SourceOf(name)->outputAudioMixerGroup(), m.bgMixer) << name;
        EXPECT_FALSE(m.SourceOf(name)->isPlaying()) << name;
    }
    EXPECT_TRUE(m.SourceOf("MenuNos")->loop());
    EXPECT_EQ(m.SourceOf("nothing"), nullptr);
}

TEST_F(AudioManagerTest, NamedSoundsPlayAndUnknownNamesWarn) {
    AudioManager& m = Build();
    m.playButton();
    EXPECT_TRUE(m.SourceOf("Button")->isPlaying());
    m.playMenuNosAudio();
    m.playCarPaintAudio();
    m.playAchievmentAudio();
    for (const char* name : {"MenuNos", "CarPaint", "ach"})
        EXPECT_TRUE(m.SourceOf(name)->isPlaying()) << name;
    m.stopMenuNosAudio();
    EXPECT_FALSE(m.SourceOf("MenuNos")->isPlaying());

    eng::LogCapture log;
    m.PlayVFXAudio("Horn");
    m.PlayBGAudio("Horn");
    m.StopVfxAudio("Horn");
    m.StopBgAudio("Horn");
    // Four calls with an unknown name must give one warning each. The loop then reads the text of
    // all captured lines, so an extra message of another kind would fail as well.
    ASSERT_EQ(log.countOf(eng::LogLevel::Warning), 4);
    for (const eng::LogLine& line : log.lines()) EXPECT_EQ(line.text, "Audio not found");
}

TEST_F(AudioManagerTest, MusicPlaysOneTuneAndCarriesOnWhenAskedAgain) {
    AudioManager& m = Build();
    m.PlayBGAudio("Other");
    m.PlayBGAudio("MenuMusic");
    EXPECT_FALSE(m.SourceOf("Other")->isPlaying());
    EXPECT_TRUE(m.SourceOf("MenuMusic")->isPlaying());
    RunSeconds(1.0);
    // The tune lasts 4 s and has played for about 1 s, so it cannot wrap round before the second
    // request. A position that is not smaller afterwards therefore proves that the tune was not
    // restarted.
    const float into = m.SourceOf("MenuMusic")->time();
    ASSERT_GT(into, 0.5f);
    m.PlayBGAudio("MenuMusic");  // back in the menu: the loop goes on where it was
    EXPECT_GE(m.SourceOf("MenuMusic")->time(), into);
    m.StopBgAudio("MenuMusic");
    EXPECT_FALSE(m.SourceOf("MenuMusic")->isPlaying());
}

TEST_F(AudioManagerTest, SlidersStoreLevelsThatTheMixersFollow) {
    AudioManager& m = Build();
    EXPECT_FLOAT_EQ(Vol(music), 0.0f) << "no key yet: unity";
    // A missing key has to read as 0 dB, which leaves the sound unchanged.
    EXPECT_FLOAT_EQ(Vol(effects), 0.0f);
    EXPECT_FLOAT_EQ(m.getMusicSliderVal(), 0.0f);

    m.setMusicSliderVal(-12.0f);
    m.changeMainBGVolume();
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("setMusicVal"), -12.0f);
    EXPECT_FLOAT_EQ(Vol(music), -12.0f);
    EXPECT_FLOAT_EQ(Vol(effects), 0.0f) << "the effects keep their own level";

    // At -40 or below the slider means silence and -80 is stored, so -55 gives -80 as well. Just
    // above that, -39 passes through unchanged, and 6 is cut to 0 so that nothing is amplified.
    struct Case {
        float slider, stored;
    } cases[] = {{-40.0f, -80.0f}, {-55.0f, -80.0f}, {-39.0f, -39.0f}, {0.0f, 0.0f}, {6.0f, 0.0f}};
    for (const Case& c : cases) {
        m.setVfxSliderVal(c.slider);
        m.changeVfxVolume();
        EXPECT_FLOAT_EQ(m.getVfxSliderVal(), c.stored) << c.slider;
        EXPECT_FLOAT_EQ(Vol(effects), c.stored) << c.slider;
    }
}

TEST_F(AudioManagerTest, StoredLevelsApplyWhenTheManagerStarts) {
    // Written before Build, because the levels are picked up at start without a call to the change
    // methods.
    PreferenceStore::SetFloat("setMusicVal", -20.0f);
    PreferenceStore::SetFloat("setVfxVal", -6.0f);
    Build();
    EXPECT_FLOAT_EQ(Vol(music), -20.0f);
    EXPECT_FLOAT_EQ(Vol(effects), -6.0f);
}

TEST_F(AudioManagerTest, ALaterSceneBringsASecondManagerThatGivesWay) {
    // The builder runs only when "Next" is loaded, and makes a second manager under another name
    // so that Find can tell the two apart.
    eng::SceneManager::Register("Next", [this](eng::Scene&) { Make("AudioManager (menu copy)"); });
    AudioManager& first = Build();
    first.PlayBGAudio("MenuMusic");
    eng::SceneManager::LoadScene("Next");
    // Leaves time for the load to happen and for the second manager's object to be destroyed
    // before the checks.
    RunFrames(2);
    EXPECT_EQ(AudioManager::instance, &first);
    EXPECT_TRUE(first.SourceOf("MenuMusic")->isPlaying()) << "the first one keeps playing across the load";
    EXPECT_EQ(eng::GameObject::Find("AudioManager (menu copy)"), nullptr);
    first.playButton();
    EXPECT_TRUE(first.SourceOf("Button")->isPlaying());
}

}  // namespace
