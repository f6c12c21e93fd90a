// SfxKit: the shared motifs of the effect recipes.
#include "tools/sfxgen/SfxKit.h"

#include <algorithm>

namespace sfx {

// The oscillator keeps its own phase, so it must be stepped once per frame with the current
// frequency. That is what keeps a glide or vibrato continuous.
void addTone(Signal& out, float start, const Tone& tone) {
    audio::Oscillator osc(tone.wave, tone.pulseWidth);
    audio::mix(out, start, tone.duration, [&](float t) {
        // With no glideTime the tone stays at hz0 and hz1 is ignored.
        float hz = tone.glideTime > 0 ? audio::glide(t, tone.glideTime, tone.hz0, tone.hz1) : tone.hz0;
        if (tone.vibratoDepth > 0)
            hz *= 1.0f + tone.vibratoDepth * std::sin(audio::TWO_PI * tone.vibratoHz * t);
        // The accent factor is 1 + accent at t = 0 and has lost about 63% of its extra by 12 ms.
        // The gate's 4 ms release brings the tone to rest, since a t60 longer than the duration
        // would otherwise end in a click.
        return tone.gain * osc.next(hz) * audio::strike(t, tone.attack, tone.t60) *
               audio::gate(t, tone.duration, 0.0f, 0.004f) * (1.0f + tone.accent * std::exp(-t / 0.012f));
    });
}

void addBurst(Signal& out, float start, const Burst& burst, uint64_t seed) {
    audio::Noise noise(seed);
    audio::Svf filter(burst.mode, burst.q);
    audio::mix(out, start, burst.duration, [&](float t) {
        // The cutoff glide spans the whole burst, whereas a Tone has a separate glideTime.
        const float hz = audio::glide(t, burst.duration, burst.hz0, burst.hz1);
        return burst.gain * filter.process(noise.white(), hz) * audio::strike(t, burst.attack, burst.t60) *
               audio::gate(t, burst.duration, 0.0f, 0.004f);
    });
}

void addCrackle(Signal& out, float start, float duration, float density, float gain, uint64_t seed) {
    toolgen::Rng rng(seed);
    // A second seed keeps the noise samples independent of the draws that place and size the
    // clicks.
    audio::Noise noise(seed ^ 0x5DEECE66Dull);
    // Short or sparse crackles still get one click: 0.1 s at 5 a second gives 0.5, which truncates
    // to 0 and is raised to 1.
    const int count = std::max(1, static_cast<int>(duration * density));
    for (int i = 0; i < count; ++i) {
        const float at = start + rng.uniform() * duration;
        const float size = gain * (0.3f + 0.7f * rng.uniform());
        const float length = 0.001f + 0.003f * rng.uniform();
        float previous = 0.0f;
        audio::mix(out, at, length, [&](float t) {
            const float white = noise.white();
            const float high = white - previous; // a first difference: the click's bright edge
            previous = white;
            return size * high * (1.0f - t / length);
        });
    }
}

void addBubble(Signal& out, float start, float hz, float gain, float length) {
    float phase = 0.0f;
    audio::mix(out, start, length, [&](float t) {
        // Phase is summed in cycles frame by frame, because the frequency changes as it goes. It
        // climbs to 2.8 times hz, so a 380 Hz bubble ends near 1064 Hz.
        phase += hz * (1.0f + 1.8f * t / length) / audio::RATE;
        return gain * std::sin(audio::TWO_PI * phase) * audio::strike(t, 0.002f, length) *
               audio::gate(t, length, 0.0f, 0.003f);
    });
}

void addStrike(Signal& out, float start, const Strike& strike, uint64_t seed) {
    std::vector<audio::Partial> partials;
    // The three lists are read in parallel, so the shortest one sets the number of partials and
    // surplus entries are ignored.
    const size_t n = std::min({strike.ratios.size(), strike.gains.size(), strike.t60s.size()});
    for (size_t i = 0; i < n; ++i)
        partials.push_back({strike.base * strike.ratios[i], strike.gains[i], strike.t60s[i]});
    audio::addPartials(out, start, partials, seed, 0.0008f);
    if (strike.strikeGain > 0)
        addBurst(out, start,
                 {audio::Svf::BAND, strike.strikeHz, strike.strikeHz * 0.7f, 1.2f, 0.012f, 0.0005f, 0.008f,
                  strike.strikeGain},
                 seed + 17);
}

namespace {

struct Formants {
    float f1, f2, f3;
};

// The default case serves 'a' and also any letter not listed.
Formants formantsOf(char vowel) {
    switch (vowel) {
    case 'i':
        return {270, 2290, 3010};
    case 'e':
        return {530, 1840, 2480};
    case 'o':
        return {570, 840, 2410};
    case 'u':
        return {300, 870, 2240};
    default:
        return {730, 1090, 2440};
    }
}

} // namespace

// A sawtooth plus breath noise feeds three band filters side by side, and their weighted sum is
// the voice. Each filter carries state from frame to frame, so all three must run on every frame.
void addSyllable(Signal& out, float start, const Syllable& s, uint64_t seed) {
    const Formants a = formantsOf(s.vowel0), b = formantsOf(s.vowel1);
    audio::Oscillator glottis(audio::Wave::SAW);
    audio::Noise noise(seed);
    audio::Svf f1(audio::Svf::BAND, 5.0f), f2(audio::Svf::BAND, 8.0f), f3(audio::Svf::BAND, 10.0f);
    audio::mix(out, start, s.duration, [&](float t) {
        const float u = audio::clampf(t / s.duration, 0.0f, 1.0f);
        const float pitch = audio::glide(t, s.duration, s.pitch0, s.pitch1) *
                            (1.0f + 0.012f * std::sin(audio::TWO_PI * 5.5f * t));
        const float source = glottis.next(pitch) + s.breath * noise.white();
        const float k = s.formantShift;
        // formantShift scales the formants but not the pitch. Going from 'u' to 'i' at shift 1.35,
        // the second formant is halfway at (870 + 2290) / 2 = 1580, times 1.35, or 2133 Hz.
        const float y = 1.0f * f1.process(source, k * (a.f1 + (b.f1 - a.f1) * u)) +
                        0.7f * f2.process(source, k * (a.f2 + (b.f2 - a.f2) * u)) +
                        0.35f * f3.process(source, k * (a.f3 + (b.f3 - a.f3) * u));
        return s.gain * y * audio::gate(t, s.duration, s.attack, s.release);
    });
}

void addNotes(Signal& out, std::initializer_list<JingleNote> notes, const Tone& shape) {
    for (const JingleNote& n : notes) {
        // Each note works on a copy, so the caller's shape is untouched. Both ends of the glide
        // get the note's frequency, which overrides any pitch set in the shape.
        Tone tone = shape;
        tone.hz0 = tone.hz1 = audio::midiToHz(n.note);
        addTone(out, n.start, tone);
    }
}

// This multiplies what is already in the signal, so call it after mixing the sounds it should
// raise. A start past the end changes nothing.
void accent(Signal& s, float start, float amount, float time) {
    const size_t first = static_cast<size_t>(std::max(0, audio::framesOf(start)));
    for (size_t i = first; i < s.size(); ++i) {
        const float t = static_cast<float>(i - first) / audio::RATE;
        // After eight time constants the extra gain is about 0.03% of amount, so the rest of the
        // signal is left alone.
        if (t > 8.0f * time)
            break;
        s[i] *= 1.0f + amount * std::exp(-t / time);
    }
}

void ringModulate(Signal& s, float hz, float mix) {
    for (size_t i = 0; i < s.size(); ++i) {
        const float carrier = std::sin(audio::TWO_PI * hz * static_cast<float>(i) / audio::RATE);
        // A mix of 0 leaves the signal unchanged, and 1 leaves only the product with the carrier.
        s[i] = s[i] * (1.0f - mix) + s[i] * carrier * mix;
    }
}

} // namespace sfx
