// The sound facade over SDL_mixer on SDL's dummy and disk drivers: start-up limits, samples
// keeping their own rate and length, channel choice and ownership, play positions, and what
// volume and pan do to the mixed output.
#include "platform/Sound.h"

#include "support/SoundTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace {

class SoundFacade : public ::testing::Test {
protected:
    void TearDown() override {
        FSOUND_Close();
        failNextSoundInits(0);
    }

    static FSOUND_SAMPLE* load(const std::string& bytes) {
        return FSOUND_Sample_Load(FSOUND_FREE, bytes.data(),
                                  FSOUND_LOADMEMORY | FSOUND_NORMAL | FSOUND_LOOP_OFF, 0,
                                  static_cast<int>(bytes.size()));
    }

    static FMUSIC_MODULE* loadSong(const std::string& bytes) {
        return FMUSIC_LoadSongEx(bytes.data(), 0, static_cast<int>(bytes.size()),
                                 FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL, nullptr, 0);
    }

    testsupport::TempDir dir;
};

TEST_F(SoundFacade, InitKeepsToTheRatesAndChannelCountsItCanMix) {
    EXPECT_FLOAT_EQ(FSOUND_GetVersion(), 3.75f);
    struct Case {
        int rate;
        int channels;
        int result;
    };
    const Case cases[] = {{7999, 64, 0}, {8000, 64, 1},   {192000, 64, 1}, {192001, 64, 0}, {44100, 0, 0},
                          {44100, 1, 1}, {44100, 256, 1}, {44100, 257, 0}, {-44100, 64, 0}, {22050, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FSOUND_Init(c.rate, c.channels, 0), c.result) << c.rate << " " << c.channels;
        if (c.result == 1) {
            EXPECT_EQ(FSOUND_GetOutputRate(), c.rate);
            EXPECT_EQ(FSOUND_GetMaxChannels(), c.channels);
            EXPECT_STREQ(FSOUND_GetDriverName(FSOUND_GetDriver()), "dummy");
        }
        FSOUND_Close();
        EXPECT_EQ(FSOUND_GetOutputRate(), 0);
    }
    failNextSoundInits(2);
    EXPECT_EQ(FSOUND_Init(44100, 64, 0), 0);
    EXPECT_EQ(FSOUND_Init(44100, 64, 0), 0);
    EXPECT_EQ(FSOUND_Init(44100, 64, 0), 1);
    // A second start-up replaces the first.
    EXPECT_EQ(FSOUND_Init(22050, 8, 0), 1);
    EXPECT_EQ(FSOUND_GetOutputRate(), 22050);
}

TEST_F(SoundFacade, SamplesKeepTheirOwnRateAndLength) {
    const std::string wav = soundtest::wavBytes(22050, 1, soundtest::tone(2205, 1, 440, 22050, 8000));
    EXPECT_EQ(load(wav), nullptr) << "nothing loads before the start-up";
    ASSERT_EQ(FSOUND_Init(44100, 64, 0), 1);
    struct Case {
        int rate;
        int channels;
        int frames;
    };
    const Case cases[] = {
        {22050, 1, 2205}, {11025, 1, 1000}, {48000, 2, 480}, {44100, 1, 1}, {8000, 2, 12345}};
    for (const Case& c : cases) {
        FSOUND_SAMPLE* sample = load(soundtest::wavBytes(
            c.rate, c.channels, soundtest::tone(c.frames, c.channels, 440, c.rate, 8000)));
        ASSERT_NE(sample, nullptr) << c.rate;
        int frequency = 0;
        int volume = 0;
        int pan = 0;
        EXPECT_EQ(FSOUND_Sample_GetDefaults(sample, &frequency, &volume, &pan, nullptr), 1);
        EXPECT_EQ(frequency, c.rate);
        EXPECT_EQ(volume, 255);
        EXPECT_EQ(pan, 128);
        EXPECT_EQ(FSOUND_Sample_GetLength(sample), static_cast<unsigned>(c.frames));
        FSOUND_Sample_Free(sample);
    }
    EXPECT_EQ(load("RIFF\x10\0\0\0WAVEfmt broken"), nullptr);
    EXPECT_EQ(load(std::string(64, 'x')), nullptr);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, wav.data(), FSOUND_LOADMEMORY, 0, 0), nullptr);

    unsigned current = 1;
    unsigned max = 0;
    FSOUND_GetMemoryStats(&current, &max);
    EXPECT_EQ(current, 0u);
    FSOUND_SAMPLE* kept = load(wav);
    FSOUND_GetMemoryStats(&current, &max);
    // Held converted to the output: twice the rate, two channels.
    EXPECT_EQ(current, 2205u * 2 * 4);
    EXPECT_GE(max, current);
    EXPECT_EQ(FSOUND_GetMaxSamples(), 1);
    FSOUND_Sample_Free(kept);
    FSOUND_Sample_Free(kept);
    FSOUND_GetMemoryStats(&current, nullptr);
    EXPECT_EQ(current, 0u);
}

