// The sound manager's effects and start-up: volumes and pans heard in the mixed output, the
// effect cache and its remembered failures, shutdown, and the library's start-up from the
// stored settings and from the list of fallback rates.
#include "sound/SoundManager.h"

#include "SoundTestFixture.h"
#include "platform/Registry.h"

using namespace platform;

namespace {

// The counted wait replaces the real one through soundInitWait, and the base fixture's TearDown
// puts the sleeping wait back and closes the library. A test may therefore end with the library
// running. Each test starts with a fresh settings folder, so start-up finds only what
// storeSettings or the test itself has written.
class SoundManagerTest : public soundtest::SoundManagerFixture {
protected:
    // Counts the start-up's waits instead of sleeping them.
    static void countWait(int ms) {
        // The function gets no object, so it can only count into static members. Those outlive a
        // test, which is why SetUp clears them.
        waits += 1;
        waitedMs += ms;
    }
    static inline int waits = 0;
    static inline int waitedMs = 0;

    void SetUp() override {
        SoundManagerFixture::SetUp();
        waits = 0;
        waitedMs = 0;
        soundInitWait = countWait;
    }

    // Stores the sound settings key with the given values.
    static void storeSettings(std::initializer_list<std::pair<const char*, DWORD>> values) {
        HKEY key = nullptr;
        // An existing key is opened rather than emptied, so a second call replaces the values it
        // names and leaves the others. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Corvane512 Graphics\\fmod", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  0);
        for (const auto& [name, value] : values) {
            RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
        }
        RegCloseKey(key);
    }
};

TEST_F(SoundManagerTest, EffectsPlayAtTheEffectsLevelAndTheirPan) {
    soundtest::DiskAudio disk(dir);
    writeConstantWav("sounds\\level.wav", 4410, 8000);
    // The level and the volume run to 100 and the pan from -100 to 100. The last two are the
    // expected peaks of each side for a constant signal of 8000.
    struct Case {
        int effectsLevel;
        int volume;
        int pan;
        int left;
        int right;
    };
    // Library volume 254 plays 8000 as 7968; 101 as 3168; 127 as 3984. Pan 127 is a hair
    // left of centre, 254 a hair right of full right.
    const Case cases[] = {
        {100, 100, -100, 7968, 0}, {40, 100, 0, 3168, 3156}, {40, 50, 0, 3984, 3968},
        {100, 50, 100, 31, 3984},  {0, 100, 0, 0, 0},
    };
    // The cases show that the effects level counts at volume 100, while volume 50 is taken as it
    // is. Level 40 with volume 100 gives 40 * 254 / 100 = 101, but level 40 with volume 50 gives
    // 50 * 254 / 100 = 127, the same as at level 100. The peak is then 8000 * 101 / 255 = 3168 or
    // 8000 * 127 / 255 = 3984.
    for (const Case& c : cases) {
        SoundManager manager;
        ASSERT_EQ(manager.init(1, 44100, 1), 0);
        manager.setEffectsVolume(c.effectsLevel);
        // The effect must loop: its 4410 frames last a tenth of a second, less than the 8192
        // frames waited for below.
        EXPECT_EQ(manager.playEffect("sounds\\level.wav", "zorp.pak", true, c.pan, c.volume), 0);
        // Twice the 4096 frames that peaks looks at, so the start of the sound, perhaps mixed
        // before its volume was set, falls outside the measured part.
        ASSERT_TRUE(soundtest::waitForMixedFrames(8192));
        // Read while it sounds: after the shutdown's stop the output runs on in silence.
        const auto [left, right] = soundtest::peaks(disk.samples());
        EXPECT_EQ(manager.shutdown(), 0);
        EXPECT_NEAR(left, c.left, 2) << c.effectsLevel << " " << c.volume << " " << c.pan;
        EXPECT_NEAR(right, c.right, 2) << c.effectsLevel << " " << c.volume << " " << c.pan;
    }
}

TEST_F(SoundManagerTest, StoppingAnEffectSparesTheSoundThatTookItsChannel) {
    soundtest::DiskAudio disk(dir);
    writeWav("sounds\\tick.wav", 220);
    writeWav("sounds\\hum.wav", 22050);
    SoundManager manager;
    ASSERT_EQ(manager.init(0, 44100, 1), 0);
    // The result tells where the effect came from: 0 when it had to be loaded, 1 when it was
    // already in the cache.
    EXPECT_EQ(manager.playEffect("sounds\\tick.wav", "zorp.pak", false, 0, 100), 0);
    // The tick's 220 frames at 22050 Hz become about 440 at the output rate, so after 4096 mixed
    // frames it has ended and channel 0 is free again.
    ASSERT_TRUE(soundtest::waitForMixedFrames(4096));
    EXPECT_EQ(manager.playEffect("sounds\\hum.wav", "zorp.pak", true, 0, 100), 0);
    EXPECT_EQ(FSOUND_IsPlaying(0), 1) << "the hum took the tick's channel";
    // The tick last played on channel 0, which now belongs to the hum. The stop still reports
    // success, but it must not silence that channel.
    EXPECT_EQ(manager.stopEffect("sounds\\tick.wav"), 0);
    EXPECT_EQ(FSOUND_IsPlaying(0), 1);
    // Stopping a name that is not cached counts as success; only a null name is an error.
    EXPECT_EQ(manager.stopEffect("sounds\\never played.wav"), 0);
    EXPECT_EQ(manager.stopEffect(nullptr), E_INVALIDARG);

    // A cached effect played again sounds on a second channel; the item follows the newest.
    EXPECT_EQ(manager.playEffect("sounds\\hum.wav", "zorp.pak", true, 0, 100), 1);
    EXPECT_EQ(FSOUND_IsPlaying(1), 1);
    EXPECT_EQ(manager.stopEffect("sounds\\hum.wav"), 0);
    EXPECT_EQ(FSOUND_IsPlaying(1), 0);
    EXPECT_EQ(FSOUND_IsPlaying(0), 1);

    manager.pauseAll();
    EXPECT_EQ(manager.paused, 1);
    manager.resumeAll();
    EXPECT_EQ(manager.paused, 0);
    // Channel 1 was freed by the stop above, so this third hum takes it and becomes the one that
    // stopAllEffects ends. The first hum still loops on channel 0.
    EXPECT_EQ(manager.playEffect("sounds\\hum.wav", "zorp.pak", true, 0, 100), 1);
    EXPECT_EQ(manager.stopAllEffects(), 0);
    EXPECT_EQ(FSOUND_IsPlaying(1), 0);
    EXPECT_EQ(FSOUND_IsPlaying(0), 1) << "only the channel each item last played is stopped";
}

TEST_F(SoundManagerTest, EffectsAreCachedUnloadedAndRefusedByName) {
    writeWav("sounds\\a.wav", 441);
    SoundManager manager;
    ASSERT_EQ(manager.init(0, 44100, 1), 0);
    EXPECT_EQ(manager.preloadEffect("sounds\\a.wav", "zorp.pak"), 0);
    EXPECT_EQ(manager.preloadEffect("sounds\\a.wav", "zorp.pak"), 1);
    // The preload put the effect in the cache, so playing it answers 1 and adds no second entry.
    EXPECT_EQ(manager.playEffect("sounds\\a.wav", "zorp.pak", false, 0, 100), 1);
    EXPECT_EQ(manager.effectCache.count(), 1);
    EXPECT_EQ(manager.unloadEffect("sounds\\a.wav"), 0);
    // An unload answers 0 when it removed an entry and 1 when there was none.
    EXPECT_EQ(manager.unloadEffect("sounds\\a.wav"), 1);
    EXPECT_EQ(manager.effectCache.count(), 0);
    // The library's own count is checked as well, so that unloading is seen to release the sample
    // and not just the cache entry.
    EXPECT_EQ(FSOUND_GetMaxSamples(), 0);
    EXPECT_EQ(manager.playEffect(nullptr, "zorp.pak", false, 0, 100), E_INVALIDARG);
    EXPECT_EQ(manager.preloadEffect(nullptr, "zorp.pak"), E_INVALIDARG);
    EXPECT_EQ(manager.unloadEffect(nullptr), E_INVALIDARG);
}

TEST_F(SoundManagerTest, EffectsThatFailedWhileSoundWasDownPlayOnceItStarts) {
    SoundManager manager;
    // Missing, then present: the failure is remembered and the file not read again.
    EXPECT_LT(manager.playEffect("sounds\\late.wav", "zorp.pak", false, 0, 100), 0);
    writeWav("sounds\\late.wav", 441);
    EXPECT_EQ(manager.playEffect("sounds\\late.wav", "zorp.pak", false, 0, 100), E_FAIL);
    // Present but the library is not running.
    writeWav("sounds\\early.wav", 441);
    EXPECT_EQ(manager.preloadEffect("sounds\\early.wav", "zorp.pak"), E_FAIL);
    // The repeated preload must fail in the same way, now that the first failure is remembered.
    EXPECT_EQ(manager.preloadEffect("sounds\\early.wav", "zorp.pak"), E_FAIL);

    ASSERT_EQ(manager.init(0, 44100, 1), 0);
    // Both names were refused before the start-up. The answer 0 shows that they are loaded afresh,
    // so start-up must clear such remembered failures.
    EXPECT_EQ(manager.playEffect("sounds\\late.wav", "zorp.pak", false, 0, 100), 0);
    EXPECT_EQ(manager.preloadEffect("sounds\\early.wav", "zorp.pak"), 0);

    // A file that is bad stays refused while the library runs.
    dir.write("sounds/bad.wav", "RIFF....WAVE");
    EXPECT_EQ(manager.playEffect("sounds\\bad.wav", "zorp.pak", false, 0, 100), E_FAIL);
    writeWav("sounds\\bad.wav", 441);
    EXPECT_EQ(manager.playEffect("sounds\\bad.wav", "zorp.pak", false, 0, 100), E_FAIL);
}

TEST_F(SoundManagerTest, ShutdownReleasesEverythingAndOnlyOnce) {
    SoundManager idle;
    // Values other than zero are stored first, so that a shutdown which wrongly reset an idle
    // manager would show.
    idle.trackIndex = 2;
    idle.playlistActive = 1;
    EXPECT_EQ(idle.shutdown(), 1);
    EXPECT_EQ(idle.trackIndex, 2);
    EXPECT_EQ(idle.playlistActive, 1);

    writeWav("sounds\\a.wav", 441);
    SoundManager manager;
    ASSERT_EQ(manager.init(0, 44100, 1), 0);
    EXPECT_EQ(manager.initialised, 1);
    manager.playEffect("sounds\\a.wav", "zorp.pak", true, 0, 100);
    // The missing file puts one name on the list of failures, which is counted after the shutdown.
    manager.playEffect("sounds\\missing.wav", "zorp.pak", true, 0, 100);
    manager.trackIndex = 2;
    manager.playlistActive = 1;
    // Pausing first gives the shutdown a set flag to clear.
    manager.pauseAll();
    EXPECT_EQ(manager.shutdown(), 0);
    EXPECT_EQ(manager.initialised, 0);
    EXPECT_EQ(manager.trackIndex, 0);
    EXPECT_EQ(manager.playlistActive, 0);
    EXPECT_EQ(manager.paused, 0);
    EXPECT_EQ(manager.effectCache.count(), 0);
    EXPECT_EQ(manager.effectCache.failedNames.count, 1) << "failures outlast the shutdown";
    EXPECT_EQ(FSOUND_GetOutputRate(), 0) << "the library is closed";
    EXPECT_EQ(manager.shutdown(), 1);
}

TEST_F(SoundManagerTest, StartUpUsesTheStoredSettings) {
    // Missing values, and one of another type, keep their defaults.
    storeSettings({{"channels", 8}});
    {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Corvane512 Graphics\\fmod", 0, KEY_ALL_ACCESS, &key),
            0);
        // The size of 6 is the five digits and the closing zero. As text the value is not a DWORD,
        // so the rate stays at 44100.
        RegSetValueExA(key, "frequency", 0, REG_SZ, reinterpret_cast<const BYTE*>("22050"), 6);
        RegCloseKey(key);
    }
    SoundManager manager;
    ASSERT_EQ(manager.init(0, 8000, 0), 0);
    EXPECT_EQ(FSOUND_GetOutputRate(), 44100) << "the rate argument is not used";
    EXPECT_EQ(FSOUND_GetMaxChannels(), 8);
    EXPECT_NE(fmodSettingsKey.key, nullptr) << "kept open";
    manager.shutdown();
    EXPECT_NE(fmodSettingsKey.key, nullptr) << "a shutdown keeps the key";

