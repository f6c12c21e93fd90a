// Composer: the melody works in scale degrees (0 the tonic of the melody's octave): strong
// beats take chord tones, the notes between move by step, the third bar repeats the first
// moved along with the chords, and the last bar walks to the cadence. Bass, chords and drums
// follow the plan's one-bar grooves.
#include "tools/musicgen/Composer.h"

#include "tools/common/SeededRandom.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <sstream>

namespace music {

namespace {

using audio::ModuleCell;
using audio::NOTE_CUT;
using audio::NOTE_NONE;

// Times are counted in rows: 16 to a bar, 8 to a half bar, and 64 (four bars, so eight half-bar
// chords) to a section. The literals 8, 32, 48 and 64 further down assume these values and must
// change with them.
constexpr int BAR = 16;
constexpr int HALF_BAR = 8;
constexpr int SECTION_ROWS = 64;

// The order matters: compose lists its panning values in this order, and the chord code reaches
// the three keys channels as KEYS_1 + k, so they must stay adjacent.
enum Channel { LEAD, ECHO, BASS_LINE, KEYS_1, KEYS_2, KEYS_3, KICK, SNARE, HATS, PERCUSSION, CHANNEL_COUNT };
// Numbers start at 1 and follow the order of song.samples in compose, so sample n is element n - 1
// there.
enum SampleNumber { S_LEAD = 1, S_BASS, S_KEYS, S_KICK, S_SNARE, S_HAT, S_OPEN_HAT, S_CRASH, S_TOM };

// Semitones above the tonic for degrees 0..6; midiOf adds the octaves.
std::array<int, 7> stepsOf(Scale scale) {
    switch (scale) {
    case Scale::MAJOR:
        return {0, 2, 4, 5, 7, 9, 11};
    case Scale::MINOR:
        return {0, 2, 3, 5, 7, 8, 10};
    case Scale::DORIAN:
        return {0, 2, 3, 5, 7, 9, 10};
    case Scale::MIXOLYDIAN:
        return {0, 2, 4, 5, 7, 9, 10};
    }
    return {0, 2, 4, 5, 7, 9, 11};
}

// Rounds down for a positive b, where plain division rounds toward zero: floorDiv(-1, 7) is -1 and
// floorDiv(-8, 7) is -2. Without it, degrees just below the tonic would sound an octave too high.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int wrap7(int d) {
    return ((d % 7) + 7) % 7;
}

// The whole tune as one grid, row by row with CHANNEL_COUNT cells to a row. The section writers
// fill it by absolute row, so an echo can run over into the next section; compose cuts it into
// patterns afterwards.
class Tune {
public:
    explicit Tune(const TunePlan& plan)
        : plan(plan), steps(stepsOf(plan.scale)), rows(static_cast<int>(plan.form.size()) * SECTION_ROWS),
          cells(static_cast<size_t>(rows) * CHANNEL_COUNT) {}

    // With a major scale and tonic 60, degree 9 is 60 + 4 + 12 = 76, and degree -3 is 60 + 7 - 12
    // = 55.
    int midiOf(int degree, int tonic) const {
        return tonic + steps[wrap7(degree)] + 12 * floorDiv(degree, 7);
    }

    // Replaces whatever the cell held. Rows outside the tune are dropped, which lets the echo of
    // the last notes pass the end without a check in the caller.
    void note(int row, int channel, int midi, int sample, int volume) {
        if (row < 0 || row >= rows)
            return;
        ModuleCell& c = cells[static_cast<size_t>(row) * CHANNEL_COUNT + channel];
        c.note = midi;
        c.sample = sample;
        c.volume = std::clamp(volume, 0, 64);
    }
    // Stops the channel unless a note starts there.
    void stop(int row, int channel) {
        if (row < 0 || row >= rows)
            return;
        ModuleCell& c = cells[static_cast<size_t>(row) * CHANNEL_COUNT + channel];
        // As note() also overwrites a cut, a note and a stop on the same cell leave the note in
        // either order.
        if (c.note == NOTE_NONE)
            c.note = NOTE_CUT;
    }
    const ModuleCell& at(int row, int channel) const {
        return cells[static_cast<size_t>(row) * CHANNEL_COUNT + channel];
    }

