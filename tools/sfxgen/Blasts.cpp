// Blasts: explosions and fireworks, the weapons, the electric ball's birth and launch, the
// warnings, and the three loops: the tractor arc, the title bolts and the flying saucer. The
// loops are built periodic (every partial a whole number of cycles per loop) and their noise
// is crossfaded over the join.
#include "tools/sfxgen/EffectSet.h"
#include "tools/sfxgen/SfxKit.h"

namespace sfx {

namespace {

using audio::Svf;
using audio::Wave;

// A bang: a sharp crack over a falling boom, with a rumbling tail in a room.
Signal bang(uint64_t seed, float boomFrom, float boomTo, float tail, float crackles) {
    Signal s;
    addBurst(s, 0.0f, {Svf::HIGH, 2500, 1500, 0.7f, 0.06f, 0.0003f, 0.025f, 3.0f}, seed);
    addBurst(s, 0.0f, {Svf::LOW, boomFrom, boomTo, 0.8f, tail, 0.004f, tail * 0.75f, 1.6f}, seed + 1);
    addTone(s, 0.0f, {Wave::SINE, 90.0f, 38.0f, 0.25f, 0.6f, 0.003f, 0.5f, 0.7f});
    if (crackles > 0)
        addCrackle(s, 0.15f, tail * 0.7f, crackles, 0.35f, seed + 2);
    audio::room(s, 0.7f, 0.4f, 0.5f, 0.3f);
    return s;
}

// The hum of electric arcs over one loop: buzz harmonics of hz (odd ones only when thin),
// whole cycles per loop, and sizzle crossfaded over the join.
Signal arcLoop(uint64_t seed, float loopSeconds, float hz, bool thin, float sizzle, float crackleRate) {
    const int loop = audio::framesOf(loopSeconds);
    const int cross = audio::framesOf(0.08f);
    Signal take(static_cast<size_t>(loop + cross), 0.0f);
    const int cycles = static_cast<int>(std::lround(hz * loopSeconds));
    for (int k = 1; k * hz < 4000.0f; ++k) {
        if (thin && k % 2 == 0)
            continue;
        const float gain = 1.0f / k / (1.0f + (k * hz / 1800.0f) * (k * hz / 1800.0f));
        const int64_t turns = static_cast<int64_t>(k) * cycles;
        for (size_t n = 0; n < take.size(); ++n) {
            const int64_t turn = (turns * static_cast<int64_t>(n)) % loop;
            take[n] += gain * std::sin(audio::TWO_PI * static_cast<float>(turn) / static_cast<float>(loop));
        }
    }
    audio::Noise noise(seed);
    audio::Svf band(Svf::BAND, 1.2f);
    Signal hiss(take.size(), 0.0f);
    for (float& v : hiss)
        v = sizzle * band.process(noise.white(), 4200.0f) * (0.6f + 0.4f * noise.smooth(23.0f));
    addCrackle(hiss, 0.0f, loopSeconds + 0.08f, crackleRate, sizzle * 1.5f, seed + 1);
    hiss.resize(take.size());
    audio::addInto(take, hiss, 0.0f);
    return audio::seamlessLoop(take, loop, cross);
}

} // namespace

void addBlastEffects(Effects& effects) {
    effects.push_back(
        {"BLOWUP.WAV", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             addBurst(s, 0.0f, {Svf::LOW, 5000, 250, 0.9f, 1.1f, 0.004f, 1.0f, 1.6f}, seed);
             addTone(s, 0.0f, {Wave::SINE, 75.0f, 35.0f, 0.4f, 0.8f, 0.002f, 0.6f, 0.9f});
             addCrackle(s, 0.02f, 0.4f, 220.0f, 0.6f, seed + 1);
             audio::softClip(s, 1.5f);
             addBurst(s, 0.0f, {Svf::HIGH, 3000, 2000, 0.7f, 0.03f, 0.0003f, 0.012f, 2.0f}, seed + 2);
             audio::room(s, 0.5f, 0.5f, 0.35f, 0.2f);
             return s;
         }});
    effects.push_back({"Slapthunder1.wav", Level::FULL, false, false,
                       [](uint64_t seed) { return bang(seed, 1800.0f, 150.0f, 1.3f, 0.0f); }});
    effects.push_back({"Slapthunder2.wav", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s = bang(seed, 1400.0f, 200.0f, 1.2f, 90.0f);
                           // Sparkles falling from the burst.
                           toolgen::Rng rng(seed + 3);
                           for (int i = 0; i < 14; ++i) {
                               const float hz = 2500.0f + 3500.0f * rng.uniform();
                               addTone(s, 0.2f + 1.0f * rng.uniform(),
                                       {Wave::SINE, hz, hz * 0.9f, 0.05f, 0.06f, 0.001f, 0.05f, 0.12f});
                           }
                           return s;
                       }});
    // The cannon and zapper: a falling "pew".
    effects.push_back(
        {"Vap.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             addTone(s, 0.0f, {Wave::SQUARE, 1900.0f, 240.0f, 0.16f, 0.25f, 0.001f, 0.22f, 0.7f});
             addTone(s, 0.0f, {Wave::SAW, 950.0f, 120.0f, 0.16f, 0.25f, 0.001f, 0.2f, 0.5f});
             addBurst(s, 0.0f, {Svf::HIGH, 3000, 3000, 0.7f, 0.03f, 0.0005f, 0.02f, 0.4f}, seed);
             audio::lowPass(s, 6000.0f);
             return s;
         }});
    // The gluon: a rising, pulsing FM tone.
    effects.push_back({"XurIncoming.wav", Level::FULL, false, false, [](uint64_t) {
                           Signal s;
                           float phase = 0.0f;
                           audio::mix(s, 0.0f, 0.5f, [&](float t) {
                               const float hz = audio::glide(t, 0.45f, 330.0f, 660.0f);
                               phase += hz / audio::RATE;
                               const float mod = std::sin(audio::TWO_PI * 1.5f * phase);
                               const float wave = 0.5f + 0.5f * std::sin(audio::TWO_PI * 14.0f * t);
                               const float pulse = 0.05f + 0.95f * wave * wave * wave * wave;
                               return std::sin(audio::TWO_PI * phase + 3.0f * mod) * pulse *
                                      audio::gate(t, 0.5f, 0.02f, 0.08f);
                           });
                           return s;
                       }});
    // The laser: a bright falling whine with a fast vibrato and a short echo.
    effects.push_back(
        {"Whitelaser3.wav", Level::FULL, false, false, [](uint64_t) {
             Signal s;
             addTone(
                 s, 0.0f,
                 {Wave::SINE, 2600.0f, 900.0f, 0.25f, 0.3f, 0.002f, 0.35f, 1.0f, 45.0f, 0.08f, 0.5f, 1.2f});
             addTone(s, 0.0f,
                     {Wave::TRIANGLE, 5200.0f, 1800.0f, 0.25f, 0.3f, 0.002f, 0.2f, 0.25f, 45.0f, 0.08f});
             audio::echo(s, 0.04f, 0.3f, 0.35f, 0.08f);
             return s;
         }});
    // The brick blaster: a bolt charging for 0.7 s and striking at its end.
    effects.push_back(
        {"brick blaster.wav", Level::FULL, false, true, [](uint64_t seed) {
             Signal s;
             audio::Oscillator saw(Wave::SAW);
             audio::Noise noise(seed);
             audio::Svf band(Svf::BAND, 2.0f);
             audio::mix(s, 0.0f, 0.62f, [&](float t) {
                 const float centre = audio::glide(t, 0.58f, 400.0f, 3500.0f);
                 const float hz =
                     audio::glide(t, 0.58f, 140.0f, 420.0f) * (1.0f + 0.2f * noise.smooth(80.0f));
                 return band.process(0.7f * saw.next(hz) + 0.5f * noise.white(), centre) *
                        audio::ramp(t, 0.58f, 0.35f, 1.0f) * audio::gate(t, 0.62f, 0.01f, 0.02f);
             });
             addCrackle(s, 0.0f, 0.6f, 160.0f, 0.5f, seed + 1);
             addBurst(s, 0.58f, {Svf::HIGH, 2200, 1500, 0.8f, 0.12f, 0.0005f, 0.09f, 1.3f}, seed + 2);
             audio::fitLength(s, 0.7f);
             audio::fadeEdges(s, 0.0f, 0.012f);
             return s;
         }});
    // A new ball materialising: a hum rising out of nothing, brightening, sparks growing, 1.5 s.
    effects.push_back(
        {"electricity.wav", Level::FULL, false, true, [](uint64_t seed) {
             Signal s;
             audio::Oscillator saws[3] = {audio::Oscillator(Wave::SAW, 0.5f, 0.0f),
                                          audio::Oscillator(Wave::SAW, 0.5f, 0.33f),
                                          audio::Oscillator(Wave::SAW, 0.5f, 0.66f)};
             audio::Svf low(Svf::LOW, 1.2f);
             audio::Noise noise(seed);
             audio::mix(s, 0.0f, 1.5f, [&](float t) {
                 const float hz = audio::glide(t, 1.5f, 100.0f, 130.0f);
                 const float hum = saws[0].next(hz) + saws[1].next(hz * 1.006f) + saws[2].next(hz * 0.994f) +
                                   0.8f * std::sin(audio::TWO_PI * 0.5f * hz * t);
                 const float bright = audio::ramp(t, 1.2f, 500.0f, 2400.0f);
                 const float sizzle = 0.15f * noise.white() * audio::ramp(t, 1.5f, 0.2f, 1.0f);
                 return low.process(0.4f * hum + sizzle, bright) * audio::gate(t, 1.5f, 0.35f, 0.25f);
             });
             addCrackle(s, 0.2f, 0.5f, 30.0f, 0.5f, seed + 1);
             addCrackle(s, 0.7f, 0.6f, 90.0f, 0.7f, seed + 2);
             audio::fitLength(s, 1.5f);
             audio::fadeEdges(s, 0.0f, 0.02f);
             return s;
         }});
    // The launch: a whoosh sweeping up, a soft rising tone inside it.
    effects.push_back(
        {"POWER2.WAV", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             audio::Noise noise(seed);
             audio::Svf band(Svf::BAND, 2.0f);
             audio::mix(s, 0.0f, 0.5f, [&](float t) {
                 const float hump = std::sin(audio::PI * audio::clampf(t / 0.5f, 0.0f, 1.0f));
                 return band.process(noise.white(), audio::glide(t, 0.45f, 300.0f, 4000.0f)) * hump * hump;
             });
             addTone(s, 0.05f, {Wave::TRIANGLE, 300.0f, 1200.0f, 0.4f, 0.42f, 0.05f, 1.0f, 0.25f});
             audio::fadeEdges(s, 0.0f, 0.05f);
             return s;
         }});
    // Low energy: a short two-tone siren, high and low by turns.
    effects.push_back(
        {"Ziren.wav", Level::FULL, false, false, [](uint64_t) {
             Signal s;
             for (int i = 0; i < 5; ++i) {
                 const float hz = i % 2 == 0 ? 950.0f : 660.0f;
                 addTone(s, 0.16f * i,
                         {Wave::TRIANGLE, hz, hz, 0.0f, 0.16f, 0.004f, 2.0f, 0.8f, 0, 0, 0.5f, 1.5f});
                 addTone(s, 0.16f * i,
                         {Wave::SQUARE, hz, hz, 0.0f, 0.16f, 0.004f, 2.0f, 0.2f, 0, 0, 0.5f, 1.5f});
             }
             audio::lowPass(s, 4000.0f);
             return s;
         }});
    // Refusal: a low dissonant double buzz.
    effects.push_back(
        {"Panel3.wav", Level::FULL, false, false, [](uint64_t) {
             Signal s;
             for (int i = 0; i < 2; ++i) {
                 const float at = 0.2f * i;
                 addTone(s, at,
                         {Wave::SQUARE, 147.0f, 139.0f, 0.15f, 0.16f, 0.003f, 1.5f, 0.6f, 0, 0, 0.5f, 1.5f});
                 addTone(s, at,
                         {Wave::SQUARE, 156.0f, 146.0f, 0.15f, 0.16f, 0.003f, 1.5f, 0.6f, 0, 0, 0.5f, 1.5f});
             }
             audio::lowPass(s, 2500.0f);
             return s;
         }});
    // The tractor's arc, and the title's steady hum: mains buzz and sizzle, 1 s.
    effects.push_back({"ARC_WELD.wav", Level::FULL, true, false,
                       [](uint64_t seed) { return arcLoop(seed, 1.0f, 60.0f, false, 0.5f, 40.0f); }});
    // The title's bolts: thinner and hissier, 0.8 s.
    effects.push_back({"ARC_WELD2.wav", Level::FULL, true, false,
                       [](uint64_t seed) { return arcLoop(seed, 0.8f, 120.0f, true, 0.6f, 90.0f); }});
    // The saucer: a warbling tone over a throbbing hum, 0.96 s (six warbles, three throbs).
    effects.push_back(
        {"FlyingSaucerSample.wav", Level::FULL, true, false, [](uint64_t) {
             constexpr float LOOP = 0.96f;
             const int frames = audio::framesOf(LOOP);
             Signal s(static_cast<size_t>(frames), 0.0f);
             // Phase of the warble in closed form so the loop holds whole cycles:
             // f(t) = 520.83 + 110 sin(2 pi 6.25 t), 500 cycles per loop.
             const float carrier = 500.0f / LOOP, depth = 110.0f, rate = 6.0f / LOOP;
             for (int n = 0; n < frames; ++n) {
                 const float t = static_cast<float>(n) / audio::RATE;
                 const float phase = carrier * t + depth / (audio::TWO_PI * rate) *
                                                       (1.0f - std::cos(audio::TWO_PI * rate * t));
                 const float tone =
                     std::sin(audio::TWO_PI * phase) + 0.3f * std::sin(audio::TWO_PI * 2.0f * phase);
                 const float hum = std::sin(audio::TWO_PI * (60.0f / LOOP) * t);
                 const float throb = 0.45f + 0.55f * std::sin(audio::TWO_PI * (3.0f / LOOP) * t);
                 s[static_cast<size_t>(n)] = 0.6f * tone + 0.5f * hum * throb;
             }
             return s;
         }});
}

} // namespace sfx
