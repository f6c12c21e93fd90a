// The built data pack's sounds: every effect and tune is there; the effects are 22050 Hz
// 16-bit mono PCM WAV files of the lengths the game's timing relies on, peaking just under
// -3 dBFS at one loudness, the loops joining without a click, the one-shots starting and
// ending at rest, the bonus jingles rising and no two effects alike; the tunes open in
// libopenmpt as the format their names say, last as long as their rows say, never change
// tempo or speed, and play on across their loop.
#include "framework/PackReader.h"

#include "support/OpenMptModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::takeString;

// Reads the sounds and tunes out of the built pack and measures them. SetUpTestSuite copies the
// raw bytes of each entry into files, then parses those under the sounds folder into effects under
// the same names; the tests share both maps. The effects are judged on their decoded samples with
// the small signal helpers below, which give levels in dB, spectra and pitches. The tunes stay as
// bytes, and forEachTune opens each one anew with libopenmpt, so a test may seek or play without
// disturbing another.
const std::string PACK_PATH = std::string(QUIB_BIN_DIR) + "/../content/zorp.pak";
constexpr int RATE = 22050;

// A string shorter than head is no trouble: compare takes only the characters there are and
// reports a difference.
bool hasPrefix(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}
bool hasSuffix(const std::string& s, const std::string& tail) {
    // The size test must come first, since the unsigned subtraction would wrap for a shorter
    // string and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> soundEntries() {
    std::ifstream in(std::string(QUIB_FIXTURES_DIR) + "/sound-entries.txt");
    std::vector<std::string> names;
    // Blank lines are skipped, so only real names reach the count of 70 checked later.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// A WAV file read strictly: the RIFF size, the PCM format chunk and its derived fields, and
// a data chunk of whole frames inside the file.
struct Wav {
    std::string problem; // empty when the file is sound
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<float> samples; // the first channel, full scale 1
};

// Little-endian, low byte first: the bytes 0x22 0x56 give 0x5622 = 22050. Going through uint8_t
// keeps bytes of 0x80 and above from turning negative. The caller makes sure that the bytes exist.
uint32_t u16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t u32(const std::string& b, size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

// Stops at the first problem and names it. Samples are added only once every check has passed, so
// a Wav with a problem has none.
Wav parseWav(const std::string& b) {
    Wav w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        w.problem = "no RIFF WAVE header";
        return w;
    }
    // The RIFF size counts what follows its own field, hence the file size less 8.
    if (u32(b, 4) != b.size() - 8) {
        w.problem = "RIFF size does not match the file";
        return w;
    }
    bool haveFormat = false;
    // Walks from chunk to chunk, each an 8-byte header and a body. Fewer than 8 bytes left over
    // end the walk, which then reports a missing data chunk.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = u32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            w.problem = "chunk " + id + " runs past the end";
            return w;
        }
        if (id == "fmt ") {
            // The fields read below reach up to byte 15 of the body.
            if (size < 16) {
                w.problem = "short format chunk";
                return w;
            }
            w.format = static_cast<int>(u16(b, body));
            w.channels = static_cast<int>(u16(b, body + 2));
            w.rate = static_cast<int>(u32(b, body + 4));
            w.bits = static_cast<int>(u16(b, body + 14));
            const uint32_t blockAlign = u16(b, body + 12);
            // For 16-bit mono at 22050 Hz, a frame is 1 * 16 / 8 = 2 bytes and the byte rate
            // 44100. Refusing zero channels here also keeps the remainder and the division in the
            // data branch from dividing by zero.
            if (w.channels < 1 || blockAlign != static_cast<uint32_t>(w.channels * w.bits / 8) ||
                u32(b, body + 8) != w.rate * blockAlign) {
                w.problem = "inconsistent format chunk";
                return w;
            }
            haveFormat = true;
        } else if (id == "data") {
            // The format chunk has to come before the data, as the frame size is taken from it.
            if (!haveFormat || w.bits != 16 || size % (2u * w.channels) != 0) {
                w.problem = "data chunk without a 16-bit format or with a partial frame";
                return w;
            }
            const size_t frames = size / (2u * w.channels);
            // Steps over whole frames and reads the first sample of each, so other channels are
            // ignored. Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
            for (size_t f = 0; f < frames; ++f)
                w.samples.push_back(static_cast<int16_t>(u16(b, body + 2 * f * w.channels)) / 32768.0f);
            return w;
        }
        // Chunks start at even offsets, so an odd body is followed by a pad byte that its size
        // leaves out: a body of 5 bytes advances by 6.
        at = body + size + (size & 1);
    }
    w.problem = "no data chunk";
    return w;
}

