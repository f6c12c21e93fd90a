// Composer: turns the plan of a tune (key, tempo, instruments, grooves, and a form of
// four-bar sections with their chords) into a module song: a melody drawn from the seed of
// the tune's name with an echo of it, a bass line, chords voiced close to each other, and
// drums with fills that lead each section into the next. Rows are sixteenth notes, bars 16
// rows, every section one pattern of 64 rows; the last section leads back into the first, so
// the tune loops.
#pragma once

#include "tools/audio/ModuleWriter.h"
#include "tools/musicgen/Instruments.h"

#include <string>
#include <vector>

namespace music {

enum class Scale { MAJOR, MINOR, DORIAN, MIXOLYDIAN };
// How the chords are played: held, short stabs on the beats of a groove, or broken into a
// rising arpeggio.
enum class Comping { SUSTAIN, STABS, ARPEGGIO };

// The parts a section plays.
enum Parts { MELODY = 1, BASS = 2, CHORDS = 4, DRUMS = 8 };

struct Section {
    // Eight chords, one per half bar, as scale degrees 1..7 ("1 1 5 5 6 6 4 4").
    std::string harmony;
    // The melody idea ('A', 'B', ...), the same letter giving the same tune over the chords.
    char melody = 'A';
    // The phrase comes home to the tonic (else it ends open, on another chord tone).
    bool closes = false;
    int parts = MELODY | BASS | CHORDS | DRUMS;
    // A drum fill in the last bar; the next section opens with a cymbal.
    bool fill = false;
};

struct TunePlan {
    std::string entry; // the pack entry, whose name seeds the tune
    std::string title;
    bool impulse = true; // IT, else XM
    int tonic = 72;      // MIDI note of the tonic in the melody's octave
    Scale scale = Scale::MAJOR;
    int tempo = 125, speed = 6;
    Lead lead = Lead::SQUARE;
    Bass bass = Bass::PLUCK;
    Keys keys = Keys::PAD;
    Comping comping = Comping::SUSTAIN;
    // Grooves of one bar, 16 steps each. Bass: R root, O octave, F fifth, A approach to the
    // next chord, x stop, anything else nothing. Drums: X accent, x hit, g ghost, o open hat.
    // Stabs: x chord, '.' stop.
    std::string bassBar, kick, snare, hat, stabs;
    std::string fillSnare, fillTom;
    // Arpeggio notes every this many rows.
    int arpeggioStep = 2;
    // Melody rhythms of two bars (32 steps: x note, - hold, . rest) and of the closing bar
    // (16 steps).
    std::vector<std::string> rhythms;
    std::vector<std::string> cadences;
    // Mixing levels (0..64): of the melody (its echo takes 2/5 of it), the bass and each chord
    // voice.
    int leadVolume = 46, bassVolume = 50, keysVolume = 24;
    // Rows between the melody and its echo.
    int echoDelay = 3;
    std::vector<Section> form;
};

audio::ModuleSong compose(const TunePlan& plan);

// Seconds one pass of the song lasts: rows x speed x 2.5 / tempo.
double passSeconds(const audio::ModuleSong& song);

} // namespace music
