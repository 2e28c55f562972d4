/*
 * Makes the game's sounds from code. Small generator functions build sample buffers from tones,
 * noise, filters and envelopes, and the Recipes table ties each generator to an asset name, a
 * length and a loop flag. Register hands the resource system one factory per row; when run, the
 * factory calls Synthesize, which runs the generator, fits the result to the table's length, evens
 * out its level and wraps it in a clip. Load then asks for clips by name, so Register comes first.
 */
#include "content/sounds/SoundBank.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace content {

using eng::AudioSynth;
using Signal = AudioSynth::Signal;
using Wave = AudioSynth::Wave;

namespace {

// Shared by the generators and the finished clip, so that pitches and lengths in seconds agree.
constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;

// Rounds to the nearest sample: 0.004 s is 176.4 samples and gives 176.
size_t Samples(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// Takes its signal by value, so a freshly made tone can be passed in and shaped in one expression.
// The zeros for the last two stages leave only a rise and a fall, as in a struck sound.
Signal Decaying(Signal s, float attack, float decay) {
    AudioSynth::Envelope(s, attack, decay, 0.0f, 0.0f, kRate);
    return s;
}

// Adds `part` at `at` seconds, wrapping what runs past the end round to the start, so a loop
// whose last note rings on still joins up.
void MixWrapped(Signal& into, const Signal& part, float at, float gain) {
    // In a loop of 100 samples, sample 7 of a part placed at 95 lands on index 2. The target must
    // not be empty, since its size is the divisor.
    size_t offset = Samples(at);
    for (size_t i = 0; i < part.size(); ++i) into[(offset + i) % into.size()] += part[i] * gain;
}

// A one-pole low-pass whose cut-off moves from `from` to `to` and back over the signal.
void SweepFilter(Signal& s, float from, float peak, float to) {
    float y = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(s.size());
        // Two straight lines meeting at the halfway point. For 300, 5000 and 500 the cut-off is
        // 2650 a quarter of the way in and 2750 at three quarters.
        float cutoff = t < 0.5f ? from + (peak - from) * t * 2.0f : peak + (to - peak) * (t - 0.5f) * 2.0f;
        float rc = 1.0f / (kTwoPi * cutoff), dt = 1.0f / kRate;
        // The factor lies between 0 and 1 for a positive cut-off, so y moves part of the way to
        // the input; a higher cut-off follows it more closely. It is worked out again for each
        // sample because the cut-off keeps moving.
        y += dt / (rc + dt) * (s[i] - y);
        s[i] = y;
    }
}

Signal Engine() {
    // Whole cycles of every partial in one second, so the loop joins without a seam.
    const float len = 1.0f;
    Signal s = AudioSynth::Tone(Wave::Saw, 50.0f, len, kRate);
    AudioSynth::MixInto(s, AudioSynth::Tone(Wave::Square, 100.0f, len, kRate), 0.45f);
    AudioSynth::MixInto(s, AudioSynth::Tone(Wave::Saw, 150.0f, len, kRate), 0.25f);
    // Throbs between 0.44 and 1.0 of full level. At 25 throbs a second there is a whole number of
    // them in the one-second loop.
    for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.72f + 0.28f * std::sin(kTwoPi * 25.0f * i / kRate);
    // The extra tenth of a second is used up by MakeLoop's overlap, which leaves the rumble as
    // long as the tones.
    Signal rumble = AudioSynth::Noise(len + 0.1f, 11u, kRate);
    AudioSynth::LowPass(rumble, 300.0f, kRate);
    AudioSynth::MakeLoop(rumble, 0.1f, kRate);
    AudioSynth::MixInto(s, rumble, 0.6f);
    // Filter two rounds and keep the second, where the filter has settled into the loop.
    Signal twice = AudioSynth::Repeat(s, 2);
    AudioSynth::LowPass(twice, 1800.0f, kRate);
    return Signal(twice.begin() + static_cast<std::ptrdiff_t>(s.size()), twice.end());
}

Signal Skid() {
    Signal s = AudioSynth::Noise(1.35f, 23u, kRate);
    AudioSynth::HighPass(s, 900.0f, kRate);
    AudioSynth::LowPass(s, 3200.0f, kRate);
    // The flutter makes 8.1 cycles in 1.35 s and would not meet itself at the ends, so it goes in
    // before MakeLoop blends them.
    for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.8f + 0.2f * std::sin(kTwoPi * 6.0f * i / kRate);
    AudioSynth::MakeLoop(s, 0.15f, kRate);
    return s;
}

// Loose ground under a sliding tyre: filtered noise with grit crackling through it.
Signal Scrub(float seconds, uint32_t seed, float low, float high, float grit, float rumble) {
    Signal s = AudioSynth::Noise(seconds, seed, kRate);
    AudioSynth::HighPass(s, low, kRate);
    AudioSynth::LowPass(s, high, kRate);
    // Unsigned arithmetic wraps round by definition, so these steps give the same run of numbers
    // for a given seed.
    uint32_t r = seed * 2654435761u + 1u;
    for (size_t i = 0; i < s.size(); ++i) {
        r = r * 1664525u + 1013904223u;
        // Now and then a stone: a short click louder than the hiss.
        if (grit > 0.0f && (r >> 20) % 900u == 0u) {
            // Each click lasts 90 samples, about 2 ms, and has faded to under a hundredth by then.
            // The bound on i + k cuts short a click that starts near the end.
            for (size_t k = 0; k < 90 && i + k < s.size(); ++k)
                s[i + k] += grit * std::exp(-static_cast<float>(k) / 18.0f) * ((k % 7) < 3 ? 1.0f : -1.0f);
        }
    }
    if (rumble > 0.0f) {
        // A different seed keeps the low body from being the same noise as the hiss.
        Signal body = AudioSynth::Noise(seconds, seed + 7u, kRate);
        AudioSynth::LowPass(body, 180.0f, kRate);
        AudioSynth::MixInto(s, body, rumble);
    }
    AudioSynth::MakeLoop(s, 0.15f, kRate);
    return s;
}

// The 0.15 s overlap comes off the length asked for: 1.4 s here makes the 1.25 s loop listed in
// Recipes. The two numbers have to change together.
Signal SkidDirt() { return Scrub(1.4f, 31u, 250.0f, 2200.0f, 0.5f, 0.8f); }
Signal SkidSand() { return Scrub(1.5f, 32u, 600.0f, 5200.0f, 0.0f, 0.3f); }
Signal SkidMud() {
    Signal s = Scrub(1.3f, 33u, 60.0f, 700.0f, 0.0f, 1.2f);
    // Squelch: the mud lets go in slow, uneven gulps, whole cycles of them so the loop still joins.
    const float n = static_cast<float>(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / n;
        // The inner sine shifts the gulps off an even beat but is back at zero when t reaches 1,
        // so the phase ends on exactly three turns. The level moves between 0.1 and 1.0.
        s[i] *= 0.55f + 0.45f * std::sin(kTwoPi * (3.0f * t + 0.3f * std::sin(kTwoPi * t)));
    }
    return s;
}
// Loose stones grinding under the tyre: a dense hail of sharp little knocks of every size over a
// gritty hiss, each knock ringing a moment at its own pitch, as a stone does.
Signal SkidGravel() {
    Signal s = Scrub(1.45f, 35u, 500.0f, 4200.0f, 0.0f, 0.35f);
    // Turns the hiss down so that the knocks stand out over it.
    for (float& v : s) v *= 0.45f;
    uint32_t r = 0x9E3779B9u;
    const size_t decay = Samples(0.004f);
    // A knock rings for four decay times, 704 samples or about 16 ms, and starts only where all of
    // it fits, so the inner loop needs no bound of its own.
    for (size_t i = 0; i + decay * 4 < s.size(); ++i) {
        r = r * 1664525u + 1013904223u;
        if ((r >> 22) % 110u != 0u) continue;  // about four hundred knocks a second
        // Sizes run from 0.3 to just under 1.3, and pitches from 1800 Hz to just under 4400 Hz.
        const float size = 0.3f + static_cast<float>((r >> 8) % 1000u) / 1000.0f;
        const float pitch = 1800.0f + 2600.0f * static_cast<float>((r >> 4) % 997u) / 997.0f;
        for (size_t k = 0; k < decay * 4; ++k) {
            const float t = static_cast<float>(k) / kRate;
            s[i + k] += size * std::exp(-static_cast<float>(k) / static_cast<float>(decay)) *
                        std::sin(kTwoPi * pitch * t);
        }
    }
    // Scrub's loop had no knocks in it, and they stop short of the end, so the seam is made again.
    // The length goes from 1.45 s to 1.30 s in Scrub and to 1.15 s here, as listed in Recipes.
    AudioSynth::MakeLoop(s, 0.15f, kRate);
    return s;
}
Signal SkidGrass() { return Scrub(1.2f, 34u, 1500.0f, 7000.0f, 0.15f, 0.0f); }

// Takes a kind from 0 to 2. A higher kind lasts longer (0.5, 0.7, 0.9 s), its thump starts lower
// (140, 120, 100 Hz) and its noise keeps more of the highs (cut at 1400, 2300, 3200 Hz).
Signal Crash(int kind) {
    float len = 0.5f + 0.2f * kind;
    Signal s = Decaying(AudioSynth::Noise(len, 40u + kind, kRate), 0.002f, len * 0.6f);
    AudioSynth::LowPass(s, 1400.0f + 900.0f * kind, kRate);
    AudioSynth::MixInto(s, Decaying(AudioSynth::Sweep(Wave::Sine, 140.0f - 20.0f * kind, 38.0f, len, kRate), 0.003f,
                                    len * 0.8f),
                        1.4f);
    // Metal: a short clang on the heavier hits.
    if (kind > 0)
        AudioSynth::MixInto(s, Decaying(AudioSynth::Tone(Wave::Square, 310.0f + 170.0f * kind, len, kRate), 0.001f, 0.12f),
                            0.25f, Samples(0.01f));
    return s;
}

Signal Beep() {
    Signal s = AudioSynth::Tone(Wave::Sine, 880.0f, 0.3f, kRate);
    AudioSynth::MixInto(s, AudioSynth::Tone(Wave::Sine, 1760.0f, 0.3f, kRate), 0.25f);
    // Unlike the struck sounds, this one holds at 0.7 before it is let go.
    AudioSynth::Envelope(s, 0.005f, 0.05f, 0.7f, 0.12f, kRate);
    return s;
}

Signal Horn() {
    Signal s = AudioSynth::Tone(Wave::Square, 440.0f, 0.9f, kRate);
    AudioSynth::MixInto(s, AudioSynth::Tone(Wave::Square, 554.37f, 0.9f, kRate), 0.8f);
    AudioSynth::MixInto(s, AudioSynth::Tone(Wave::Saw, 659.25f, 0.9f, kRate), 0.4f);
    AudioSynth::LowPass(s, 2600.0f, kRate);
    AudioSynth::Envelope(s, 0.02f, 0.1f, 0.8f, 0.25f, kRate);
    return s;
}

Signal Chime() {
    Signal s = AudioSynth::Silence(0.6f, kRate);
    AudioSynth::MixInto(s, Decaying(AudioSynth::Tone(Wave::Sine, 1046.5f, 0.35f, kRate), 0.003f, 0.35f), 1.0f);
    // The second note is a fifth above the first and starts at 0.15 s; its 0.45 s end just where
    // the buffer does.
    AudioSynth::MixInto(s, Decaying(AudioSynth::Tone(Wave::Sine, 1568.0f, 0.45f, kRate), 0.003f, 0.45f), 1.0f,
                        Samples(0.15f));
    AudioSynth::MixInto(s, Decaying(AudioSynth::Tone(Wave::Triangle, 3136.0f, 0.45f, kRate), 0.003f, 0.3f), 0.2f,
                        Samples(0.15f));
    return s;
}

Signal Whoosh() {
    Signal s = AudioSynth::Noise(0.7f, 77u, kRate);
    SweepFilter(s, 300.0f, 5000.0f, 500.0f);
    // Half a sine wave: silent at the start, loudest in the middle, where the filter is also
    // widest open, and close to silent again at the end.
    for (size_t i = 0; i < s.size(); ++i) s[i] *= std::sin(3.14159265f * i / s.size());
    return s;
}

Signal Click() {
    Signal s = Decaying(AudioSynth::Tone(Wave::Square, 1900.0f, 0.045f, kRate), 0.0005f, 0.04f);
    AudioSynth::MixInto(s, Decaying(AudioSynth::Noise(0.02f, 5u, kRate), 0.0005f, 0.015f), 0.5f);
    return s;
}

Signal Coin() {
    Signal s = AudioSynth::Silence(0.45f, kRate);
    AudioSynth::MixInto(s, Decaying(AudioSynth::Tone(Wave::Square, 987.77f, 0.09f, kRate), 0.002f, 0.09f), 0.8f);
    AudioSynth::MixInto(s, Decaying(AudioSynth::Tone(Wave::Square, 1318.5f, 0.36f, kRate), 0.002f, 0.36f), 0.8f,
                        Samples(0.08f));
    AudioSynth::LowPass(s, 5000.0f, kRate);
    return s;
}

Signal PowerUp() {
    Signal s = AudioSynth::Silence(0.65f, kRate);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k)
        AudioSynth::MixInto(s, Decaying(AudioSynth::Tone(Wave::Square, notes[k], 0.25f, kRate), 0.002f, 0.22f), 0.6f,
                            Samples(0.09f * k));
    AudioSynth::MixInto(s, Decaying(AudioSynth::Sweep(Wave::Sine, 800.0f, 2400.0f, 0.6f, kRate), 0.01f, 0.6f), 0.3f);
    AudioSynth::LowPass(s, 6000.0f, kRate);
    return s;
}

