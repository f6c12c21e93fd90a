// Jingles: points and power items, the bell of the gems, the eight bonus jingles (one rising
// family: the same figure a step higher each), the meter fanfare, the level intro, the
// level and game endings, and the lost ball.
#include "tools/sfxgen/EffectSet.h"
#include "tools/sfxgen/SfxKit.h"

#include <algorithm>
#include <string>

namespace sfx {

namespace {

using audio::Svf;
using audio::Wave;

// A two-operator FM bell.
void addBell(Signal& s, float start, float hz, float ratio, float index, float t60, float gain) {
    // The modulation index decays with a time constant of 0.3 * t60, faster than the volume, so
    // the bell starts bright and ends almost as a plain sine. With an index of 1.5 and t60 at
    // 0.45, it is down to about 0.55 after 0.135 s. A whole ratio such as 2 gives harmonic
    // overtones; 3.5 gives the clangour of metal. The phase can be taken straight from t because
    // the pitch is constant.
    audio::mix(s, start, t60, [&](float t) {
        const float i = index * std::exp(-t / (0.3f * t60));
        return gain * std::sin(audio::TWO_PI * hz * t + i * std::sin(audio::TWO_PI * ratio * hz * t)) *
               audio::strike(t, 0.001f, t60);
    });
}

// A brass note: a saw whose low-pass opens at the attack and settles, with delayed vibrato.
void addBrass(Signal& s, float start, float note, float duration, float gain) {
    // Two saws, the second 0.4% sharper, drift slowly against each other and thicken the tone: at
    // note 67, about 392 Hz, they beat some 1.6 times a second.
    audio::Oscillator a(Wave::SAW), b(Wave::SAW, 0.5f, 0.4f);
    audio::Svf low(Svf::LOW, 1.0f);
    const float hz = audio::midiToHz(note);
    audio::mix(s, start, duration, [&](float t) {
        // The vibrato is off until 0.15 s and reaches its full 0.6% at 0.4 s. Notes of 0.09 s
        // therefore stay straight, and only held ones waver.
        const float vibrato = 1.0f + 0.006f * audio::clampf((t - 0.15f) * 4.0f, 0.0f, 1.0f) *
                                         std::sin(audio::TWO_PI * 5.5f * t);
        // The cutoff starts at 1400 (500 + 900), climbs to about 3580 at 30 ms and sinks back
        // towards 1400. This quick opening is the blare of the attack.
        const float cutoff =
            500.0f + 2800.0f * std::exp(-t / 0.12f) * audio::clampf(t / 0.03f, 0.0f, 1.0f) + 900.0f;
        // The edges shrink with the note so that they fit in short ones. At 0.09 s they are 18 and
        // 27 ms, which leaves 45 ms at full gain; at 0.85 s the caps of 25 and 80 ms apply.
        return gain * low.process(a.next(hz * vibrato) + b.next(hz * 1.004f * vibrato), cutoff) *
               audio::gate(t, duration, std::min(0.025f, 0.2f * duration), std::min(0.08f, 0.3f * duration));
    });
}

// The coin figures: square notes, the last one ringing.
Signal coin(std::initializer_list<JingleNote> notes, float last, float ring) {
    Signal s;
    // The zeros in the pitch places are fillers: addNotes takes the pitch of each note from the
    // list.
    const Tone shape{Wave::SQUARE, 0, 0, 0.0f, 0.07f, 0.001f, 0.5f, 0.5f, 0, 0, 0.5f, 1.2f};
    addNotes(s, notes, shape);
    // The start of the last note is worked out from the number of notes, so callers must space
    // theirs 0.055 s apart from zero. Three notes at 0, 0.055 and 0.11 put it at 0.165; any other
    // spacing would leave a gap or an overlap.
    addTone(s, notes.size() * 0.055f,
            {Wave::SQUARE, audio::midiToHz(last), audio::midiToHz(last), 0.0f, ring, 0.001f, ring, 0.5f, 8.0f,
             0.006f, 0.5f, 1.2f});
    audio::lowPass(s, 5500.0f);
    return s;
}

} // namespace

void addJingleEffects(Effects& effects) {
    effects.push_back({"powerup1.wav", Level::FULL, false, false, [](uint64_t) {
                           // The three coins grow with their number: here one note and a leap of a
                           // fourth, next the chord C, E, G, and in the third the same chord
                           // carried on to the upper C.
                           return coin({{0.0f, 83.0f}}, 88.0f, 0.25f);
                       }});
    effects.push_back({"powerup2.wav", Level::FULL, false, false, [](uint64_t) {
                           return coin({{0.0f, 84.0f}, {0.055f, 88.0f}}, 91.0f, 0.28f);
                       }});
    effects.push_back({"powerup3.wav", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s = coin({{0.0f, 84.0f}, {0.055f, 88.0f}, {0.11f, 91.0f}}, 96.0f, 0.32f);
                           toolgen::Rng rng(seed);
                           // Six sparkles follow the last coin note, which starts at 0.165 s, at
                           // random pitches between 3000 and 5500. They are added after coin has
                           // applied its low-pass, so they keep their brightness.
                           for (int i = 0; i < 6; ++i)
                               addTone(s, 0.17f + 0.05f * i,
                                       {Wave::SINE, 3000.0f + 2500.0f * rng.uniform(), 0, 0.0f, 0.06f, 0.001f,
                                        0.05f, 0.15f});
                           return s;
                       }});
    effects.push_back({"POWER1.WAV", Level::FULL, false, false, [](uint64_t) {
                           Signal s;
                           // A G major chord climbing to the octave. Each bell rings for 0.45 s
                           // but the next comes after 0.06, so the four pile up into a chord.
                           const float notes[] = {79.0f, 83.0f, 86.0f, 91.0f};
                           for (int i = 0; i < 4; ++i)
                               addBell(s, 0.06f * i, audio::midiToHz(notes[i]), 2.0f, 1.5f, 0.45f, 0.6f);
                           // The accents use the same step of 0.06 s as the bells; if one spacing
                           // changes, the other must follow.
                           for (int i = 0; i < 4; ++i)
                               accent(s, 0.06f * i, 1.0f);
                           return s;
                       }});
    effects.push_back({"BellPickup3.wav", Level::FULL, false, false, [](uint64_t) {
                           Signal s;
                           // The ratio of 3.5 makes the overtones clash as in a struck bell. The
                           // second, an octave higher, is a quarter as loud and about half as
                           // long, so it brightens only the strike.
                           addBell(s, 0.0f, 1319.0f, 3.5f, 2.5f, 1.1f, 0.8f);
                           addBell(s, 0.0f, 2637.0f, 1.41f, 0.8f, 0.6f, 0.2f);
                           accent(s, 0.0f, 2.5f, 0.01f);
                           return s;
                       }});
    // The bonus family: a major arpeggio and its octave, one scale step higher per number.
    static constexpr int STEPS[] = {0, 2, 4, 5, 7, 9, 11, 12};
    for (int i = 0; i < 8; ++i) {
        const float root = 72.0f + STEPS[i];
        // The root is captured by value, because the recipe runs long after this loop and its
        // variable are gone. For i = 3 the root is 77: the entry is SquarePickup4.wav and plays
        // 77, 81 and 84, then holds 89.
        effects.push_back(
            {"SquarePickup" + std::to_string(i + 1) + ".wav", Level::FULL, false, false, [root](uint64_t) {
                 Signal s;
                 const Tone shape{Wave::PULSE, 0, 0, 0.0f, 0.06f, 0.001f, 0.4f, 0.5f, 0, 0, 0.3f, 1.0f};
                 addNotes(s, {{0.0f, root}, {0.05f, root + 4}, {0.1f, root + 7}}, shape);
                 // The held octave enters at 0.15 s, one more step of 0.05 after the three notes.
                 // The faint sine below it lies another octave up and adds a glint.
                 addTone(s, 0.15f,
                         {Wave::PULSE, audio::midiToHz(root + 12), 0, 0.0f, 0.36f, 0.001f, 0.4f, 0.55f, 9.0f,
                          0.008f, 0.3f, 1.0f});
                 addTone(s, 0.15f,
                         {Wave::SINE, audio::midiToHz(root + 24), 0, 0.0f, 0.3f, 0.001f, 0.25f, 0.12f});
                 audio::lowPass(s, 6000.0f);
                 return s;
             }});
    }
    // The multiplier: two tones sweeping together into one, over a rising filtered saw.
    effects.push_back({"MERGING.WAV", Level::FULL, false, false, [](uint64_t) {
                           Signal s;
                           // Both tones move by a fifth, up from 400 and down from 900, and meet
                           // at 600 after 0.28 s. Equal ratios and times make them arrive
                           // together.
                           addTone(s, 0.0f, {Wave::SINE, 400.0f, 600.0f, 0.28f, 0.4f, 0.005f, 0.8f, 0.6f});
                           addTone(s, 0.0f, {Wave::SINE, 900.0f, 600.0f, 0.28f, 0.4f, 0.005f, 0.8f, 0.6f});
                           audio::Oscillator saw(Wave::SAW);
                           audio::Svf low(Svf::LOW, 3.0f);
                           // The saw climbs an octave, from 150 to 300, and so ends an octave
                           // below the merged tones. Its filter opens meanwhile from 300 to 5000,
                           // which adds a sense of rising even after the pitch has settled.
                           audio::mix(s, 0.0f, 0.4f, [&](float t) {
                               return 0.3f *
                                      low.process(saw.next(audio::glide(t, 0.3f, 150.0f, 300.0f)),
                                                  audio::glide(t, 0.35f, 300.0f, 5000.0f)) *
                                      audio::gate(t, 0.4f, 0.01f, 0.1f);
                           });
                           return s;
                       }});
    // A full meter: a brass fanfare, three pickups into a held major chord.
    effects.push_back({"MajorOpening.wav", Level::FULL, false, false, [](uint64_t) {
                           Signal s;
                           // The pickups share one pitch, and only the 20 ms of silence between
                           // them (0.09 long, 0.11 apart) lets them be heard as three.
                           addBrass(s, 0.0f, 67.0f, 0.09f, 0.8f);
                           addBrass(s, 0.11f, 67.0f, 0.09f, 0.8f);
                           addBrass(s, 0.22f, 67.0f, 0.09f, 0.8f);
                           // Four voices sound at once, so each gets 0.3 where a single pickup has
                           // 0.8.
                           for (float note : {60.0f, 64.0f, 67.0f, 72.0f})
                               addBrass(s, 0.33f, note, 0.85f, 0.3f);
                           // The room is applied once everything is mixed, so pickups and chord
                           // share one space.
                           audio::room(s, 0.6f, 0.4f, 0.4f, 0.3f);
                           return s;
                       }});
    // The level intro, while the bricks pop in and the bat assembles: a pad swelling under a
    // rising sparkle, closing on a chime (2.8 s).
    effects.push_back({"LevelOn.wav", Level::FULL, false, false, [](uint64_t) {
                           Signal s;
                           // A pad voice for each note of an open C major chord, with its own
                           // oscillators and filter because both hold state. It swells for 1.2 s
                           // and releases over the last 0.8 of its 2.6, so it is at full gain from
                           // 1.2 to 1.8 s, while the filter goes on opening until 2.0.
                           for (float note : {48.0f, 55.0f, 60.0f, 64.0f}) {
                               audio::Oscillator a(Wave::SAW), b(Wave::SAW, 0.5f, 0.5f);
                               audio::Svf low(Svf::LOW, 0.9f);
                               const float hz = audio::midiToHz(note);
                               audio::mix(s, 0.0f, 2.6f, [&](float t) {
                                   return 0.18f *
                                          low.process(a.next(hz) + b.next(hz * 1.005f),
                                                      audio::glide(t, 2.0f, 250.0f, 2600.0f)) *
                                          audio::gate(t, 2.6f, 1.2f, 0.8f);
                               });
                           }
                           static constexpr float RUN[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
                           // The count must match the eleven entries of RUN. The bells come every
                           // 0.15 s, the last at 1.85, and grow from 0.16 to 0.36 in gain, leading
                           // into the chime at 2.05.
                           for (int i = 0; i < 11; ++i)
                               addBell(s, 0.35f + 0.15f * i, audio::midiToHz(RUN[i]), 2.0f, 1.0f, 0.4f,
                                       0.16f + 0.02f * i);
                           // With a decay of 0.7 s the chime is over at 2.75, just inside the
                           // final length.
                           addBell(s, 2.05f, audio::midiToHz(96), 3.5f, 1.5f, 0.7f, 0.5f);
                           addBell(s, 2.05f, audio::midiToHz(91), 2.0f, 1.0f, 0.7f, 0.35f);
                           audio::room(s, 0.7f, 0.4f, 0.3f, 0.1f);
                           // The order matters: the room can add a tail past the end, the length
                           // is then set to 2.8 s, and the fade over the last 0.1 s hides the cut.
                           // The finishing fade alone, at 4 ms, would end a remaining tail
                           // abruptly.
                           audio::fitLength(s, 2.8f);
                           audio::fadeEdges(s, 0.0f, 0.1f);
                           return s;
                       }});
    // The level cleared: a bright climbing tune over a bass.
    effects.push_back(
        {"leveldone.wav", Level::FULL, false, false, [](uint64_t) {
             Signal s;
             const Tone lead{Wave::PULSE, 0, 0, 0.0f, 0.11f, 0.002f, 0.6f, 0.45f, 0, 0, 0.25f};
             // Even steps of 0.1 s, except that the 84 at 0.3 is held back half a step longer
             // before the tune dips to 83 and returns.
             addNotes(s, {{0.0f, 72}, {0.1f, 76}, {0.2f, 79}, {0.3f, 84}, {0.45f, 83}, {0.55f, 84}}, lead);
             // At 0.7 s the lead, the middle voice and the bass land together on 88, 79 and 48, a
             // C major chord. The three starts have to stay equal.
             addTone(s, 0.7f,
                     {Wave::PULSE, audio::midiToHz(88), 0, 0.0f, 0.65f, 0.002f, 0.9f, 0.45f, 6.0f, 0.006f,
                      0.25f});
             addTone(s, 0.7f, {Wave::TRIANGLE, audio::midiToHz(79), 0, 0.0f, 0.65f, 0.002f, 0.9f, 0.35f});
             const Tone bass{Wave::TRIANGLE, 0, 0, 0.0f, 0.28f, 0.002f, 0.5f, 0.6f};
             addNotes(s, {{0.0f, 48}, {0.3f, 55}}, bass);
             addTone(s, 0.7f, {Wave::TRIANGLE, audio::midiToHz(48), 0, 0.0f, 0.65f, 0.002f, 0.9f, 0.6f});
             // Filtering before the room softens the pulse waves first, so the echoes are made
             // from the mellow sound.
             audio::lowPass(s, 6000.0f);
             audio::room(s, 0.5f, 0.4f, 0.25f, 0.2f);
             return s;
         }});
    // Game over: a slow chromatic fall, each note a drooping "wah", the last one sinking.
    effects.push_back(
        {"GAMEOVER.WAV", Level::FULL, false, false, [](uint64_t) {
             Signal s;
             const float notes[] = {67.0f, 66.0f, 65.0f, 64.0f};
             // Notes start every 0.32 s and last 0.28, leaving 40 ms between them; the last starts
             // at 0.96 and lasts a full second. Oscillators and filter are made anew for each, so
             // none inherits the state of the one before.
             for (int i = 0; i < 4; ++i) {
                 const bool last = i == 3;
                 const float duration = last ? 1.0f : 0.28f;
                 const float hz = audio::midiToHz(notes[i]);
                 audio::Oscillator sq(Wave::PULSE, 0.35f), tri(Wave::TRIANGLE);
                 audio::Svf low(Svf::LOW, 2.0f);
                 audio::mix(s, 0.32f * i, duration, [&](float t) {
                     // The last note sinks to 0.89 of its pitch, a whole tone: from about 330 to
                     // 293 Hz.
                     const float pitch = last ? audio::glide(t, 1.0f, hz, hz * 0.89f) : hz;
                     // Half a sine opens and shuts the filter once per note. For 0.28 s it goes
                     // from 400 to 2200 at the middle and back. The last note uses 0.35 instead of
                     // its full length, so its "wah" is over early and the clamp keeps the cutoff
                     // at 400 while it sinks.
                     const float wah =
                         400.0f + 1800.0f * std::sin(audio::PI * audio::clampf(t / std::min(duration, 0.35f),
                                                                               0.0f, 1.0f));
                     // The triangle plays at half the pitch, an octave below the pulse, to give
                     // the thin wave some body.
                     return low.process(0.6f * sq.next(pitch) + 0.5f * tri.next(pitch * 0.5f), wah) *
                            audio::gate(t, duration, 0.01f, last ? 0.5f : 0.06f);
                 });
             }
             accent(s, 0.0f, 0.8f);
             audio::room(s, 0.6f, 0.5f, 0.3f, 0.3f);
             return s;
         }});
    // A lost ball: a wobbling fall into a dull thud.
    effects.push_back({"LOSEBALL.WAV", Level::FULL, false, false, [](uint64_t seed) {
                           Signal s;
                           audio::Oscillator sq(Wave::SQUARE), tri(Wave::TRIANGLE);
                           audio::Svf low(Svf::LOW, 1.2f);
                           audio::mix(s, 0.0f, 0.72f, [&](float t) {
                               // The pitch falls three octaves in 0.7 s and sways by 4% at 7 Hz,
                               // almost five times on the way down. The filter closes along with
                               // it, so the sound darkens as it drops.
                               const float hz = audio::glide(t, 0.7f, 880.0f, 110.0f) *
                                                (1.0f + 0.04f * std::sin(audio::TWO_PI * 7.0f * t));
                               return low.process(0.5f * sq.next(hz) + 0.6f * tri.next(hz),
                                                  audio::glide(t, 0.7f, 4000.0f, 400.0f)) *
                                      audio::gate(t, 0.72f, 0.01f, 0.05f);
                           });
                           // The thud starts at 0.7 s, while the fall is still in its last 20 ms,
                           // so no gap opens between them. Its gains are well above those of the
                           // fall, to make the landing the heaviest moment.
                           addTone(s, 0.7f, {Wave::SINE, 90.0f, 50.0f, 0.1f, 0.3f, 0.002f, 0.25f, 1.6f});
                           addBurst(s, 0.7f, {Svf::LOW, 400, 200, 0.8f, 0.1f, 0.001f, 0.06f, 1.4f}, seed);
                           return s;
                       }});
}

} // namespace sfx
