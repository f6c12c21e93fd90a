// SoundItem: one loaded sound, an effect sample or a music module, and what can be done with
// it through the sound library. An item acts on its channel only while the channel still
// plays its own sample: the library hands a finished channel to the next sound.
#pragma once

#include "platform/Sound.h"

#include <cstdint>

// The 0..100 volume and -100..100 pan scales in the library's 0..255 units, by the factors
// 2.55 and 1.275 truncated toward zero: volume 100 gives 254, 40 gives 101, pan 0 gives 127.
int toLibraryVolume(int volume);
int toLibraryPan(int pan);

struct SoundItem {
    SoundItem() = default;
    ~SoundItem() { release(); }
    SoundItem(const SoundItem&) = delete;
    SoundItem& operator=(const SoundItem&) = delete;

    // Each load releases what the item held first; true when the library gave a handle.
    bool loadSample(const void* bytes, uint32_t size);
    bool loadSong(const void* bytes, uint32_t size);
    // A module file on disk (Windows-form name).
    bool loadSongFile(const char* fileName);
    void release();

    void play(bool loop);
    // 0..100 and -100..100.
    void setVolume(int volume);
    void setPan(int pan);
    void stop();
    void pause();
    void resume();
    bool ownsChannel() const;
    bool isPlaying() const;
    // Moves a song to the order at that fraction (0..1) of its order list.
    void seekSong(float fraction);
    // The fraction played, 0..1; sets musicLengthMs and musicPositionMs.
    float progress() const;

    platform::FMUSIC_MODULE* song = nullptr;
    platform::FSOUND_SAMPLE* sample = nullptr;
    // Channel of the last play of the sample, -1 none.
    int channel = -1;
};

// Length and play position of the current song in milliseconds, as the last
// SoundItem::progress measured them; the music line shows them.
extern float musicLengthMs;
extern float musicPositionMs;