Signal Explosion() {
    Signal s = Decaying(AudioSynth::Noise(1.8f, 99u, kRate), 0.004f, 1.6f);
    AudioSynth::LowPass(s, 700.0f, kRate);
    AudioSynth::MixInto(s, Decaying(AudioSynth::Sweep(Wave::Sine, 90.0f, 28.0f, 1.8f, kRate), 0.004f, 1.5f), 1.2f);
    Signal crackle = Decaying(AudioSynth::Noise(1.2f, 123u, kRate), 0.001f, 0.9f);
    AudioSynth::HighPass(crackle, 2500.0f, kRate);
    // Breaks the hiss into blocks of 700 samples, about 16 ms: one at full level, then two at a
    // tenth.
    for (size_t i = 0; i < crackle.size(); ++i) crackle[i] *= (i / 700) % 3 == 0 ? 1.0f : 0.1f;
    AudioSynth::MixInto(s, crackle, 0.4f, Samples(0.05f));
    return s;
}

// A loop of `bars` bars of four beats: kick, snare, hats, a bass line and an arpeggio over a chord
// sequence (semitones above the root of each bar).
Signal Music(float bpm, int bars, float root, const std::vector<int>& chords, float lead, uint32_t seed) {
    // At 128 beats a minute a beat is 0.46875 s, so four bars make 7.5 s. Recipes works out the
    // same length again, so tempo and bar count must match there.
    float beat = 60.0f / bpm;
    float len = beat * 4.0f * bars;
    Signal s(Samples(len), 0.0f);
    Signal kick = Decaying(AudioSynth::Sweep(Wave::Sine, 130.0f, 42.0f, 0.22f, kRate), 0.001f, 0.2f);
    Signal snare = Decaying(AudioSynth::Noise(0.18f, seed, kRate), 0.001f, 0.16f);
    AudioSynth::HighPass(snare, 1200.0f, kRate);
    Signal hat = Decaying(AudioSynth::Noise(0.05f, seed + 1, kRate), 0.0005f, 0.04f);
    AudioSynth::HighPass(hat, 6000.0f, kRate);
    // Twelve semitones double the pitch: with a root of 55 Hz, note(12) is 110 Hz.
    auto note = [&](int semis) { return root * std::pow(2.0f, semis / 12.0f); };
    for (int bar = 0; bar < bars; ++bar) {
        // A list shorter than the tune starts over; it must not be empty.
        int chord = chords[static_cast<size_t>(bar) % chords.size()];
        for (int b = 0; b < 4; ++b) {
            float at = (bar * 4 + b) * beat;
            // Beats count from zero: the stronger kicks fall on 0 and 2, the snare on 1 and 3.
            MixWrapped(s, kick, at, b % 2 == 0 ? 0.9f : 0.6f);
            if (b % 2 == 1) MixWrapped(s, snare, at, 0.45f);
            MixWrapped(s, hat, at, 0.18f);
            MixWrapped(s, hat, at + beat * 0.5f, 0.12f);
            Signal bass = Decaying(AudioSynth::Tone(Wave::Saw, note(chord), beat * 0.9f, kRate), 0.005f, beat * 0.85f);
            AudioSynth::LowPass(bass, 500.0f, kRate);
            MixWrapped(s, bass, at, 0.55f);
            // Arpeggio on eighths: root, third, fifth, octave.
            const int arp[] = {0, 4, 7, 12};
            for (int e = 0; e < 2; ++e) {
                // The 24 lifts the arpeggio two octaves above the bass. Beat 0 plays steps 0 and
                // 1, beat 1 steps 2 and 3, and beat 2 starts over, so the figure sounds twice a
                // bar.
                int semis = chord + 24 + arp[(b * 2 + e) % 4];
                Signal n = Decaying(AudioSynth::Tone(Wave::Square, note(semis), beat * 0.45f, kRate), 0.003f, beat * 0.4f);
                AudioSynth::LowPass(n, 3000.0f, kRate);
                MixWrapped(s, n, at + e * beat * 0.5f, lead);
            }
        }
    }
    return s;
}

