// The global sound manager.
#include "sound/SoundManager.h"

SoundManager soundManager;

// The playlist position of the last track started (0 before any).
int SoundManager::getTrackIndex() const {
    return trackIndex;
}

// No effect is played through the manager yet, so there is none to stop.
void SoundManager::stopAllEffects() {}

// Will start and advance the playlist's tracks; until music is played through the manager no
// track ever starts.
HRESULT SoundManager::updatePlaylist(int) {
    return S_FALSE;
}

float musicLengthMs = 0;
float musicPositionMs = 0;

// Effects and music will be mixed through the platform's audio layer; until then nothing is
// played and the calls answer S_FALSE (done nothing, no failure).
HRESULT SoundManager::playEffect(const char* name, const char*, bool, int, int) {
    return name == nullptr ? E_INVALIDARG : S_FALSE;
}

HRESULT SoundManager::preloadEffect(const char* name, const char*) {
    return name == nullptr ? E_INVALIDARG : S_FALSE;
}

HRESULT SoundManager::stopEffect(const char* name) {
    return name == nullptr ? E_INVALIDARG : S_OK;
}

HRESULT SoundManager::playMusic(const char* name, const char*, bool, bool) {
    return name == nullptr ? E_INVALIDARG : S_FALSE;
}

int SoundManager::pauseAll() {
    return 0;
}

int SoundManager::resumeAll() {
    return 0;
}

// Will set the level of the song playing and of every cached song; until songs are played
// through the manager there is none to set.
int SoundManager::setMusicVolume(int) {
    return 0;
}

// The sound system is never started yet.
HRESULT SoundManager::shutdown() {
    return 1;
}

HRESULT SoundManager::addTrack(const char* name, const char* packPath, bool loop) {
    trackNames.append(String(name));
    trackSources.append(String(packPath));
    playlistLoop = loop;
    return 0;
}

HRESULT SoundManager::playTrack(int index) {
    if (trackNames.count == 0) {
        return E_FAIL;
    }
    trackIndex = index < 0 || index >= trackNames.count ? 0 : index;
    return playMusic(trackNames.at(trackIndex)->cStr(), trackSources.at(trackIndex)->cStr(), playlistLoop,
                     false);
}

int SoundManager::getTrackCount() const {
    return trackNames.count;
}

const char* SoundManager::getTrackName() const {
    return trackIndex >= 0 && trackIndex < trackNames.count ? trackNames.at(trackIndex)->cStr() : "";
}