TEST_F(SoundFacade, ChannelsAreTakenLowestFirstAndKnowTheirSample) {
    ASSERT_EQ(FSOUND_Init(44100, 4, 0), 1);
    const std::string wav = soundtest::wavBytes(22050, 1, soundtest::tone(22050, 1, 440, 22050, 8000));
    FSOUND_SAMPLE* a = load(wav);
    FSOUND_SAMPLE* b = load(wav);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    EXPECT_EQ(FSOUND_IsPlaying(0), 0);
    EXPECT_EQ(FSOUND_GetCurrentSample(0), nullptr);
    ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, a), 0);
    // Reserved until its loop mode is set, and playing already.
    EXPECT_EQ(FSOUND_IsPlaying(0), 1);
    EXPECT_EQ(FSOUND_GetCurrentSample(0), a);
    EXPECT_EQ(FSOUND_SetLoopMode(0, FSOUND_LOOP_NORMAL), 1);
    EXPECT_EQ(FSOUND_IsPlaying(0), 1);
    EXPECT_EQ(FSOUND_GetCurrentSample(0), a);

    ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, a), 1);
    FSOUND_SetLoopMode(1, FSOUND_LOOP_OFF);
    // A paused channel still counts as playing and is not handed out.
    EXPECT_EQ(FSOUND_SetPaused(1, 1), 1);
    EXPECT_EQ(FSOUND_IsPlaying(1), 1);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, b), 2);
    FSOUND_SetLoopMode(2, FSOUND_LOOP_NORMAL);

    // A stopped channel keeps naming its sample until another sound takes it over.
    EXPECT_EQ(FSOUND_StopSound(0), 1);
    EXPECT_EQ(FSOUND_IsPlaying(0), 0);
    EXPECT_EQ(FSOUND_GetCurrentSample(0), a);
    ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, b), 0);
    FSOUND_SetLoopMode(0, FSOUND_LOOP_NORMAL);
    EXPECT_EQ(FSOUND_GetCurrentSample(0), b);

    ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, b), 3);
    FSOUND_SetLoopMode(3, FSOUND_LOOP_NORMAL);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, a), -1) << "every channel sounds";

    // Freeing a sample silences its channels and forgets it there.
    FSOUND_Sample_Free(b);
    for (int channel : {0, 2, 3}) {
        EXPECT_EQ(FSOUND_IsPlaying(channel), 0) << channel;
        EXPECT_EQ(FSOUND_GetCurrentSample(channel), nullptr) << channel;
    }
    EXPECT_EQ(FSOUND_GetCurrentSample(1), a);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, b), -1) << "a freed handle plays nothing";
    for (int channel : {-1, 4}) {
        EXPECT_EQ(FSOUND_IsPlaying(channel), 0);
        EXPECT_EQ(FSOUND_SetVolume(channel, 10), 0);
        EXPECT_EQ(FSOUND_GetVolume(channel), 0);
        EXPECT_EQ(FSOUND_GetCurrentSample(channel), nullptr);
    }
}

