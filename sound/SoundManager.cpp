// The sound manager: the two caches over the sound loader, the library's start-up from the
// settings and the fallback rates, the operations on effects and music, and the playlist.
#include "sound/SoundManager.h"

#include "framework/LogFile.h"
#include "framework/VirtualResolution.h"
#include "platform/Registry.h"
#include "platform/Sound.h"
#include "sound/SoundLoader.h"

#include <cstdlib>
#include <new>

using namespace platform;

// The loader before the manager: the caches release through it when the manager goes.
SoundLoader soundLoader;
SoundManager soundManager;

RegistryHelper fmodSettingsKey;
void (*soundInitWait)(int ms) = sleepMs;

namespace {

constexpr int FALLBACK_RATES[] = {44100, 48000, 32000, 22050, 16000, 11025, 8000};
constexpr int RETRIES_PER_RATE = 5;

void logSoundFailure(const char* line) {
    writeLog("%s", line);
}

void closeFmodSettingsKey() {
    fmodSettingsKey.close();
}

// The item cached under the name, or null; looked up under the cache's lock.
SoundItem* findCached(NamedResourceCache<SoundItem*>& cache, const String& name) {
    platform::ScopedLock hold(cache.lock);
    for (int i = 0; i < cache.names.count; ++i) {
        if (*cache.names.at(i) == name) {
            return *cache.objects.at(i);
        }
    }
    return nullptr;
}

// The item at an index, or null past the end; the count is read under the cache's lock and
// the item is used after it is released.
SoundItem* cachedAt(NamedResourceCache<SoundItem*>& cache, int index) {
    platform::ScopedLock hold(cache.lock);
    return index >= 0 && index < cache.objects.count ? *cache.objects.at(index) : nullptr;
}

template <typename F> void forEachCached(NamedResourceCache<SoundItem*>& cache, F action) {
    for (int i = 0;; ++i) {
        SoundItem* item = cachedAt(cache, i);
        if (item == nullptr) {
            return;
        }
        action(*item);
    }
}

void forgetFailures(NamedResourceCache<SoundItem*>& cache) {
    platform::ScopedLock hold(cache.lock);
    cache.failedNames.clear();
}

} // namespace

bool initFmodFromSettings(DWORD hardware, DWORD frequency, DWORD buffer, DWORD channels) {
    if (hardware == 0) {
        FSOUND_SetOutput(FSOUND_OUTPUT_WINMM);
    }
    if (buffer != 0) {
        FSOUND_SetBufferSize(static_cast<int>(buffer));
    }
    return FSOUND_Init(static_cast<int>(frequency), static_cast<int>(channels), 0) == 1;
}

bool initFmod(int useHardware) {
    if (FSOUND_GetVersion() < 3.72f) {
        return false;
    }
    bool started = false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Corvane512 Graphics\\fmod", 0, KEY_ALL_ACCESS, &key) ==
        static_cast<LSTATUS>(ERROR_SUCCESS)) {
        static bool closedAtExit = false;
        if (!closedAtExit) {
            closedAtExit = std::atexit(closeFmodSettingsKey) == 0;
        }
        fmodSettingsKey.close();
        fmodSettingsKey.key = key;
        DWORD hardware = 0;
        DWORD frequency = 44100;
        DWORD buffer = 0;
        DWORD channels = 64;
        // A value that is missing (or not a DWORD) keeps its default.
        fmodSettingsKey.readDword(&hardware, "hardware");
        fmodSettingsKey.readDword(&frequency, "frequency");
        fmodSettingsKey.readDword(&buffer, "buffer");
        fmodSettingsKey.readDword(&channels, "channels");
        started = initFmodFromSettings(hardware, frequency, buffer, channels);
    }
    if (started) {
        return true;
    }
    if (!useHardware) {
        FSOUND_SetOutput(FSOUND_OUTPUT_WINMM);
    }
    for (int rate : FALLBACK_RATES) {
        for (int attempt = 0; attempt <= RETRIES_PER_RATE; ++attempt) {
            if (attempt > 0) {
                soundInitWait(100);
            }
            if (FSOUND_Init(rate, 64, 0) != 0) {
                return true;
            }
        }
    }
    return false;
}

