// The game application's sound front end on SDL's dummy audio driver, with loose sound files
// in a temporary folder and a stepped clock: the retrigger guard as the player hears it, the
// effect switches, preloading, running out of memory, the random start of a song, and the
// restart of the sound settings (start-up and its log lines, shutdown at both volumes 0, the
// music of the title and of the play screen).
#include "framework/Allocation.h"
#include "framework/CrtRandom.h"
#include "framework/LogFile.h"
#include "frontend/GameApp.h"
#include "frontend/state/GameSession.h"
#include "platform/Clock.h"
#include "sound/GameSound.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// 125 BPM at speed 6: a row lasts 120 ms, each 64-row order 7.68 s.
constexpr int ORDER_MS = 7680;
// The module written in SetUp and the expected order in the random start test both use this count,
// so a song lasts 10 x 7.68 s = 76.8 s and a start in its first half stays far from its end.
constexpr int SONG_ORDERS = 10;
// Spelled with a backslash because the music cache is searched by exactly this name; SetUp writes
// the file itself under "music/".
constexpr const char* THEME = "music\\Quibs Zorp Theme.it";

// Stands in for the wait of the sound start-up, so that the dozens of failing attempts in the
// failed start-up test cost no real time.
void noWait(int) {}

class GameAppSound : public soundtest::SoundManagerFixture {
protected:
    // The base fixture runs first because the log and the songs go into its folder. Starting on
    // the title screen matters to the tests: there a restart of the sound also starts the theme.
    void SetUp() override {
        SoundManagerFixture::SetUp();
        resetOptions();
        soundInitWait = noWait;
        mainLog.setPath((dir.path() / "log.txt").string().c_str());
        // Effects long enough to sound through a test.
        for (const char* name : {"sounds\\BLOWUP.WAV", "sounds\\ARC_WELD.wav", "sounds\\MENU.WAV"}) {
            writeWav(name, 44100);
        }
        // One 64-row pattern played ten times over, so every order has the same length and a play
        // time translates directly into an order: 15360 ms is the start of order 2.
        const std::string song = soundtest::moduleBytes(true, 125, 6, {64}, std::vector<int>(SONG_ORDERS, 0));
        for (const char* name : {THEME, "music\\Track A.it", "music\\Track B.it"}) {
            std::string path = name;
            path.replace(path.find('\\'), 1, "/");
            dir.write(path, song);
        }
        app.screen = SCREEN_TITLE;
    }
    // The sound manager, the log and the session are shared by all tests, so everything a test may
    // have changed is put back here. The allocation countdown is disarmed first, since a test left
    // early by a failed assertion could otherwise make the clean-up itself run out of memory.
    void TearDown() override {
        setAllocationFailureCountdown(0);
        soundManager.shutdown();
        soundManager.trackNames.clear();
        soundManager.trackSources.clear();
        soundManager.effectCache.failedNames.clear();
        soundManager.musicCache.failedNames.clear();
        soundManager.setEffectsVolume(100);
        soundManager.setMusicVolume(100);
        mainLog.setPath("");
        resetOptions();
        SoundManagerFixture::TearDown();
    }