TEST_F(SoundFacade, PositionsCountFramesAtTheSamplesOwnRate) {
    soundtest::DiskAudio disk(dir);
    ASSERT_EQ(FSOUND_Init(44100, 8, 0), 1);
    ASSERT_STREQ(FSOUND_GetDriverName(0), "disk");
    // 1000 frames at 11025 Hz last 4000 frames of the output.
    FSOUND_SAMPLE* shortSound =
        load(soundtest::wavBytes(11025, 1, soundtest::tone(1000, 1, 440, 11025, 8000)));
    ASSERT_NE(shortSound, nullptr);
    const int once = FSOUND_PlaySound(FSOUND_FREE, shortSound);
    FSOUND_SetLoopMode(once, FSOUND_LOOP_OFF);
    const int looping = FSOUND_PlaySound(FSOUND_FREE, shortSound);
    FSOUND_SetLoopMode(looping, FSOUND_LOOP_NORMAL);
    ASSERT_TRUE(soundtest::waitForMixedFrames(44100));
    EXPECT_EQ(FSOUND_IsPlaying(once), 0);
    EXPECT_EQ(FSOUND_GetCurrentPosition(once), 1000u) << "an ended sound stands at its end";
    EXPECT_EQ(FSOUND_IsPlaying(looping), 1);
    EXPECT_LT(FSOUND_GetCurrentPosition(looping), 1000u);

    // Paused, a channel holds its place.
    FSOUND_SetPaused(looping, 1);
    const unsigned held = FSOUND_GetCurrentPosition(looping);
    ASSERT_TRUE(soundtest::waitForMixedFrames(8192));
    EXPECT_EQ(FSOUND_GetCurrentPosition(looping), held);
    EXPECT_GT(FSOUND_GetCPUUsage(), 0.0f);
}

TEST_F(SoundFacade, VolumeAndPanShapeTheMixedOutput) {
    soundtest::DiskAudio disk(dir);
    struct Case {
        int volume;
        int pan;
        int left;
        int right;
    };
    // A constant signal of 8000 through the channel's volume and pan: a pan turns down the
    // far side only, and 128 lies a hair right of centre.
    const Case cases[] = {
        {255, 0, 8000, 0},      {255, 255, 0, 8000}, {255, 128, 7968, 8000},
        {127, 128, 3968, 3984}, {0, 128, 0, 0},
    };
    const std::string wav = soundtest::wavBytes(44100, 1, std::vector<int16_t>(4410, 8000));
    for (const Case& c : cases) {
        ASSERT_EQ(FSOUND_Init(44100, 8, 0), 1);
        FSOUND_SAMPLE* sample = load(wav);
        const int channel = FSOUND_PlaySound(FSOUND_FREE, sample);
        FSOUND_SetVolume(channel, c.volume);
        EXPECT_EQ(FSOUND_GetVolume(channel), c.volume);
        FSOUND_SetPan(channel, c.pan);
        FSOUND_SetLoopMode(channel, FSOUND_LOOP_NORMAL);
        ASSERT_TRUE(soundtest::waitForMixedFrames(8192));
        const auto [maxLeft, maxRight] = soundtest::peaks(disk.samples());
        FSOUND_Close();
        EXPECT_NEAR(maxLeft, c.left, 2) << c.volume << " " << c.pan;
        EXPECT_NEAR(maxRight, c.right, 2) << c.volume << " " << c.pan;
    }
}

