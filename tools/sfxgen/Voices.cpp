// Voices: the mascot's call, its giggle and its cheer, sung through vowel formants at a
// small creature's pitch; and the liquids, made of bubbles.
#include "tools/sfxgen/EffectSet.h"
#include "tools/sfxgen/SfxKit.h"

namespace sfx {

namespace {

using audio::Svf;

} // namespace

// The recipes build a signal from layers placed at fixed times in seconds. Noisy layers within a
// recipe take different offsets from its seed, so that they don't repeat the same noise; changing
// an offset changes the sound written.
void addVoiceEffects(Effects& effects) {
    // "Quib-bo!": a quick rising syllable and a longer falling one.
    effects.push_back(
        {"quibbo.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             // A 15 ms noise burst stands in for the opening consonant, with the vowel entering 10
             // ms in.
             addBurst(s, 0.0f, {Svf::BAND, 2500, 2000, 1.5f, 0.015f, 0.001f, 0.01f, 1.4f}, seed);
             addSyllable(s, 0.01f, {520, 640, 'u', 'i', 0.14f, 0.01f, 0.03f, 1.35f, 1.0f, 0.08f}, seed + 1);
             // The first syllable ends at 0.15 s, leaving 20 ms of rest before this low burst,
             // which makes the "b" and leads the second vowel by 5 ms.
             addBurst(s, 0.17f, {Svf::LOW, 600, 400, 0.8f, 0.012f, 0.001f, 0.008f, 1.4f}, seed + 2);
             addSyllable(s, 0.175f, {660, 470, 'o', 'o', 0.3f, 0.015f, 0.1f, 1.35f, 1.0f, 0.06f}, seed + 3);
             // Both accents come after all the mixing because they scale the samples present. Each
             // starts at 2.5 times on its syllable's onset.
             accent(s, 0.01f, 1.5f, 0.02f);
             accent(s, 0.175f, 1.5f, 0.02f);
             return s;
         }});
    // "Te-he-he-he": four short syllables, each a little lower.
    effects.push_back(
        {"quibbo tehe.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             const float pitches[] = {760, 720, 690, 640};
             for (int i = 0; i < 4; ++i) {
                 // Each "he" takes 0.11 s: a breath, then a syllable from 15 ms to 90 ms, then 20
                 // ms of rest before the next.
                 const float at = 0.11f * i;
                 addBurst(s, at, {Svf::HIGH, 4000, 3000, 0.7f, 0.02f, 0.001f, 0.015f, i == 0 ? 0.5f : 0.3f},
                          seed + 10 * i);
                 // The pitch drops 7% within a syllable, so the first goes from 760 to about 707
                 // Hz. Stepping the seed by 10 keeps the breath and voice seeds of all four
                 // distinct.
                 addSyllable(
                     s, at + 0.015f,
                     {pitches[i], pitches[i] * 0.93f, 'e', 'i', 0.075f, 0.008f, 0.03f, 1.4f, 1.0f, 0.2f},
                     seed + 10 * i + 1);
             }
             return s;
         }});
    // A pop and a cheer: a burst with a thump, then a rising "yay".
    effects.push_back(
        {"quibbo explode.wav", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             addBurst(s, 0.0f, {Svf::BAND, 1800, 600, 0.9f, 0.06f, 0.0005f, 0.03f, 3.0f}, seed);
             // The thump falls from 180 to 60 Hz in 50 ms under the noise burst.
             addTone(s, 0.0f, {audio::Wave::SINE, 180.0f, 60.0f, 0.05f, 0.06f, 0.001f, 0.05f, 1.5f});
             addSyllable(s, 0.14f, {500, 780, 'e', 'a', 0.22f, 0.02f, 0.02f, 1.3f, 1.0f, 0.08f}, seed + 1);
             // This picks up where the previous syllable stops: 0.14 + 0.22 = 0.36 s, at the same
             // 780 Hz and the same vowel 'a'. Change them together or the "yay" breaks in two.
             addSyllable(s, 0.36f, {780, 740, 'a', 'i', 0.28f, 0.01f, 0.15f, 1.3f, 1.0f, 0.08f}, seed + 2);
             addCrackle(s, 0.14f, 0.45f, 40.0f, 0.25f, seed + 3);
             accent(s, 0.14f, 1.5f, 0.02f);
             return s;
         }});
    // A splash: three bubbles and spray.
    effects.push_back({"ball_liquid.wav", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s;
                           addBubble(s, 0.0f, 380.0f, 1.0f, 0.05f);
                           addBubble(s, 0.025f, 520.0f, 0.8f, 0.04f);
                           addBubble(s, 0.06f, 300.0f, 0.7f, 0.06f);
                           // The spray lasts 0.2 s, outliving the last bubble, which ends at 0.12
                           // s.
                           addBurst(s, 0.0f, {Svf::LOW, 2500, 1200, 0.8f, 0.2f, 0.003f, 0.12f, 0.45f}, seed);
                           return s;
                       }});
    // Pouring: many bubbles of all sizes over a gurgle.
    effects.push_back({"liquidflow.wav", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s;
                           toolgen::Rng rng(seed);
                           for (int i = 0; i < 42; ++i) {
                               // One draw sets both pitch and length, so higher bubbles are
                               // shorter: 0.5 gives 600 Hz for 0.05 s. Squaring it crowds the
                               // bubbles towards the low end.
                               const float size = rng.uniform();
                               addBubble(s, 0.05f + 1.05f * rng.uniform(), 300.0f + 1200.0f * size * size,
                                         0.35f + 0.4f * rng.uniform(), 0.03f + 0.04f * (1.0f - size));
                           }
                           audio::Noise noise(seed + 1);
                           audio::Svf low(Svf::LOW, 1.5f);
                           // The gurgle runs 1.25 s so that it covers the latest bubbles, and its
                           // slow noise varies both the cutoff and the level. The gate fades it in
                           // over 80 ms and out over 250 ms.
                           audio::mix(s, 0.0f, 1.25f, [&](float t) {
                               return 0.25f *
                                      low.process(noise.white(), 500.0f + 300.0f * noise.smooth(9.0f)) *
                                      (0.6f + 0.4f * noise.smooth(7.0f)) *
                                      audio::gate(t, 1.25f, 0.08f, 0.25f);
                           });
                           return s;
                       }});
}

} // namespace sfx
