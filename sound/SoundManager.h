// SoundManager: the one owner of the game's sound effects and music tracks.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"
#include "platform/Win32Types.h"

class SoundManager {
public:
    // The position of the current track in the playlist; the settings file keeps it.
    int getTrackIndex() const;
    // Stops every effect that is playing.
    void stopAllEffects();
    // Keeps the playlist going; with mayAdvance a finished track is followed by the next one.
    // 0 when a new track was started, 1 otherwise.
    HRESULT updatePlaylist(int mayAdvance);

    // Plays the effect by name (loaded through the file layer with the pack path) at pan
    // -100..100 and volume 0..100; S_FALSE while nothing is played.
    HRESULT playEffect(const char* name, const char* packPath, bool loop, int pan, int volume);
    // Loads the effect without playing it.
    HRESULT preloadEffect(const char* name, const char* packPath);
    // Stops every channel of the named effect; E_INVALIDARG for a null name.
    HRESULT stopEffect(const char* name);
    // Plays the song by name, looping or not; force restarts a song already playing.
    HRESULT playMusic(const char* name, const char* packPath, bool loop, bool force);
    // Pause and resume every effect and song; 0.
    int pauseAll();
    int resumeAll();
    // The music level 0..100 for every song; 0.
    int setMusicVolume(int volume);
    // Stops the sound system; 1 when it was not running.
    HRESULT shutdown();
    // Appends a track to the playlist; 0.
    HRESULT addTrack(const char* name, const char* packPath, bool loop);
    // Plays playlist track index (out of range: 0); E_FAIL without tracks.
    HRESULT playTrack(int index);
    int getTrackCount() const;
    // The current track's name as added; empty without tracks.
    const char* getTrackName() const;

    DynArray<String> trackNames;
    DynArray<String> trackSources;
    int trackIndex = 0;
    bool playlistLoop = false;
};

// Length and play position of the current song in milliseconds; 0 while none plays.
extern float musicLengthMs;
extern float musicPositionMs;

extern SoundManager soundManager;