TEST_F(SoundFacade, SpectrumShowsTheTonePlaying) {
    soundtest::DiskAudio disk(dir);
    ASSERT_EQ(FSOUND_Init(44100, 8, 0), 1);
    FSOUND_DSPUNIT* unit = FSOUND_DSP_GetFFTUnit();
    EXPECT_EQ(FSOUND_DSP_GetActive(unit), 0);
    EXPECT_EQ(FSOUND_DSP_GetSpectrum(), nullptr);
    FSOUND_DSP_SetActive(unit, 1);
    // 43 cycles in each 1024-frame block: bin 43.
    const double hz = 43.0 * 44100 / 1024;
    FSOUND_SAMPLE* sample = load(soundtest::wavBytes(44100, 1, soundtest::tone(44100, 1, hz, 44100, 16000)));
    const int channel = FSOUND_PlaySound(FSOUND_FREE, sample);
    FSOUND_SetLoopMode(channel, FSOUND_LOOP_NORMAL);
    ASSERT_TRUE(soundtest::waitForMixedFrames(4096));
    const float* spectrum = FSOUND_DSP_GetSpectrum();
    ASSERT_NE(spectrum, nullptr);
    const int peak = static_cast<int>(std::max_element(spectrum, spectrum + 512) - spectrum);
    EXPECT_EQ(peak, 43);
    EXPECT_GT(spectrum[43], 0.1f);
    EXPECT_LE(spectrum[43], 1.0f);
    FSOUND_DSP_SetActive(unit, 0);
}

TEST_F(SoundFacade, ModulesAnswerTheirOrdersTempoAndPatterns) {
    const std::string impulse = soundtest::moduleBytes(true, 140, 5, {64, 32, 16}, {0, 1, 2, 1});
    EXPECT_EQ(loadSong(impulse), nullptr) << "nothing loads before the start-up";
    ASSERT_EQ(FSOUND_Init(44100, 8, 0), 1);
    for (bool isImpulse : {true, false}) {
        const std::string bytes =
            isImpulse ? impulse : soundtest::moduleBytes(false, 140, 5, {64, 32, 16}, {0, 1, 2, 1});
        FMUSIC_MODULE* song = loadSong(bytes);
        ASSERT_NE(song, nullptr) << isImpulse;
        EXPECT_EQ(FMUSIC_GetNumOrders(song), 4);
        EXPECT_EQ(FMUSIC_GetBPM(song), 140);
        EXPECT_EQ(FMUSIC_GetSpeed(song), 5);
        const int rows[] = {64, 32, 16, 32};
        for (int order = 0; order < 4; ++order) {
            EXPECT_EQ(FMUSIC_GetPatternLength(song, order), rows[order]) << order;
        }
        EXPECT_EQ(FMUSIC_GetPatternLength(song, 4), 0);
        EXPECT_EQ(FMUSIC_GetPatternLength(song, -1), 0);
        EXPECT_EQ(FMUSIC_IsFinished(song), 1) << "not started";
        // Order 2 starts after 96 rows of 5 ticks of 2.5 / 140 s (to within a tick). The song
        // is not playing yet, so the mixer does not move it on meanwhile.
        EXPECT_EQ(FMUSIC_SetOrder(song, 2), 1);
        EXPECT_NEAR(FMUSIC_GetTime(song), 96 * 5 * 2500 / 140, 18);
        EXPECT_EQ(FMUSIC_SetOrder(song, 4), 0);
        EXPECT_EQ(FMUSIC_PlaySong(song), 1);
        EXPECT_EQ(FMUSIC_IsFinished(song), 0);
        EXPECT_LT(FMUSIC_GetTime(song), 2000) << "played from the start";
        EXPECT_EQ(FMUSIC_StopSong(song), 1);
        EXPECT_EQ(FMUSIC_IsFinished(song), 1);
        unsigned current = 0;
        FSOUND_GetMemoryStats(&current, nullptr);
        EXPECT_EQ(current, bytes.size());
        EXPECT_EQ(FMUSIC_FreeSong(song), 1);
        EXPECT_EQ(FMUSIC_FreeSong(song), 0) << "a freed handle is refused";
        EXPECT_EQ(FMUSIC_GetNumOrders(song), 0);
        EXPECT_EQ(FMUSIC_IsFinished(song), 1);
        FSOUND_GetMemoryStats(&current, nullptr);
        EXPECT_EQ(current, 0u);
    }
    EXPECT_EQ(loadSong(std::string(2000, 'x')), nullptr);
    EXPECT_EQ(FMUSIC_LoadSongEx(impulse.data(), 0, 0, FSOUND_LOADMEMORY, nullptr, 0), nullptr);

    // A module file by a Windows-form name, found without regard to case.
    dir.write("music/tune.it", impulse);
    const std::string name = dir.path().string() + "\\Music\\TUNE.IT";
    FMUSIC_MODULE* fromFile = FMUSIC_LoadSongEx(name.c_str(), 0, 0, FSOUND_LOOP_NORMAL, nullptr, 0);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(FMUSIC_GetNumOrders(fromFile), 4);
    EXPECT_EQ(FMUSIC_LoadSongEx((name + "x").c_str(), 0, 0, FSOUND_LOOP_NORMAL, nullptr, 0), nullptr);
}

