// Synth: the building blocks the sound generators draw their effects and instrument samples
// with, at 22050 frames per second in floating point (full scale 1): band-limited
// oscillators, seeded noise, filters whose cutoff may move every frame, envelopes, decaying
// partials for struck bodies, echo and a small room, seamless loops, and the level tools
// that bring every sound to the same loudness under a peak ceiling.
#pragma once

#include "tools/common/SeededRandom.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace audio {

constexpr int RATE = 22050;
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;

using Signal = std::vector<float>;

inline int framesOf(float seconds) {
    return static_cast<int>(std::lround(seconds * RATE));
}
inline float midiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}
inline float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
inline float gainToDb(float gain) {
    return gain > 1e-9f ? 20.0f * std::log10(gain) : -180.0f;
}
inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Adds f(t), t the seconds since start, for duration seconds from start seconds into out,
// which grows as needed. f is called once per frame in order, so it may keep state.
template <class F> void mix(Signal& out, float start, float duration, F&& f) {
    const int first = framesOf(start);
    const int count = framesOf(duration);
    if (first < 0 || count <= 0)
        return;
    if (out.size() < static_cast<size_t>(first + count))
        out.resize(static_cast<size_t>(first + count), 0.0f);
    for (int i = 0; i < count; ++i)
        out[static_cast<size_t>(first + i)] += f(static_cast<float>(i) / RATE);
}

enum class Wave { SINE, TRIANGLE, SQUARE, SAW, PULSE };

// A phase-accumulating oscillator; the square, pulse and saw edges are smoothed (polyBLEP) so
// they do not alias at these rates.
class Oscillator {
public:
    explicit Oscillator(Wave wave, float pulseWidth = 0.5f, float phase = 0.0f)
        : wave(wave), width(pulseWidth), phase(phase) {}
    float next(float hz);

    Wave wave;
    float width;
    float phase; // 0..1

private:
    float triangleState = 0.0f;
};

// Uniform white noise in -1..1 from the seeded generator.
class Noise {
public:
    explicit Noise(uint64_t seed) : rng(seed) {}
    float white() { return rng.uniform() * 2.0f - 1.0f; }
    // A held random value changed hz times a second, smoothly joined: slow wobble.
    float smooth(float hz);
    toolgen::Rng rng;

private:
    float from = 0, to = 0, t = 1;
};

// The zero-delay state-variable filter; cutoff (and resonance) may change every frame.
class Svf {
public:
    enum Mode { LOW, BAND, HIGH, NOTCH };
    explicit Svf(Mode mode, float q = 0.7071f) : mode(mode), q(q) {}
    float process(float x, float cutoffHz);
    Mode mode;
    float q;

private:
    float s1 = 0, s2 = 0;
};

// The RBJ biquad (peaking, shelves, fixed low and high pass), used where the response must be exact.
class Biquad {
public:
    static Biquad lowPass(float hz, float q = 0.7071f);
    static Biquad highPass(float hz, float q = 0.7071f);
    static Biquad highShelf(float hz, float gainDb, float q = 0.7071f);
    static Biquad peak(float hz, float gainDb, float q);
    float process(float x);

private:
    // From the cookbook's six coefficients, normalised here by a0.
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};

// Envelopes of t seconds.
// A linear rise over attack, then an exponential fall reaching -60 dB t60 seconds later.
inline float strike(float t, float attack, float t60) {
    if (t < attack)
        return t / attack;
    return std::pow(10.0f, -3.0f * (t - attack) / t60);
}
// 1 inside [0, duration), with linear ramps of fadeIn and fadeOut seconds at its ends.
inline float gate(float t, float duration, float fadeIn, float fadeOut) {
    if (t < 0 || t >= duration)
        return 0.0f;
    float g = 1.0f;
    if (fadeIn > 0 && t < fadeIn)
        g = t / fadeIn;
    if (fadeOut > 0 && duration - t < fadeOut)
        g = std::fmin(g, (duration - t) / fadeOut);
    return g;
}
// From a to b over duration seconds, geometrically (frequencies) or linearly; held after.
inline float glide(float t, float duration, float a, float b) {
    const float u = clampf(t / duration, 0.0f, 1.0f);
    return a * std::pow(b / a, u);
}
inline float ramp(float t, float duration, float a, float b) {
    return a + (b - a) * clampf(t / duration, 0.0f, 1.0f);
}

// A decaying sine partial of a struck body.
struct Partial {
    float hz;
    float gain;
    float t60;
};
// Adds the partials from start seconds, each with a short attack; phases from the seed.
void addPartials(Signal& out, float start, std::span<const Partial> partials, uint64_t seed,
                 float attack = 0.0015f);

// A plucked string (Karplus-Strong) of the given pitch and length; brightness 0..1.
Signal pluck(float hz, float seconds, float brightness, float t60, uint64_t seed);

// Whole-signal processing.
void scale(Signal& s, float gain);
void addInto(Signal& out, const Signal& in, float start, float gain = 1.0f);
void lowPass(Signal& s, float hz);
void highPass(Signal& s, float hz);
void softClip(Signal& s, float drive);
// Feedback echo of delay seconds; the signal grows by the echo's tail.
void echo(Signal& s, float delay, float feedback, float wet, float tail);
// A small mono room (parallel combs into allpasses); the signal grows by tail seconds.
void room(Signal& s, float size, float damping, float wet, float tail);
// Fades the first and last frames so the sound starts and ends at rest.
void fadeEdges(Signal& s, float fadeIn, float fadeOut);
// Cuts or pads (with silence) to exactly the given length.
void fitLength(Signal& s, float seconds);
// A seamless loop of loopFrames from a longer take: the take's tail past loopFrames (at least
// crossFrames long) is faded into its head, so the last frame runs on into the first.
Signal seamlessLoop(const Signal& take, int loopFrames, int crossFrames);

// Levels: the largest sample in dBFS, and the loudness, the loudest 100 ms window of the
// K-weighted signal as mean square in dB (a sound shorter than the window is measured over
// the whole window).
float peakDb(const Signal& s);
float loudnessDb(const Signal& s);
// Brings the sound to targetDb loudness without its peak passing ceilingDb: a sound too
// quiet at the ceiling is raised and its peaks held down by a smooth limiter (at most
// maxLimitDb of gain reduction); a sound too loud at the ceiling is turned down, to at most
// allowanceDb above the target (steady tones keep a little more of their peak that way).
void normalizeLoudness(Signal& s, float targetDb, float ceilingDb, float maxLimitDb, float allowanceDb);
// Peak limiter: no sample passes the ceiling, the gain moving smoothly around each peak.
void limit(Signal& s, float ceilingDb);

// 16-bit PCM, rounded and clamped.
std::vector<int16_t> toPcm16(const Signal& s);

} // namespace audio