float peakDb(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    // Full scale is 0 dB and a peak of 0.708 about -3 dB. Silence or an empty sound gives -200, as
    // zero has no logarithm.
    return peak > 0 ? 20.0f * std::log10(peak) : -200.0f;
}

// Mean square of the loudest window (the whole window for a shorter sound), in dB.
float loudestWindowDb(const std::vector<float>& s, size_t window) {
    // Running totals of the squared samples: sum[i] covers the first i of them, so a window's
    // energy is one subtraction and the search takes a single pass. A sound shorter than the
    // window is padded with zeros and reads lower: 551 frames in a window of 2205 lose about 6 dB.
    std::vector<double> sum(std::max(s.size(), window) + 1, 0.0);
    for (size_t i = 0; i + 1 < sum.size(); ++i)
        sum[i + 1] = sum[i] + (i < s.size() ? static_cast<double>(s[i]) * s[i] : 0.0);
    double best = 0;
    // The last window tried ends exactly on the last sample; a padded sound has just one window.
    for (size_t i = 0; i + window < sum.size(); ++i)
        best = std::max(best, sum[i + window] - sum[i]);
    return best > 0 ? static_cast<float>(10.0 * std::log10(best / window)) : -200.0f;
}

// Indexes wrap at the end of the sound, so a window may run over a loop's join into its start. The
// sound must not be empty, as the remainder is taken by its size.
float windowRmsDb(const std::vector<float>& s, size_t from, size_t count) {
    double e = 0;
    for (size_t i = from; i < from + count; ++i)
        e += static_cast<double>(s[i % s.size()]) * s[i % s.size()];
    return e > 0 ? static_cast<float>(10.0 * std::log10(e / count)) : -200.0f;
}

// The magnitude spectrum (1024 bins) averaged over the sound, Hann windows half overlapping.
std::vector<double> spectrum(const std::vector<float>& s) {
    constexpr size_t N = 2048;
    std::vector<double> power(N / 2, 0.0);
    // Windows start 1024 frames apart and the last ones are filled up with zeros. The max gives an
    // empty sound one window of zeros, and so an all-zero spectrum.
    for (size_t start = 0; start < std::max<size_t>(s.size(), 1); start += N / 2) {
        std::vector<std::complex<double>> a(N);
        for (size_t i = 0; i < N; ++i)
            a[i] = (start + i < s.size() ? s[start + i] : 0.0) * (0.5 - 0.5 * std::cos(2 * M_PI * i / N));
        // Puts the input into bit-reversed order, which the in-place passes below depend on. j
        // counts upwards with its bits mirrored, so i = 1 pairs with 1024; the test i < j swaps
        // each pair once instead of swapping it back.
        for (size_t i = 1, j = 0; i < N; ++i) {
            size_t bit = N >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(a[i], a[j]);
        }
        // Joins transforms of half the length into ones of length len, from 2 up to 2048. wn turns
        // by one step of w for each k, and u and v are copies because both slots are overwritten.
        for (size_t len = 2; len <= N; len <<= 1) {
            const std::complex<double> w = std::polar(1.0, -2 * M_PI / len);
            for (size_t i = 0; i < N; i += len) {
                std::complex<double> wn = 1;
                for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                    const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                }
            }
        }
        // Real input makes the upper half a mirror of the lower, so 1024 bins are enough, each
        // about 10.8 Hz wide. The sums are not divided by the number of windows, which does not
        // matter to cosine.
        for (size_t k = 0; k < N / 2; ++k)
            power[k] += std::abs(a[k]);
    }
    return power;
}

// Compares the shape of two spectra regardless of their loudness: 1 means the same proportions, 0
// no bin in common. An all-zero spectrum gives 1, so a silent effect counts as alike and fails
// NoTwoEffectsAlike. Both vectors must have the same length.
double cosine(const std::vector<double>& a, const std::vector<double>& b) {
    const double ab = std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
    const double aa = std::inner_product(a.begin(), a.end(), a.begin(), 0.0);
    const double bb = std::inner_product(b.begin(), b.end(), b.begin(), 0.0);
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1.0;
}

