// ModuleWriter: the Impulse Tracker and FastTracker 2 file layouts, little-endian. IT songs
// use sample mode (notes name samples directly); XM songs give every sample an instrument of
// its own without envelopes. Sample data is plain PCM: signed 16-bit for IT, delta-coded
// 16-bit for XM, as each format stores it.
#include "tools/audio/ModuleWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

namespace {

class Bytes {
public:
    std::vector<uint8_t> data;
    void u8(int v) { data.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // A text field of exactly n bytes, cut or padded with zeros.
    void text(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    void zeros(size_t n) { data.insert(data.end(), n, 0); }
    size_t size() const { return data.size(); }
    void put32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void put16(size_t at, uint32_t v) {
        data[at] = static_cast<uint8_t>(v & 0xFF);
        data[at + 1] = static_cast<uint8_t>(v >> 8);
    }
};

bool ordersValid(const ModuleSong& song, size_t maxOrders, size_t maxPatterns, int maxRows) {
    if (song.orders.empty() || song.orders.size() > maxOrders || song.patterns.empty() ||
        song.patterns.size() > maxPatterns || song.channels < 1)
        return false;
    for (int order : song.orders)
        if (order < 0 || order >= static_cast<int>(song.patterns.size()))
            return false;
    for (const ModulePattern& p : song.patterns)
        if (p.rows < 1 || p.rows > maxRows || p.cells.size() != static_cast<size_t>(p.rows) * song.channels)
            return false;
    return song.speed >= 1 && song.speed <= 31 && song.tempo >= 32 && song.tempo <= 255;
}

bool notesValid(const ModuleSong& song, int lowest, int highest) {
    for (const ModulePattern& p : song.patterns)
        for (const ModuleCell& c : p.cells) {
            if (c.note != NOTE_NONE && c.note != NOTE_CUT && (c.note < lowest || c.note > highest))
                return false;
            if (c.sample < 0 || c.sample > static_cast<int>(song.samples.size()) || c.volume > 64)
                return false;
        }
    return true;
}

int panningOf(const ModuleSong& song, int channel) {
    return channel < static_cast<int>(song.channelPanning.size())
               ? std::clamp(song.channelPanning[channel], 0, 64)
               : 32;
}

bool loops(const ModuleSample& s) {
    return s.loopEnd > s.loopStart && s.loopEnd <= s.pcm.size();
}

} // namespace

std::vector<uint8_t> writeImpulseModule(const ModuleSong& song) {
    if (!ordersValid(song, 255, 200, 200) || song.channels > 64 || song.samples.size() > 99 ||
        !notesValid(song, 0, 119))
        return {};
    Bytes out;
    const size_t orderCount = song.orders.size() + 1; // the list ends with the end mark
    out.text("IMPM", 4);
    out.text(song.title, 26);
    out.u8(4); // row highlights: beat and bar
    out.u8(16);
    out.u16(static_cast<uint32_t>(orderCount));
    out.u16(0); // no instruments: sample mode
    out.u16(static_cast<uint32_t>(song.samples.size()));
    out.u16(static_cast<uint32_t>(song.patterns.size()));
    out.u16(0x0214); // made with / compatible with format version 2.14
    out.u16(0x0214);
    out.u16(0x01 | 0x08); // stereo, linear slides
    out.u16(0);
    out.u8(std::clamp(song.globalVolume, 0, 128));
    out.u8(std::clamp(song.mixVolume, 0, 128));
    out.u8(song.speed);
    out.u8(song.tempo);
    out.u8(128); // full stereo separation
    out.u8(0);
    out.u16(0); // no message
    out.u32(0);
    out.u32(0);
    for (int c = 0; c < 64; ++c)
        out.u8(c < song.channels ? panningOf(song, c) : 32 | 128); // unused channels are off
    for (int c = 0; c < 64; ++c)
        out.u8(64);
    for (int order : song.orders)
        out.u8(order);
    out.u8(255);

    const size_t sampleTable = out.size();
    out.zeros(4 * song.samples.size());
    const size_t patternTable = out.size();
    out.zeros(4 * song.patterns.size());

    std::vector<size_t> headerAt;
    for (size_t i = 0; i < song.samples.size(); ++i) {
        const ModuleSample& s = song.samples[i];
        out.put32(sampleTable + 4 * i, static_cast<uint32_t>(out.size()));
        headerAt.push_back(out.size());
        out.text("IMPS", 4);
        out.text("", 12);
        out.u8(0);
        out.u8(64);                                  // global volume
        int flags = s.pcm.empty() ? 0 : 0x01 | 0x02; // data present, 16-bit
        if (loops(s))
            flags |= 0x10;
        out.u8(flags);
        out.u8(std::clamp(s.volume, 0, 64));
        out.text(s.name, 26);
        out.u8(0x01); // signed samples
        out.u8(s.panning >= 0 ? 0x80 | std::clamp(s.panning, 0, 64) : 32);
        out.u32(static_cast<uint32_t>(s.pcm.size()));
        out.u32(loops(s) ? s.loopStart : 0);
        out.u32(loops(s) ? s.loopEnd : 0);
        out.u32(s.middleCRate);
        out.u32(0);
        out.u32(0);
        out.u32(0); // data offset, filled in below
        out.u8(std::clamp(s.vibratoSpeed, 0, 64));
        out.u8(std::clamp(s.vibratoDepth, 0, 32));
        out.u8(s.vibratoDepth > 0 ? 64 : 0); // the quickest rise to full depth
        out.u8(0);                           // sine
    }
    for (size_t i = 0; i < song.samples.size(); ++i) {
        out.put32(headerAt[i] + 0x48, static_cast<uint32_t>(out.size()));
        for (int16_t v : song.samples[i].pcm)
            out.u16(static_cast<uint16_t>(v));
    }

    for (size_t p = 0; p < song.patterns.size(); ++p) {
        const ModulePattern& pattern = song.patterns[p];
        out.put32(patternTable + 4 * p, static_cast<uint32_t>(out.size()));
        const size_t head = out.size();
        out.u16(0);
        out.u16(static_cast<uint32_t>(pattern.rows));
        out.u32(0);
        const size_t start = out.size();
        for (int row = 0; row < pattern.rows; ++row) {
            for (int c = 0; c < song.channels; ++c) {
                const ModuleCell& cell = pattern.cells[static_cast<size_t>(row) * song.channels + c];
                int mask = 0;
                if (cell.note != NOTE_NONE)
                    mask |= 1;
                if (cell.sample > 0)
                    mask |= 2;
                if (cell.volume >= 0)
                    mask |= 4;
                if (mask == 0)
                    continue;
                out.u8((c + 1) | 0x80);
                out.u8(mask);
                if (mask & 1)
                    out.u8(cell.note == NOTE_CUT ? 254 : cell.note);
                if (mask & 2)
                    out.u8(cell.sample);
                if (mask & 4)
                    out.u8(cell.volume);
            }
            out.u8(0);
        }
        out.put16(head, static_cast<uint32_t>(out.size() - start));
    }
    return out.data;
}

std::vector<uint8_t> writeExtendedModule(const ModuleSong& song) {
    // XM notes run from C-0 (1) to B-7 (96); its C-4 is our middle C.
    constexpr int XM_NOTE_OFFSET = 11;
    if (!ordersValid(song, 256, 256, 256) || song.channels > 32 || song.samples.size() > 128 ||
        !notesValid(song, 1 + XM_NOTE_OFFSET, 96 + XM_NOTE_OFFSET))
        return {};
    Bytes out;
    out.text("Extended Module: ", 17);
    out.text(song.title, 20);
    out.u8(0x1A);
    out.text("quib modgen", 20);
    out.u16(0x0104);
    out.u32(20 + 256); // header size from this field on
    out.u16(static_cast<uint32_t>(song.orders.size()));
    out.u16(0); // restart at the first order
    out.u16(static_cast<uint32_t>(song.channels));
    out.u16(static_cast<uint32_t>(song.patterns.size()));
    out.u16(static_cast<uint32_t>(song.samples.size()));
    out.u16(1); // linear frequency table
    out.u16(static_cast<uint32_t>(song.speed));
    out.u16(static_cast<uint32_t>(song.tempo));
    for (size_t i = 0; i < 256; ++i)
        out.u8(i < song.orders.size() ? song.orders[i] : 0);

    for (const ModulePattern& pattern : song.patterns) {
        out.u32(9);
        out.u8(0);
        out.u16(static_cast<uint32_t>(pattern.rows));
        const size_t sizeAt = out.size();
        out.u16(0);
        const size_t start = out.size();
        for (size_t i = 0; i < pattern.cells.size(); ++i) {
            const ModuleCell& cell = pattern.cells[i];
            // XM has no channel panning: a note on a panned channel sets it (command 8xx).
            const int pan = panningOf(song, static_cast<int>(i % song.channels));
            const bool setPan = cell.note >= 0 && pan != 32;
            int flags = 0;
            if (cell.note != NOTE_NONE)
                flags |= 1;
            if (cell.sample > 0)
                flags |= 2;
            if (cell.volume >= 0)
                flags |= 4;
            if (setPan)
                flags |= 8 | 16;
            out.u8(0x80 | flags);
            if (flags & 1)
                out.u8(cell.note == NOTE_CUT ? 97 : cell.note - XM_NOTE_OFFSET);
            if (flags & 2)
                out.u8(cell.sample);
            if (flags & 4)
                out.u8(0x10 + cell.volume);
            if (setPan) {
                out.u8(0x08);
                out.u8(std::min(pan * 4, 255));
            }
        }
        out.put16(sizeAt, static_cast<uint32_t>(out.size() - start));
    }

    for (const ModuleSample& s : song.samples) {
        out.u32(263);
        out.text(s.name, 22);
        out.u8(0);
        out.u16(1);
        out.u32(40);
        out.zeros(96);      // every note plays the one sample
        out.zeros(48 + 48); // no envelopes
        out.zeros(8);
        out.u8(0); // envelope types: off
        out.u8(0);
        out.u8(0); // vibrato: sine, no sweep, depth and rate as in IT (libopenmpt plays both alike)
        out.u8(0);
        out.u8(std::clamp(s.vibratoDepth, 0, 15));
        out.u8(std::clamp(s.vibratoSpeed, 0, 63));
        out.u16(0);
        out.zeros(22);

        // The pitch of middle C relative to the format's 8363 Hz C-4, in semitones and 1/128ths
        // (finetune -64..63 around the nearest semitone).
        const double semitones = 12.0 * std::log2(static_cast<double>(s.middleCRate) / 8363.0);
        const int steps = static_cast<int>(std::lround(semitones * 128.0));
        const int relative = static_cast<int>(std::floor((steps + 64) / 128.0));
        const int finetune = steps - relative * 128;
        out.u32(static_cast<uint32_t>(2 * s.pcm.size()));
        out.u32(loops(s) ? 2 * s.loopStart : 0);
        out.u32(loops(s) ? 2 * (s.loopEnd - s.loopStart) : 0);
        out.u8(std::clamp(s.volume, 0, 64));
        out.u8(static_cast<uint8_t>(static_cast<int8_t>(finetune)));
        out.u8(0x10 | (loops(s) ? 1 : 0));
        out.u8(s.panning >= 0 ? std::clamp(s.panning * 4, 0, 255) : 128);
        out.u8(static_cast<uint8_t>(static_cast<int8_t>(relative)));
        out.u8(0);
        out.text(s.name, 22);
        int16_t previous = 0;
        for (int16_t v : s.pcm) {
            out.u16(static_cast<uint16_t>(static_cast<int16_t>(v - previous)));
            previous = v;
        }
    }
    return out.data;
}

} // namespace audio
