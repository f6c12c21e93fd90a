// Impacts: the ball meeting walls, the bat and the bricks of every material, short and
// percussive, each with its own body: a hollow tock for the walls, a low thwack for the bat,
// wood for bricks, inharmonic partials for glass and metal, a wobbling pitch for rubber.
#include "tools/sfxgen/EffectSet.h"
#include "tools/sfxgen/SfxKit.h"

namespace sfx {

namespace {

using audio::Svf;
using audio::Wave;

// A wall bounce: a short falling tock over a bright click.
Signal wallTock(uint64_t seed, float hz, float t60, float click) {
    // The tock is two tones over one noise burst. The lower tone drops from 1.4 times hz to hz, so
    // a call with 760 starts at 1064 and lands on 760 within 20 ms. It gets 20 ms more than its
    // t60, which leaves room for the decay to finish after the fall.
    Signal s;
    addTone(s, 0.0f, {Wave::SINE, hz * 1.4f, hz, 0.02f, t60 + 0.02f, 0.0005f, t60, 1.0f});
    // The upper partial stays at 2.2 times hz, off the harmonic series, and decays in 0.4 of the
    // main t60. With t60 at 0.15 that is 0.06 s, so the knock loses its edge first and ends on the
    // low tone.
    addTone(s, 0.0f, {Wave::SINE, hz * 2.2f, hz * 2.2f, 0.0f, 0.05f, 0.0005f, t60 * 0.4f, 0.35f});
    addBurst(s, 0.0f, {Svf::HIGH, 2500, 1800, 0.8f, 0.01f, 0.0003f, 0.004f, click}, seed);
    return s;
}

// An electric bounce: the tock and a ring-modulated buzz falling through it, with sparks.
Signal electroBounce(uint64_t seed, float tock, float from, float to, float ring, Wave wave) {
    // The tock decays in 0.07 s here, about half of what the plain walls use, so the buzz is what
    // remains audible after the hit.
    Signal s = wallTock(seed, tock, 0.07f, 0.5f);
    // The buzz is built in a signal of its own because the ring modulation and the low-pass below
    // work on a whole signal. Run on s, they would also mangle the tock.
    Signal buzz;
    addTone(buzz, 0.0f, {wave, from, to, 0.14f, 0.2f, 0.001f, 0.16f, 0.7f});
    // Ring modulation yields sums and differences of the two frequencies: 880 against 1370 gives
    // 2250 and 490, which belong to no common pitch. The harmonics of the square or saw land
    // higher still, for example 2640 + 1370 = 4010, so the low-pass has to come after this step to
    // tame them.
    ringModulate(buzz, ring, 0.7f);
    audio::lowPass(buzz, 3500.0f);
    audio::addInto(s, buzz, 0.0f, 1.6f);
    // The click inside wallTock already draws its noise from seed, so the sparks take seed + 1 to
    // be independent of it.
    addCrackle(s, 0.0f, 0.15f, 80.0f, 0.25f, seed + 1);
    return s;
}

} // namespace

// Appends one entry per sound; the recipes are stored here and run only when finishEffect calls
// make. Gains inside a recipe set the balance between its layers, not the final volume, since
// finishEffect brings the result to the loudness of the entry's level. The two false flags mean
// that the sound is no loop and that its quiet tail may be trimmed, so the lengths given in the
// recipes are upper bounds. The same seed gives the same sound.
void addImpactEffects(Effects& effects) {
    effects.push_back({"ball_wall.wav", Level::FULL, false, false,
                       [](uint64_t seed) { return wallTock(seed, 760.0f, 0.15f, 0.6f); }});
    effects.push_back({"ball_wall2.wav", Level::FULL, false, false, [](uint64_t seed) {
                           // A lower, longer and duller sibling of the first wall: the body falls
                           // from 672 to 480, the click has little more than half the gain, and
                           // the low-pass takes the brightness off what is left of it.
                           Signal s = wallTock(seed, 480.0f, 0.18f, 0.35f);
                           audio::lowPass(s, 3500.0f);
                           return s;
                       }});
    effects.push_back({"ball_wall_electro_3_05.WAV", Level::FULL, false, false, [](uint64_t seed) {
                           // The buzz falls two octaves, from 880 to 220, while the tock keeps the
                           // 760 of the plain wall, so both sounds read as the same surface.
                           return electroBounce(seed, 760.0f, 880.0f, 220.0f, 1370.0f, Wave::SQUARE);
                       }});
    effects.push_back({"ball_wall_electro2_3_06.WAV", Level::FULL, false, false, [](uint64_t seed) {
                           return electroBounce(seed, 600.0f, 660.0f, 180.0f, 970.0f, Wave::SAW);
                       }});
    // The bat: lower and fuller than a wall, with a little rubbery bend.
    effects.push_back(
        {"BALL_PAD.WAV", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             // Two bodies bend downwards together, the sine by almost an octave (330 to 190) and
             // the triangle by about four semitones (700 to 560). The uneven bend gives the
             // rubbery feel, and the burst supplies the slap of the contact.
             addTone(s, 0.0f, {Wave::SINE, 330.0f, 190.0f, 0.05f, 0.22f, 0.001f, 0.16f, 1.0f});
             addTone(s, 0.0f, {Wave::TRIANGLE, 700.0f, 560.0f, 0.03f, 0.12f, 0.0008f, 0.09f, 0.8f});
             addBurst(s, 0.0f, {Svf::BAND, 1500, 1000, 1.0f, 0.025f, 0.0005f, 0.015f, 1.2f}, seed);
             return s;
         }});
    // Bricks: a wooden knock.
    effects.push_back({"ball_block.wav", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s;
                           // The three lists run side by side: ratio, gain and decay of each
                           // partial. With a base of 420 the partials lie at 210, 420, about 1159,
                           // 2268 and 3738. The one at 420 is the loudest and rings longest, while
                           // the upper ones are gone in 0.12 s or less; longer decays up there
                           // would turn the wood into metal.
                           addStrike(s, 0.0f,
                                     {420.0f,
                                      {0.5f, 1.0f, 2.76f, 5.4f, 8.9f},
                                      {0.6f, 1.0f, 0.6f, 0.35f, 0.15f},
                                      {0.2f, 0.25f, 0.12f, 0.07f, 0.04f},
                                      1800.0f,
                                      0.6f},
                                     seed);
                           return s;
                       }});
    // Dirt: a dry crack, a burst of splinters over a dull knock.
    effects.push_back(
        {"ball_crack.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             // The crack comes first and lasts 50 ms; the band of noise falling from 3200 to 900
             // carries on after it. The burst uses seed + 1 so that its noise is unrelated to the
             // crackle.
             addCrackle(s, 0.0f, 0.05f, 900.0f, 1.0f, seed);
             addBurst(s, 0.0f, {Svf::BAND, 3200, 900, 1.4f, 0.2f, 0.001f, 0.12f, 0.9f}, seed + 1);
             addTone(s, 0.0f, {Wave::SINE, 260.0f, 200.0f, 0.03f, 0.1f, 0.0005f, 0.06f, 0.5f});
             return s;
         }});
    // Glass: high inharmonic partials ringing, and a smaller shard just after.
    effects.push_back(
        {"ball_glass.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             // The partials reach from 1870 up to about 8116 (1870 * 4.34) and even the highest
             // still rings for 0.2 s. Those long high decays separate glass from the wood above.
             addStrike(s, 0.0f,
                       {1870.0f,
                        {1.0f, 1.76f, 2.61f, 3.48f, 4.34f},
                        {1.0f, 0.7f, 0.5f, 0.35f, 0.25f},
                        {0.5f, 0.4f, 0.3f, 0.25f, 0.2f},
                        7000.0f,
                        0.4f},
                       seed);
             // The shard enters 35 ms later, while the main pane still rings, at a higher base and
             // half the gain. Its own seed keeps its noise from being a delayed copy of the first
             // strike's.
             addStrike(
                 s, 0.035f,
                 {2450.0f, {1.0f, 1.64f, 2.4f}, {0.5f, 0.35f, 0.25f}, {0.3f, 0.25f, 0.2f}, 8000.0f, 0.2f},
                 seed + 1);
             return s;
         }});
    // Light: a bright ding, harmonic.
    effects.push_back(
        {"ball_light.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             // Whole-number ratios put the partials at 1568, 3136 and 4704, which the ear fuses
             // into one clear pitch, unlike the glass and metal sounds.
             addStrike(s, 0.0f,
                       {1568.0f, {1.0f, 2.0f, 3.0f}, {1.0f, 0.3f, 0.1f}, {0.55f, 0.3f, 0.2f}, 5000.0f, 0.7f},
                       seed);
             return s;
         }});
    // Glow: a softer ding that swells in, with a fifth above.
    effects.push_back({"ball_glow.wav", Level::FULL, false, false, [](uint64_t) {
                           Signal s;
                           addTone(s, 0.0f,
                                   {Wave::SINE, 1175.0f, 1175.0f, 0.0f, 0.8f, 0.005f, 0.8f, 1.0f, 6.0f,
                                    0.004f, 0.5f, 1.5f});
                           // 1760 against 1175 is a ratio of about 1.5, the fifth. Its attack of
                           // 0.05 s is ten times slower than that of the main tone, so it blooms
                           // behind the ding instead of striking with it. Nothing here is random,
                           // hence the unused seed.
                           addTone(s, 0.0f, {Wave::SINE, 1760.0f, 1760.0f, 0.0f, 0.6f, 0.05f, 0.5f, 0.3f});
                           return s;
                       }});
    // Electric: a chopped, noisy buzz with sparks.
    effects.push_back({"ball_electro.wav", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s;
                           // The oscillator, noise, filter and gate variables stay outside the
                           // lambda because they carry state from one frame to the next; created
                           // inside, they would restart at each frame. The gate times come from a
                           // separate generator, so the chopping is independent of the noise.
                           audio::Oscillator saw(Wave::SAW);
                           audio::Noise noise(seed);
                           audio::Svf band(Svf::BAND, 1.5f);
                           toolgen::Rng chops(seed + 1);
                           float gateLevel = 1.0f, untilSwitch = 0.0f;
                           audio::mix(s, 0.0f, 0.35f, [&](float t) {
                               // The countdown runs in seconds, one frame at a time. It starts at
                               // zero, so the very first frame already flips the gate from 1 to
                               // 0.25 and the sound opens on a quiet stretch. Each stretch then
                               // lasts 8 to 25 ms, which makes roughly 14 to 43 of them in 0.35 s.
                               untilSwitch -= 1.0f / audio::RATE;
                               if (untilSwitch <= 0) {
                                   gateLevel = gateLevel > 0.5f ? 0.25f : 1.0f;
                                   untilSwitch = 0.008f + 0.017f * chops.uniform();
                               }
                               const float buzz = saw.next(95.0f * (1.0f + 0.3f * noise.smooth(60.0f)));
                               // The gate multiplies the filter's output. Applied to its input,
                               // the ringing of the band-pass would smear the cuts and soften the
                               // chopping.
                               return gateLevel * band.process(buzz + 0.6f * noise.white(), 2000.0f) *
                                      audio::strike(t, 0.002f, 0.35f);
                           });
                           addCrackle(s, 0.0f, 0.3f, 120.0f, 0.45f, seed + 2);
                           // The low-pass comes last so that it rounds off the sparks along with
                           // the buzz.
                           audio::lowPass(s, 5000.0f);
                           return s;
                       }});
    // Metals: four clanks of different bodies.
    effects.push_back({"ball_metal.wav", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s;
                           // The partials fall at 610, about 1177, 1751, 2513 and 3276, none a
                           // multiple of the base, which makes a clank rather than a note.
                           addStrike(s, 0.0f,
                                     {610.0f,
                                      {1.0f, 1.93f, 2.87f, 4.12f, 5.37f},
                                      {1.0f, 0.7f, 0.5f, 0.35f, 0.25f},
                                      {0.6f, 0.45f, 0.35f, 0.25f, 0.18f},
                                      3000.0f,
                                      0.5f},
                                     seed);
                           return s;
                       }});
    effects.push_back({"ball_metal2.wav", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s;
                           // The first two partials are nearly the same, 440 and about 443, with
                           // equal decays. They beat about three times a second for as long as
                           // they ring, which gives this metal its slow shimmer. Changing just one
                           // of the two decays would let the beating fade early.
                           addStrike(s, 0.0f,
                                     {440.0f,
                                      {1.0f, 1.007f, 2.32f, 3.61f, 4.97f, 6.44f},
                                      {0.8f, 0.6f, 0.7f, 0.5f, 0.3f, 0.2f},
                                      {0.85f, 0.85f, 0.6f, 0.45f, 0.3f, 0.2f},
                                      2400.0f,
                                      0.5f},
                                     seed);
                           return s;
                       }});
    effects.push_back(
        {"Metalstep1.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             // A step needs weight more than ring: the partials die within 0.18 s and a low burst
             // of noise adds the thump.
             addStrike(s, 0.0f,
                       {310.0f,
                        {1.0f, 2.1f, 3.3f, 4.6f},
                        {1.0f, 0.6f, 0.4f, 0.25f},
                        {0.18f, 0.14f, 0.1f, 0.08f},
                        1500.0f,
                        0.4f},
                       seed);
             addBurst(s, 0.0f, {Svf::LOW, 260, 160, 0.9f, 0.05f, 0.001f, 0.03f, 1.2f}, seed + 1);
             return s;
         }});
    effects.push_back(
        {"Metalstep1b.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             // The second step sits a fifth higher in frequency (372 is 1.2 times 310) with other
             // ratios and a shorter, lighter thump, so two steps in turn don't sound like one
             // repeated.
             addStrike(s, 0.0f,
                       {372.0f,
                        {1.0f, 2.4f, 3.1f, 5.2f},
                        {1.0f, 0.55f, 0.45f, 0.2f},
                        {0.21f, 0.17f, 0.13f, 0.08f},
                        2100.0f,
                        0.4f},
                       seed);
             addBurst(s, 0.0f, {Svf::LOW, 320, 200, 0.9f, 0.04f, 0.001f, 0.025f, 1.0f}, seed + 1);
             return s;
         }});
    // Rubber: a boing, the pitch wobbling as it settles.
    effects.push_back({"Rubberwall.wav", Level::FULL, false, false, [](uint64_t) {
                           Signal s;
                           // The phase is summed frame by frame, in cycles, because the pitch
                           // keeps changing; a sine of pitch times t would bend the frequency
                           // wrongly. It is never wrapped: half a second below 284 Hz comes to at
                           // most about 142 cycles, which a float still resolves finely.
                           float phase = 0.0f;
                           audio::mix(s, 0.0f, 0.5f, [&](float t) {
                               // The wobble runs at 11 Hz and dies away with a time constant of
                               // 0.15 s: up to 35% at the start, but 0.35 * exp(-2), under 5%,
                               // after 0.3 s. The glide underneath goes on falling to 110.
                               const float hz = audio::glide(t, 0.4f, 210.0f, 110.0f) *
                                                (1.0f + 0.35f * std::exp(-t / 0.15f) *
                                                            std::sin(audio::TWO_PI * 11.0f * t));
                               phase += hz / audio::RATE;
                               // The harmonics are whole multiples of the one phase, so they stay
                               // locked together however the pitch moves.
                               const float v = std::sin(audio::TWO_PI * phase) +
                                               0.5f * std::sin(audio::TWO_PI * 2.0f * phase) +
                                               0.3f * std::sin(audio::TWO_PI * 3.0f * phase) +
                                               0.15f * std::sin(audio::TWO_PI * 5.0f * phase);
                               return v * audio::strike(t, 0.002f, 0.5f);
                           });
                           return s;
                       }});
    // A switch: press and release, two small resonant clicks.
    effects.push_back(
        {"Switch1.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             for (int i = 0; i < 2; ++i) {
                 // The first pass is the press, at 0 s with full gain and tones at 2600 and 900.
                 // The second is the release, 45 ms later at 0.6 of the gain with tones at 2200
                 // and 700. The body of the press lasts 0.15 s, so the release sounds over it, and
                 // seed + i gives each click its own noise.
                 const float at = 0.045f * i, g = i == 0 ? 1.0f : 0.6f;
                 addBurst(s, at, {Svf::HIGH, 3000, 3000, 0.7f, 0.006f, 0.0002f, 0.003f, g}, seed + i);
                 addTone(s, at,
                         {Wave::SINE, 2600.0f - 400.0f * i, 2600.0f - 400.0f * i, 0.0f, 0.03f, 0.0003f, 0.02f,
                          0.5f * g});
                 addTone(s, at,
                         {Wave::TRIANGLE, 900.0f - 200.0f * i, 900.0f - 200.0f * i, 0.0f, 0.15f, 0.0005f,
                          0.14f, 1.0f * g});
             }
             return s;
         }});
}

} // namespace sfx