// The strongest frequency between lo and hi (1 Hz steps) over frames [from, from + count).
double strongestHz(const std::vector<float>& s, size_t from, size_t count, double lo, double hi) {
    double best = 0, bestHz = 0;
    // Correlates the frames with one rotating unit vector per frequency, so the largest sum marks
    // the pitch. Frames past the end are left out, and the result stays 0 if nothing correlates.
    for (double hz = lo; hz <= hi; hz += 1.0) {
        std::complex<double> acc = 0;
        const std::complex<double> step = std::polar(1.0, -2 * M_PI * hz / RATE);
        std::complex<double> turn = 1;
        for (size_t i = from; i < std::min(s.size(), from + count); ++i, turn *= step)
            acc += static_cast<double>(s[i]) * turn;
        if (std::abs(acc) > best) {
            best = std::abs(acc);
            bestHz = hz;
        }
    }
    return bestHz;
}

// The effects that come many at a time and stand one step quieter.
bool isLight(const std::string& entry) {
    return hasPrefix(entry, "sounds\\brick popup\\") || entry == "sounds\\MENU3.WAV" ||
           entry == "sounds\\Pacdot5.wav";
}
// These names are also listed in LoopsJoinWithoutAClick; a loop missing here would be tested as a
// one-shot that has to start and end at rest.
bool isLoop(const std::string& entry) {
    return entry == "sounds\\ARC_WELD.wav" || entry == "sounds\\ARC_WELD2.wav" ||
           entry == "sounds\\FlyingSaucerSample.wav";
}

// The pack is opened and every sound read once for the whole suite.
class SoundContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PackReader pack;
        // A pack that does not open leaves both maps empty, and EverySoundAndTuneIsPacked reports
        // it through packOpened.
        if (!pack.open(PACK_PATH.c_str()))
            return;
        packOpened = true;
        for (int i = 0; i < pack.entries.count; ++i) {
            const PackEntry& entry = *pack.entries.at(i);
            const std::string name(entry.name.view());
            if (!hasPrefix(name, "sounds\\") && !hasPrefix(name, "music\\"))
                continue;
            std::string bytes(entry.size, '\0');
            size_t got = 0;
            // An entry goes in only when it was read in full; one cut short stays out and shows up
            // as not in the pack.
            if (pack.file.seek(entry.offset) && pack.file.read(bytes.data(), bytes.size(), got) &&
                got == bytes.size())
                files[name] = bytes;
        }
        for (const auto& [name, bytes] : files)
            if (hasPrefix(name, "sounds\\"))
                effects[name] = parseWav(bytes);
    }
    static void TearDownTestSuite() {
        files.clear();
        effects.clear();
    }

    // Calls check(entry name, module) for every tune of the pack, each opened afresh.
    template <class Check> static void forEachTune(Check check) {
        // An ASSERT inside check leaves only that call and the next tune still runs, whereas a
        // tune that does not open ends the whole loop. The module pointer is for use during the
        // call only.
        for (const auto& [name, bytes] : files) {
            if (!hasPrefix(name, "music\\"))
                continue;
            const testsupport::OpenMptModule mod = testsupport::openModule(bytes.data(), bytes.size());
            ASSERT_TRUE(mod) << name;
            check(name, mod.get());
        }
    }

    static bool packOpened;
    static std::map<std::string, std::string> files;
    static std::map<std::string, Wav> effects;
};
bool SoundContentTest::packOpened = false;
std::map<std::string, std::string> SoundContentTest::files;
std::map<std::string, Wav> SoundContentTest::effects;

TEST_F(SoundContentTest, EverySoundAndTuneIsPacked) {
    ASSERT_TRUE(packOpened) << PACK_PATH;
    const std::vector<std::string> names = soundEntries();
    ASSERT_EQ(names.size(), 70u);
    for (const std::string& name : names)
        EXPECT_TRUE(files.count(name)) << "not in the pack: " << name;
    // With all 70 listed names found and none listed twice, equal sizes leave no room for an extra
    // entry. The 66 effects leave 4 tunes.
    EXPECT_EQ(files.size(), names.size()) << "the pack holds sounds the inventory does not name";
    EXPECT_EQ(effects.size(), 66u);
}

TEST_F(SoundContentTest, EffectsAre22050HzMono16BitPcm) {
    // Without effects the loop would pass without having checked anything.
    ASSERT_FALSE(effects.empty());
    for (const auto& [name, wav] : effects) {
        EXPECT_EQ(wav.problem, "") << name;
        EXPECT_EQ(wav.format, 1) << name;
        EXPECT_EQ(wav.channels, 1) << name;
        EXPECT_EQ(wav.rate, RATE) << name;
        EXPECT_EQ(wav.bits, 16) << name;
    }
}