// The generator is a plain function without arguments, which is why Crash and Music are wrapped in
// small functions below, one for each sound.
struct Recipe {
    SoundBank::Entry entry;
    Signal (*make)();
};

Signal Crash1() { return Crash(0); }
Signal Crash2() { return Crash(1); }
Signal Crash3() { return Crash(2); }
// The chord numbers are semitones above 55 Hz, so the third bar sits five semitones up, at about
// 73 Hz.
Signal DesertDrive() { return Music(128.0f, 4, 55.0f, {0, 0, 5, 7}, 0.16f, 301u); }
Signal MenuGroove() { return Music(100.0f, 4, 65.41f, {0, 9, 5, 7}, 0.2f, 302u); }
Signal DerbyStomp() { return Music(150.0f, 4, 49.0f, {0, 3, 5, 3}, 0.14f, 303u); }
// Minor and driving: the second race loop, so a long race is not one tune over and over.
Signal DustDevil() { return Music(140.0f, 8, 46.25f, {0, 8, 3, 10, 0, 8, 5, 7}, 0.15f, 304u); }

// A wrench's ratchet, then a bright rising chime: the truck is whole again.
Signal Repair() {
    Signal s = AudioSynth::Silence(0.8f, kRate);
    // The last tick starts at 0.24 s and is over by 0.27 s, just ahead of the chime at 0.32 s.
    for (int k = 0; k < 5; ++k) {
        Signal tick = Decaying(AudioSynth::Noise(0.03f, 400u + static_cast<uint32_t>(k), kRate), 0.0005f, 0.025f);
        AudioSynth::HighPass(tick, 1800.0f, kRate);
        AudioSynth::MixInto(s, tick, 0.7f, Samples(0.06f * k));
    }
    AudioSynth::MixInto(s, Decaying(AudioSynth::Sweep(Wave::Sine, 660.0f, 1320.0f, 0.45f, kRate), 0.01f, 0.4f), 0.6f,
                        Samples(0.32f));
    AudioSynth::LowPass(s, 7000.0f, kRate);
    return s;
}