    // Held by reference, so the plan must outlive the Tune.
    const TunePlan& plan;
    std::array<int, 7> steps;
    // Must stay declared before cells, whose size is computed from it during construction.
    int rows;
    std::vector<ModuleCell> cells;
};

// The section's eight half-bar chords (roots as degrees 0..6); fewer chords share the bars.
std::vector<int> chordsOf(const std::string& harmony) {
    std::istringstream in(harmony);
    std::vector<int> roots;
    // Chords are written from 1, so "1 5 6 4" gives roots 0, 4, 5, 3. Reading ends at the first
    // thing that is not a number.
    for (int d; in >> d;)
        roots.push_back(wrap7(d - 1));
    if (roots.empty())
        roots.push_back(0);
    std::vector<int> slots(8);
    // Four chords get two slots each; three get slots 0-2, 3-5 and 6-7. Beyond eight, some chords
    // are skipped.
    for (int i = 0; i < 8; ++i)
        slots[static_cast<size_t>(i)] = roots[static_cast<size_t>(i * static_cast<int>(roots.size()) / 8)];
    return slots;
}

// A triad is the root and the degrees 2 and 4 above it, in any octave: for root 4 these are 4, 6
// and 8, the last also matching degree 1.
bool isChordTone(int degree, int root) {
    const int r = wrap7(degree - root);
    return r == 0 || r == 2 || r == 4;
}

// The chord tone nearest to degree, preferring the direction dir on a tie.
int nearestChordTone(int degree, int root, int dir) {
    // With dir 1 or -1 a chord tone turns up within one step, since no two neighbouring degrees
    // both lie outside the triad. Degree 1 over root 0 goes to 2 when dir is 1 and to 0 when it is
    // -1.
    for (int distance = 0; distance < 4; ++distance) {
        if (isChordTone(degree + dir * distance, root))
            return degree + dir * distance;
        if (isChordTone(degree - dir * distance, root))
            return degree - dir * distance;
    }
    return degree;
}

struct MelodyNote {
    int step;
    int degree;
};

// The melody's lowest and highest degrees.
constexpr int MELODY_LOW = -3;
constexpr int MELODY_HIGH = 9;

// Writes one section's melody and hands its rhythm back in line, so the caller can place the
// rests. The generator is seeded from the entry and the idea letter alone: the same idea over the
// same chords repeats exactly, and closes changes nothing before the last bar, which draws no
// random numbers. Adding or reordering draws changes the melodies.
std::vector<MelodyNote> phrase(const TunePlan& plan, const std::vector<int>& chords, char idea, bool closes,
                               std::string& line) {
    toolgen::Rng rng(toolgen::seedOf(plan.entry + ":" + idea));
    const std::string& two =
        plan.rhythms[static_cast<size_t>(rng.below(static_cast<int>(plan.rhythms.size())))];
    const std::string& last =
        plan.cadences[static_cast<size_t>(rng.below(static_cast<int>(plan.cadences.size())))];
    // Two bars of rhythm, the first bar again, then the cadence bar. 'x' starts a note, '-' holds
    // it and '.' is a rest. The loops index all 64 characters, so a rhythm needs at least 32 and a
    // cadence at least 16.
    line = two.substr(0, 32) + two.substr(0, 16) + last.substr(0, 16);

    std::vector<MelodyNote> notes;
    std::map<int, int> barOne;
    int dir = rng.below(2) ? 1 : -1;
    // The opening degree, 2 to 4 moved to a tone of the first chord; the first onset takes it as
    // it is.
    int previous = nearestChordTone(2 + rng.below(3), chords[0], dir);
    bool first = true;
    bool walking = false;
    int target = 0, from = 1;
    for (int s = 0; s < 64; ++s) {
        if (line[static_cast<size_t>(s)] != 'x')
            continue;
        const int root = chords[static_cast<size_t>(s / HALF_BAR)];
        int held = 1;
        while (s + held < 64 && line[static_cast<size_t>(s + held)] == '-')
            ++held;
        // A half-bar onset is strong at any length, another beat only when held for a full beat:
        // at step 4 "x---" is strong and "x-x-" is not.
        const bool strong = s % HALF_BAR == 0 || (s % 4 == 0 && held >= 4);
        int d = previous;
        if (first) {
            d = previous;
            first = false;
        } else if (s >= 32 && s < 48 && barOne.count(s - 32)) {
            // The first bar again, moved with the chords, in the octave nearest the line so far.
            const int moved = barOne[s - 32] + root - chords[static_cast<size_t>((s - 32) / HALF_BAR)];
            // Degree 4 over root 0 moves to 9 over root 5. If the previous note was 3, the
            // candidate 2 is nearer and in range, so it wins over 9.
            d = moved;
            for (int candidate : {moved - 7, moved + 7})
                if (candidate >= MELODY_LOW && candidate <= MELODY_HIGH &&
                    std::abs(candidate - previous) < std::abs(d - previous))
                    d = candidate;
            // Moving with the root keeps a chord tone a chord tone; this catches first-bar notes
            // that were turned back at the range limit and so never matched the chord.
            if (strong)
                d = nearestChordTone(d, root, dir);
        } else if (s >= 48) {
            // The closing bar walks by step to the cadence: the tonic when the phrase closes,
            // else a tone of the last chord other than its root.
            if (!walking) {
                // Runs once, at the bar's first onset handled here, to fix the target and the side
                // the walk comes from for the rest of the bar.
                const int finalRoot = chords[7];
                if (closes) {
                    // Takes the nearer tonic: 0 for a previous degree up to 3, 7 from 4 upwards.
                    target = std::abs(previous) <= std::abs(previous - 7) ? 0 : 7;
                } else {
                    target = nearestChordTone(previous, finalRoot, -1);
                    // Landing on the root would sound finished, so the target moves up to the
                    // third: over root 4, target 4 becomes 6.
                    if (wrap7(target - finalRoot) == 0)
                        target = nearestChordTone(target + 1, finalRoot, 1);
                }
                from = previous >= target ? 1 : -1;
                walking = true;
                int steps = 0;
                for (int later = s + 1; later < 64; ++later)
                    steps += line[static_cast<size_t>(later)] == 'x';
                // The walk starts as many degrees from the target as there are later onsets. For
                // target 7 from above with three to come it would start at 10, over the limit, so
                // it climbs 4, 5, 6, 7 instead.
                if (target + from * steps > MELODY_HIGH || target + from * steps < MELODY_LOW)
                    from = -from;
            }
            int left = 0; // onsets after this one
            for (int later = s + 1; later < 64; ++later)
                left += line[static_cast<size_t>(later)] == 'x';
            // Counting down the onsets left brings the last one onto the target: from above to 0,
            // four onsets give 3, 2, 1, 0.
            d = target + from * left;
        } else {
            // The line turns at the start of the second bar and at about one in four other strong
            // notes.
            if (s == BAR || (strong && rng.uniform() < 0.25f))
                dir = -dir;
            if (strong) {
                d = nearestChordTone(previous + dir * (1 + rng.below(2)), root, dir);
            } else {
                const float u = rng.uniform();
                // Weak notes repeat 12% of the time, move one step 73% and skip a degree 15%.
                d = previous + (u < 0.12f ? 0 : (u < 0.85f ? dir : 2 * dir));
            }
            // Turns back at the limit: from 9 going up, 10 becomes 8. The result is not matched to
            // the chord again.
            if (d > MELODY_HIGH || d < MELODY_LOW) {
                dir = -dir;
                d = previous + dir;
            }
        }
        // Needed for the moved bar and for long walks, which can leave the range. It comes before
        // barOne and previous are stored, so later notes build on the degree actually played.
        d = std::clamp(d, MELODY_LOW, MELODY_HIGH);
        if (s < BAR)
            barOne[s] = d;
        notes.push_back({s, d});
        previous = d;
    }
    return notes;
}

// Three close chord tones near the previous voicing.
std::array<int, 3> voice(const Tune& tune, int root, const std::array<int, 3>& previous) {
    const int tonic = tune.plan.tonic - 12;
    // Stays the answer when no candidate fits the pitch window below.
    std::array<int, 3> best = previous;
    int bestCost = 1 << 30;
    for (int inversion = 0; inversion < 3; ++inversion)
        for (int octave = -1; octave <= 1; ++octave) {
            std::array<int, 3> v{};
            for (int k = 0; k < 3; ++k) {
                // Inversions lift the lower tones an octave: for root 0, inversion 1 gives degrees
                // 2, 4, 7 and inversion 2 gives 4, 7, 9.
                const int degree = root + 2 * ((k + inversion) % 3) + ((k + inversion) >= 3 ? 7 : 0);
                v[static_cast<size_t>(k)] = tune.midiOf(degree, tonic) + 12 * octave;
            }
            std::sort(v.begin(), v.end());
            if (v[0] < tune.plan.tonic - 20 || v[2] > tune.plan.tonic + 2)
                continue;
            int cost = 0;
            for (int k = 0; k < 3; ++k)
                cost += std::abs(v[static_cast<size_t>(k)] - previous[static_cast<size_t>(k)]);
            // The smallest total movement in semitones wins. In major with tonic 60, going from
            // 48, 52, 55 to root 4 picks 47, 50, 55 at a cost of 1 + 2 + 0 = 3.
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    return best;
}

// -1 means no hit. 'o' is as loud as 'x'; the hat code also reads it as the open hat.
int drumVolume(char c, int accent, int normal, int ghost) {
    switch (c) {
    case 'X':
        return accent;
    case 'x':
    case 'o':
        return normal;
    case 'g':
        return ghost;
    default:
        return -1;
    }
}

// Fills one section's 64 rows. Sections must be written in form order, because voicing carries the
// last chord from one to the next. A melody, bass or chord part that is absent gets a cut, so that
// notes from the section before do not ring on.
void writeSection(Tune& tune, int index, std::array<int, 3>& voicing) {
    const TunePlan& plan = tune.plan;
    const Section& section = plan.form[static_cast<size_t>(index)];
    // The form is treated as a loop: the first section follows the last. Adding the size before
    // subtracting keeps the unsigned index from wrapping below zero.
    const Section& before = plan.form[static_cast<size_t>((index + plan.form.size() - 1) % plan.form.size())];
    const int base = index * SECTION_ROWS;
    const std::vector<int> chords = chordsOf(section.harmony);
    const std::vector<int> next =
        chordsOf(plan.form[static_cast<size_t>((index + 1) % plan.form.size())].harmony);

    if (section.parts & MELODY) {
        std::string line;
        const std::vector<MelodyNote> notes = phrase(plan, chords, section.melody, section.closes, line);
        for (const MelodyNote& n : notes) {
            const int midi = tune.midiOf(n.degree, plan.tonic);
            tune.note(base + n.step, LEAD, midi, S_LEAD, plan.leadVolume);
            tune.note(base + n.step + plan.echoDelay, ECHO, midi, S_LEAD, plan.leadVolume * 2 / 5);
        }
        // Cuts at the first row of each rest only; held rows are left alone so the note rings. A
        // rest at step 0 also ends a note left from the previous section.
        for (int s = 0; s < 64; ++s)
            if (line[static_cast<size_t>(s)] == '.' && (s == 0 || line[static_cast<size_t>(s - 1)] != '.')) {
                tune.stop(base + s, LEAD);
                tune.stop(base + s + plan.echoDelay, ECHO);
            }
    } else {
        tune.stop(base, LEAD);
        // Delayed like the echo itself, so the previous section's last echoes can still sound.
        tune.stop(base + plan.echoDelay, ECHO);
    }

    if (section.parts & BASS) {
        for (int s = 0; s < 64; ++s) {
            const char c = plan.bassBar[static_cast<size_t>(s % BAR)];
            const int slot = s / HALF_BAR;
            const int root = chords[static_cast<size_t>(slot)];
            const int bassTonic = plan.tonic - 36;
            int midi = -1;
            if (c == 'R')
                midi = tune.midiOf(root, bassTonic);
            else if (c == 'O')
                midi = tune.midiOf(root, bassTonic) + 12;
            else if (c == 'F')
                midi = tune.midiOf(root + 4, bassTonic);
            else if (c == 'A') {
                // 'A' leads into the next chord, the last slot looking into the next section. It
                // plays the scale step below a higher target and above a lower or equal one: from
                // root 0 to root 3 it plays degree 2.
                const int to = slot + 1 < 8 ? chords[static_cast<size_t>(slot + 1)] : next[0];
                const int target = tune.midiOf(to, bassTonic);
                const int here = tune.midiOf(root, bassTonic);
                midi = tune.midiOf(to + (target > here ? -1 : 1), bassTonic);
            } else if (c == 'x')
                tune.stop(base + s, BASS_LINE);
            if (midi >= 0)
                tune.note(base + s, BASS_LINE, midi, S_BASS, plan.bassVolume);
        }
    } else {
        tune.stop(base, BASS_LINE);
    }

    if (section.parts & CHORDS) {
        for (int slot = 0; slot < 8; ++slot) {
            const int root = chords[static_cast<size_t>(slot)];
            const bool changes = slot == 0 || root != chords[static_cast<size_t>(slot - 1)];
            if (changes || plan.comping != Comping::SUSTAIN)
                voicing = voice(tune, root, voicing);
            const int row = base + slot * HALF_BAR;
            switch (plan.comping) {
            case Comping::SUSTAIN:
                // Struck again at each bar line even when the chord stays, and in mid-bar only
                // when it changes.
                if (changes || slot % 2 == 0)
                    for (int k = 0; k < 3; ++k)
                        tune.note(row, KEYS_1 + k, voicing[static_cast<size_t>(k)], S_KEYS, plan.keysVolume);
                break;
            case Comping::STABS:
                for (int s = 0; s < HALF_BAR; ++s) {
                    const char c = plan.stabs[static_cast<size_t>((slot * HALF_BAR + s) % BAR)];
                    for (int k = 0; k < 3; ++k) {
                        if (c == 'x')
                            tune.note(row + s, KEYS_1 + k, voicing[static_cast<size_t>(k)], S_KEYS,
                                      plan.keysVolume);
                        else if (c == '.')
                            tune.stop(row + s, KEYS_1 + k);
                    }
                }
                break;
            case Comping::ARPEGGIO: {
                const int tones[] = {voicing[0], voicing[1], voicing[2], voicing[0] + 12};
                for (int s = 0; s < HALF_BAR; s += plan.arpeggioStep) {
                    // Counted from the section's start, so the figure runs on across half bars.
                    // With arpeggioStep 2, each half bar plays all four tones once. Alternating
                    // two channels lets a tone ring under the next. arpeggioStep must be above
                    // zero or the loop would not advance.
                    const int step = (slot * HALF_BAR + s) / plan.arpeggioStep;
                    tune.note(row + s, KEYS_1 + step % 2, tones[step % 4], S_KEYS,
                              plan.keysVolume - (s % 4 == 0 ? 0 : 6));
                }
                break;
            }
            }
        }
    } else {
        for (int k = 0; k < 3; ++k)
            tune.stop(base, KEYS_1 + k);
    }

    if (section.parts & DRUMS) {
        if (before.fill)
            tune.note(base, PERCUSSION, 60, S_CRASH, 40);
        for (int bar = 0; bar < 4; ++bar) {
            const bool fill = section.fill && bar == 3;
            for (int s = 0; s < BAR; ++s) {
                const int row = base + bar * BAR + s;
                // The kick leaves the second half of a fill bar to the snare and toms.
                const char k = fill && s >= HALF_BAR ? '.' : plan.kick[static_cast<size_t>(s)];
                const char n =
                    fill ? plan.fillSnare[static_cast<size_t>(s)] : plan.snare[static_cast<size_t>(s)];
                const char h = plan.hat[static_cast<size_t>(s)];
                if (int v = drumVolume(k, 62, 54, 30); v >= 0)
                    tune.note(row, KICK, 60, S_KICK, v);
                // A fill's snare swells: a normal hit of 46 plays at 34 on step 0, 50 on step 8
                // and is capped at 56 from step 11.
                if (int v = drumVolume(n, 56, 46, 16); v >= 0)
                    tune.note(row, SNARE, 60, S_SNARE, fill ? std::min(56, v - 12 + s * 2) : v);
                // The crash after a fill takes the place of the hat on that first row.
                if (int v = drumVolume(h, 34, 26, 16); v >= 0 && !(row == base && before.fill))
                    tune.note(row, HATS, 60, h == 'o' ? S_OPEN_HAT : S_HAT, v);
                // The toms fall in pitch through the bar, from 55 at step 0 to 50 at step 15.
                if (fill && plan.fillTom[static_cast<size_t>(s)] == 'x')
                    tune.note(row, PERCUSSION, 55 - s / 3, S_TOM, 44);
            }
        }
    }
}

} // namespace

audio::ModuleSong compose(const TunePlan& plan) {
    Tune tune(plan);
    // A major triad an octave below the melody's tonic; it only gives the first chord something to
    // be measured against.
    std::array<int, 3> voicing{plan.tonic - 12, plan.tonic - 8, plan.tonic - 5};
    for (int i = 0; i < static_cast<int>(plan.form.size()); ++i)
        writeSection(tune, i, voicing);

    audio::ModuleSong song;
    song.title = plan.title;
    song.channels = CHANNEL_COUNT;
    song.speed = plan.speed;
    song.tempo = plan.tempo;
    song.channelPanning = {28, 44, 32, 18, 32, 46, 32, 28, 42, 22};
    // The entry fixes the seeds, so the same plan gives the same sounds; the offsets give each
    // sample its own.
    const uint64_t seed = toolgen::seedOf(plan.entry);
    song.samples = {
        makeLead(plan.lead, seed + 1),      makeBass(plan.bass, seed + 2),   makeKeys(plan.keys, seed + 3),
        makeDrum(Drum::KICK, seed + 4),     makeDrum(Drum::SNARE, seed + 5), makeDrum(Drum::HAT, seed + 6),
        makeDrum(Drum::OPEN_HAT, seed + 7), makeDrum(Drum::CRASH, seed + 8), makeDrum(Drum::TOM, seed + 9)};

    // One pattern per section; a section written twice alike shares its pattern.
    for (int i = 0; i < static_cast<int>(plan.form.size()); ++i) {
        audio::ModulePattern pattern;
        pattern.rows = SECTION_ROWS;
        const auto first = tune.cells.begin() + static_cast<std::ptrdiff_t>(i) * SECTION_ROWS * CHANNEL_COUNT;
        pattern.cells.assign(first, first + SECTION_ROWS * CHANNEL_COUNT);
        // Sections are compared by their finished cells, not their plan: an echo running in from
        // the section before, or a different chord voicing, is enough to need a new pattern.
        int found = -1;
        for (size_t p = 0; p < song.patterns.size() && found < 0; ++p) {
            const auto& other = song.patterns[p].cells;
            if (std::equal(other.begin(), other.end(), pattern.cells.begin(),
                           [](const ModuleCell& a, const ModuleCell& b) {
                               return a.note == b.note && a.sample == b.sample && a.volume == b.volume;
                           }))
                found = static_cast<int>(p);
        }
        if (found < 0) {
            found = static_cast<int>(song.patterns.size());
            song.patterns.push_back(std::move(pattern));
        }
        song.orders.push_back(found);
    }
    return song;
}

double passSeconds(const audio::ModuleSong& song) {
    long rows = 0;
    for (int order : song.orders)
        rows += song.patterns[static_cast<size_t>(order)].rows;
    return static_cast<double>(rows) * song.speed * 2.5 / song.tempo;
}

} // namespace music