    std::string log() const { return testsupport::readFileBytes(dir.path() / "log.txt"); }
    // The search resumes one character after each hit, not after the whole match, so overlapping
    // matches count too.
    static int countOf(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    // The channels that sound the bare-named effect.
    static int channelsSounding(const char* name) {
        // Looks the sample up without loading it, so an effect that never reached the cache counts
        // 0 instead of being brought in by the check. Two overlapping plays of one effect sit on
        // two channels and count 2.
        SoundItem* item = cached(soundManager.effectCache, String("sounds\\") + name);
        int n = 0;
        for (int channel = 0; item != nullptr && channel < FSOUND_GetMaxChannels(); ++channel)
            n += FSOUND_GetCurrentSample(channel) == item->sample && FSOUND_IsPlaying(channel) == 1 ? 1 : 0;
        return n;
    }
    // The names and objects of a cache run in parallel: index i of one belongs to index i of the
    // other. A null result means the name was never loaded or has been dropped, which tests use to
    // tell that apart from a sound that is loaded but stopped.
    static SoundItem* cached(NamedResourceCache<SoundItem*>& cache, const String& name) {
        for (int i = 0; i < cache.names.count; ++i)
            if (*cache.names.at(i) == name)
                return *cache.objects.at(i);
        return nullptr;
    }
    // False both for a song missing from the cache and for one that is cached but stopped; where
    // the difference matters, the tests look at the cache as well.
    static bool songPlaying(const char* name) {
        SoundItem* song = cached(soundManager.musicCache, String(name));
        return song != nullptr && song->isPlaying();
    }

    // A failed assertion in here leaves only this helper, not the calling test, so the log is
    // printed with it to explain the failures that follow.
    void startSound() {
        app.restartSound();
        ASSERT_EQ(soundManager.initialised, 1) << log();
    }

    // The driver named in the start-up's log line.
    testsupport::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    // Declared before the app, so it exists before the app is built and outlives it. Time for the
    // guard moves only when a test advances it.
    SteppedClock clock;
    GameApp app;
};

TEST_F(GameAppSound, AnEffectRequestedAgainWithinSixtyMillisecondsPlaysOnce) {
    startSound();
    struct Case {
        double at; // seconds after the first request
        int sounding;
    };
    // The guard counts from the last request let through.
    const Case cases[] = {{0, 1}, {0.030, 1}, {0.070, 2}, {0.100, 2}, {0.129, 2}, {0.131, 3}, {0.150, 3}};
    double now = 0;
    for (const Case& c : cases) {
        // The table holds absolute times but the clock takes steps, so the difference is advanced:
        // from 0.030 to 0.070 it moves 40 ms.
        clock.advance(c.at - now);
        now = c.at;
        app.playSound("BLOWUP.WAV", false, 0, false, 100);
        EXPECT_EQ(channelsSounding("BLOWUP.WAV"), c.sounding) << c.at;
    }
    // Three plays were let through, yet there is one record: a repeated name renews its entry
    // instead of adding another.
    EXPECT_EQ(app.soundNames.count, 1);
}

// Either switch alone is enough to refuse, for a play and for a preload. S_FALSE is a success
// code, so a silenced effect is not mistaken for a failed one, and the empty cache shows that the
// file was not even loaded.
TEST_F(GameAppSound, WithEffectsOffOrAtVolumeZeroNothingPlaysOrIsGuarded) {
    startSound();
    struct Case {
        uint8_t effectsOn;
        int volume;
    };
    for (const Case c : {Case{0, 100}, Case{1, 0}, Case{0, 0}}) {
        app.effectsOn = c.effectsOn;
        gameSession.effectsVolume = c.volume;
        EXPECT_EQ(app.playSound("BLOWUP.WAV", false, 0, false, 100), S_FALSE);
        EXPECT_EQ(app.playSound("BLOWUP.WAV", true, 0, false, 100), S_FALSE);
        EXPECT_EQ(app.soundNames.count, 0);
        EXPECT_EQ(soundManager.effectCache.count(), 0);
    }
}

TEST_F(GameAppSound, PreloadingNeitherGuardsNorLogsAndAFailedPlayLogsTheBareName) {
    startSound();
    EXPECT_EQ(app.playSound("BLOWUP.WAV", true, 0, false, 100), 0);
    EXPECT_NE(cached(soundManager.effectCache, "sounds\\BLOWUP.WAV"), nullptr);
    EXPECT_EQ(channelsSounding("BLOWUP.WAV"), 0);
    // The preload reports its failure only through the negative result. The same name played below
    // must still write its one log line, so the silent failure here may not swallow it.
    EXPECT_LT(app.playSound("missing.wav", true, 0, false, 100), 0);
    EXPECT_EQ(app.soundNames.count, 0);
    EXPECT_EQ(countOf(log(), "Failed to load sound"), 0);

    // Played after the preload, at once: the guard has no record of it.
    EXPECT_EQ(app.playSound("BLOWUP.WAV", false, 0, false, 100), 1);
    EXPECT_EQ(channelsSounding("BLOWUP.WAV"), 1);
    EXPECT_LT(app.playSound("missing.wav", false, 0, false, 100), 0);
    EXPECT_EQ(countOf(log(), "Failed to load sound missing.wav\n"), 1);
    // A missing file only costs the effect; it does not end the game as lack of memory does.
    EXPECT_FALSE(app.quitting);
}

TEST_F(GameAppSound, RunningOutOfMemoryForAnEffectEndsTheGameWithItsCode) {
    startSound();
    // Each allocation of a first play fails in turn; those the sound manager reports as lack
    // of memory end the game, the others only fail the effect.
    int fatal = 0;
    for (int n = 1; n <= 40; ++n) {
        // A new app each round starts with an empty guard, no error text and quitting at 0. With a
        // shared app the standing clock would let the guard block every play after the first one.
        GameApp fresh;
        soundManager.effectCache.failedNames.clear();
        soundManager.effectCache.clear();
        setAllocationFailureCountdown(n);
        const HRESULT hr = fresh.playSound("BLOWUP.WAV", false, 0, false, 100);
        // Disarmed straight after the play, so that a countdown the play did not use up cannot hit
        // the checks or the next round's set-up.
        setAllocationFailureCountdown(0);
        if (hr == E_OUTOFMEMORY) {
            ++fatal;
            EXPECT_STREQ(fresh.fatalError.cStr(), "Out of memory.\r\nError code 0x04735.") << n;
            EXPECT_EQ(fresh.quitting, 1) << n;
        } else {
            EXPECT_EQ(fresh.fatalError.length, 0) << n;
            EXPECT_EQ(fresh.quitting, 0) << n;
        }
    }
    // Without this the loop could pass with every round in the harmless branch, and the fatal path
    // would go untested.
    EXPECT_GT(fatal, 0) << "no allocation of the effect's play reported lack of memory";
}

TEST_F(GameAppSound, ARandomStartBeginsHalfTheTimeAtAnOrderOfTheSongsFirstHalf) {
    startSound();
    int seeked = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // The draws the start must make, in their order.
        crtSrand(seed);
        const int first = crtRand();
        int order = 0;
        if (first % 2 == 1) {
            // Repeats the app's calculation: a draw of 16383 gives f just under 0.25, 10 * f just
            // under 2.5 and so order 2, at 15360 ms. The top draw gives 0.5 at most, so order 5 is
            // the last one reachable.
            const float f = static_cast<float>(crtRand()) * (1.0f / 32767) * 0.5f;
            ASSERT_LE(f, 0.5f);
            order = static_cast<int>(SONG_ORDERS * f);
            ++seeked;
        }
        // Serves as a fingerprint of the generator's position: after the same seed, the app must
        // have made exactly as many draws as were made here for this value to come next.
        const int next = crtRand();

        // The theme already plays from the start-up or the previous seed; it is stopped so that
        // the call below really starts it. Seeding comes after the stop, leaving only the draws of
        // playMusic between the seed and the check.
        soundManager.stopMusic(THEME);
        crtSrand(seed);
        app.playMusic("Quibs Zorp Theme.it", true, true);
        EXPECT_EQ(crtRand(), next) << "seed " << seed << ": one draw, or two when it seeks";
        SoundItem* song = cached(soundManager.musicCache, THEME);
        ASSERT_NE(song, nullptr);
        // The time is truncated to whole milliseconds; the mixer may have played on for a few
        // blocks since the seek.
        const int ms = FMUSIC_GetTime(song->song);
        EXPECT_GE(ms, order * ORDER_MS - 1) << "seed " << seed;
        // The allowance of 2000 ms is well below the 7680 ms of one order, so a start at the next
        // order cannot pass.
        EXPECT_LT(ms, order * ORDER_MS + 2000) << "seed " << seed;
    }
    // Both branches must have occurred among the eight seeds, or half of the rule would go
    // unchecked.
    EXPECT_GT(seeked, 0);
    EXPECT_LT(seeked, 8);

