// Instruments: additive looped tones (every partial a whole number of cycles per loop, phases
// counted in integers, so the loop's last frame runs on into its first exactly), FM and
// plucked one-shots, and drums. The cymbals and the snare are drawn at half speed and played
// at twice the rate, which gives them the upper octave the 22050 Hz synthesis lacks.
#include "tools/musicgen/Instruments.h"

#include "tools/audio/Synth.h"

#include <algorithm>
#include <string>

namespace music {

namespace {

using audio::Signal;

// Samples drawn at this pitch cancel out in finish's rate formula: a one-shot gets a middle C rate
// of plain audio::RATE, 22050, and a half-speed one gets 44100.
const float MIDDLE_C = audio::midiToHz(60);

// Peak at -1 dBFS; one-shots end in silence.
audio::ModuleSample finish(const std::string& name, Signal s, float baseHz, uint32_t loopStart,
                           uint32_t loopEnd, float playbackSpeed = 1.0f) {
    // The gain is the gap between the measured peak and -1 dB, so a peak at -7 dB is raised by 6
    // dB. Voice and partial gains therefore matter only relative to each other.
    const float peak = audio::peakDb(s);
    audio::scale(s, audio::dbToGain(-1.0f - peak));
    // A loopEnd of 0 marks a one-shot. A looped sample runs to its last frame, so a fade there
    // would be heard as a dip on every pass.
    if (loopEnd == 0)
        audio::fadeEdges(s, 0.0f, 0.006f);
    audio::ModuleSample sample;
    sample.name = name;
    sample.pcm = audio::toPcm16(s);
    // The rate at which the sample sounds as middle C. A tone of period 84 is drawn at 262.5 Hz
    // and gets 21977; a bass drawn two octaves below middle C gets four times audio::RATE.
    sample.middleCRate = static_cast<uint32_t>(std::lround(audio::RATE * playbackSpeed * MIDDLE_C / baseHz));
    sample.loopStart = loopStart;
    sample.loopEnd = loopEnd;
    return sample;
}

struct Voice {
    int detune; // whole cycles per loop added to the voice's fundamental
    float gain;
};

// A sustained additive tone of base pitch RATE / period: the attack, then a loop of
// periods x period frames. amplitude(k, hz) weighs harmonic k of a voice at hz.
template <class Amplitude>
audio::ModuleSample loopedTone(const std::string& name, int period, int periods,
                               std::span<const Voice> voices, float attack, uint64_t seed,
                               Amplitude amplitude) {
    const int64_t loop = static_cast<int64_t>(period) * periods;
    const int attackFrames = audio::framesOf(attack);
    Signal s(static_cast<size_t>(attackFrames + loop), 0.0f);
    toolgen::Rng rng(seed);
    for (const Voice& v : voices) {
        // Must stay above zero, or hz would not be positive and the harmonic loop below would
        // never reach its limit.
        const int64_t fundamentalCycles = periods + v.detune; // per loop
        const float hz = static_cast<float>(fundamentalCycles) * audio::RATE / static_cast<float>(loop);
        // Partials stop at 9922 Hz, short of the 11025 Hz half rate, so none folds back: a voice
        // at 262.5 Hz gets 37 of them.
        for (int k = 1; k * hz < 0.45f * audio::RATE; ++k) {
            const float a = v.gain * amplitude(k, k * hz);
            // Drawn before the zero test, so silencing one partial leaves the starting phases of
            // the later ones unchanged.
            const int64_t offset = static_cast<int64_t>(rng.uniform() * static_cast<float>(loop));
            if (a == 0.0f)
                continue;
            const int64_t cycles = k * fundamentalCycles;
            for (size_t n = 0; n < s.size(); ++n) {
                // The phase is counted in 1/loop of a turn. Moving n on by loop adds a multiple of
                // loop, which the remainder removes, so the frame after the last equals the first
                // loop frame. Reducing before the float conversion also keeps late frames as
                // precise as early ones.
                const int64_t turn = (cycles * static_cast<int64_t>(n) + offset) % loop;
                s[n] += a * std::sin(audio::TWO_PI * static_cast<float>(turn) / static_cast<float>(loop));
            }
        }
    }
    // The smooth rise, flat at both ends, touches only the frames before the loop; the loop itself
    // must keep a constant level.
    for (int n = 0; n < attackFrames; ++n) {
        const float u = static_cast<float>(n) / attackFrames;
        s[static_cast<size_t>(n)] *= u * u * (3.0f - 2.0f * u);
    }
    return finish(name, std::move(s), static_cast<float>(audio::RATE) / period,
                  static_cast<uint32_t>(attackFrames), static_cast<uint32_t>(attackFrames + loop));
}

// Lowpass weight of a partial: a gentle roll-off above the corner.
float rollOff(float hz, float corner) {
    // Gives 1/2 at the corner and 1/5 an octave above it.
    return 1.0f / (1.0f + (hz / corner) * (hz / corner));
}

// Two-operator FM: the modulator at ratio x the carrier, its index falling from index0 to
// index1 with time constant fall; the whole dying away in t60.
Signal fmTone(float hz, float seconds, float ratio, float index0, float index1, float fall, float t60) {
    Signal s;
    audio::mix(s, 0.0f, seconds, [&](float t) {
        // After fall seconds about 37 percent of the drop is left: the bass's 3.2 to 0.8 over 0.12
        // s stands near 1.68 there. A whole-number ratio keeps the sidebands on harmonics of the
        // carrier.
        const float index = index1 + (index0 - index1) * std::exp(-t / fall);
        const float mod = std::sin(audio::TWO_PI * ratio * hz * t);
        return std::sin(audio::TWO_PI * hz * t + index * mod) * audio::strike(t, 0.002f, t60);
    });
    return s;
}

} // namespace

audio::ModuleSample makeLead(Lead kind, uint64_t seed) {
    switch (kind) {
    case Lead::SQUARE: {
        const Voice voices[] = {{0, 1.0f}, {1, 0.7f}};
        // These weights are the spectrum of a pulse wave with a 35 percent duty cycle, softened
        // above the corner; every 20th harmonic vanishes.
        auto s = loopedTone("square lead", 84, 210, voices, 0.012f, seed, [](int k, float hz) {
            return std::fabs(std::sin(audio::PI * k * 0.35f)) / k * rollOff(hz, 4500.0f);
        });
        s.vibratoSpeed = 10;
        s.vibratoDepth = 4;
        return s;
    }
    case Lead::SAW: {
        const Voice voices[] = {{-1, 0.8f}, {0, 1.0f}, {1, 0.8f}};
        auto s = loopedTone("saw lead", 84, 210, voices, 0.01f, seed,
                            [](int k, float hz) { return 1.0f / k * rollOff(hz, 2600.0f); });
        s.vibratoSpeed = 12;
        s.vibratoDepth = 5;
        return s;
    }
    case Lead::FLUTE: {
        const Voice voices[] = {{0, 1.0f}};
        static constexpr float HARMONICS[] = {1.0f, 0.28f, 0.12f, 0.05f, 0.02f};
        // A single voice has no beating to fit in, so 60 periods, about 0.23 s, are enough. The
        // test on k guards the table, as loopedTone asks for harmonics far beyond the fifth.
        auto s = loopedTone("flute lead", 84, 60, voices, 0.05f, seed,
                            [](int k, float) { return k <= 5 ? HARMONICS[k - 1] : 0.0f; });
        s.vibratoSpeed = 14;
        s.vibratoDepth = 8;
        return s;
    }
    case Lead::BELL:
        break;
    }
    Signal s = fmTone(MIDDLE_C, 1.1f, 2.0f, 2.2f, 0.3f, 0.25f, 1.3f);
    // An octave higher and dying sooner, this layer brightens the strike; its index falls to 0,
    // which leaves a pure sine under the longer tone.
    Signal shimmer = fmTone(2.0f * MIDDLE_C, 1.1f, 3.0f, 1.0f, 0.0f, 0.1f, 0.5f);
    audio::addInto(s, shimmer, 0.0f, 0.25f);
    return finish("bell lead", std::move(s), MIDDLE_C, 0, 0);
}

audio::ModuleSample makeBass(Bass kind, uint64_t seed) {
    const float c2 = audio::midiToHz(36);
    switch (kind) {
    case Bass::PLUCK: {
        // The oscillator and filter carry their state from one frame to the next, so they are made
        // anew for each sample and captured by reference.
        audio::Oscillator saw(audio::Wave::SAW);
        audio::Svf filter(audio::Svf::LOW, 1.1f);
        Signal s;
        audio::mix(s, 0.0f, 0.9f, [&](float t) {
            const float cutoff = audio::glide(t, 0.35f, 1900.0f, 170.0f);
            return filter.process(saw.next(c2), cutoff) * audio::strike(t, 0.002f, 1.3f);
        });
        return finish("pluck bass", std::move(s), c2, 0, 0);
    }
    case Bass::SUB: {
        const Voice voices[] = {{0, 1.0f}};
        static constexpr float HARMONICS[] = {1.0f, 0.4f, 0.16f, 0.06f};
        return loopedTone("sub bass", 336, 16, voices, 0.008f, seed,
                          [](int k, float) { return k <= 4 ? HARMONICS[k - 1] : 0.0f; });
    }
    case Bass::FM:
        break;
    }
    Signal s = fmTone(c2, 0.9f, 1.0f, 3.2f, 0.8f, 0.12f, 1.6f);
    return finish("fm bass", std::move(s), c2, 0, 0);
}

audio::ModuleSample makeKeys(Keys kind, uint64_t seed) {
    switch (kind) {
    case Keys::PAD: {
        // The outer voices make 149 and 151 cycles against 150, so each beats with the middle one
        // once per 0.57 s loop.
        const Voice voices[] = {{-1, 0.8f}, {0, 1.0f}, {1, 0.8f}};
        return loopedTone("pad", 84, 150, voices, 0.18f, seed,
                          [](int k, float hz) { return 1.0f / k * rollOff(hz, 1300.0f); });
    }
    case Keys::ORGAN: {
        const Voice voices[] = {{0, 1.0f}, {1, 0.35f}};
        return loopedTone("organ", 84, 150, voices, 0.015f, seed, [](int k, float) {
            switch (k) {
            case 1:
                return 1.0f;
            case 2:
                return 0.55f;
            case 3:
                return 0.35f;
            case 4:
                return 0.25f;
            case 6:
                return 0.15f;
            case 8:
                return 0.1f;
            default:
                return 0.0f;
            }
        });
    }
    case Keys::PLUCK: {
        Signal s = audio::pluck(MIDDLE_C, 1.1f, 0.6f, 1.4f, seed);
        audio::lowPass(s, 5000.0f);
        return finish("pluck keys", std::move(s), MIDDLE_C, 0, 0);
    }
    case Keys::EPIANO:
        break;
    }
    Signal s = fmTone(MIDDLE_C, 1.5f, 1.0f, 1.3f, 0.15f, 0.45f, 1.9f);
    // A short layer with its modulator at seven times the carrier colours only the attack; it
    // lasts 0.2 s of the 1.5 s tone.
    Signal tine = fmTone(MIDDLE_C, 0.2f, 7.0f, 1.5f, 0.0f, 0.03f, 0.12f);
    audio::addInto(s, tine, 0.0f, 0.35f);
    return finish("e-piano", std::move(s), MIDDLE_C, 0, 0);
}

audio::ModuleSample makeDrum(Drum kind, uint64_t seed) {
    audio::Noise noise(seed);
    Signal s;
    switch (kind) {
    case Drum::KICK: {
        float phase = 0.0f;
        audio::mix(s, 0.0f, 0.45f, [&](float t) {
            // The phase is summed frame by frame, in cycles, because the pitch is gliding;
            // multiplying the current frequency by t would bend the pitch wrongly.
            phase += audio::glide(t, 0.07f, 160.0f, 46.0f) / audio::RATE;
            const float body = std::sin(audio::TWO_PI * phase) * audio::strike(t, 0.001f, 0.55f);
            const float click = noise.white() * std::exp(-t / 0.0025f) * 0.5f;
            // The tanh bounds the sum of body and click to within 1 and rounds off the loudest
            // part of the hit.
            return std::tanh(1.6f * (body + click));
        });
        return finish("kick", std::move(s), MIDDLE_C, 0, 0);
    }
    case Drum::TOM: {
        float phase = 0.0f;
        audio::Svf band(audio::Svf::BAND, 2.0f);
        audio::mix(s, 0.0f, 0.45f, [&](float t) {
            phase += audio::glide(t, 0.25f, 150.0f, 96.0f) / audio::RATE;
            return std::sin(audio::TWO_PI * phase) * audio::strike(t, 0.001f, 0.5f) +
                   0.3f * band.process(noise.white(), 900.0f) * std::exp(-t / 0.03f);
        });
        return finish("tom", std::move(s), MIDDLE_C, 0, 0);
    }
    // The snare and the three cymbals go on below, where they share the half-speed helpers.
    default:
        break;
    }
    // Half-speed drawing: frequencies halved, times doubled.
    auto hz = [](float real) { return real * 0.5f; };
    // Every frequency and time below must pass through these two helpers to match the playback
    // speed of 2 given to finish: 188 Hz is drawn as 94 Hz, and 0.3 s as 0.6 s.
    auto sec = [](float real) { return real * 2.0f; };
    if (kind == Drum::SNARE) {
        audio::Svf high(audio::Svf::HIGH, 0.8f);
        // The tone dies in 0.14 s and the rattle in 0.26 s, so the hit ends on noise.
        audio::mix(s, 0.0f, sec(0.3f), [&](float t) {
            const float tone =
                (std::sin(audio::TWO_PI * hz(188.0f) * t) + 0.5f * std::sin(audio::TWO_PI * hz(336.0f) * t)) *
                audio::strike(t, 0.001f, sec(0.14f));
            const float rattle =
                high.process(noise.white(), hz(1200.0f)) * audio::strike(t, 0.001f, sec(0.26f));
            return 0.55f * tone + rattle;
        });
        return finish("snare", std::move(s), MIDDLE_C, 0, 0, 2.0f);
    }
    // Cymbals: noise and a cluster of square partials, high-passed.
    const float length = kind == Drum::HAT ? 0.08f : (kind == Drum::OPEN_HAT ? 0.4f : 0.7f);
    // The crash's decay is longer than its 0.7 s length, so it relies on the end fade in finish to
    // close without a click.
    const float t60 = kind == Drum::HAT ? 0.06f : (kind == Drum::OPEN_HAT ? 0.4f : 1.1f);
    static constexpr float METAL[] = {587.0f, 845.0f, 1031.0f, 1327.0f, 1523.0f, 1857.0f};
    std::vector<audio::Oscillator> squares;
    for (float f : METAL) {
        (void)f;
        // Starting points drawn from the seed keep the squares from all switching together on the
        // first frame.
        squares.emplace_back(audio::Wave::SQUARE, 0.5f, noise.rng.uniform());
    }
    // Two filters in series cut the lows more steeply than one; each needs its own state.
    audio::Svf high(audio::Svf::HIGH, 0.9f);
    audio::Svf high2(audio::Svf::HIGH, 0.7f);
    const float corner = kind == Drum::CRASH ? 4200.0f : 6500.0f;
    audio::mix(s, 0.0f, sec(length), [&](float t) {
        float metal = 0.0f;
        // For the hats even the highest square, 1857 x 3.1 = 5757 Hz, lies below the 6500 Hz
        // corner, so mainly the overtones come through.
        for (size_t i = 0; i < squares.size(); ++i)
            metal += squares[i].next(hz(METAL[i] * (kind == Drum::CRASH ? 2.3f : 3.1f)));
        const float raw = 0.12f * metal + noise.white();
        return high2.process(high.process(raw, hz(corner)), hz(corner)) * audio::strike(t, 0.0008f, sec(t60));
    });
    // Indexed by the value of Drum, so the order must follow the enum. KICK, SNARE and TOM have
    // returned by now, and TOM's value, 5, would lie past the end.
    const char* names[] = {"", "", "hat", "open hat", "crash"};
    return finish(names[static_cast<int>(kind)], std::move(s), MIDDLE_C, 0, 0, 2.0f);
}

} // namespace music
