// The game application's sound front end: effects and music by bare name with the player's
// sound settings applied, a guard against an effect retriggered too fast, and sound failures
// turned into log lines or, for lack of memory, into the fatal-error exit.
#include "frontend/GameApp.h"

#include "framework/CrtRandom.h"
#include "framework/FileSource.h"
#include "framework/LogFile.h"
#include "frontend/state/GameSession.h"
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
    // A random start in the song's first half comes with seeking in the sound manager; the
    // draw is made all the same so the random sequence stays as the game expects.
    if (randomStart && crtRand() % 2 == 1) {
        crtRand();
    }
}

// The sound settings applied: the arc hum stopped, the system shut down while both volumes
// are 0, and the music of the current screen started. Starting the sound system and setting
// its volumes come with the sound manager's mixer.
void GameApp::restartSound() {
    stopSound("ARC_WELD.wav");
    if (gameSession.effectsVolume == 0 && gameSession.musicVolume == 0) {
        soundManager.shutdown();
        return;
    }
    const bool playScreen = screen == SCREEN_PLAY || screen == SCREEN_PAUSE;
    if (gameSession.musicVolume < 1) {
        return;
    }
    if (playScreen) {
        soundManager.getTrackIndex(&musicTrack);
        soundManager.playTrack(musicTrack);
    } else {
        playMusic("Quibs Zorp Theme.it", false, true);
    }
}
