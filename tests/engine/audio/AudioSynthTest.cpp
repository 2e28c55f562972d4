/*
 * Checks generated sound signals and the clips built from them by measuring the samples, without
 * playing anything. Pitch is judged by counting sign changes and loudness by root mean square, so
 * the tests hold for different wave shapes and for noise. Signals are plain sample vectors without
 * a rate of their own, so each time-based call must be given the same rate the signal was made
 * with.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

// A sample of exactly zero counts as positive, so touching zero from above is not a crossing. A
// periodic tone crosses twice per cycle, so 100 Hz for one second gives about 200.
int ZeroCrossings(const AudioSynth::Signal& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

// The sum is kept in double so that thousands of small squares do not lose precision. An empty
// signal gives 0 instead of dividing by zero.
float Rms(const AudioSynth::Signal& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

TEST(AudioSynthTest, TonesHaveTheirFrequencyAndLength) {
    for (auto wave : {AudioSynth::Wave::Sine, AudioSynth::Wave::Square, AudioSynth::Wave::Saw,
                      AudioSynth::Wave::Triangle}) {
        auto s = AudioSynth::Tone(wave, 100.0f, 1.0f, 8000);
        EXPECT_EQ(s.size(), 8000u);
        EXPECT_NEAR(ZeroCrossings(s), 200, 2) << int(wave);
        for (float v : s) ASSERT_LE(std::fabs(v), 1.0f);
    }
}

TEST(AudioSynthTest, SweepsGlideBetweenFrequencies) {
    auto s = AudioSynth::Sweep(AudioSynth::Wave::Sine, 100.0f, 300.0f, 1.0f, 8000);
    AudioSynth::Signal firstHalf(s.begin(), s.begin() + 4000), secondHalf(s.begin() + 4000, s.end());
    EXPECT_NEAR(ZeroCrossings(firstHalf), 150, 3);   // mean 150 Hz over half a second
    EXPECT_NEAR(ZeroCrossings(secondHalf), 250, 3);  // mean 250 Hz
}

TEST(AudioSynthTest, NoiseIsRepeatableBySeedAndFiltersShapeIt) {
    auto a = AudioSynth::Noise(0.5f, 7, 8000), b = AudioSynth::Noise(0.5f, 7, 8000),
         c = AudioSynth::Noise(0.5f, 8, 8000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const float raw = Rms(a);
    // Uniform values in that range have a mean square of 1/3, hence an RMS of about 0.577.
    EXPECT_NEAR(raw, 1.0f / std::sqrt(3.0f), 0.02f);  // uniform in -1..1
    auto low = a;
    AudioSynth::LowPass(low, 200.0f, 8000);
    EXPECT_LT(Rms(low), raw * 0.5f);
    EXPECT_LT(ZeroCrossings(low), ZeroCrossings(a) / 2);
    auto high = a;
    AudioSynth::HighPass(high, 2000.0f, 8000);
    EXPECT_LT(Rms(high), raw);
    auto tone = AudioSynth::Tone(AudioSynth::Wave::Sine, 50.0f, 0.5f, 8000);
    AudioSynth::HighPass(tone, 2000.0f, 8000);
    EXPECT_LT(Rms(tone), 0.05f);  // a low hum is taken out
}

TEST(AudioSynthTest, EnvelopesAndFadesShapeTheEnds) {
    auto s = AudioSynth::Tone(AudioSynth::Wave::Square, 10.0f, 1.0f, 1000);
    // A square wave has magnitude 1 throughout, so the absolute samples show the envelope itself.
    // At 1000 Hz the attack peaks at sample 100, the level has settled to 0.5 by 500, and the
    // 200-sample release leaves 0.5/200 = 0.0025 at the last sample.
    AudioSynth::Envelope(s, 0.1f, 0.1f, 0.5f, 0.2f, 1000);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_NEAR(std::fabs(s[100]), 1.0f, 0.02f);
    EXPECT_NEAR(std::fabs(s[500]), 0.5f, 1e-5f);
    EXPECT_NEAR(std::fabs(s[999]), 0.5f / 200.0f, 1e-4f);
    auto f = AudioSynth::Tone(AudioSynth::Wave::Square, 10.0f, 1.0f, 1000);
    AudioSynth::Fade(f, 0.25f, 0.25f, 1000);
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_NEAR(std::fabs(f[500]), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(f[999]), 0.0f, 1e-6f);
}

TEST(AudioSynthTest, LoopsJoinWithoutAClick) {
    auto s = AudioSynth::Noise(1.0f, 3, 1000);
    AudioSynth::LowPass(s, 20.0f, 1000);
    AudioSynth::Normalize(s, 0.9f);
    // Measured before the loop is made, so it describes the smoothness of the source signal and
    // not of the seam under test.
    const float step = [&] {
        float m = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
        return m;
    }();
    // The 0.1 s overlap uses up 100 samples, so 1000 become 900.
    AudioSynth::MakeLoop(s, 0.1f, 1000);
    EXPECT_EQ(s.size(), 900u);
    // The jump from the last sample back to the first is no bigger than any step inside.
    EXPECT_LE(std::fabs(s.front() - s.back()), step * 1.5f);
    auto twice = AudioSynth::Repeat(s, 2);
    EXPECT_EQ(twice.size(), 1800u);
}

TEST(AudioSynthTest, MixingConcatenatingAndClipping) {
    AudioSynth::Signal a(10, 0.5f), b(5, 0.75f);
    // Mixing at offset 8 grows the target to 8 + 5 = 13 samples. Where both overlap they add up to
    // 0.5 + 0.75 = 1.25, unclipped until Clip is called; past the old end only b is heard.
    AudioSynth::MixInto(a, b, 1.0f, 8);
    EXPECT_EQ(a.size(), 13u);
    EXPECT_FLOAT_EQ(a[8], 1.25f);
    EXPECT_FLOAT_EQ(a[12], 0.75f);
    AudioSynth::Clip(a);
    EXPECT_EQ(a[8], 1.0f);
    auto c = AudioSynth::Concat({a, b, AudioSynth::Silence(0.01f, 1000)});
    EXPECT_EQ(c.size(), 13u + 5u + 10u);
}

TEST(AudioClipTest, ClipsKnowTheirLengthAndRejectBadFormats) {
    auto mono = AudioClip::Create("m", std::vector<float>(22050, 0.1f), 1, 44100);
    EXPECT_FLOAT_EQ(mono->length(), 0.5f);
    EXPECT_EQ(mono->samples(), 22050);
    // samples() counts per channel: 44101 / 2 leaves 22050 whole pairs, which is 1 s at 22050 Hz.
    auto stereo = AudioClip::Create("s", std::vector<float>(44101, 0.1f), 2, 22050);
    EXPECT_EQ(stereo->samples(), 22050);  // the odd sample is dropped
    EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
    // Integers are divided by 32768, so 16384 becomes 0.5 and -32768 becomes -1, whose magnitude
    // is the peak.
    auto pcm = AudioClip::FromInt16("i", {0, 16384, -32768}, 1, 8000);
    EXPECT_FLOAT_EQ(pcm->data()[1], 0.5f);
    EXPECT_FLOAT_EQ(pcm->peak(), 1.0f);
    LogCapture log;
    // Six channels are refused, but the result is still a usable, empty clip and not null; the log
    // names it.
    auto bad = AudioClip::Create("bad", std::vector<float>(100, 0.0f), 6, 44100);
    EXPECT_EQ(bad->samples(), 0);
    EXPECT_EQ(bad->length(), 0.0f);
    EXPECT_TRUE(log.contains("bad"));
    auto nan = AudioClip::Create("nan", {std::nanf(""), 0.5f}, 1, 100);
    EXPECT_EQ(nan->data()[0], 0.0f);
}

}  // namespace
