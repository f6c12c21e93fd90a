// ModuleWriter: writes a tune as an Impulse Tracker module (".it") or a FastTracker 2 module
// (".xm"), from one description of its samples, patterns and order list. The modules carry
// their tempo and speed in the header only and never a tempo, speed, jump or break command, so
// a player that takes rows x speed x 2.5 / tempo seconds per pass measures them exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// A sample of one instrument: 16-bit mono PCM whose pitch is middle C (MIDI note 60) when
// played at middleCRate frames per second.
struct ModuleSample {
    std::string name;
    std::vector<int16_t> pcm;
    uint32_t middleCRate = 22050;
    // A forward loop over [loopStart, loopEnd) frames; loopEnd 0 means no loop.
    uint32_t loopStart = 0, loopEnd = 0;
    int volume = 64;  // default volume 0..64
    int panning = -1; // 0..64 (32 centre); -1 leaves the channel's panning alone
    // Automatic vibrato (sine): speed and depth in the Impulse Tracker's units (0..64, 0..32;
    // XM holds depths up to 15).
    int vibratoSpeed = 0, vibratoDepth = 0;
};

constexpr int NOTE_NONE = -1;
constexpr int NOTE_CUT = -2;

// One channel of one row. note is a MIDI note (12..119, middle C = 60), NOTE_CUT or
// NOTE_NONE; sample is 1-based (0: none); volume 0..64 or -1 for the sample's default.
struct ModuleCell {
    int note = NOTE_NONE;
    int sample = 0;
    int volume = -1;
};

struct ModulePattern {
    int rows = 64;
    // rows x channels cells, row by row.
    std::vector<ModuleCell> cells;
    ModuleCell& at(int row, int channel, int channels) {
        return cells[static_cast<size_t>(row) * channels + channel];
    }
};

struct ModuleSong {
    std::string title;
    int channels = 8;
    int speed = 6;          // ticks per row
    int tempo = 125;        // beats per minute: one tick lasts 2.5 / tempo seconds
    int globalVolume = 128; // 0..128
    int mixVolume = 48;     // 0..128 (the Impulse Tracker's mixing volume)
    // 0..64 per channel; missing ones are centred. XM has no channel panning, so there every
    // note on a panned channel carries a set-panning command.
    std::vector<int> channelPanning;
    std::vector<ModuleSample> samples;
    std::vector<ModulePattern> patterns;
    std::vector<int> orders; // pattern indices, each a real pattern
};

// The module's bytes; an empty result for a song the format cannot hold (no orders, an order
// naming no pattern, more than 64 channels for IT or 32 for XM, 200 orders or patterns for
// IT, 256 for XM, a note outside the format's range, a pattern of more than 256 rows).
std::vector<uint8_t> writeImpulseModule(const ModuleSong& song);
std::vector<uint8_t> writeExtendedModule(const ModuleSong& song);

} // namespace audio
