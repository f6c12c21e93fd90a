// Interface: the menu clicks, the message box's blip, and the five ticks of the brick pop-in,
// which come many a second and so stay under 60 ms; plus the two spare sounds that are only
// preloaded.
#include "tools/sfxgen/EffectSet.h"
#include "tools/sfxgen/SfxKit.h"

namespace sfx {

namespace {

using audio::Svf;
using audio::Wave;

// A click: a bright edge of noise and a small resonance.
Signal click(uint64_t seed, float edgeHz, float ringHz, float ringT60, float ringGain) {
    // The noise edge lasts only 6 ms, and what follows is the ring. ringT60 serves as both length
    // and decay time, so the ring stops about when it has dropped by 60 dB, and a caller sets the
    // length of the whole click with that one value.
    Signal s;
    addBurst(s, 0.0f, {Svf::HIGH, edgeHz, edgeHz, 0.7f, 0.006f, 0.0002f, 0.0025f, 1.0f}, seed);
    addTone(s, 0.0f, {Wave::SINE, ringHz, ringHz, 0.0f, ringT60, 0.0003f, ringT60, ringGain});
    return s;
}

} // namespace

// Here the level matters: entries marked LIGHT are brought to -20 dB and the FULL ones to -14 dB,
// whatever gains the recipes use. In the names a doubled backslash stands for a single one, which
// separates the folder from the file.
void addInterfaceEffects(Effects& effects) {
    effects.push_back(
        {"MENU.WAV", Level::FULL, false, false, [](uint64_t seed) {
             Signal s = click(seed, 2500.0f, 1200.0f, 0.16f, 0.8f);
             // The triangle slides from 1800 to 1200 within 10 ms and so lands on the pitch of the
             // click's ring, giving it a small chirp at the front.
             addTone(s, 0.0f, {Wave::TRIANGLE, 1800.0f, 1200.0f, 0.01f, 0.05f, 0.001f, 0.04f, 0.3f});
             return s;
         }});
    effects.push_back({"MENU2.WAV", Level::FULL, false, false, [](uint64_t seed) {
                           // The ring at 900 and the added tone at 1350 are a fifth apart (ratio
                           // 1.5). The upper one is gone after 70 ms and leaves the lower to ring
                           // out.
                           Signal s = click(seed, 3000.0f, 900.0f, 0.17f, 0.7f);
                           addTone(s, 0.0f, {Wave::SINE, 1350.0f, 1350.0f, 0.0f, 0.07f, 0.001f, 0.06f, 0.5f});
                           return s;
                       }});
    effects.push_back({"MENU3.WAV", Level::LIGHT, false, false,
                       [](uint64_t seed) { return click(seed, 5000.0f, 2400.0f, 0.035f, 0.6f); }});
    effects.push_back(
        {"Pacdot5.wav", Level::LIGHT, false, false, [](uint64_t) {
             Signal s;
             // The blip rises by a fifth, from 660 to 990, in its first 40 ms and holds there
             // while it decays.
             addTone(s, 0.0f, {Wave::TRIANGLE, 660.0f, 990.0f, 0.04f, 0.1f, 0.003f, 0.09f, 1.0f});
             return s;
         }});
    // The brick pop-in: five ticks, one per level in turn.
    effects.push_back({"brick popup\\Mousetick1.wav", Level::LIGHT, false, false, [](uint64_t seed) {
                           Signal s = click(seed, 3000.0f, 3500.0f, 0.025f, 0.5f);
                           // Holds the tick to 40 ms, within the limit of 60 ms for the pop-in.
                           // The entry isn't marked fixedLength, so finishEffect may still cut a
                           // silent end.
                           audio::fitLength(s, 0.04f);
                           return s;
                       }});
    effects.push_back({"brick popup\\Mousetick2.wav", Level::LIGHT, false, false, [](uint64_t seed) {
                           // Edge and ring are about half as high as in the first tick and the
                           // ring lasts longer, which makes a duller, woodier tap.
                           Signal s = click(seed, 1500.0f, 1800.0f, 0.04f, 0.6f);
                           audio::fitLength(s, 0.045f);
                           return s;
                       }});
    effects.push_back(
        {"brick popup\\TingSine.wav", Level::LIGHT, false, false, [](uint64_t) {
             Signal s;
             // The tone ends at 55 ms, just before its 60 ms decay is complete, to stay under the
             // limit. The second tone, an octave up at 4186, is quiet and fades sooner, so it
             // colours only the onset.
             addTone(s, 0.0f, {Wave::SINE, 2093.0f, 2093.0f, 0.0f, 0.055f, 0.001f, 0.06f, 1.0f});
             addTone(s, 0.0f, {Wave::SINE, 4186.0f, 4186.0f, 0.0f, 0.03f, 0.001f, 0.02f, 0.2f});
             return s;
         }});
    effects.push_back({"brick popup\\Click1.wav", Level::LIGHT, false, false, [](uint64_t seed) {
                           Signal s;
                           // The sharp edge of a click just after the start, then its ring.
                           audio::addInto(s, click(seed, 6000.0f, 4200.0f, 0.03f, 0.5f), 0.001f);
                           // Adds to one single frame. Such a spike holds energy at all
                           // frequencies, which makes the onset sharper than the 6 ms noise burst
                           // can.
                           s[static_cast<size_t>(audio::framesOf(0.001f))] += 0.8f;
                           audio::fitLength(s, 0.04f);
                           return s;
                       }});
    effects.push_back({"brick popup\\Footpad1.wav", Level::LIGHT, false, false, [](uint64_t seed) {
                           Signal s;
                           // Low-passed noise falling from 900 to 400 over a sine near 160 gives a
                           // soft pat with no bright edge, unlike the other ticks.
                           addBurst(s, 0.0f, {Svf::LOW, 900, 400, 0.8f, 0.045f, 0.003f, 0.03f, 1.2f}, seed);
                           addTone(s, 0.0f, {Wave::SINE, 160.0f, 120.0f, 0.03f, 0.045f, 0.002f, 0.04f, 0.8f});
                           return s;
                       }});
    // Spares, preloaded only: quick digital bleeps, and a broken power-down.
    effects.push_back(
        {"DIGITALD.WAV", Level::FULL, false, false, [](uint64_t seed) {
             Signal s;
             toolgen::Rng rng(seed);
             static constexpr float PENTATONIC[] = {0, 2, 4, 7, 9, 12, 14, 16};
             for (int i = 0; i < 7; ++i) {
                 // Picks from two octaves of a pentatonic scale above note 84, so any sequence
                 // sounds in tune; the pitches run from about 1047 to 2637 Hz. The argument of
                 // below has to match the eight table entries. A note may repeat.
                 const float hz = audio::midiToHz(84.0f + PENTATONIC[rng.below(8)]);
                 // Notes start every 40 ms but last 30, so a gap of 10 ms keeps even repeated
                 // pitches apart. The seventh ends at 0.27 s.
                 addTone(s, 0.04f * i,
                         {Wave::PULSE, hz, hz, 0.0f, 0.03f, 0.001f, 0.05f, 0.45f, 0, 0, 0.25f, 2.5f});
             }
             audio::lowPass(s, 7000.0f);
             return s;
         }});
    effects.push_back({"zorp_off_BROKEN_M.WAV", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s;
                           audio::Oscillator saw(Wave::SAW);
                           audio::Svf low(Svf::LOW, 2.0f);
                           toolgen::Rng rng(seed);
                           float held = 0.0f;
                           int hold = 0;
                           audio::mix(s, 0.0f, 0.7f, [&](float t) {
                               // The saw and filter advance before the hold is checked, so they
                               // run on unheard during a stutter. When it ends, the output jumps
                               // to where the falling sweep has got to, and that jump is part of
                               // the broken sound.
                               const float v = low.process(saw.next(audio::glide(t, 0.6f, 440.0f, 55.0f)),
                                                           audio::glide(t, 0.6f, 4000.0f, 300.0f));
                               // Stutters: the signal sticks for a few frames now and then.
                               if (hold > 0) {
                                   // The gate is applied to the held value too, so a stutter near
                                   // the end still fades out with the rest.
                                   --hold;
                                   return held * audio::gate(t, 0.7f, 0.005f, 0.1f);
                               }
                               // With a chance of 0.002 per frame a stutter begins after 500 free
                               // frames on average. It then repeats the value for 200 to 799
                               // further frames. No chance is drawn during a hold, so one cannot
                               // extend another.
                               if (rng.uniform() < 0.002f) {
                                   hold = 200 + rng.below(600);
                                   held = v;
                               }
                               return v * audio::gate(t, 0.7f, 0.005f, 0.1f);
                           });
                           return s;
                       }});
}

} // namespace sfx
