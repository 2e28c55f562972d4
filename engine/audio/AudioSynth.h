#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Mono signal building blocks for synthesized content (engine hum, skids, crashes, clicks, jingles,
// music loops). Everything works on float sample vectors at a given rate; AudioClip::Create turns
// the result into a clip.
class AudioSynth {
public:
    using Signal = std::vector<float>;
    enum class Wave { Sine, Square, Saw, Triangle };

    // A tone of constant frequency; amplitude 1.
    static Signal Tone(Wave wave, float frequency, float seconds, int rate = 44100);
    // A tone whose frequency glides linearly from `from` to `to` (phase-continuous).
    static Signal Sweep(Wave wave, float from, float to, float seconds, int rate = 44100);
    // White noise in -1..1 from a seed (the same seed gives the same samples).
    static Signal Noise(float seconds, uint32_t seed, int rate = 44100);
    static Signal Silence(float seconds, int rate = 44100);

    // Attack/decay/sustain/release envelope, times in seconds; the release ends the signal.
    static void Envelope(Signal& s, float attack, float decay, float sustainLevel, float release,
                         int rate = 44100);
    // Linear fades at both ends.
    static void Fade(Signal& s, float fadeIn, float fadeOut, int rate = 44100);
    // One-pole low-pass and high-pass filters with a cut-off in Hz.
    static void LowPass(Signal& s, float cutoff, int rate = 44100);
    static void HighPass(Signal& s, float cutoff, int rate = 44100);
    static void Gain(Signal& s, float gain);
    // Scales so the loudest sample has magnitude peak.
    static void Normalize(Signal& s, float peak = 0.9f);
    // Adds b into a (a grows to fit), starting at sample offset.
    static void MixInto(Signal& a, const Signal& b, float gain = 1.0f, size_t offset = 0);
    static Signal Concat(const std::vector<Signal>& parts);
    // Makes the signal loop without a click: its last `seconds` are cross-faded into its start and
    // dropped, so the end flows into the beginning.
    static void MakeLoop(Signal& s, float seconds, int rate = 44100);
    // A signal repeated count times.
    static Signal Repeat(const Signal& s, int count);
    // Clamps every sample to -1..1.
    static void Clip(Signal& s);
};

}  // namespace eng