    // The number replaces the text stored under the same name, and the next start-up has to read
    // the key again to see it.
    storeSettings({{"frequency", 22050}, {"channels", 16}, {"buffer", 50}, {"hardware", 1}});
    ASSERT_EQ(manager.init(1, 8000, 0), 0);
    EXPECT_EQ(FSOUND_GetOutputRate(), 22050);
    EXPECT_EQ(FSOUND_GetMaxChannels(), 16);
    EXPECT_EQ(waits, 0);
}

TEST_F(SoundManagerTest, StoredValuesTheLibraryRefusesFallBackToTheRateList) {
    struct Case {
        DWORD frequency;
        DWORD channels;
        int rate;
        int channelCount;
    };
    // The first case is accepted as stored. The others lie just outside what the library takes, or
    // are 0xFFFFFFFF, and give 44100 with 64 channels: even a stored 48000 is dropped when its
    // channel count is refused.
    const Case cases[] = {
        {32000, 8, 32000, 8},           {7999, 64, 44100, 64},   {192001, 64, 44100, 64},
        {44100, 0, 44100, 64},          {44100, 257, 44100, 64}, {0xFFFFFFFF, 64, 44100, 64},
        {48000, 0xFFFFFFFF, 44100, 64},
    };
    for (const Case& c : cases) {
        storeSettings({{"frequency", c.frequency}, {"channels", c.channels}});
        SoundManager manager;
        ASSERT_EQ(manager.init(0, 22050, 1), 0) << c.frequency << " " << c.channels;
        EXPECT_EQ(FSOUND_GetOutputRate(), c.rate) << c.frequency << " " << c.channels;
        EXPECT_EQ(FSOUND_GetMaxChannels(), c.channelCount) << c.frequency << " " << c.channels;
        // A refused setting is not retried, and the first rate of the list works at once, so
        // nothing waits.
        EXPECT_EQ(waits, 0);
    }
}