TEST_F(SoundContentTest, EffectLengthsFitTheirPlaces) {
    struct Rule {
        const char* prefix;
        double shortest, longest; // seconds, both inclusive
    };
    const Rule rules[] = {
        {"sounds\\brick popup\\", 0.005, 0.0599}, // many a second as the bricks pop in
        {"sounds\\SquarePickup", 0.1, 0.7},       // under their 0.7 s messages
        {"sounds\\electricity.wav", 1.495, 1.505},
        {"sounds\\brick blaster.wav", 0.695, 0.705}, // the bolt's flight until it strikes
        {"sounds\\LevelOn.wav", 1.0, 3.0},           // within the bat's assembly
        {"sounds\\", 0.01, 3.0},
    };
    // All matching rules apply, not just the first, and the last row matches every effect. A
    // SquarePickup sound of 0.8 s passes the general row but fails its own, and a brick popup is
    // held to 0.01 to 0.0599 s by the two together.
    for (const auto& [name, wav] : effects)
        for (const Rule& rule : rules)
            if (hasPrefix(name, rule.prefix)) {
                const double seconds = static_cast<double>(wav.samples.size()) / RATE;
                EXPECT_GE(seconds, rule.shortest) << name;
                EXPECT_LE(seconds, rule.longest) << name;
            }
}

TEST_F(SoundContentTest, PeaksSitJustUnderMinus3Dbfs) {
    for (const auto& [name, wav] : effects) {
        const float peak = peakDb(wav.samples);
        // The extra 0.01 dB allows for rounding. The light sounds are held to the same peaks, so
        // their lower level has to show in the loudness test.
        EXPECT_LE(peak, -2.99f) << name;
        EXPECT_GE(peak, -7.0f) << name;
    }
}

TEST_F(SoundContentTest, LoudnessIsMatched) {
    // The plain mean square of the loudest 100 ms: the common level within 5 dB, the light
    // ticks and blips below it but still audible.
    std::map<std::string, float> loudness;
    std::vector<float> full;
    for (const auto& [name, wav] : effects) {
        // RATE / 10 is 2205 frames, or 100 ms.
        loudness[name] = loudestWindowDb(wav.samples, RATE / 10);
        if (!isLight(name))
            full.push_back(loudness[name]);
    }
    ASSERT_FALSE(full.empty());
    std::sort(full.begin(), full.end());
    // Only the full-level effects set the median, so the many light ones cannot pull it down. At a
    // median of -12 dB the others may lie between -17 and -7, the light ones between -24 and -14.
    const float median = full[full.size() / 2];
    for (const auto& [name, level] : loudness) {
        if (isLight(name)) {
            EXPECT_LE(level, median - 2.0f) << name;
            EXPECT_GE(level, median - 12.0f) << name;
        } else {
            EXPECT_NEAR(level, median, 5.0f) << name;
        }
    }
}

TEST_F(SoundContentTest, LoopsJoinWithoutAClick) {
    for (const char* name :
         {"sounds\\ARC_WELD.wav", "sounds\\ARC_WELD2.wav", "sounds\\FlyingSaucerSample.wav"}) {
        // A missing name would give an empty Wav here, which the size check on the next line stops
        // before front and back are used.
        const std::vector<float>& s = effects[name].samples;
        ASSERT_GT(s.size(), 4410u) << name;
        // The step from the last frame to the first is no bigger than the loop's ordinary steps.
        std::vector<float> steps;
        for (size_t i = 0; i + 1 < s.size(); ++i)
            steps.push_back(std::fabs(s[i + 1] - s[i]));
        std::sort(steps.begin(), steps.end());
        // Compares with the 99th percentile of the steps rather than the largest, so one rare jump
        // inside the loop cannot excuse a jump at the join.
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]) << name;
        // Nor does the level dip or swell there: 10 ms across the join against all others.
        const size_t window = RATE / 100;
        std::vector<float> levels;
        for (size_t at = 0; at + window <= s.size(); at += window)
            levels.push_back(windowRmsDb(s, at, window));
        std::sort(levels.begin(), levels.end());
        // Starts half a window before the end and wraps: the last 110 frames and the first 110.
        const float across = windowRmsDb(s, s.size() - window / 2, window);
        EXPECT_GE(across, levels.front() - 1.0f) << name;
        EXPECT_LE(across, levels.back() + 1.0f) << name;
        EXPECT_GT(levels[levels.size() / 2], -30.0f) << name << " is near silent";
    }
}