TEST_F(SoundFacade, SongsPlayAtTheirVolumePauseLoopAndEnd) {
    soundtest::DiskAudio disk(dir);
    // 16 rows of one tick at 250 BPM: 160 ms a pass.
    const std::string bytes = soundtest::moduleBytes(true, 250, 1, {16}, {0});
    ASSERT_EQ(FSOUND_Init(44100, 8, 0), 1);
    FMUSIC_MODULE* once = loadSong(bytes);
    FMUSIC_MODULE* looping = loadSong(bytes);
    FMUSIC_PlaySong(once);
    FMUSIC_SetLooping(once, 0);
    FMUSIC_PlaySong(looping);
    FMUSIC_SetLooping(looping, 1);
    FMUSIC_SetMasterVolume(looping, 0);
    ASSERT_TRUE(soundtest::waitForMixedFrames(22050));
    EXPECT_EQ(FMUSIC_IsFinished(once), 1) << "played through";
    EXPECT_EQ(FMUSIC_IsFinished(looping), 0);
    FMUSIC_SetPaused(looping, 1);
    const int held = FMUSIC_GetTime(looping);
    EXPECT_LT(held, 160);
    ASSERT_TRUE(soundtest::waitForMixedFrames(4096));
    EXPECT_EQ(FMUSIC_GetTime(looping), held) << "a paused song holds its place";
    EXPECT_EQ(FMUSIC_IsFinished(looping), 0);
    // A looping song's time starts again with every pass.
    FMUSIC_SetPaused(looping, 0);
    FMUSIC_SetMasterVolume(looping, 256);
    int previous = FMUSIC_GetTime(looping);
    bool wrapped = false;
    for (int i = 0; i < 40 && !wrapped; ++i) {
        ASSERT_TRUE(soundtest::waitForMixedFrames(1024));
        const int now = FMUSIC_GetTime(looping);
        EXPECT_LE(now, 160);
        wrapped = now < previous;
        previous = now;
    }
    EXPECT_TRUE(wrapped);
    FSOUND_Close();

    // The first song sounded for one pass and the silent one added nothing: what the output
    // holds before the looping song was raised spans one pass.
    const std::vector<int16_t> out = disk.samples();
    size_t first = 0;
    while (first < out.size() && out[first] == 0) {
        ++first;
    }
    size_t last = first;
    for (size_t i = first; i < out.size() && i < first + 44100; ++i) {
        if (out[i] != 0) {
            last = i;
        }
    }
    const size_t passFrames = 44100 * 160 / 1000;
    EXPECT_GT((last - first) / 2, passFrames / 2);
    // The module library lets the last notes ring on for a tenth of a second.
    EXPECT_LT((last - first) / 2, passFrames + 4410 + 1024);
}

} // namespace
