// SoundManager: the one owner of the game's sound effects and music tracks. Effects and
// songs are read by name from the data pack and kept in two named caches; the manager starts
// the sound library from the per-user settings with a list of fallback rates, plays, stops,
// pauses and resumes them with volumes 0..100 and pans -100..100, and runs the music
// playlist. Only the main thread calls it.
#pragma once

#include "COMMON/RegistryHelper.h"
#include "framework/DynArray.h"
#include "framework/NamedResourceCache.h"
#include "framework/String.h"
#include "platform/Win32Types.h"
#include "sound/SoundItem.h"

class SoundManager {
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Starts the library (initFmod); 0, or E_FAIL. Rate and stereo are not used: the rate
    // comes from the settings or the fallback list.
    HRESULT init(int useHardware, int rate, int stereo);
    // Releases every sound and closes the library; 1 when it was not running.
    HRESULT shutdown();

    // Effects. Names are data pack entries ("sounds\MENU.WAV"); E_INVALIDARG for a null name.
    // 1 when cached, 0 when loaded now, or the load's failure.
    HRESULT preloadEffect(const char* name, const char* packPath);
    // Plays at pan -100..100 and volume 0..100, where 100 means the effects level. A cached
    // effect still sounding starts again on a new channel.
    HRESULT playEffect(const char* name, const char* packPath, bool loop, int pan, int volume);
    // 0 also when the effect is not cached.
    HRESULT stopEffect(const char* name);
    int stopAllEffects();
    HRESULT unloadEffect(const char* name);

    // Music. With a pack path the song is read from the pack into the music cache, which then
    // holds it alone; without one the name is a module file on disk. 1 when that music is
    // already the current one and force is not set (it keeps playing).
    HRESULT playMusic(const char* name, const char* packPath, bool loop, bool force);
    // Stops the named cached song (it stays cached) and any song from a disk file; 0.
    HRESULT stopMusic(const char* name);
    // 0 while a song from a disk file exists and plays, else 1.
    int fileSongStopped();
    // Moves the disk file's song and the cached song at that index to the fraction of their
    // order lists; 1 when the index is past the cache's end.
    HRESULT seekMusic(float fraction, int cacheIndex);

    // Every effect and song; 0.
    int pauseAll();
    int resumeAll();
    // 0..100; 0.
    int setEffectsVolume(int volume);
    int setMusicVolume(int volume);

    // With every output given: switches the spectrum unit on and gives its 512 bins (scale
    // 1.0, top frequency half the output rate); 0. With any output null: switches it off, 1
    // when it was not on.
    HRESULT getSpectrum(float** spectrum, int* binCount, float* scale, int* topFrequency);

    // The playlist.
    // Appends a track (data pack entry and the loader's argument); the loop flag is the
    // playlist's. 0.
    HRESULT addTrack(const char* name, const char* packPath, bool loop);
    // Plays track index (out of range: 0); E_FAIL without tracks. The current track goes on.
    HRESULT playTrack(int index);
    HRESULT nextTrack();
    // Stops the current track; E_FAIL when the index is out of range.
    HRESULT stopPlaylist();
    // Once a frame: measures the current song and, when it has finished, starts the next
    // track (a looping playlist only with mayAdvance). 0 when a new track started, else 1 or
    // the failure of starting it.
    HRESULT updatePlaylist(int mayAdvance);
    // E_POINTER for a null out.
    HRESULT getTrackIndex(int* index) const;
    HRESULT getTrackCount(int* count) const;
    // The current track's name; "" and E_FAIL when there is no such track.
    HRESULT getTrackName(const char** name) const;

    NamedResourceCache<SoundItem*> effectCache;
    NamedResourceCache<SoundItem*> musicCache;
    DynArray<String> trackNames;
    DynArray<String> trackSources;
    uint8_t playlistActive = 0;
    int trackIndex = 0;
    uint8_t initialised = 0;
    int effectsLevel = 100;
    int musicLevel = 100;
    String currentMusic;
    uint8_t paused = 0;
    // A song loaded from a disk file, not cached.
    SoundItem* fileSong = nullptr;
    uint8_t playlistLoop = 0;

private:
    void releaseFileSong();
};

// Starts the sound library: version check, then the settings under HKEY_CURRENT_USER
// "Software\Corvane512 Graphics\fmod" (never created), then each fallback rate of 44100,
// 48000, 32000, 22050, 16000, 11025 and 8000 Hz tried six times 100 ms apart.
bool initFmod(int useHardware);
// The start-up with the four stored values; true when the library opened.
bool initFmodFromSettings(DWORD hardware, DWORD frequency, DWORD buffer, DWORD channels);

// The settings key, kept open from the first start-up that found it until exit.
extern RegistryHelper fmodSettingsKey;
// The wait between start-up attempts (sleepMs); tests replace it.
extern void (*soundInitWait)(int ms);

extern SoundManager soundManager;