TEST_F(SoundContentTest, OneShotsStartAndEndAtRest) {
    for (const auto& [name, wav] : effects) {
        // Loops are meant to run on and need not rest at their ends, and an empty sound has no
        // front or back.
        if (isLoop(name) || wav.samples.empty())
            continue;
        EXPECT_LE(std::fabs(wav.samples.front()), 0.01f) << name;
        EXPECT_LE(std::fabs(wav.samples.back()), 0.01f) << name;
        const double mean = std::accumulate(wav.samples.begin(), wav.samples.end(), 0.0) / wav.samples.size();
        EXPECT_LE(std::fabs(mean), 0.01) << name << " carries an offset";
    }
}

TEST_F(SoundContentTest, BonusJinglesRiseInPitch) {
    // The held last note of each jingle, a step above the one before.
    double previous = 0;
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "sounds\\SquarePickup" + std::to_string(i) + ".wav";
        const std::vector<float>& s = effects[name].samples;
        // The pitch is measured from 0.2 to 0.4 s, frames 4410 to 8820, so the sound must be
        // longer than that.
        ASSERT_GT(s.size(), static_cast<size_t>(RATE * 2 / 5)) << name;
        const double hz = strongestHz(s, RATE / 5, RATE / 5, 900, 2300);
        // A semitone is a ratio of about 1.059, so 1.04 accepts a rise that small and still allows
        // for the 1 Hz search steps: after 1000 Hz the next note must lie above 1040.
        EXPECT_GT(hz, previous * 1.04) << name;
        previous = hz;
    }
}

TEST_F(SoundContentTest, NoTwoEffectsAlike) {
    std::vector<std::pair<std::string, std::vector<double>>> spectra;
    std::set<std::string> contents;
    for (const auto& [name, wav] : effects) {
        // insert reports false when the same bytes are already in the set.
        EXPECT_TRUE(contents.insert(files[name]).second) << name << " repeats another effect's bytes";
        spectra.emplace_back(name, spectrum(wav.samples));
    }
    // Each unordered pair is compared once, 66 * 65 / 2 = 2145 in all, with the spectra worked out
    // beforehand.
    for (size_t a = 0; a < spectra.size(); ++a)
        for (size_t b = a + 1; b < spectra.size(); ++b)
            EXPECT_LT(cosine(spectra[a].second, spectra[b].second), 0.97)
                << spectra[a].first << " and " << spectra[b].first << " sound alike";
}

TEST_F(SoundContentTest, TunesOpenAsTheirFormat) {
    int tunes = 0;
    forEachTune([&](const std::string& name, openmpt_module* m) {
        ++tunes;
        EXPECT_EQ(takeString(openmpt_module_get_metadata(m, "type")), hasSuffix(name, ".it") ? "it" : "xm")
            << name;
        EXPECT_LE(files[name].size(), 512u * 1024u) << name << " is too big to start at once";
    });
    EXPECT_EQ(tunes, 4);
}

TEST_F(SoundContentTest, TuneLengthFollowsTheRowRule) {
    std::set<int> beats; // quarter notes a minute: each tune its own tempo
    forEachTune([&](const std::string& name, openmpt_module* m) {
        const int orders = openmpt_module_get_num_orders(m);
        // The module is freshly opened, so these are the values it starts with.
        const int speed = openmpt_module_get_current_speed(m);
        const int tempo = openmpt_module_get_current_tempo(m);
        ASSERT_GT(orders, 0) << name;
        ASSERT_GT(speed, 0) << name;
        ASSERT_GT(tempo, 0) << name;
        long rows = 0;
        for (int i = 0; i < orders; ++i)
            rows += openmpt_module_get_pattern_num_rows(m, openmpt_module_get_order_pattern(m, i));
        // A tick lasts 2.5 / tempo seconds and a row takes speed ticks. At tempo 125 and speed 6 a
        // row is 0.12 s, and 500 rows make 60 s. The library's own figure may differ by one row.
        const double ruleSeconds = rows * speed * 2.5 / tempo;
        const double rowSeconds = speed * 2.5 / tempo;
        EXPECT_NEAR(ruleSeconds, openmpt_module_get_duration_seconds(m), rowSeconds) << name;
        EXPECT_GE(ruleSeconds, 45.0) << name;
        EXPECT_LE(ruleSeconds, 90.0) << name;
        // With four rows to the quarter note this gives 125 for tempo 125 at speed 6. The division
        // drops fractions, so tunes less than one beat apart can collide.
        EXPECT_TRUE(beats.insert(tempo * 6 / speed).second) << name << " shares its tempo";
    });
}