    // Without a random start the song starts at its beginning and no draw is made.
    soundManager.stopMusic(THEME);
    crtSrand(3);
    const int expected = crtRand();
    crtSrand(3);
    app.playMusic("Quibs Zorp Theme.it", false, true);
    EXPECT_EQ(crtRand(), expected);
    EXPECT_LT(FMUSIC_GetTime(cached(soundManager.musicCache, THEME)->song), 2000);
}

TEST_F(GameAppSound, MusicOffOrAtVolumeZeroStartsNoSong) {
    startSound();
    // The start-up on the title has already started the theme, which would make the checks below
    // fail.
    soundManager.stopMusic(THEME);
    app.musicOn = 0;
    app.playMusic("Quibs Zorp Theme.it", false, true);
    EXPECT_FALSE(songPlaying(THEME));
    app.musicOn = 1;
    gameSession.musicVolume = 0;
    app.playMusic("Quibs Zorp Theme.it", false, true);
    EXPECT_FALSE(songPlaying(THEME));
    app.playMusic(nullptr, false, true);
    // The same call with both switches on does start the song, so the silence before came from the
    // switches and not from a bad name.
    gameSession.musicVolume = 70;
    app.playMusic("Quibs Zorp Theme.it", false, true);
    EXPECT_TRUE(songPlaying(THEME));
}

