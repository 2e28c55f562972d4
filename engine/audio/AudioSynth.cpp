/*
 * Builds and shapes mono sounds as plain vectors of float samples. Generators return a new signal,
 * whereas filters, envelopes and mixing change the given one in place, so the order of calls
 * shapes the result. Nothing here remembers the sample rate; the same rate must be passed to each
 * step for times and frequencies to agree. Levels may pass 1 after mixing or gain, until Normalize
 * or Clip brings them back.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Samples in a duration, rounded to the nearest: 0.5 s at 44100 gives 22050. The negated test
// makes NaN count as no samples, like zero or negative times.
size_t Count(float seconds, int rate) {
    if (!(seconds > 0.0f) || rate <= 0) return 0;
    return static_cast<size_t>(std::llround(double(seconds) * rate));
}

// One period of a wave at phase 0..1.
float WaveAt(AudioSynth::Wave wave, double phase) {
    switch (wave) {
        case AudioSynth::Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case AudioSynth::Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case AudioSynth::Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case AudioSynth::Wave::Triangle:
            // Rises from -1 at phase 0 to +1 at 0.5 and falls back, crossing 0 at 0.25 and 0.75.
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    }
    return 0.0f;
}

}  // namespace

AudioSynth::Signal AudioSynth::Tone(Wave wave, float frequency, float seconds, int rate) {
    return Sweep(wave, frequency, frequency, seconds, rate);
}

AudioSynth::Signal AudioSynth::Sweep(Wave wave, float from, float to, float seconds, int rate) {
    Signal s(Count(seconds, rate));
    double phase = 0.0;
    const double n = static_cast<double>(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = WaveAt(wave, phase);
        // The glide is measured over n steps, so the last sample stops one step short of the
        // target frequency.
        const double f = from + (to - from) * (double(i) / n);
        // Adding up small phase steps keeps the wave continuous while the frequency changes.
        // Wrapping with floor keeps the phase in the 0..1 range WaveAt expects, for negative steps
        // too.
        phase += f / rate;
        phase -= std::floor(phase);
    }
    return s;
}

AudioSynth::Signal AudioSynth::Noise(float seconds, uint32_t seed, int rate) {
    Signal s(Count(seconds, rate));
    // Xorshift never leaves zero, so a zero seed is replaced by a fixed nonzero one.
    uint32_t x = seed ? seed : 0x9e3779b9u;
    for (float& v : s) {
        // xorshift32: cheap, and the same seed always gives the same noise.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = static_cast<float>(x) / 2147483648.0f - 1.0f;
    }
    return s;
}

AudioSynth::Signal AudioSynth::Silence(float seconds, int rate) {
    return Signal(Count(seconds, rate), 0.0f);
}

void AudioSynth::Envelope(Signal& s, float attack, float decay, float sustainLevel, float release, int rate) {
    // A stage of zero length is skipped by the comparisons below, so its division never runs.
    const size_t a = Count(attack, rate), d = Count(decay, rate),
                 r = std::min(Count(release, rate), s.size());
    const size_t releaseStart = s.size() - r;
    for (size_t i = 0; i < s.size(); ++i) {
        float g;
        if (i < a)
            g = float(i) / float(a);
        else if (i < a + d)
            g = 1.0f - (1.0f - sustainLevel) * (float(i - a) / float(d));
        else
            g = sustainLevel;
        // The release scales whatever stage it overlaps. With r = 100 its first sample keeps the
        // full gain and the last gets 1/100.
        if (i >= releaseStart && r > 0) g *= float(s.size() - i) / float(r);
        s[i] *= g;
    }
}

void AudioSynth::Fade(Signal& s, float fadeIn, float fadeOut, int rate) {
    const size_t in = std::min(Count(fadeIn, rate), s.size()), out = std::min(Count(fadeOut, rate), s.size());
    // Four fade samples get 0, 0.25, 0.5 and 0.75. The fade-out mirrors this from the end, so the
    // very last sample becomes 0.
    for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

void AudioSynth::LowPass(Signal& s, float cutoff, int rate) {
    if (s.empty() || cutoff <= 0.0f) return;
    const float dt = 1.0f / float(rate), rc = 1.0f / (float(kTwoPi) * cutoff), alpha = dt / (rc + dt);
    float y = 0.0f;
    for (float& v : s) {
        // Each output moves a fraction alpha towards the input; a lower cutoff gives a smaller
        // alpha and a duller sound. It starts from 0, so a signal that begins at a high level is
        // eased in.
        y += alpha * (v - y);
        v = y;
    }
}

void AudioSynth::HighPass(Signal& s, float cutoff, int rate) {
    if (s.empty() || cutoff <= 0.0f) return;
    const float dt = 1.0f / float(rate), rc = 1.0f / (float(kTwoPi) * cutoff), alpha = rc / (rc + dt);
    // Starting from the first sample makes the first output 0, so a constant offset causes no jump
    // at the start.
    float prevIn = s[0], y = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float in = s[i];
        y = alpha * (y + in - prevIn);
        prevIn = in;
        s[i] = y;
    }
}

void AudioSynth::Gain(Signal& s, float gain) {
    for (float& v : s) v *= gain;
}

void AudioSynth::Normalize(Signal& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent or nearly silent signal is left as it is, since dividing by its peak would blow it
    // up.
    if (m > 1e-9f) Gain(s, peak / m);
}

void AudioSynth::MixInto(Signal& a, const Signal& b, float gain, size_t offset) {
    if (a.size() < offset + b.size()) a.resize(offset + b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[offset + i] += b[i] * gain;
}

AudioSynth::Signal AudioSynth::Concat(const std::vector<Signal>& parts) {
    size_t n = 0;
    for (const auto& p : parts) n += p.size();
    Signal s;
    s.reserve(n);
    for (const auto& p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
}

void AudioSynth::MakeLoop(Signal& s, float seconds, int rate) {
    // The limit of half the length keeps the blended start and the dropped tail from overlapping.
    const size_t n = std::min(Count(seconds, rate), s.size() / 2);
    if (n == 0) return;
    const size_t tail = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / float(n);
        // With 100 samples and n = 10, s[0] becomes the old s[90], which naturally follows s[89],
        // the new last sample. The blend then moves over to the original start.
        s[i] = s[i] * t + s[tail + i] * (1.0f - t);
    }
    s.resize(tail);
}

AudioSynth::Signal AudioSynth::Repeat(const Signal& s, int count) {
    Signal out;
    // This has to come before the cast to size_t below, where a negative count would turn into a
    // huge one.
    if (count <= 0) return out;
    out.reserve(s.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.insert(out.end(), s.begin(), s.end());
    return out;
}

void AudioSynth::Clip(Signal& s) {
    for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
}

}  // namespace eng
