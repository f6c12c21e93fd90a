// The module writer, judged by libopenmpt: both formats open as what they are, last exactly
// their rows x speed x 2.5 / tempo seconds, play a note at its pitch, hold looped samples and
// let one-shots end, pan XM channels, and keep speed and tempo in the header; songs the
// formats cannot hold give no bytes.
#include "tools/audio/ModuleWriter.h"

#include "support/OpenMptModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

using audio::ModuleCell;
using audio::ModuleSong;

using testsupport::takeString;

// The tests pass the writer's result as a temporary that ends with the calling statement, so the
// module must stay usable without these bytes. They check the result with ASSERT_TRUE before
// handing m.get() to libopenmpt.
testsupport::OpenMptModule openBytes(const std::vector<uint8_t>& bytes) {
    return testsupport::openModule(bytes.data(), bytes.size());
}

// A sine at middle C, 84 frames a period at 22050 Hz, looped over whole periods when asked.
audio::ModuleSample sineSample(bool looped, int periods) {
    audio::ModuleSample s;
    s.name = "sine";
    // Whole periods let the last frame run on into the first. The peak of 20000 stays below the
    // 16-bit limit of 32767. The rate set below comes to 22050 x 261.6256 / 262.5, about 21977 Hz.
    const int frames = 84 * periods;
    for (int i = 0; i < frames; ++i)
        s.pcm.push_back(static_cast<int16_t>(std::lround(20000.0 * std::sin(2 * M_PI * i / 84.0))));
    // 84 frames a period is 262.5 Hz at 22050 Hz: middle C plays a little slower.
    s.middleCRate = static_cast<uint32_t>(std::lround(22050.0 * 261.6256 / 262.5));
    // loopEnd lies one past the last looped frame: ten periods give a loop from 0 to 840. A
    // one-shot leaves both fields as ModuleSample sets them.
    if (looped) {
        s.loopStart = 0;
        s.loopEnd = static_cast<uint32_t>(frames);
    }
    return s;
}

// orders x one 64-row pattern, one note at the top of channel 0.
ModuleSong song(int orders, int note, bool looped) {
    ModuleSong s;
    s.title = "test";
    s.channels = 2;
    s.speed = 6;
    s.tempo = 125;
    // The looped sample has 10 periods, 840 frames. The one-shot has 30, 2520 frames, and so rings
    // out long before its pattern ends.
    s.samples = {sineSample(looped, looped ? 10 : 30)};
    audio::ModulePattern p;
    p.rows = 64;
    // One cell for each row and channel. The pattern is not told its width, so at() takes the
    // channel count as its last argument, and the 2 here must agree with s.channels.
    p.cells.assign(64 * 2, ModuleCell{});
    // Note, sample and volume. Samples count from 1, so 1 names the single sample above; 48 is
    // below the highest volume, 64.
    p.at(0, 0, 2) = {note, 1, 48};
    s.patterns = {p};
    // Each order plays pattern 0 again, which makes the song orders x 64 rows long.
    s.orders.assign(static_cast<size_t>(orders), 0);
    return s;
}

std::vector<float> renderStereo(openmpt_module* m, int rate, double seconds) {
    // Two floats a frame, left then right.
    std::vector<float> lr(static_cast<size_t>(2 * rate * seconds));
    size_t done = 0;
    while (done < lr.size()) {
        // libopenmpt counts in frames while the vector counts in floats, so the room left is
        // halved here and the result doubled below. It may deliver less than was asked, hence the
        // loop; 0 means the song is over.
        const size_t n =
            openmpt_module_read_interleaved_float_stereo(m, rate, (lr.size() - done) / 2, lr.data() + done);
        if (n == 0)
            break;
        done += 2 * n;
    }
    // Drops the part that was never rendered, so that a test measuring back from the end meets
    // rendered sound and not the zeros the vector began with.
    lr.resize(done);
    return lr;
}

struct Format {
    // The name libopenmpt reports for the format, also used to tell the two apart in failure
    // messages.
    const char* type;
    std::vector<uint8_t> (*write)(const ModuleSong&);
};
const Format FORMATS[] = {{"it", audio::writeImpulseModule}, {"xm", audio::writeExtendedModule}};