TEST_F(GameAppSound, BothVolumesAtZeroShutTheSoundDownAndRaisingOneStartsItAnew) {
    gameSession.effectsVolume = 40;
    gameSession.musicVolume = 30;
    startSound();
    EXPECT_EQ(soundManager.effectsLevel, 40);
    EXPECT_EQ(soundManager.musicLevel, 30);
    const std::string started = "FMOD 3.75\nDriver: dummy\nFreq: 44100 Hz Samples: 0 Channels: 64\n";
    EXPECT_EQ(countOf(log(), started), 1) << log();
    EXPECT_TRUE(songPlaying(THEME)) << "the title's theme";

    // One volume at 0 only lowers its level; the system goes down when the second one reaches 0 as
    // well.
    gameSession.effectsVolume = 0;
    app.restartSound();
    EXPECT_EQ(soundManager.initialised, 1) << "the music still sounds";
    EXPECT_EQ(soundManager.effectsLevel, 0);
    gameSession.musicVolume = 0;
    app.restartSound();
    EXPECT_EQ(soundManager.initialised, 0);
    EXPECT_EQ(soundManager.musicCache.count(), 0);
    app.restartSound();
    EXPECT_EQ(soundManager.initialised, 0) << "and stays down";

    gameSession.effectsVolume = 10;
    app.restartSound();
    EXPECT_EQ(soundManager.initialised, 1);
    EXPECT_EQ(soundManager.effectsLevel, 10);
    EXPECT_EQ(soundManager.musicLevel, 0);
    // The two headers belong to the first start and this one. The restart with only the effects at
    // 0 found the system running and wrote none.
    EXPECT_EQ(countOf(log(), "FMOD 3.75\n"), 2) << "started anew, and logged again";
    EXPECT_EQ(countOf(log(), "Sound init failed."), 0);
    EXPECT_FALSE(songPlaying(THEME)) << "no music at volume 0";
}

TEST_F(GameAppSound, AFailedStartUpLogsTheRawSettingsAndPlaysNothing) {
    struct Case {
        int32_t useHardware;
        int32_t rateIndex;
        uint8_t stereo;
        const char* line;
    };
    // Indexes 0 to 5 log 8000, 11025, 16000, 22050, 32000 and 44100; 6 and -1 lie outside and log
    // 16000. The hardware setting is logged as it stands, even 7 or -1. All lines differ, so a
    // count of 1 proves that the round itself wrote its line.
    const Case cases[] = {
        {1, 3, 0, "Sound init failed.  UseHardware 1  Freq 22050  Stereo 0\n"},
        {0, 0, 1, "Sound init failed.  UseHardware 0  Freq 8000  Stereo 1\n"},
        {7, 1, 0, "Sound init failed.  UseHardware 7  Freq 11025  Stereo 0\n"},
        {1, 2, 1, "Sound init failed.  UseHardware 1  Freq 16000  Stereo 1\n"},
        {1, 4, 0, "Sound init failed.  UseHardware 1  Freq 32000  Stereo 0\n"},
        {1, 5, 0, "Sound init failed.  UseHardware 1  Freq 44100  Stereo 0\n"},
        {1, 6, 0, "Sound init failed.  UseHardware 1  Freq 16000  Stereo 0\n"},
        {-1, -1, 0, "Sound init failed.  UseHardware -1  Freq 16000  Stereo 0\n"},
    };
    for (const Case& c : cases) {
        app.soundUseHardware = c.useHardware;
        gameSession.soundRateIndex = c.rateIndex;
        gameSession.soundStereo = c.stereo;
        // Every rate of the fallback list, six times each.
        failNextSoundInits(42);
        app.restartSound();
        // Drops any failures the start-up did not use up, so that they cannot carry over into a
        // later start.
        failNextSoundInits(0);
        EXPECT_EQ(soundManager.initialised, 0);
        EXPECT_EQ(countOf(log(), c.line), 1) << log();
    }
    EXPECT_EQ(countOf(log(), "FMOD "), 0);
    EXPECT_EQ(countOf(log(), "Sound init failed."), static_cast<int>(std::size(cases)));
    EXPECT_LT(app.playSound("BLOWUP.WAV", false, 0, false, 100), 0);
    EXPECT_EQ(countOf(log(), "Failed to load sound BLOWUP.WAV\n"), 1);
}