SoundManager::SoundManager() : effectCache(&soundLoader, 32), musicCache(&soundLoader, 32) {
    trackNames.growBy = 1;
    trackSources.growBy = 1;
}

SoundManager::~SoundManager() {
    shutdown();
    releaseFileSong();
}

HRESULT SoundManager::init(int useHardware, int, int) {
    // What fails inside the library goes to the game's log.
    setSoundLog(logSoundFailure);
    if (!initFmod(useHardware)) {
        return E_FAIL;
    }
    initialised = 1;
    // Sounds that failed while the library was down get another chance now that it runs.
    forgetFailures(effectCache);
    forgetFailures(musicCache);
    return 0;
}

void SoundManager::releaseFileSong() {
    if (fileSong != nullptr) {
        fileSong->release();
        delete fileSong;
        fileSong = nullptr;
    }
}

HRESULT SoundManager::shutdown() {
    if (!initialised) {
        return 1;
    }
    initialised = 0;
    currentMusic.clear();
    playlistActive = 0;
    paused = 0;
    trackIndex = 0;
    releaseFileSong();
    effectCache.clear();
    musicCache.clear();
    FSOUND_Close();
    return 0;
}

HRESULT SoundManager::preloadEffect(const char* name, const char* packPath) {
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    return effectCache.getOrLoad(String(name), nullptr, packPath);
}

HRESULT SoundManager::playEffect(const char* name, const char* packPath, bool loop, int pan, int volume) {
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    SoundItem* item = nullptr;
    const HRESULT r = effectCache.getOrLoad(String(name), &item, packPath);
    if (r < 0) {
        return r;
    }
    item->play(loop);
    item->setVolume(volume == 100 ? effectsLevel : volume);
    item->setPan(pan);
    return r;
}

HRESULT SoundManager::stopEffect(const char* name) {
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    if (SoundItem* item = findCached(effectCache, String(name))) {
        item->stop();
    }
    return 0;
}

int SoundManager::stopAllEffects() {
    forEachCached(effectCache, [](SoundItem& item) { item.stop(); });
    return 0;
}

HRESULT SoundManager::unloadEffect(const char* name) {
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    return effectCache.unload(String(name), nullptr);
}

HRESULT SoundManager::playMusic(const char* name, const char* packPath, bool loop, bool force) {
    if (name != nullptr && currentMusic == name && !force) {
        return 1;
    }
    // Music released here is no longer current, so that asking for it again starts it anew
    // even when the new music fails to load.
    if (fileSong != nullptr) {
        releaseFileSong();
        currentMusic.clear();
    }
    SoundItem* item = nullptr;
    if (packPath != nullptr) {
        musicCache.clear();
        currentMusic.clear();
        if (name == nullptr) {
            return E_INVALIDARG;
        }
        const HRESULT r = musicCache.getOrLoad(String(name), &item, packPath);
        if (r < 0) {
            return r;
        }
    } else {
        fileSong = new (std::nothrow) SoundItem;
        if (fileSong == nullptr) {
            return E_OUTOFMEMORY;
        }
        if (!fileSong->loadSongFile(name)) {
            releaseFileSong();
            return E_FAIL;
        }
        item = fileSong;
    }
    item->play(loop);
    item->setVolume(musicLevel);
    currentMusic = name;
    return 0;
}

HRESULT SoundManager::stopMusic(const char* name) {
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    if (SoundItem* item = findCached(musicCache, String(name))) {
        item->stop();
    }
    releaseFileSong();
    currentMusic.clear();
    return 0;
}

int SoundManager::fileSongStopped() {
    return fileSong != nullptr && fileSong->isPlaying() ? 0 : 1;
}

HRESULT SoundManager::seekMusic(float fraction, int cacheIndex) {
    if (fileSong != nullptr) {
        fileSong->seekSong(fraction);
    }
    SoundItem* item = cachedAt(musicCache, cacheIndex);
    if (item == nullptr) {
        return 1;
    }
    item->seekSong(fraction);
    return 0;
}

int SoundManager::pauseAll() {
    forEachCached(effectCache, [](SoundItem& item) { item.pause(); });
    forEachCached(musicCache, [](SoundItem& item) { item.pause(); });
    if (fileSong != nullptr) {
        fileSong->pause();
    }
    paused = 1;
    return 0;
}

