/*
 * Plays a short tone through OpenAL Soft's wave-file driver and then checks the recorded file for
 * silence, sound and silence again. The test points the driver at a temporary file through
 * environment variables, starts an engine, and drives its frames with real elapsed time until the
 * clip ends. The engine must be destroyed before the file is read, because closing the device
 * completes it. ReadWav then reduces the recording to one magnitude per frame, and all later
 * checks work on that list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/TempDir.h"

using namespace eng;

namespace {

// A WAV file as OpenAL Soft's wave writer leaves it: PCM int16 or float32, any channel count.
struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<float> frames;  // loudest channel per frame, as magnitude
};

// Walks the RIFF chunks and fills out from the first data chunk. The format chunk has to come
// before it, since frame size depends on its channel and bit counts; if it does not, the walk
// stops and error is set. Sample formats other than 16-bit integer and 32-bit float are read as
// zeros.
bool ReadWav(const std::filesystem::path& path, Wav& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // WAV fields are little-endian. Going through uint8_t keeps bytes above 127 from being
    // sign-extended into the upper half.
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    int format = 0, bits = 0;
    // Skips the RIFF tag, the file size and the WAVE tag, four bytes each.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            format = u16(body);
            out.channels = u16(body + 2);
            out.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE) format = u16(body + 24);  // extensible: the sub-format's first field
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The length is written when the device closes; trust the file size if it is not.
            size_t end = size && body + size <= bytes.size() ? body + size : bytes.size();
            const size_t sampleBytes = static_cast<size_t>(bits / 8);
            if (out.channels <= 0 || sampleBytes == 0) break;
            const size_t frameBytes = sampleBytes * static_cast<size_t>(out.channels);
            // Only whole frames are read, so a partly written last frame is dropped.
            for (size_t p = body; p + frameBytes <= end; p += frameBytes) {
                float loudest = 0.0f;
                for (int c = 0; c < out.channels; ++c) {
                    const size_t s = p + static_cast<size_t>(c) * sampleBytes;
                    float v = 0.0f;
                    if (format == 3 && bits == 32) {
                        // Copying the bits turns the integer into a float without breaking
                        // aliasing rules.
                        uint32_t raw = u32(s);
                        std::memcpy(&v, &raw, 4);
                    } else if (format == 1 && bits == 16) {
                        v = static_cast<int16_t>(u16(s)) / 32768.0f;
                    }
                    loudest = std::max(loudest, std::fabs(v));
                }
                out.frames.push_back(loudest);
            }
            return true;
        }
        // Chunks are padded to an even length that the size field leaves out: a 17-byte body is
        // followed by one filler byte.
        at = body + size + (size & 1);
    }
    error = "no data chunk (format " + std::to_string(format) + ")";
    return false;
}

// Restores the test environment's driver choice afterwards.
struct EnvGuard {
    ~EnvGuard() {
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("ALSOFT_CONF");
    }
};

// OpenAL's wave writer plays in real time, so this test waits for it (with a generous cap); it asserts
// on the samples written, never on how long anything took.
template <class Pred>
bool WaitFor(Pred pred, double capSeconds = 20.0) {
    const auto start = std::chrono::steady_clock::now();
    // The predicate is called again on each pass and may do work itself, as the playback wait
    // below does by running engine frames.
    while (!pred()) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > capSeconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(OpenAlWaveTest, TheWaveBackendRecordsSoundWhereItPlayedAndSilenceElsewhere) {
    test::TempDir dir("dustbowl-wave");
    const auto wav = dir.path() / "mix.wav";
    const auto conf = dir.path() / "alsoft.conf";
    {
        std::ofstream c(conf);
        c << "[general]\nchannels = stereo\nfrequency = 48000\n\n[wave]\nfile = " << wav.string() << "\n";
    }
    // Created before the variables are changed and outside the engine's scope, so they are
    // restored after the engine is gone, even when a failed ASSERT returns early.
    EnvGuard guard;
    // Both variables have to be in place before the Engine is constructed, because that is when
    // the audio device is opened.
    setenv("ALSOFT_CONF", conf.string().c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    constexpr int kRate = 48000;
    constexpr float kSeconds = 0.3f;
    {
        Engine engine;
        AudioSystem& audio = *AudioSystem::current();
        ASSERT_TRUE(audio.hasDevice()) << "OpenAL's wave backend did not open";
        AudioSource* src = nullptr;
        engine.LoadSceneNow("Wave", [&](Scene&) {
            GameObject::Create("Ears")->AddComponent<AudioListener>();
            src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
            src->SetPlayOnAwake(false);
        });
        // The clip uses the rate set in the configuration file, so one clip sample corresponds to
        // one recorded frame.
        auto tone = AudioSynth::Tone(AudioSynth::Wave::Sine, 440.0f, kSeconds, kRate);
        AudioSynth::Gain(tone, 0.5f);
        src->SetClip(AudioClip::Create("beep", tone, 1, kRate));

        auto written = [&] { return std::filesystem::exists(wav) ? std::filesystem::file_size(wav) : 0u; };
        // Stereo at four bytes per sample comes to 384000 bytes per second, so a fifth of it is
        // 76800 bytes, or 0.2 s of recording.
        const uintmax_t perSecond = kRate * 2 * 4;
        ASSERT_TRUE(WaitFor([&] { return written() > perSecond / 5; })) << "no silence was written before";
        engine.Frame(0.0);
        src->Play();
        auto last = std::chrono::steady_clock::now();
        ASSERT_TRUE(WaitFor([&] {
            const auto now = std::chrono::steady_clock::now();
            // Each pass advances the engine by the real time since the previous one, keeping it in
            // step with a driver that writes in real time.
            engine.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            return !src->isPlaying();
        })) << "the clip never ended";
        // Waiting for more data after the end makes sure the file has trailing silence to check.
        const uintmax_t afterStop = written();
        ASSERT_TRUE(WaitFor([&] { return written() > afterStop + perSecond / 5; }));
    }  // closing the device finishes the file

    Wav w;
    std::string error;
    ASSERT_TRUE(ReadWav(wav, w, error)) << error;
    ASSERT_EQ(w.rate, kRate);
    ASSERT_GT(w.frames.size(), 0u);
    const float kSilence = 1e-3f;
    // Starting at the frame count means "nothing loud found"; the ASSERT after the loop relies on
    // that.
    size_t first = w.frames.size(), lastLoud = 0;
    float peak = 0.0f;
    for (size_t i = 0; i < w.frames.size(); ++i) {
        if (w.frames[i] > kSilence) {
            first = std::min(first, i);
            lastLoud = i;
        }
        peak = std::max(peak, w.frames[i]);
    }
    ASSERT_LT(first, w.frames.size()) << "the file is silent throughout";
    // Silence before the sound and after it.
    EXPECT_GT(first, static_cast<size_t>(kRate / 20));
    // 48000 / 20 is 2400 frames, so at least about 50 ms of silence is required on either side,
    // well below the 0.2 s waited for.
    EXPECT_LT(lastLoud + kRate / 20, w.frames.size());
    // The sound spans the clip's length (to within a few milliseconds of edge samples near zero).
    const double span = double(lastLoud - first + 1) / kRate;
    EXPECT_NEAR(span, kSeconds, 0.01);
    // The tone was scaled to 0.5, so the upper bound leaves a little headroom, while the lower one
    // only requires the sound to be clearly present.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.55f);
    // No gap inside the sound: a 440 Hz sine never stays near zero for a millisecond.
    size_t quiet = 0, longestQuiet = 0;
    for (size_t i = first; i <= lastLoud; ++i) {
        // Any loud frame resets the run, so only an unbroken stretch counts. The limit is 48
        // frames, while a sine's zero crossing stays under the threshold for only a frame or so.
        quiet = w.frames[i] > kSilence ? 0 : quiet + 1;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    EXPECT_LT(longestQuiet, static_cast<size_t>(kRate / 1000));
    std::printf(
        "wave check: %zu frames at %d Hz; sound %.4f s .. %.4f s (span %.4f s), peak %.3f, "
        "longest quiet run inside %zu samples\n",
        w.frames.size(), w.rate, double(first) / kRate, double(lastLoud + 1) / kRate, span, double(peak),
        longestQuiet);
}

}  // namespace