TEST(ModuleWriter, TenOrdersOf64RowsAt125And6Last76800Ms) {
    for (const Format& f : FORMATS) {
        const testsupport::OpenMptModule m = openBytes(f.write(song(10, 60, true)));
        ASSERT_TRUE(m) << f.type;
        EXPECT_EQ(takeString(openmpt_module_get_metadata(m.get(), "type")), f.type);
        EXPECT_EQ(openmpt_module_get_num_orders(m.get()), 10) << f.type;
        EXPECT_EQ(openmpt_module_get_current_speed(m.get()), 6) << f.type;
        EXPECT_EQ(openmpt_module_get_current_tempo(m.get()), 125) << f.type;
        // 10 orders x 64 rows x 6 ticks x 2.5 / 125 s a tick = 76.8 s.
        EXPECT_NEAR(openmpt_module_get_duration_seconds(m.get()), 76.8, 1e-6) << f.type;
    }
}

TEST(ModuleWriter, NotesPlayAtTheirPitch) {
    for (const Format& f : FORMATS)
        for (int note : {57, 69, 76}) {
            const testsupport::OpenMptModule m = openBytes(f.write(song(1, note, true)));
            ASSERT_TRUE(m) << f.type;
            const std::vector<float> lr = renderStereo(m.get(), 48000, 1.0);
            // The strongest frequency within 3% of the note, over half a second.
            const double expected = 440.0 * std::pow(2.0, (note - 69) / 12.0);
            double best = 0, bestHz = 0;
            // The scan moves in steps of 0.05% and the check below allows 0.3%, six steps. A note
            // one semitone off differs by about 6%, so its peak lies outside the scan.
            for (double hz = expected * 0.97; hz <= expected * 1.03; hz += expected * 0.0005) {
                // Correlates the sound with a turning unit vector. The size of the sum does not
                // depend on the phase at which the note began, so no alignment is needed.
                std::complex<double> acc = 0, turn = 1;
                const std::complex<double> step = std::polar(1.0, -2 * M_PI * hz / 48000.0);
                // Skips the first 0.2 s, where the note starts, and takes 24000 frames of the left
                // channel. The last frame read is 33599, well inside the 48000 rendered.
                for (size_t i = 9600; i < 9600 + 24000; ++i, turn *= step)
                    acc += static_cast<double>(lr[2 * i]) * turn;
                if (std::abs(acc) > best) {
                    best = std::abs(acc);
                    bestHz = hz;
                }
            }
            EXPECT_NEAR(bestHz, expected, expected * 0.003) << f.type << " note " << note;
        }
}

TEST(ModuleWriter, LoopedSamplesHoldAndOneShotsEnd) {
    for (const Format& f : FORMATS)
        for (bool looped : {true, false}) {
            const testsupport::OpenMptModule m = openBytes(f.write(song(1, 60, looped)));
            ASSERT_TRUE(m) << f.type;
            // The pattern lasts 7.68 s; the one-shot sample 0.11 s.
            const std::vector<float> lr = renderStereo(m.get(), 48000, 7.0);
            double late = 0;
            // The last 9600 floats are 4800 frames, 0.1 s of both channels, ending at 7.0 s and so
            // before the pattern does at 7.68 s.
            for (size_t i = lr.size() - 9600; i < lr.size(); ++i)
                late += static_cast<double>(lr[i]) * lr[i];
            if (looped)
                EXPECT_GT(late, 1.0) << f.type << ": the held note died";
            else
                EXPECT_LT(late, 1e-6) << f.type << ": the one-shot rang on";
        }
}

TEST(ModuleWriter, CutsStopTheNote) {
    for (const Format& f : FORMATS) {
        ModuleSong s = song(1, 60, true);
        // Row 8 of channel 0. The other fields of the cell stay as they were, so the cut alone has
        // to silence the looped sample, which would otherwise sound to the end of the pattern.
        s.patterns[0].at(8, 0, 2).note = audio::NOTE_CUT;
        const testsupport::OpenMptModule m = openBytes(f.write(s));
        ASSERT_TRUE(m) << f.type;
        const std::vector<float> lr = renderStereo(m.get(), 48000, 2.0);
        double after = 0;
        // The 0.04 s between the cut and the measurement are two ticks at tempo 125, room for the
        // note to die away.
        for (size_t i = 2 * 48000; i < lr.size(); ++i) // from 1 s, rows 8 and on are at 0.96 s
            after += static_cast<double>(lr[i]) * lr[i];
        EXPECT_LT(after, 1e-6) << f.type;
    }
}