int SoundManager::resumeAll() {
    forEachCached(effectCache, [](SoundItem& item) { item.resume(); });
    forEachCached(musicCache, [](SoundItem& item) { item.resume(); });
    if (fileSong != nullptr) {
        fileSong->resume();
    }
    paused = 0;
    return 0;
}

int SoundManager::setEffectsVolume(int volume) {
    forEachCached(effectCache, [volume](SoundItem& item) { item.setVolume(volume); });
    effectsLevel = volume;
    return 0;
}

int SoundManager::setMusicVolume(int volume) {
    if (fileSong != nullptr) {
        fileSong->setVolume(volume);
    }
    forEachCached(musicCache, [volume](SoundItem& item) { item.setVolume(volume); });
    musicLevel = volume;
    return 0;
}

HRESULT SoundManager::getSpectrum(float** spectrum, int* binCount, float* scale, int* topFrequency) {
    FSOUND_DSPUNIT* unit = FSOUND_DSP_GetFFTUnit();
    if (spectrum == nullptr || binCount == nullptr || scale == nullptr || topFrequency == nullptr) {
        if (FSOUND_DSP_GetActive(unit) == 0) {
            return 1;
        }
        FSOUND_DSP_SetActive(unit, 0);
        return 0;
    }
    if (FSOUND_DSP_GetActive(unit) == 0) {
        FSOUND_DSP_SetActive(unit, 1);
    }
    *spectrum = FSOUND_DSP_GetSpectrum();
    *binCount = 512;
    *scale = 1.0f;
    *topFrequency = FSOUND_GetOutputRate() / 2;
    return 0;
}

HRESULT SoundManager::addTrack(const char* name, const char* packPath, bool loop) {
    trackNames.append(String(name));
    trackSources.append(String(packPath));
    playlistLoop = loop ? 1 : 0;
    return 0;
}

HRESULT SoundManager::playTrack(int index) {
    playlistActive = 1;
    if (trackNames.count == 0) {
        return E_FAIL;
    }
    trackIndex = index < 0 || index >= trackNames.count ? 0 : index;
    return playMusic(trackNames.at(trackIndex)->cStr(), trackSources.at(trackIndex)->cStr(),
                     playlistLoop != 0, false);
}

HRESULT SoundManager::nextTrack() {
    playlistActive = 1;
    if (trackNames.count == 0) {
        return E_FAIL;
    }
    int next = trackIndex + 1;
    if (next < 0 || next >= trackNames.count) {
        next = 0;
    }
    return playTrack(next);
}

HRESULT SoundManager::stopPlaylist() {
    playlistActive = 0;
    if (trackIndex < 0 || trackIndex >= trackNames.count) {
        return E_FAIL;
    }
    return stopMusic(trackNames.at(trackIndex)->cStr());
}

HRESULT SoundManager::updatePlaylist(int mayAdvance) {
    if (paused || !playlistActive) {
        return 1;
    }
    if (fileSong != nullptr) {
        fileSong->progress();
        if (fileSong->isPlaying()) {
            return 1;
        }
        return playTrack(trackIndex + 1);
    }
    SoundItem* song = cachedAt(musicCache, 0);
    if (song == nullptr) {
        return 1;
    }
    song->progress();
    if (song->isPlaying()) {
        return 1;
    }
    if ((playlistLoop && !mayAdvance) || trackNames.count == 0) {
        return 1;
    }
    trackIndex = trackIndex + 1 >= trackNames.count || trackIndex + 1 < 0 ? 0 : trackIndex + 1;
    return playMusic(trackNames.at(trackIndex)->cStr(), trackSources.at(trackIndex)->cStr(),
                     playlistLoop != 0, false);
}

HRESULT SoundManager::getTrackIndex(int* index) const {
    if (index == nullptr) {
        return E_POINTER;
    }
    *index = trackIndex;
    return 0;
}

HRESULT SoundManager::getTrackCount(int* count) const {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = trackNames.count;
    return 0;
}

HRESULT SoundManager::getTrackName(const char** name) const {
    if (name == nullptr) {
        return E_POINTER;
    }
    if (trackIndex < 0 || trackIndex >= trackNames.count) {
        *name = "";
        return E_FAIL;
    }
    *name = trackNames.at(trackIndex)->cStr();
    return 0;
}
