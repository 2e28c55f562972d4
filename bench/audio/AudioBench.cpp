#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace eng;

namespace {

// 64 playing looped sources (half positional, moving; routed through a mixer group) with one listener:
// the per-frame bookkeeping of the audio system (voice times at the start of the frame, gains and
// positions at its end). Target: <= 0.2 ms a frame.
void Run64Sources(benchmark::State& state) {
    Engine engine;
    auto clip = AudioClip::Create("hum", AudioSynth::Tone(AudioSynth::Wave::Saw, 110.0f, 1.0f), 1, 44100);
    auto mixer = AudioMixer::Create("Mixer");
    auto sfx = mixer->AddGroup("SFX");
    std::vector<AudioSource*> sources;
    engine.LoadSceneNow("Bench", [&](Scene&) {
        GameObject::Create("Camera")->AddComponent<AudioListener>();
        for (int i = 0; i < 64; ++i) {
            GameObject* go = GameObject::Create("Truck" + std::to_string(i));
            go->transform().SetPosition({float(i % 8) * 10.0f, 0.0f, float(i / 8) * 10.0f});
            AudioSource* s = go->AddComponent<AudioSource>();
            s->SetClip(clip);
            s->SetLoop(true);
            s->SetSpatialBlend(i % 2 ? 1.0f : 0.0f);
            s->SetOutputAudioMixerGroup(sfx);
            sources.push_back(s);
        }
    });
    engine.RunFrames(2);
    AudioSystem& audio = *AudioSystem::current();
    if (audio.playingVoiceCount() != 64) state.SkipWithError("expected 64 playing voices");
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        for (int i = 1; i < 64; i += 2)
            sources[i]->transform().SetPosition({x, 0.0f, float(i)});  // the game moves them
        audio.BeginFrame();
        audio.EndFrame();
    }
    state.SetLabel(audio.backendName());
}

void BM_64SourcesNullBackend(benchmark::State& state) {
    AudioSystem::SetUseDevice(false);
    Run64Sources(state);
    AudioSystem::SetUseDevice(true);
}
BENCHMARK(BM_64SourcesNullBackend)->Unit(benchmark::kMicrosecond);

// The same through OpenAL Soft (its wave writer into /dev/null), so the OpenAL calls are counted.
void BM_64SourcesOpenAl(benchmark::State& state) {
    const auto conf = std::filesystem::temp_directory_path() / "dustbowl-bench-alsoft.conf";
    std::ofstream(conf) << "[wave]\nfile = /dev/null\n";
    setenv("ALSOFT_CONF", conf.string().c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    Run64Sources(state);
    std::filesystem::remove(conf);
}
BENCHMARK(BM_64SourcesOpenAl)->Unit(benchmark::kMicrosecond);

}  // namespace