TEST_F(GameAppSound, OnTheTitleMusicOffStopsTheThemeAndMusicOnStartsIt) {
    startSound();
    ASSERT_TRUE(songPlaying(THEME));
    // The title's hum goes with every restart.
    ASSERT_EQ(soundManager.playEffect("sounds\\ARC_WELD.wav", "zorp.pak", true, 0, 10), 0);
    ASSERT_EQ(channelsSounding("ARC_WELD.wav"), 1);

    gameSession.musicVolume = 0;
    app.restartSound();
    EXPECT_FALSE(songPlaying(THEME));
    EXPECT_EQ(soundManager.currentMusic.length, 0);
    // The hum falls silent although only the music volume changed: the restart stops the effects
    // that are sounding while the system stays up.
    EXPECT_EQ(channelsSounding("ARC_WELD.wav"), 0);
    EXPECT_EQ(soundManager.initialised, 1) << "the effects go on";

    gameSession.musicVolume = 50;
    app.restartSound();
    EXPECT_TRUE(songPlaying(THEME));
    EXPECT_EQ(soundManager.musicLevel, 50);
}

TEST_F(GameAppSound, OnThePlayScreenMusicOffStopsThePlaylistAndMusicOnGoesOnWithItsTrack) {
    for (int screen : {SCREEN_PLAY, SCREEN_PAUSE}) {
        app.screen = SCREEN_TITLE;
        startSound();
        soundManager.trackNames.clear();
        soundManager.trackSources.clear();
        soundManager.addTrack("music\\Track A.it", "zorp.pak", true);
        soundManager.addTrack("music\\Track B.it", "zorp.pak", true);
        // Changed only after the start, which needs the title screen; from here on a restart
        // follows the rules of the play or pause screen.
        app.screen = screen;
        ASSERT_EQ(soundManager.playTrack(1), 0);
        ASSERT_TRUE(songPlaying("music\\Track B.it"));

        gameSession.musicVolume = 0;
        app.restartSound();
        EXPECT_EQ(soundManager.playlistActive, 0) << screen;
        EXPECT_FALSE(songPlaying("music\\Track B.it")) << screen;
        EXPECT_EQ(soundManager.musicCache.count(), 1) << screen << ": stopped, not the theme started";

        // Deliberately the wrong track: the restart must take the index from the sound manager's
        // playlist, which still stands at 1, and write it back here.
        app.musicTrack = 0;
        gameSession.musicVolume = 60;
        app.restartSound();
        EXPECT_EQ(app.musicTrack, 1) << screen << ": the playlist's own track";
        EXPECT_EQ(soundManager.playlistActive, 1) << screen;
        EXPECT_TRUE(songPlaying("music\\Track B.it")) << screen;
        EXPECT_EQ(cached(soundManager.musicCache, THEME), nullptr) << screen;
        // Empties the caches and takes the system down, so the pause screen's round begins like
        // the first one and its cache count of 1 holds again.
        soundManager.shutdown();
    }
}

} // namespace
