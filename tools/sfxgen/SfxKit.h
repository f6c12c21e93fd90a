// SfxKit: motifs the effect recipes share: chirps and tones with envelopes, filtered noise
// bursts, crackle, bubbles, struck bodies, a sung syllable through vowel formants, and
// tone sequences for jingles.
#pragma once

#include "tools/audio/Synth.h"

#include <initializer_list>
#include <vector>

namespace sfx {

using audio::Signal;

// A tone gliding from hz0 to hz1 over glideTime (geometrically), rising in attack and falling
// 60 dB in t60, lasting duration seconds.
struct Tone {
    audio::Wave wave = audio::Wave::SINE;
    float hz0 = 440, hz1 = 440, glideTime = 0.0f;
    float duration = 0.2f, attack = 0.002f, t60 = 0.2f;
    float gain = 1.0f;
    float vibratoHz = 0.0f, vibratoDepth = 0.0f; // depth as a fraction of the frequency
    float pulseWidth = 0.5f;
    // An accent on the attack: the first dozen milliseconds up to (1 + accent) times louder,
    // as a struck or plucked note starts.
    float accent = 0.0f;
};
void addTone(Signal& out, float start, const Tone& tone);

// Noise through a state-variable filter whose cutoff glides from hz0 to hz1 over the
// duration, rising in attack and falling 60 dB in t60.
struct Burst {
    audio::Svf::Mode mode = audio::Svf::BAND;
    float hz0 = 1000, hz1 = 1000, q = 0.7071f;
    float duration = 0.1f, attack = 0.001f, t60 = 0.1f;
    float gain = 1.0f;
};
void addBurst(Signal& out, float start, const Burst& burst, uint64_t seed);

// Random clicks, density a second, each a few frames of high-passed noise.
void addCrackle(Signal& out, float start, float duration, float density, float gain, uint64_t seed);

// A bubble: a sine rising from hz by half an octave and more, dying quickly.
void addBubble(Signal& out, float start, float hz, float gain, float length);

// A struck body: partials at base x ratio, their gains and decays, with a short strike of
// band-passed noise at strikeHz.
struct Strike {
    float base = 500;
    std::vector<float> ratios, gains, t60s;
    float strikeHz = 3000, strikeGain = 0.3f;
};
void addStrike(Signal& out, float start, const Strike& strike, uint64_t seed);

// A sung syllable: a glottal pulse gliding from pitch0 to pitch1 with a little vibrato,
// through three formants moving from vowel a to vowel b ("a", "e", "i", "o", "u"), scaled up
// by formantShift (a small creature's voice).
struct Syllable {
    float pitch0 = 400, pitch1 = 400;
    char vowel0 = 'a', vowel1 = 'a';
    float duration = 0.2f, attack = 0.01f, release = 0.04f;
    float formantShift = 1.3f, gain = 1.0f, breath = 0.1f;
};
void addSyllable(Signal& out, float start, const Syllable& syllable, uint64_t seed);

// A jingle note: a MIDI note at a time, on a tone of the given shape.
struct JingleNote {
    float start;
    float note;
};
void addNotes(Signal& out, std::initializer_list<JingleNote> notes, const Tone& shape);

// Raises the attack from start seconds: up to (1 + amount) times, falling back within time.
void accent(Signal& s, float start, float amount, float time = 0.012f);

// Ring modulation by a sine of hz.
void ringModulate(Signal& s, float hz, float mix);

} // namespace sfx