// An aerosol can: a shake rattle, then a bright hiss that tails off.
Signal Spray() {
    Signal s = AudioSynth::Silence(0.9f, kRate);
    for (int k = 0; k < 3; ++k) {
        Signal rattle =
            Decaying(AudioSynth::Noise(0.04f, 500u + static_cast<uint32_t>(k), kRate), 0.0005f, 0.035f);
        AudioSynth::HighPass(rattle, 2500.0f, kRate);
        AudioSynth::MixInto(s, rattle, 0.5f, Samples(0.07f * k));
    }
    // Starts at 0.24 s, after the last rattle has ended at 0.18 s, and is over at 0.89 s, inside
    // the buffer.
    Signal hiss = AudioSynth::Noise(0.65f, 510u, kRate);
    AudioSynth::HighPass(hiss, 4000.0f, kRate);
    AudioSynth::Envelope(hiss, 0.02f, 0.6f, 0.0f, 0.0f, kRate);
    AudioSynth::MixInto(s, hiss, 0.8f, Samples(0.24f));
    return s;
}

// Nitro venting on the turntable: a steady high hiss with a slow flutter, made to loop.
Signal NosHiss() {
    Signal s = AudioSynth::Noise(1.1f, 520u, kRate);
    AudioSynth::HighPass(s, 2000.0f, kRate);
    AudioSynth::LowPass(s, 9000.0f, kRate);
    for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.85f + 0.15f * std::sin(kTwoPi * 4.0f * i / kRate);
    AudioSynth::MakeLoop(s, 0.1f, kRate);
    return s;
}

