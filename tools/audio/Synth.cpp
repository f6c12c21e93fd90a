// Synth: oscillators, noise, filters, partials, the plucked string, whole-signal processing
// and the level tools.
#include "tools/audio/Synth.h"

#include <algorithm>

namespace audio {

namespace {

// The polyBLEP correction of a unit step at phase 0 for a phase advancing dt per frame.
float polyBlep(float t, float dt) {
    // From the step onwards the result climbs from -1 to 0 within dt, and in the dt before it,
    // from 0 to 1. Phases further away get 0 and keep the plain waveform.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

} // namespace

float Oscillator::next(float hz) {
    const float dt = clampf(hz / RATE, 0.0f, 0.49f);
    float v = 0.0f;
    switch (wave) {
    case Wave::SINE:
        v = std::sin(TWO_PI * phase);
        break;
    case Wave::TRIANGLE:
        v = 1.0f - 4.0f * std::fabs(phase - 0.5f);
        break;
    case Wave::SAW:
        // The ramp drops from 1 to -1 at the wrap. Subtracting the correction draws both sides
        // towards 0: at phase 0 this gives -1 - (-1) = 0.
        v = 2.0f * phase - 1.0f - polyBlep(phase, dt);
        break;
    case Wave::SQUARE:
    case Wave::PULSE: {
        const float w = wave == Wave::SQUARE ? 0.5f : clampf(width, 0.02f, 0.98f);
        v = phase < w ? 1.0f : -1.0f;
        v += polyBlep(phase, dt);
        // The rise sits at phase 0 and the fall at w, so the phase is shifted until the fall is at
        // 0 too. With w 0.25, phase 0.30 gives 1.05, which wraps to 0.05.
        float falling = phase + 1.0f - w;
        falling -= std::floor(falling);
        v -= polyBlep(falling, dt);
        break;
    }
    }
    phase += dt;
    phase -= std::floor(phase);
    return v;
}

float Noise::smooth(float hz) {
    // t starts at 1, so the first call with a positive hz draws a target at once and glides to it
    // from 0. Targets come from the same generator as white(), so mixing the two calls changes
    // what both return.
    t += hz / RATE;
    if (t >= 1.0f) {
        from = to;
        to = white();
        t -= std::floor(t);
    }
    const float u = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * u;
}

float Svf::process(float x, float cutoffHz) {
    // tan() places the cutoff exactly where asked, but it runs to infinity at half the frame rate,
    // hence the cap at 0.49 * RATE, 10804.5 Hz.
    const float g = std::tan(PI * clampf(cutoffHz, 10.0f, 0.49f * RATE) / RATE);
    const float k = 1.0f / std::max(q, 0.05f);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = x - s2;
    const float v1 = a1 * s1 + a2 * v3;
    const float v2 = s2 + a2 * s1 + a3 * v3;
    // The two states change only after v1 and v2 have been worked out from their old values. They
    // do not depend on the mode, so it can be switched between frames without a reset.
    s1 = 2.0f * v1 - s1;
    s2 = 2.0f * v2 - s2;
    switch (mode) {
    case LOW:
        return v2;
    case BAND:
        return v1;
    case HIGH:
        return x - k * v1 - v2;
    case NOTCH:
        return x - k * v1;
    }
    return v2;
}

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0(static_cast<float>(b0 / a0)), b1(static_cast<float>(b1 / a0)), b2(static_cast<float>(b2 / a0)),
      a1(static_cast<float>(a1 / a0)), a2(static_cast<float>(a2 / a0)) {}

Biquad Biquad::lowPass(float hz, float q) {
    const double w = 2.0 * PI * hz / RATE, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::highPass(float hz, float q) {
    const double w = 2.0 * PI * hz / RATE, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::highShelf(float hz, float gainDb, float q) {
    // a is the square root of the linear gain, because the response reaches a * a above the shelf
    // and stays at 1 far below it. For 6 dB, a is 1.41 and the top is about 2.
    const double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * PI * hz / RATE, cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q), sa = 2.0 * std::sqrt(a) * alpha;
    return Biquad(a * ((a + 1) + (a - 1) * cw + sa), -2 * a * ((a - 1) + (a + 1) * cw),
                  a * ((a + 1) + (a - 1) * cw - sa), (a + 1) - (a - 1) * cw + sa,
                  2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - sa);
}

Biquad Biquad::peak(float hz, float gainDb, float q) {
    const double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * PI * hz / RATE, cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    return Biquad(1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a);
}

float Biquad::process(float x) {
    const float y = b0 * x + z1;
    // z1 must be updated first, because it needs the z2 of the previous frame.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void addPartials(Signal& out, float start, std::span<const Partial> partials, uint64_t seed, float attack) {
    toolgen::Rng rng(seed);
    for (const Partial& p : partials) {
        // The phase is drawn before the check, so a skipped partial still uses up its number and
        // the partials after it keep their phases.
        const float phase = rng.uniform();
        if (p.hz <= 0 || p.hz > 0.45f * RATE || p.t60 <= 0)
            continue;
        const float w = TWO_PI * p.hz;
        mix(out, start, p.t60 + attack,
            [&](float t) { return p.gain * std::sin(w * t + TWO_PI * phase) * strike(t, attack, p.t60); });
    }
}

Signal pluck(float hz, float seconds, float brightness, float t60, uint64_t seed) {
    Noise noise(seed);
    const float period = RATE / hz;
    const int n = std::max(2, static_cast<int>(period));
    const float frac = period - n;
    std::vector<float> line(static_cast<size_t>(n + 2));
    // The excitation: noise smoothed in proportion to the darkness asked for.
    float smoothState = 0.0f;
    const float keep = 1.0f - clampf(brightness, 0.05f, 1.0f);
    for (float& v : line) {
        smoothState = keep * smoothState + (1.0f - keep) * noise.white();
        v = smoothState;
    }
    // Loss per round trip so the string falls 60 dB in t60 seconds.
    const float loss = std::pow(10.0f, -3.0f / (t60 * hz));
    Signal out(static_cast<size_t>(framesOf(seconds)));
    size_t pos = 0;
    float previous = 0.0f;
    const size_t len = line.size() - 1; // the delay of n frames plus the fraction, interpolated
    for (float& sample : out) {
        const size_t a = pos, b = (pos + 1) % len;
        const float delayed = line[a] * (1.0f - frac) + line[b] * frac;
        const float averaged = 0.5f * (delayed + previous);
        previous = delayed;
        sample = delayed;
        // A sample is scaled once per trip round the line, about hz * t60 times in t60 seconds: at
        // 220 Hz and 2 s that is 440 times, together 10^-3 or -60 dB. The averaging takes more
        // from the high partials, so they die first.
        line[a] = averaged * loss;
        pos = (pos + 1) % len;
    }
    return out;
}

void scale(Signal& s, float gain) {
    for (float& v : s)
        v *= gain;
}

void addInto(Signal& out, const Signal& in, float start, float gain) {
    // A negative start is moved to 0; the head of in is not cut off.
    const size_t first = static_cast<size_t>(std::max(0, framesOf(start)));
    if (out.size() < first + in.size())
        out.resize(first + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i)
        out[first + i] += gain * in[i];
}

void lowPass(Signal& s, float hz) {
    Biquad f = Biquad::lowPass(hz);
    for (float& v : s)
        v = f.process(v);
}

void highPass(Signal& s, float hz) {
    Biquad f = Biquad::highPass(hz);
    for (float& v : s)
        v = f.process(v);
}

void softClip(Signal& s, float drive) {
    // The factor maps full scale back to full scale for whatever drive is given, which must not be
    // 0. With drive 2 an input of 0.5 becomes 0.76 / 0.96 = 0.79.
    const float norm = 1.0f / std::tanh(drive);
    for (float& v : s)
        v = std::tanh(drive * v) * norm;
}

void echo(Signal& s, float delay, float feedback, float wet, float tail) {
    const size_t d = static_cast<size_t>(std::max(1, framesOf(delay)));
    const size_t dry = s.size();
    s.resize(dry + static_cast<size_t>(framesOf(tail)), 0.0f);
    // The repeats build up here while s stays dry, and are added at the end. A single 1.0 with
    // feedback 0.5 and wet 0.4 comes back as 0.4, 0.2 and 0.1, delay seconds apart.
    std::vector<float> line(s.size(), 0.0f);
    for (size_t i = d; i < s.size(); ++i) {
        const float in = i - d < dry ? s[i - d] : 0.0f;
        line[i] = in + feedback * line[i - d];
    }
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += wet * line[i];
}

void room(Signal& s, float size, float damping, float wet, float tail) {
    static constexpr int COMBS[] = {558, 594, 639, 678};
    static constexpr int ALLPASSES[] = {278, 220};
    const size_t dry = s.size();
    s.resize(dry + static_cast<size_t>(framesOf(tail)), 0.0f);
    // Feedback stays between 0.7 and 0.98, below 1, so the combs die away.
    const float feedback = 0.7f + 0.28f * clampf(size, 0.0f, 1.0f);
    std::vector<float> sum(s.size(), 0.0f);
    for (int len : COMBS) {
        std::vector<float> buf(static_cast<size_t>(len), 0.0f);
        float store = 0.0f;
        size_t at = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const float out = buf[at];
            // This low pass inside the loop makes each repeat duller than the one before. Damping
            // 0 passes the repeats on unfiltered; 1 keeps store at 0, so a comb sounds only once.
            store = out * (1.0f - damping) + store * damping;
            buf[at] = (i < dry ? s[i] : 0.0f) + store * feedback;
            at = (at + 1) % buf.size();
            sum[i] += out;
        }
    }
    for (int len : ALLPASSES) {
        std::vector<float> buf(static_cast<size_t>(len), 0.0f);
        size_t at = 0;
        for (float& v : sum) {
            const float delayed = buf[at];
            const float out = delayed - v;
            buf[at] = v + delayed * 0.5f;
            at = (at + 1) % buf.size();
            v = out;
        }
    }
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += wet * 0.25f * sum[i];
}

void fadeEdges(Signal& s, float fadeIn, float fadeOut) {
    const size_t in = std::min(s.size(), static_cast<size_t>(framesOf(fadeIn)));
    const size_t out = std::min(s.size(), static_cast<size_t>(framesOf(fadeOut)));
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

void fitLength(Signal& s, float seconds) {
    s.resize(static_cast<size_t>(framesOf(seconds)), 0.0f);
}

Signal seamlessLoop(const Signal& take, int loopFrames, int crossFrames) {
    // take must hold at least loopFrames + crossFrames frames, and crossFrames must not exceed
    // loopFrames.
    Signal loop(take.begin(), take.begin() + loopFrames);
    // Equal-power crossfade: the head and the continuation of the tail are unrelated noise
    // as often as the same tone.
    for (int i = 0; i < crossFrames; ++i) {
        // Frame 0 is almost wholly take[loopFrames], the frame that follows the loop's last one in
        // the take, so the wrap continues the recording.
        const float w = (static_cast<float>(i) + 0.5f) / crossFrames * (PI / 2);
        loop[static_cast<size_t>(i)] = take[static_cast<size_t>(i)] * std::sin(w) +
                                       take[static_cast<size_t>(loopFrames + i)] * std::cos(w);
    }
    return loop;
}

float peakDb(const Signal& s) {
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    return gainToDb(peak);
}

float loudnessDb(const Signal& s) {
    // K-weighting: the head's high shelf and the low cut.
    Biquad shelf = Biquad::highShelf(1681.97f, 4.0f, 0.7071f);
    Biquad cut = Biquad::highPass(38.13f, 0.5f);
    const size_t window = static_cast<size_t>(framesOf(0.1f));
    std::vector<double> energy(std::max(s.size(), window) + 1, 0.0);
    // energy[i] is the sum of the squares of the first i weighted frames, so a window's energy is
    // one subtraction. Frames past the end of a short sound count as silence.
    for (size_t i = 0; i + 1 < energy.size(); ++i) {
        const float x = i < s.size() ? cut.process(shelf.process(s[i])) : 0.0f;
        energy[i + 1] = energy[i] + static_cast<double>(x) * x;
    }
    double loudest = 0.0;
    const size_t frames = energy.size() - 1;
    for (size_t at = 0; at + window <= frames; at += window / 20)
        loudest = std::max(loudest, energy[at + window] - energy[at]);
    // The windows advance 110 frames at a time and may stop short of the end, so the one ending on
    // the last frame is measured separately.
    loudest = std::max(loudest, energy[frames] - energy[frames - window]);
    return loudest > 0 ? static_cast<float>(10.0 * std::log10(loudest / window)) : -180.0f;
}

void limit(Signal& s, float ceilingDb) {
    const float ceiling = dbToGain(ceilingDb);
    const size_t n = s.size();
    std::vector<float> need(n), gain(n);
    for (size_t i = 0; i < n; ++i)
        need[i] = std::fabs(s[i]) > ceiling ? ceiling / std::fabs(s[i]) : 1.0f;
    // The lowest gain needed within a millisecond either side, then a quick fall ahead of each
    // peak and a slower recovery after it, never above what a frame needs.
    const size_t reach = static_cast<size_t>(framesOf(0.001f));
    for (size_t i = 0; i < n; ++i) {
        float g = 1.0f;
        for (size_t j = i > reach ? i - reach : 0; j <= std::min(n - 1, i + reach); ++j)
            g = std::min(g, need[j]);
        gain[i] = g;
    }
    const float release = 1.0f - std::exp(-1.0f / (0.04f * RATE));
    const float attack = 1.0f - std::exp(-1.0f / (0.002f * RATE));
    // Going forwards, the gain may recover only a small share of its distance to 1 per frame; the
    // backward pass applies the same rule at a faster rate, so the fall begins before the peak.
    // Both passes take a minimum and so cannot lift the gain above what a frame needs.
    for (size_t i = 1; i < n; ++i)
        gain[i] = std::min(gain[i], gain[i - 1] + (1.0f - gain[i - 1]) * release);
    for (size_t i = n - 1; i-- > 0;)
        gain[i] = std::min(gain[i], gain[i + 1] + (1.0f - gain[i + 1]) * attack);
    for (size_t i = 0; i < n; ++i)
        s[i] = clampf(s[i] * gain[i], -ceiling, ceiling);
}

void normalizeLoudness(Signal& s, float targetDb, float ceilingDb, float maxLimitDb, float allowanceDb) {
    const float peak = peakDb(s);
    // Silence has no level to raise and is left as it is.
    if (peak < -150.0f)
        return;
    scale(s, dbToGain(ceilingDb - peak));
    const float atCeiling = loudnessDb(s);
    if (atCeiling >= targetDb) {
        // With a target of -16 and an allowance of 3, a sound at -10 is turned down 3 dB to -13,
        // while one at -14 is already within the allowance and stays at the ceiling.
        scale(s, dbToGain(std::min(0.0f, targetDb + allowanceDb - atCeiling)));
        return;
    }
    // Too quiet at the ceiling: raise and limit, correcting for what the limiter takes away.
    const Signal source = s;
    float boost = targetDb - atCeiling;
    // Each round limits a fresh copy of the source, so limiting is not piled on limiting. If a
    // boost of 4 dB ends 0.5 dB short, the next round tries 4.5. It stops within 0.05 dB of the
    // target, at maxLimitDb, or after six rounds.
    for (int round = 0; round < 6; ++round) {
        boost = std::min(boost, maxLimitDb);
        s = source;
        scale(s, dbToGain(boost));
        limit(s, ceilingDb);
        const float missing = targetDb - loudnessDb(s);
        if (std::fabs(missing) < 0.05f || boost >= maxLimitDb)
            break;
        boost += missing;
    }
}

std::vector<int16_t> toPcm16(const Signal& s) {
    std::vector<int16_t> pcm(s.size());
    // Clamping first keeps the cast in range. Full scale is 32767 on both sides, so -32768 is not
    // produced.
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(clampf(s[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

} // namespace audio