TEST_F(SoundContentTest, TunesNeverChangeTempoSpeedOrPosition) {
    forEachTune([&](const std::string& name, openmpt_module* m) {
        // The commands that set speed or tempo, jump or break, in each format's letters.
        const std::string forbidden = hasSuffix(name, ".it") ? "ATBC" : "FBD";
        const int patterns = openmpt_module_get_num_patterns(m);
        const int channels = openmpt_module_get_num_channels(m);
        for (int p = 0; p < patterns; ++p)
            for (int row = 0; row < openmpt_module_get_pattern_num_rows(m, p); ++row)
                for (int c = 0; c < channels; ++c) {
                    // In .it files A sets the speed, T the tempo, B jumps and C breaks; in .xm
                    // files F sets speed or tempo, B jumps and D breaks.
                    const std::string effect = takeString(openmpt_module_format_pattern_row_channel_command(
                        m, p, row, c, OPENMPT_MODULE_COMMAND_EFFECT));
                    EXPECT_EQ(effect.find_first_of(forbidden), std::string::npos)
                        << name << " pattern " << p << " row " << row << " channel " << c << ": " << effect;
                }
        const int orders = openmpt_module_get_num_orders(m);
        for (int i = 0; i < orders; ++i) {
            const int pattern = openmpt_module_get_order_pattern(m, i);
            EXPECT_GE(pattern, 0) << name << " order " << i;
            EXPECT_LT(pattern, patterns) << name << " order " << i << " is not a pattern";
        }
        // Taken before the seek, to be compared with the values at the start of the last order.
        const int speed = openmpt_module_get_current_speed(m), tempo = openmpt_module_get_current_tempo(m);
        openmpt_module_set_position_order_row(m, orders - 1, 0);
        EXPECT_EQ(openmpt_module_get_current_speed(m), speed) << name;
        EXPECT_EQ(openmpt_module_get_current_tempo(m), tempo) << name;
    });
}

TEST_F(SoundContentTest, TunesPlayOnAcrossTheirLoop) {
    forEachTune([&](const std::string& name, openmpt_module* m) {
        // Minus one repeats without end. It must be set before reading, or the module would stop
        // at its end and the read loop would get no frames.
        openmpt_module_set_repeat_count(m, -1);
        const double length = openmpt_module_get_duration_seconds(m);
        openmpt_module_set_position_seconds(m, length - 3.0);
        // At 44100 Hz, so the cymbals' top octave counts too.
        constexpr int MUSIC_RATE = 2 * RATE;
        std::vector<float> s(static_cast<size_t>(6 * MUSIC_RATE));
        size_t done = 0;
        // A call may deliver fewer frames than asked for, so reading goes on until the 6 s are
        // full. Playing starts 3 s before the end, which puts the join in the middle.
        while (done < s.size()) {
            const size_t n = openmpt_module_read_float_mono(m, MUSIC_RATE, s.size() - done, s.data() + done);
            ASSERT_GT(n, 0u) << name << " stopped at its end";
            done += n;
        }
        // No gap: every 50 ms within a second either side of the join is playing.
        const size_t window = MUSIC_RATE / 20;
        std::vector<float> levels;
        for (size_t at = 0; at + window <= s.size(); at += window)
            levels.push_back(windowRmsDb(s, at, window));
        // Sorted as a copy, because levels must stay in time order for the check around the join.
        std::vector<float> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        const float typical = sorted[sorted.size() / 2];
        EXPECT_GT(typical, -40.0f) << name;
        // Windows are 2205 frames at 44100 Hz, so this covers windows 40 to 79, seconds 2 to 4,
        // with the join at window 60.
        for (size_t i = 2 * MUSIC_RATE / window; i < 4 * MUSIC_RATE / window; ++i)
            EXPECT_GT(levels[i], typical - 24.0f) << name << " falls silent near its loop, window " << i;
    });
}

} // namespace
