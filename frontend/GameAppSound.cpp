// The game application's sound front end: effects and music by bare name with the player's
// sound settings applied, a guard against an effect retriggered too fast, and sound failures
// turned into log lines or, for lack of memory, into the fatal-error exit.
#include "frontend/GameApp.h"

#include "framework/CrtRandom.h"
#include "framework/FileSource.h"
#include "framework/LogFile.h"
#include "frontend/state/GameSession.h"
#include "platform/Sound.h"
#include "sound/GameSound.h"
#include "sound/SoundManager.h"

bool GameApp::allowSoundRetrigger(const char* name) {
    const String bare(name);
    for (int i = 0; i < soundNames.count; ++i) {
        if (*soundNames.at(i) == bare) {
            Stopwatch& watch = *soundWatches.at(i);
            if (watch.elapsed() * 1000 > 60) {
                watch.start();
                return true;
            }
            return false;
        }
    }
    // The lists grow by 16 once they hold a name.
    soundNames.growBy = 16;
    soundWatches.growBy = 16;
    if (!soundNames.append(bare)) {
        return true;
    }
    if (!soundWatches.append(Stopwatch())) {
        soundNames.count -= 1;
    }
    return true;
}

HRESULT GameApp::playSound(const char* name, bool preloadOnly, int pan, bool loop, int volume) {
    if (name == nullptr || !effectsOn || gameSession.effectsVolume == 0) {
        return S_FALSE;
    }
    const String path = String("sounds\\") + name;
    const String pack = getDataPackPath();
    HRESULT hr;
    if (preloadOnly) {
        hr = soundManager.preloadEffect(path.cStr(), pack.cStr());
    } else {
        if (!allowSoundRetrigger(name)) {
            return S_FALSE;
        }
        hr = soundManager.playEffect(path.cStr(), pack.cStr(), loop, pan, volume);
    }
    if (hr == E_OUTOFMEMORY) {
        setFatalError("Out of memory.\r\nError code 0x%05d.", 4735);
        quitGame();
    } else if (FAILED(hr) && !preloadOnly) {
        writeLog("Failed to load sound %s\n", name);
    }
    return hr;
}

void GameApp::playClickSound(int kind) {
    if (!quitting) {
        playSound(kind == 1 ? "MENU3.WAV" : "MENU.WAV", false, 0, false, 100);
    }
}

void GameApp::playMusic(const char* name, bool randomStart, bool loop) {
    if (!musicOn || name == nullptr || gameSession.musicVolume == 0) {
        return;
    }
    const String path = String("music\\") + name;
    soundManager.playMusic(path.cStr(), getDataPackPath().cStr(), loop, false);
    // Half the time the song starts at a random order of its first half; the two draws are
    // made in this order, as the game's random sequence expects.
    if (randomStart && crtRand() % 2 == 1) {
        soundManager.seekMusic(static_cast<float>(crtRand()) * (1.0f / 32767) * 0.5f, 0);
    }
}

namespace {

// The mixing rate of a rate setting: 0..5 from 8000 to 44100 Hz, any other value 16000 Hz.
int mixingRate(int rateIndex) {
    constexpr int RATES[] = {8000, 11025, 16000, 22050, 32000, 44100};
    return rateIndex >= 0 && rateIndex < 6 ? RATES[rateIndex] : 16000;
}

} // namespace

// The sound settings applied: the arc hum stopped, the system shut down while both volumes
// are 0 and started when it is not running, both volumes set, and the music of the current
// screen started or stopped.
void GameApp::restartSound() {
    stopSound("ARC_WELD.wav");
    if (gameSession.effectsVolume == 0 && gameSession.musicVolume == 0) {
        soundManager.shutdown();
        return;
    }
    if (!soundManager.initialised) {
        const int rate = mixingRate(gameSession.soundRateIndex);
        if (FAILED(soundManager.init(soundUseHardware == 1, rate, gameSession.soundStereo))) {
            writeLog("Sound init failed.  UseHardware %d  Freq %d  Stereo %d\n", soundUseHardware, rate,
                     gameSession.soundStereo);
            return;
        }
        writeLog("FMOD %.2f\nDriver: %s\nFreq: %d Hz Samples: %d Channels: %d\n",
                 static_cast<double>(platform::FSOUND_GetVersion()),
                 platform::FSOUND_GetDriverName(platform::FSOUND_GetDriver()),
                 platform::FSOUND_GetOutputRate(), platform::FSOUND_GetMaxSamples(),
                 platform::FSOUND_GetMaxChannels());
    }
    soundManager.setEffectsVolume(gameSession.effectsVolume);
    soundManager.setMusicVolume(gameSession.musicVolume);
    const bool playScreen = screen == SCREEN_PLAY || screen == SCREEN_PAUSE;
    if (gameSession.musicVolume < 1) {
        if (playScreen) {
            soundManager.stopPlaylist();
        } else {
            // The name under which playMusic started the theme.
            soundManager.stopMusic("music\\Quibs Zorp Theme.it");
        }
        return;
    }
    if (playScreen) {
        soundManager.getTrackIndex(&musicTrack);
        soundManager.playTrack(musicTrack);
    } else {
        playMusic("Quibs Zorp Theme.it", false, true);
    }
}