TEST(ModuleWriter, ChannelPanningReachesBothFormats) {
    for (const Format& f : FORMATS) {
        ModuleSong s = song(1, 60, true);
        s.channelPanning = {0, 64}; // channel 0 hard left
        const testsupport::OpenMptModule m = openBytes(f.write(s));
        ASSERT_TRUE(m) << f.type;
        const std::vector<float> lr = renderStereo(m.get(), 48000, 1.0);
        // Sums of squares, so these are energies: ten times the energy is about 3.2 times the
        // amplitude.
        double left = 0, right = 0;
        for (size_t i = 0; i + 1 < lr.size(); i += 2) {
            left += static_cast<double>(lr[i]) * lr[i];
            right += static_cast<double>(lr[i + 1]) * lr[i + 1];
        }
        EXPECT_GT(left, 10.0 * right) << f.type;
    }
}

TEST(ModuleWriter, SpeedAndTempoLiveInTheHeader) {
    ModuleSong s = song(3, 60, true);
    s.speed = 5;
    s.tempo = 140;
    const std::vector<uint8_t> it = audio::writeImpulseModule(s);
    // Makes the reads below valid: the order list starts at 0xC0 and its fourth entry is the last
    // byte looked at.
    ASSERT_GT(it.size(), 0xC0u + 4);
    EXPECT_EQ(it[0x32], 5);   // initial speed
    EXPECT_EQ(it[0x33], 140); // initial tempo
    EXPECT_EQ(it[0x20], 4);   // three orders and the end mark
    EXPECT_EQ(it[0xC0 + 3], 255);
    EXPECT_EQ(it[0x22], 0); // no instruments: notes name samples
    const std::vector<uint8_t> xm = audio::writeExtendedModule(s);
    ASSERT_GT(xm.size(), 80u);
    // The XM header keeps these as 16-bit little-endian numbers. The values are below 256, so the
    // low byte holds each one whole.
    EXPECT_EQ(xm[64], 3);   // song length
    EXPECT_EQ(xm[76], 5);   // default speed
    EXPECT_EQ(xm[78], 140); // default tempo
}

TEST(ModuleWriter, SongsTheFormatsCannotHoldGiveNoBytes) {
    struct Case {
        const char* what;
        // Changes one thing in a song that both writers accept, so a refusal can be put down to
        // that change.
        void (*spoil)(ModuleSong&);
        bool it, xm; // refused by each writer
    };
    // The flags differ where the formats do. IT takes 33 channels and note 108, which XM refuses;
    // XM takes 201 patterns, which IT refuses. The added order 1 names nothing because pattern 0
    // is the only one.
    const Case cases[] = {
        {"no orders", [](ModuleSong& s) { s.orders.clear(); }, true, true},
        {"an order naming no pattern", [](ModuleSong& s) { s.orders.push_back(1); }, true, true},
        {"a pattern of the wrong size", [](ModuleSong& s) { s.patterns[0].cells.pop_back(); }, true, true},
        {"tempo 20", [](ModuleSong& s) { s.tempo = 20; }, true, true},
        {"speed 0", [](ModuleSong& s) { s.speed = 0; }, true, true},
        {"a sample that does not exist", [](ModuleSong& s) { s.patterns[0].cells[0].sample = 2; }, true,
         true},
        {"volume 65", [](ModuleSong& s) { s.patterns[0].cells[0].volume = 65; }, true, true},
        {"33 channels",
         [](ModuleSong& s) {
             s.channels = 33;
             // The cells grow with the channel count. Otherwise the pattern would have the wrong
             // size and be refused for that instead.
             s.patterns[0].cells.assign(64 * 33, ModuleCell{});
         },
         false, true},
        {"65 channels",
         [](ModuleSong& s) {
             s.channels = 65;
             s.patterns[0].cells.assign(64 * 65, ModuleCell{});
         },
         true, true},
        {"a note above B-7", [](ModuleSong& s) { s.patterns[0].cells[0].note = 108; }, false, true},
        {"a note above the IT range", [](ModuleSong& s) { s.patterns[0].cells[0].note = 120; }, true, true},
        {"201 patterns", [](ModuleSong& s) { s.patterns.resize(201, s.patterns[0]); }, true, false},
    };
    for (const Case& c : cases) {
        // A fresh song for each case keeps the changes from adding up.
        ModuleSong s = song(1, 60, true);
        c.spoil(s);
        // Works both ways: where the flag is false, the writer has to give bytes.
        EXPECT_EQ(audio::writeImpulseModule(s).empty(), c.it) << c.what;
        EXPECT_EQ(audio::writeExtendedModule(s).empty(), c.xm) << c.what;
    }
}

} // namespace