// A reward: a quick rising major arpeggio over a held fifth.
Signal Achievement() {
    Signal s = AudioSynth::Silence(1.0f, kRate);
    const float notes[] = {659.25f, 783.99f, 987.77f, 1318.5f};
    for (int k = 0; k < 4; ++k)
        AudioSynth::MixInto(s,
                            Decaying(AudioSynth::Tone(Wave::Triangle, notes[k], 0.5f, kRate), 0.003f, 0.45f),
                            0.6f, Samples(0.08f * k));
    AudioSynth::MixInto(s, Decaying(AudioSynth::Tone(Wave::Sine, 493.88f, 0.9f, kRate), 0.01f, 0.85f), 0.4f,
                        Samples(0.08f));
    AudioSynth::LowPass(s, 8000.0f, kRate);
    return s;
}

// The length in a row decides the clip's length, whatever the generator returns. For a loop it
// must equal the generator's own length, or the cut or the added silence would spoil the seam.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {{"Sounds/EngineLoop", 1.0f, true}, Engine},
        {{"Sounds/SkidLoop", 1.2f, true}, Skid},
        {{"Sounds/SkidDirt", 1.25f, true}, SkidDirt},
        {{"Sounds/SkidSand", 1.35f, true}, SkidSand},
        {{"Sounds/SkidMud", 1.15f, true}, SkidMud},
        {{"Sounds/SkidGravel", 1.15f, true}, SkidGravel},
        {{"Sounds/SkidGrass", 1.05f, true}, SkidGrass},
        {{"Sounds/Crash1", 0.5f, false}, Crash1},
        {{"Sounds/Crash2", 0.7f, false}, Crash2},
        {{"Sounds/Crash3", 0.9f, false}, Crash3},
        {{"Sounds/CountdownBeep", 0.3f, false}, Beep},
        {{"Sounds/StartHorn", 0.9f, false}, Horn},
        {{"Sounds/Checkpoint", 0.6f, false}, Chime},
        {{"Sounds/SpeedTrap", 0.7f, false}, Whoosh},
        {{"Sounds/Click", 0.045f, false}, Click},
        {{"Sounds/Coin", 0.45f, false}, Coin},
        {{"Sounds/PowerUp", 0.65f, false}, PowerUp},
        {{"Sounds/Explosion", 1.8f, false}, Explosion},
        {{"Music/DesertDrive", 4.0f * 4.0f * 60.0f / 128.0f, true}, DesertDrive},
        {{"Music/MenuGroove", 4.0f * 4.0f * 60.0f / 100.0f, true}, MenuGroove},
        {{"Music/DerbyStomp", 4.0f * 4.0f * 60.0f / 150.0f, true}, DerbyStomp},
        {{"Music/DustDevil", 8.0f * 4.0f * 60.0f / 140.0f, true}, DustDevil},
        {{"Sounds/Repair", 0.8f, false}, Repair},
        {{"Sounds/Spray", 0.9f, false}, Spray},
        {{"Sounds/NosHiss", 1.0f, true}, NosHiss},
        {{"Sounds/Achievement", 1.0f, false}, Achievement},
    };
    return recipes;
}

}  // namespace