TEST_F(SoundManagerTest, WithoutSettingsEachRateIsTriedSixTimes) {
    struct Case {
        int failures;
        HRESULT result;
        int rate;
        int waits;
    };
    // Five waits between the six tries of a rate; 42 failures exhaust all seven rates.
    const Case cases[] = {{0, 0, 44100, 0},  {5, 0, 44100, 5},  {6, 0, 48000, 5},   {11, 0, 48000, 10},
                          {36, 0, 8000, 30}, {41, 0, 8000, 35}, {42, E_FAIL, 0, 35}};
    // With 6 failures the tries at 44100 are used up with 5 waits, and 48000 works at once: there
    // is no wait between two rates. With 11 it takes 5 + 5 = 10 waits, and with 42 = 7 * 6 all
    // rates fail after 7 * 5 = 35.
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so the counts have to be cleared for each case.
        waits = 0;
        waitedMs = 0;
        failNextSoundInits(c.failures);
        SoundManager manager;
        EXPECT_EQ(manager.init(0, 44100, 1), c.result) << c.failures;
        EXPECT_EQ(manager.initialised, c.result == 0 ? 1 : 0);
        EXPECT_EQ(FSOUND_GetOutputRate(), c.rate) << c.failures;
        EXPECT_EQ(waits, c.waits) << c.failures;
        EXPECT_EQ(waitedMs, c.waits * 100) << c.failures;
        failNextSoundInits(0);
    }
}

} // namespace
