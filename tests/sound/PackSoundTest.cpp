// The built data pack's music and effects through the sound manager on SDL's disk driver:
// the title theme and an explosion are heard, the theme's play position moves on, and every
// module's length as the music line measures it is the module library's own duration.
#include "sound/SoundManager.h"

#include "SoundTestFixture.h"
#include "support/OpenMptModule.h"

#include <cmath>

using namespace platform;

namespace {

// The path starts from the binary directory, so the test finds the pack whatever the working
// directory is.
const std::string PACK_PATH = std::string(QUIB_BIN_DIR) + "/../content/zorp.pak";

// Runs a manager of its own against the built pack. A test starts a song, reaches its item through
// currentSong() and calls progress(), which refreshes the shared musicPositionMs and musicLengthMs
// that the checks then read.
class PackSoundTest : public soundtest::SoundManagerFixture {
protected:
    void SetUp() override {
        SoundManagerFixture::SetUp();
        // With loose files switched off and the pack on, a file of the same name on disk cannot
        // stand in for the packed one.
        setLooseFileSource(false);
        setPackSource(true);
        // An empty function replaces the wait, so opening the manager costs the tests no delay.
        soundInitWait = [](int) {};
    }
    void TearDown() override {
        manager.shutdown();
        SoundManagerFixture::TearDown();
    }

    // Null when the cache is empty, because at(0) may only be read when there is an entry.
    SoundItem* currentSong() {
        return manager.musicCache.count() > 0 ? *manager.musicCache.objects.at(0) : nullptr;
    }

    SoundManager manager;
};

TEST_F(PackSoundTest, TheThemeAndAnExplosionPlayFromThePack) {
    // The disk output is set up before init opens the driver; the driver name checked below proves
    // that it was picked.
    soundtest::DiskAudio disk(dir);
    ASSERT_EQ(manager.init(1, 22050, 0), 0);
    ASSERT_STREQ(FSOUND_GetDriverName(FSOUND_GetDriver()), "disk");
    ASSERT_EQ(manager.playMusic("music\\Quibs Zorp Theme.it", PACK_PATH.c_str(), true, false), 0);
    ASSERT_EQ(manager.playEffect("sounds\\BLOWUP.WAV", PACK_PATH.c_str(), false, 0, 100), 0);
    SoundItem* blast = *manager.effectCache.objects.at(0);
    EXPECT_TRUE(blast->isPlaying());
    EXPECT_GT(FSOUND_Sample_GetLength(blast->sample), 0u);
    SoundItem* theme = currentSong();
    ASSERT_NE(theme, nullptr);

    // Called for its side effect: it sets musicPositionMs, which is then kept as the starting
    // point.
    theme->progress();
    const float start = musicPositionMs;
    ASSERT_TRUE(soundtest::waitForMixedFrames(44100));
    EXPECT_GT(theme->progress(), 0.0f);
    EXPECT_GT(musicPositionMs, start + 500) << "a second of the theme has played";
    EXPECT_GT(musicLengthMs, musicPositionMs);
    // Shutting down first means that nothing more is written while the samples are read. TearDown
    // calls shutdown again, so a second call has to be harmless.
    EXPECT_EQ(manager.shutdown(), 0);

    const std::vector<int16_t> out = disk.samples();
    ASSERT_GT(out.size(), 2u * 44100);
    double energy = 0;
    // The sum is kept in double because two full-scale squares, 2 * 32768 * 32768, already exceed
    // a 32-bit int.
    for (int16_t s : out) {
        energy += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(energy / static_cast<double>(out.size()));
    EXPECT_GT(rms, 300.0) << "the written audio is not silent";
    EXPECT_GT(soundtest::peaks(out, out.size() / 2).first, 3000);
}

TEST_F(PackSoundTest, EachModulesLengthIsTheLibrarysDuration) {
    ASSERT_EQ(manager.init(1, 22050, 0), 0);
    for (const char* name : {"music\\Quibs Zorp Theme.it", "music\\Vize do Vuvi.oxm", "music\\Zurevar.oxm",
                             "music\\Vivovori.it"}) {
        ASSERT_EQ(manager.playMusic(name, PACK_PATH.c_str(), true, false), 0) << name;
        SoundItem* song = currentSong();
        ASSERT_NE(song, nullptr);
        song->progress();
        // One row's duration serves as the tolerance: speed 6 at 125 BPM gives 6000 / 50 = 120 ms.
        const float rowMs = 1000.0f * static_cast<float>(FMUSIC_GetSpeed(song->song)) /
                            (static_cast<float>(FMUSIC_GetBPM(song->song)) * 0.4f);

        const char* data = nullptr;
        uint32_t size = 0;
        // Held to the end of the pass, so the bytes behind data stay put while the module is
        // opened from them, and let go before the next playMusic.
        platform::ScopedLock hold(readLock);
        ASSERT_EQ(readResourceFile(name, PACK_PATH.c_str(), data, size), 0) << name;
        const testsupport::OpenMptModule module = testsupport::openModule(data, size);
        ASSERT_NE(module, nullptr) << name;
        EXPECT_NEAR(musicLengthMs, openmpt_module_get_duration_seconds(module.get()) * 1000, rowMs) << name;
    }
}

} // namespace