const std::vector<SoundBank::Entry>& SoundBank::Entries() {
    // Built once, on the first call, so the returned reference stays valid.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        for (const Recipe& r : Recipes()) out.push_back(r.entry);
        return out;
    }();
    return entries;
}

std::shared_ptr<eng::AudioClip> SoundBank::Synthesize(const std::string& name) {
    for (const Recipe& r : Recipes()) {
        if (name != r.entry.name) continue;
        Signal s = r.make();
        // Done before the fade, so that the fade falls on the clip's real end.
        s.resize(Samples(r.entry.seconds), 0.0f);
        AudioSynth::Normalize(s, r.entry.loops ? 0.7f : 0.9f);
        // A loop is left unfaded, because a fade would dip the sound on each round.
        if (!r.entry.loops) AudioSynth::Fade(s, 0.0f, 0.004f, kRate);  // no click at the end
        return eng::AudioClip::Create(name, std::move(s), 1, kRate);
    }
    eng::Log::Warning("No sound called '" + name + "'");
    return nullptr;
}

void SoundBank::Register() {
    for (const Recipe& r : Recipes()) {
        std::string name = r.entry.name;
        // The factory runs after this loop has moved on, so it keeps its own copy of the name.
        // Nothing is synthesized here.
        eng::Resources::RegisterAsset<eng::AudioClip>(name, [name] { return Synthesize(name); });
    }
}

// Goes through the resource system, whereas calling Synthesize directly builds another clip each
// time.
std::shared_ptr<eng::AudioClip> SoundBank::Load(const std::string& name) {
    return eng::Resources::LoadAsset<eng::AudioClip>(name);
}

}  // namespace content
