/*
 * Checks the synthesized sounds for length, loudness, seamless looping and repeatability. The
 * fixture registers the bank before each test body, and the first two tests walk
 * SoundBank::Entries(), so a new catalogue entry is covered without a change here. Rms measures
 * how much sound a stretch of samples carries, which tells a quiet clip from one with a single
 * loud peak.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/sounds/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineTest.h"

namespace {

using content::SoundBank;

class SoundBankTest : public test::EngineTest {
protected:
    SoundBankTest() { SoundBank::Register(); }
};

// Root mean square over [from, to). The sum is kept in double so a long clip does not lose its
// small squares, and an empty range gives 0 instead of dividing by zero. Samples 0.3 and -0.4 give
// sqrt(0.25 / 2), about 0.354.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0.0f;
}

TEST_F(SoundBankTest, EveryClipHasItsLengthAndIsNotSilent) {
    ASSERT_GE(SoundBank::Entries().size(), 16u);
    for (const SoundBank::Entry& e : SoundBank::Entries()) {
        auto clip = SoundBank::Load(e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_EQ(clip->name(), e.name);
        // The tolerance is one sample at 44100 Hz, as a length in seconds may not be a whole
        // number of samples.
        EXPECT_NEAR(clip->length(), e.seconds, 1.0f / 44100.0f) << e.name;
        EXPECT_GT(clip->peak(), 0.5f) << e.name;
        EXPECT_LE(clip->peak(), 1.0f) << e.name;
        const auto& d = clip->data();
        EXPECT_GT(Rms(d, 0, d.size()), 0.03f) << e.name << ": mostly silence";
        for (float v : d) ASSERT_TRUE(std::isfinite(v)) << e.name;
    }
}

TEST_F(SoundBankTest, LoopsJoinWithoutAClick) {
    for (const SoundBank::Entry& e : SoundBank::Entries()) {
        if (!e.loops) continue;
        const auto& d = SoundBank::Load(e.name)->data();
        // The step from the last sample back to the first is no bigger than the clip's usual steps.
        float biggest = 0.0f;
        for (size_t i = 1; i < d.size(); ++i) biggest = std::max(biggest, std::fabs(d[i] - d[i - 1]));
        EXPECT_LE(std::fabs(d.front() - d.back()), biggest + 1e-6f) << e.name;
        // And the sound carries on through both ends.
        size_t tenth = d.size() / 10;
        EXPECT_GT(Rms(d, 0, tenth), 0.02f) << e.name;
        EXPECT_GT(Rms(d, d.size() - tenth, d.size()), 0.02f) << e.name;
    }
}

TEST_F(SoundBankTest, SameNameGivesTheSameSamplesAndTheAssetIsShared) {
    auto a = SoundBank::Synthesize("Sounds/Crash2");
    auto b = SoundBank::Synthesize("Sounds/Crash2");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->data(), b->data());
    EXPECT_EQ(SoundBank::Load("Sounds/Coin"), SoundBank::Load("Sounds/Coin"));
    EXPECT_EQ(SoundBank::Synthesize("Sounds/Nope"), nullptr);
}

}  // namespace
