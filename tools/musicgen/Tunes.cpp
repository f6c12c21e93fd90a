// Tunes: keys, tempos, grooves and forms. Each form ends with a section whose last bar leads
// back into the first section, so every tune loops.
#include "tools/musicgen/Tunes.h"

namespace music {

namespace {

// The parts are bit flags, so sets are joined with | and a section can leave one out.
constexpr int ALL = MELODY | BASS | CHORDS | DRUMS;
constexpr int BACKING = BASS | CHORDS | DRUMS;

// The title theme: bright and broad, D major at 120, a saw lead over held pads.
TunePlan titleTheme() {
    // At speed 6 and tempo 120 a row lasts 6 x 2.5 / 120 = 0.125 s, a section 8 s and the eight
    // sections 64 s.
    TunePlan p;
    p.entry = "music\\Quibs Zorp Theme.it";
    p.title = "Quib's Zorp Theme";
    // Must agree with the extension in entry: this flag picks the format written, while entry only
    // names the file.
    p.impulse = true;
    p.tonic = 74;
    p.scale = Scale::MAJOR;
    p.tempo = 120;
    p.speed = 6;
    p.lead = Lead::SAW;
    p.bass = Bass::PLUCK;
    p.keys = Keys::PAD;
    p.comping = Comping::SUSTAIN;
    // Chords change every eight steps, so the approach notes at steps 7 and 15 fall right before a
    // change.
    p.bassBar = "R.R.R.RAR.R.O.RA";
    p.kick = "X.......X.x.....";
    p.snare = "....X.......X...";
    p.hat = "x.x.x.x.x.x.x.xo";
    p.fillSnare = "x.x.x.x.xxxxXXXX";
    p.fillTom = "........x.x.x.x.";
    // Each rhythm must fill 32 steps and each cadence 16, holds and rests included.
    p.rhythms = {"x--x--x-x---x-x-x--x--x-x-------", "x-x-x---x---x-x-x-x-x---x-------",
                 "x---x-x-x---x---x-xxx---x---x---"};
    p.cadences = {"x---x---x-------", "x--x--x-x-------"};
    p.leadVolume = 52;
    p.keysVolume = 22;
    p.echoDelay = 3;
    // Sections without MELODY carry 0 as their melody letter. Each closing section, here and in
    // the other tunes, ends on chord 1, so the melody comes home over its own chord. The last
    // section ends on 5, which pulls back to the opening 1.
    p.form = {
        {"1 1 4 4 6 6 5 5", 0, false, BACKING, true}, {"1 1 5 5 6 6 4 4", 'A', false, ALL, false},
        {"1 1 5 5 4 4 5 1", 'A', true, ALL, true},    {"6 6 4 4 1 1 5 5", 'B', false, ALL, false},
        {"6 6 4 4 2 2 5 5", 'B', false, ALL, true},   {"1 1 5 5 6 6 4 4", 'A', false, ALL, false},
        {"1 1 5 5 4 4 5 1", 'A', true, ALL, true},    {"4 4 1 1 4 4 5 5", 'C', false, ALL, true},
    };
    return p;
}

// Playlist track 0: driving, A minor at 138, a square lead over organ stabs and a bass that
// jumps octaves.
TunePlan vizeDoVuvi() {
    // A row lasts 6 x 2.5 / 138, about 0.109 s, so the ten sections take about 70 s.
    TunePlan p;
    p.entry = "music\\Vize do Vuvi.oxm";
    p.title = "Vize do Vuvi";
    p.impulse = false;
    p.tonic = 69;
    p.scale = Scale::MINOR;
    p.tempo = 138;
    p.speed = 6;
    p.lead = Lead::SQUARE;
    p.bass = Bass::FM;
    p.keys = Keys::ORGAN;
    p.comping = Comping::STABS;
    // The octaves at steps 2, 6, 10 and 14 fall halfway between the kicks at 0, 4, 8 and 12.
    p.bassBar = "R.ORR.ORR.ORR.OA";
    p.kick = "x...x...x...x...";
    p.snare = "....x.......x..g";
    p.hat = "..x...x...x...xo";
    // Read because comping is STABS. The first three stabs share the off-beats with the bass
    // octaves, and the fourth, at step 13, comes a step early.
    p.stabs = "..x...x...x..x..";
    p.fillSnare = "x.x.x.x.x.xxXXXX";
    p.fillTom = "........x..x..x.";
    p.rhythms = {"x-x.x-x.x---x-x-x-x.x-x.x-------", "x.xx.xx.x---x---x.xx.xx.x-x-x---",
                 "x---x-x.x-x.x---x---x-x.x-------"};
    p.cadences = {"x-x-x---x-------", "x.x.x.x.x-------"};
    p.leadVolume = 52;
    p.bassVolume = 40;
    p.keysVolume = 24;
    p.echoDelay = 3;
    // The parts build up from bass and drums alone to the full set. The ninth section drops the
    // drums, so it has no fill; the tenth brings them back and leads into the loop.
    p.form = {
        {"1 1 6 6 3 3 7 7", 0, false, BASS | DRUMS, false},
        {"1 1 6 6 3 3 7 7", 0, false, BACKING, true},
        {"1 1 6 6 3 3 7 7", 'A', false, ALL, false},
        {"1 1 6 6 4 4 5 1", 'A', true, ALL, true},
        {"4 4 1 1 6 6 7 7", 'B', false, ALL, false},
        {"4 4 1 1 6 6 5 5", 'B', false, ALL, true},
        {"1 1 6 6 3 3 7 7", 'A', false, ALL, false},
        {"1 1 6 6 4 4 5 1", 'A', true, ALL, true},
        {"6 6 7 7 1 1 1 1", 'C', false, MELODY | BASS | CHORDS, false},
        {"6 6 7 7 1 1 5 5", 'C', false, ALL, true},
    };
    return p;
}

// Playlist track 1: laid back, C dorian at 96 in half time, a bell melody over an electric
// piano and a round sub bass.
TunePlan zurevar() {
    // A row lasts 6 x 2.5 / 96 = 0.156 s, so a section takes 10 s and the seven sections 70 s.
    TunePlan p;
    p.entry = "music\\Zurevar.oxm";
    p.title = "Zurevar";
    p.impulse = false;
    p.tonic = 72;
    p.scale = Scale::DORIAN;
    p.tempo = 96;
    p.speed = 6;
    p.lead = Lead::BELL;
    p.bass = Bass::SUB;
    p.keys = Keys::EPIANO;
    p.comping = Comping::SUSTAIN;
    // The dashes count as nothing, just like dots in the other grooves; only the letters act.
    p.bassBar = "R------RR---F-A-";
    p.kick = "x......x..x.....";
    // One accent at step 8, instead of hits at 4 and 12, gives the half-time feel.
    p.snare = "........X......g";
    p.hat = "x.x.x.xgx.x.x.xo";
    p.fillSnare = "........x..xx.XX";
    p.fillTom = "....x..x..x.....";
    p.rhythms = {"x-----x-x---x---x-------x-x-x---", "x---x---x-x-----x---x-----x-x---",
                 "x-----x---x-x-x-x-------x-------"};
    p.cadences = {"x---x---x-------", "x-x-----x-------"};
    p.leadVolume = 60;
    p.bassVolume = 34;
    p.keysVolume = 30;
    // Four rows are 0.625 s here, one beat.
    p.echoDelay = 4;
    // In the dorian scale chord 4 is major, which sets the 1 to 4 swing apart from plain minor.
    p.form = {
        {"1 1 4 4 1 1 4 4", 0, false, BACKING, false}, {"1 1 4 4 1 1 7 7", 'A', false, ALL, false},
        {"1 1 4 4 3 3 7 1", 'A', true, ALL, true},     {"3 3 7 7 4 4 1 1", 'B', false, ALL, false},
        {"3 3 7 7 4 4 2 2", 'B', false, ALL, true},    {"1 1 4 4 1 1 7 7", 'A', false, ALL, false},
        {"1 1 4 4 3 3 7 1", 'A', true, ALL, true},
    };
    return p;
}

// Playlist track 2: bouncy, F major at 150 (speed 5), a flute melody over a plucked arpeggio.
TunePlan vivovori() {
    TunePlan p;
    p.entry = "music\\Vivovori.it";
    p.title = "Vivovori";
    p.impulse = true;
    p.tonic = 77;
    p.scale = Scale::MAJOR;
    // Speed 5 shortens the row to 5 x 2.5 / 125 = 0.1 s, so four rows make a beat of 0.4 s: 150
    // beats a minute although tempo says 125.
    p.tempo = 125;
    p.speed = 5;
    p.lead = Lead::FLUTE;
    p.bass = Bass::PLUCK;
    p.keys = Keys::PLUCK;
    p.comping = Comping::ARPEGGIO;
    // Every second row gives four notes for each half-bar chord of eight rows.
    p.arpeggioStep = 2;
    p.bassBar = "R..R..F.R..R..OA";
    p.kick = "x.....x.x.......";
    p.snare = "....x.......x.g.";
    p.hat = "xgx.xgx.xgx.xgxo";
    p.fillSnare = "....x.x.x.xxXXXX";
    p.fillTom = "x..x..x.........";
    p.rhythms = {"x-x-x-x-x---x---x-x-x-x-x-------", "x.x.x-x-x.x.x---x.x.x-x-x-x-x---",
                 "x---x-x-x---x-x-x---x-x-x-------"};
    p.cadences = {"x-x-x---x-------", "x-x-x-x-x-------"};
    p.leadVolume = 44;
    p.keysVolume = 44;
    p.echoDelay = 3;
    // The last section repeats the harmony of the first two, so the loop returns to the drumless
    // opening over familiar chords. The eleven sections last 70.4 s.
    p.form = {
        {"1 1 4 4 1 1 5 5", 0, false, BASS | CHORDS, false}, {"1 1 4 4 1 1 5 5", 0, false, BACKING, true},
        {"1 1 6 6 2 2 5 5", 'A', false, ALL, false},         {"1 1 6 6 2 5 1 1", 'A', true, ALL, false},
        {"4 4 5 5 3 3 6 6", 'B', false, ALL, false},         {"4 4 5 5 2 2 5 5", 'B', false, ALL, true},
        {"1 1 6 6 2 2 5 5", 'A', false, ALL, false},         {"1 1 6 6 2 5 1 1", 'A', true, ALL, false},
        {"6 6 4 4 1 1 5 5", 'C', false, ALL, false},         {"6 6 4 4 2 2 5 1", 'C', true, ALL, true},
        {"1 1 4 4 1 1 5 5", 0, false, BACKING, true},
    };
    return p;
}

} // namespace

std::vector<TunePlan> gameTunes() {
    // Each plan becomes its own file, so the entries must differ or a later tune would overwrite
    // an earlier one.
    return {titleTheme(), vizeDoVuvi(), zurevar(), vivovori()};
}

} // namespace music
