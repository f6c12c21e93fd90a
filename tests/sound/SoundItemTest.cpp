// Sound items and their loader: the scales in library units, which names become samples,
// and what an item does to a channel it no longer owns.
#include "sound/SoundItem.h"

#include "SoundTestFixture.h"
#include "sound/SoundLoader.h"

using namespace platform;

namespace {

// Volume scales by 2.54 and drops the fraction: 40 gives 101.6, so 101, and 1 gives 2. Pan has its
// centre at 127 and its ends at 0 and 254; the half-way values 63 and 191 lie 64 to either side of
// the centre.
TEST(SoundScale, VolumesAndPansInLibraryUnitsTruncate) {
    struct Case {
        int value;
        int library;
    };
    const Case volumes[] = {{100, 254}, {50, 127}, {40, 101}, {10, 25}, {1, 2}, {0, 0}};
    for (const Case& c : volumes) {
        EXPECT_EQ(toLibraryVolume(c.value), c.library) << c.value;
    }
    const Case pans[] = {{-100, 0}, {0, 127}, {100, 254}, {-50, 63}, {50, 191}};
    for (const Case& c : pans) {
        EXPECT_EQ(toLibraryPan(c.value), c.library) << c.value;
    }
}

// These tests open the sound library themselves and use soundLoader without a manager, so each one
// has to release the items it loads.
class SoundLoaderTest : public soundtest::SoundManagerFixture {};

// Every file holds the same WAV bytes, so only the name can decide the outcome. Case must match
// exactly, but the spelling may stand anywhere in the name: h.wav.it counts as a sample.
TEST_F(SoundLoaderTest, OnlyTheThreeExactSpellingsMakeSamples) {
    ASSERT_EQ(FSOUND_Init(44100, 64, 0), 1);
    const std::string wav = soundtest::wavBytes(22050, 1, soundtest::tone(441, 1, 440, 22050, 8000));
    struct Case {
        const char* name;
        bool sample;
    };
    const Case cases[] = {{"a.wav", true},  {"b.WAV", true},    {"c.ogg", true},
                          {"d.Wav", false}, {"e.wAV", false},   {"f.OGG", false},
                          {"g.it", false},  {"h.wav.it", true}, {"sounds\\i.wav", true}};
    for (const Case& c : cases) {
        std::string path = c.name;
        // Only the path written to disk gets forward slashes; the loader is given the name with
        // its backslash.
        std::replace(path.begin(), path.end(), '\\', '/');
        dir.write(path, wav);
        EXPECT_EQ(isSampleName(String(c.name)), c.sample) << c.name;
        SoundItem* item = nullptr;
        const HRESULT hr = soundLoader.load(String(c.name), item, "zorp.pak");
        if (c.sample) {
            ASSERT_EQ(hr, 0) << c.name;
            EXPECT_NE(item->sample, nullptr) << c.name;
            EXPECT_EQ(item->song, nullptr) << c.name;
        } else if (hr == 0) {
            // The module library may read WAV bytes itself; either way no sample is made.
            EXPECT_EQ(item->sample, nullptr) << c.name;
            EXPECT_NE(item->song, nullptr) << c.name;
        } else {
            EXPECT_EQ(hr, E_FAIL) << c.name;
            EXPECT_EQ(item, nullptr) << c.name;
        }
        // After a failed load item is null, so release has to accept null and still return 0.
        EXPECT_EQ(soundLoader.release(String(c.name), item), 0);
    }
    EXPECT_EQ(FSOUND_GetMaxSamples(), 0) << "release frees the samples";
    EXPECT_EQ(soundLoader.release(String(), nullptr), 0);

    // The pointer starts as a non-null junk value, so finding null afterwards proves that a failed
    // load clears it.
    SoundItem* item = reinterpret_cast<SoundItem*>(1);
    EXPECT_LT(soundLoader.load(String("missing.wav"), item, "zorp.pak"), 0);
    EXPECT_EQ(item, nullptr);
    // The file exists but has no sound data after its header, so the load fails in decoding and
    // not in reading.
    dir.write("broken.wav", "RIFF....WAVE");
    EXPECT_EQ(soundLoader.load(String("broken.wav"), item, "zorp.pak"), E_FAIL);
    EXPECT_EQ(item, nullptr);
}

// An item remembers its channel number after its sound has ended, and the library may give that
// channel to another sound. ownsChannel tells whether the channel still holds this item's sample,
// and stop, pause and setVolume must do nothing when it does not.
TEST_F(SoundLoaderTest, AnItemLeavesAChannelTakenOverAlone) {
    soundtest::DiskAudio disk(dir);
    ASSERT_EQ(FSOUND_Init(44100, 4, 0), 1);
    writeWav("short.wav", 220);
    writeWav("long.wav", 22050);
    SoundItem* shortItem = nullptr;
    SoundItem* longItem = nullptr;
    ASSERT_EQ(soundLoader.load(String("short.wav"), shortItem, "zorp.pak"), 0);
    ASSERT_EQ(soundLoader.load(String("long.wav"), longItem, "zorp.pak"), 0);
    EXPECT_FALSE(shortItem->ownsChannel()) << "not played yet";
    shortItem->play(false);
    EXPECT_EQ(shortItem->channel, 0);
    EXPECT_TRUE(shortItem->ownsChannel());
    ASSERT_TRUE(soundtest::waitForMixedFrames(4096));
    EXPECT_FALSE(shortItem->isPlaying()) << "ended";
    EXPECT_TRUE(shortItem->ownsChannel()) << "the ended channel still holds it";

    // Both items now have channel 0 recorded. Without the ownership test, the three calls on
    // shortItem below would silence or pause longItem.
    longItem->play(true);
    ASSERT_EQ(longItem->channel, 0) << "the free channel goes to the next sound";
    EXPECT_FALSE(shortItem->ownsChannel());
    shortItem->stop();
    shortItem->pause();
    shortItem->setVolume(0);
    EXPECT_TRUE(longItem->isPlaying());
    EXPECT_EQ(FSOUND_IsPlaying(0), 1);
    longItem->pause();
    EXPECT_TRUE(longItem->isPlaying()) << "a paused sound still counts as playing";
    longItem->resume();
    longItem->stop();
    EXPECT_FALSE(longItem->isPlaying());
    // Neither item came from a cache, so the test frees them by hand.
    soundLoader.release(String(), shortItem);
    soundLoader.release(String(), longItem);
}

// Length is counted at the sample's own rate: 110250 / 11025 = 10 s. Dividing by the mixer's 44100
// would give 2.5 s.
TEST_F(SoundLoaderTest, ASampleMeasuresItsPlayInItsOwnRate) {
    soundtest::DiskAudio disk(dir);
    ASSERT_EQ(FSOUND_Init(44100, 4, 0), 1);
    // 10 s at 11025 Hz.
    writeWav("slow.wav", 110250, 11025);
    SoundItem* item = nullptr;
    ASSERT_EQ(soundLoader.load(String("slow.wav"), item, "zorp.pak"), 0);
    musicLengthMs = -1;
    EXPECT_EQ(item->progress(), 0.0f) << "no channel yet";
    EXPECT_EQ(musicLengthMs, -1) << "and the measures untouched";
    item->play(false);
    // 22050 frames at 44100 Hz are 500 ms, which leaves some slack above the 400 ms asked for
    // below.
    ASSERT_TRUE(soundtest::waitForMixedFrames(22050));
    const float fraction = item->progress();
    EXPECT_FLOAT_EQ(musicLengthMs, 10000.0f);
    EXPECT_GT(musicPositionMs, 400.0f);
    EXPECT_LT(musicPositionMs, 10000.0f);
    EXPECT_FLOAT_EQ(fraction, musicPositionMs / musicLengthMs);
    soundLoader.release(String(), item);
}

// A pattern counts each time the order list names it. In the third case 32 + 48 + 48 = 128 rows,
// each 3000 / (150 * 0.4) = 50 ms, make 6400 ms. In the fourth 1 + 64 + 16 = 81 rows of 4000 /
// (200 * 0.4) = 50 ms make 4050 ms.
TEST_F(SoundLoaderTest, ASongsLengthIsItsRowsAtTheCurrentTempo) {
    ASSERT_EQ(FSOUND_Init(44100, 8, 0), 1);
    struct Case {
        bool impulse;
        int tempo;
        int speed;
        std::vector<int> patterns;
        std::vector<int> orders;
        float lengthMs;
    };
    // A row lasts 1000 * speed / (tempo * 0.4) ms: 120 ms at 125 BPM and speed 6.
    const Case cases[] = {
        {true, 125, 6, {64}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 76800},
        {false, 125, 6, {64}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 76800},
        {true, 150, 3, {32, 48}, {0, 1, 1}, 128 * 50},
        {false, 200, 4, {16, 64, 1}, {2, 1, 0}, 81 * 50},
    };
    for (const Case& c : cases) {
        // Both module formats are written under the same name, so the loader has to tell them
        // apart by their bytes.
        dir.write("song.mod", soundtest::moduleBytes(c.impulse, c.tempo, c.speed, c.patterns, c.orders));
        SoundItem* item = nullptr;
        ASSERT_EQ(soundLoader.load(String("song.mod"), item, "zorp.pak"), 0);
        ASSERT_NE(item->song, nullptr);
        item->play(true);
        EXPECT_LT(item->progress(), 0.5f);
        EXPECT_FLOAT_EQ(musicLengthMs, c.lengthMs) << c.tempo;
        EXPECT_LT(musicPositionMs, 2000.0f) << "just started";
        // Half-way through the order list.
        item->seekSong(0.5f);
        const float fraction = item->progress();
        EXPECT_GT(fraction, 0.0f);
        EXPECT_FLOAT_EQ(fraction, musicPositionMs / musicLengthMs);
        item->stop();
        // Once the song has stopped, the position is set to the full length and no longer read
        // from the library.
        EXPECT_EQ(item->progress(), 1.0f) << "a stopped song counts as played through";
        EXPECT_FLOAT_EQ(musicPositionMs, c.lengthMs);
        soundLoader.release(String(), item);
    }
}

TEST_F(SoundLoaderTest, ASongWithoutATempoHasNoLength) {
    ASSERT_EQ(FSOUND_Init(44100, 8, 0), 1);
    dir.write("song.it", soundtest::moduleBytes(true, 125, 6, {64}, {0}));
    SoundItem* item = nullptr;
    ASSERT_EQ(soundLoader.load(String("song.it"), item, "zorp.pak"), 0);
    item->play(true);
    // With the library closed under it, every query of the song fails and answers 0.
    FSOUND_Close();
    // Both start at 5, so the zeros below must have been written by progress(). The song no longer
    // plays, so the position takes the value of the length, which is 0.
    musicLengthMs = 5;
    musicPositionMs = 5;
    EXPECT_EQ(item->progress(), 1.0f);
    EXPECT_EQ(musicLengthMs, 0.0f) << "no division by a tempo of 0";
    EXPECT_EQ(musicPositionMs, 0.0f);
    EXPECT_FALSE(item->isPlaying());
    // No result to compare: seeking and then releasing an item whose library is closed only has to
    // return without a crash.
    item->seekSong(0.5f);
    soundLoader.release(String(), item);
}

} // namespace
