// One loaded sound over the sound library, and the measure of the current song.
#include "sound/SoundItem.h"

#include <cstdint>

using namespace platform;

// Loads one sound as a sample or a song, drives it through the library and measures how far it has
// played. A load releases both handles before it fills one, and the other methods act on whichever
// is set. A song is addressed by its own handle, a sample through the channel that play recorded,
// which ownsChannel checks first. Although progress is const, it writes the two globals here, so
// they describe the item measured last.
float musicLengthMs = 0;
float musicPositionMs = 0;

// The single-precision factors, with the product kept in double precision: a float product
// would round 100 * 2.55f up to 255 and 40 * 2.55f up to 102 before the truncation.
int toLibraryVolume(int volume) {
    return static_cast<int>(static_cast<double>(volume) * 2.55f);
}

int toLibraryPan(int pan) {
    // Adding 100 shifts the range to 0..200: pan -100 gives 0, and pan 100 gives 254 because the
    // product falls just under 255.
    return static_cast<int>(static_cast<double>(pan + 100) * 1.275f);
}

bool SoundItem::loadSample(const void* bytes, uint32_t size) {
    release();
    // The library takes the length as an int, so a larger size would turn negative in the cast
    // below.
    if (size > INT32_MAX) {
        return false;
    }
    sample =
        FSOUND_Sample_Load(FSOUND_FREE, static_cast<const char*>(bytes),
                           FSOUND_LOADMEMORY | FSOUND_NORMAL | FSOUND_LOOP_OFF, 0, static_cast<int>(size));
    return sample != nullptr;
}

bool SoundItem::loadSong(const void* bytes, uint32_t size) {
    release();
    if (size > INT32_MAX) {
        return false;
    }
    song = FMUSIC_LoadSongEx(static_cast<const char*>(bytes), 0, static_cast<int>(size),
                             FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL, nullptr, 0);
    return song != nullptr;
}

bool SoundItem::loadSongFile(const char* fileName) {
    release();
    song = FMUSIC_LoadSongEx(fileName, 0, 0, FSOUND_LOOP_NORMAL, nullptr, 0);
    return song != nullptr;
}

void SoundItem::release() {
    if (song != nullptr) {
        FMUSIC_StopSong(song);
        FMUSIC_FreeSong(song);
        song = nullptr;
    }
    if (sample != nullptr) {
        FSOUND_Sample_Free(sample);
        sample = nullptr;
        // The number belonged to the freed sample; -1 keeps ownsChannel false until the next play.
        channel = -1;
    }
}

void SoundItem::play(bool loop) {
    if (sample != nullptr) {
        // A sound still playing on an older channel goes on; the item follows the new one.
        channel = FSOUND_PlaySound(FSOUND_FREE, sample);
        // Without a channel there is nothing to loop, and the sample side of setVolume, setPan,
        // stop and pause then does nothing.
        if (channel != -1) {
            FSOUND_SetLoopMode(channel, loop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
        }
    }
    if (song != nullptr) {
        FMUSIC_PlaySong(song);
        FMUSIC_SetLooping(song, loop ? 1 : 0);
    }
}

void SoundItem::setVolume(int volume) {
    // The level is not stored in the item, so for a sample it takes effect only after play, while
    // the channel sounds.
    if (sample != nullptr && channel != -1 && ownsChannel() && FSOUND_IsPlaying(channel) == 1) {
        FSOUND_SetVolume(channel, toLibraryVolume(volume));
    }
    if (song != nullptr) {
        FMUSIC_SetMasterVolume(song, toLibraryVolume(volume));
    }
}

void SoundItem::setPan(int pan) {
    if (ownsChannel()) {
        FSOUND_SetPan(channel, toLibraryPan(pan));
    }
}

// Both handles stay loaded, so play can start the sound again without another load.
void SoundItem::stop() {
    if (song != nullptr) {
        FMUSIC_StopSong(song);
    }
    if (ownsChannel()) {
        FSOUND_StopSound(channel);
    }
}

void SoundItem::pause() {
    if (song != nullptr) {
        FMUSIC_SetPaused(song, 1);
    }
    if (ownsChannel()) {
        FSOUND_SetPaused(channel, 1);
    }
}

void SoundItem::resume() {
    if (song != nullptr) {
        FMUSIC_SetPaused(song, 0);
    }
    if (ownsChannel()) {
        FSOUND_SetPaused(channel, 0);
    }
}

bool SoundItem::ownsChannel() const {
    // The tests run in this order so that a channel of -1 never reaches the library.
    return sample != nullptr && channel != -1 && FSOUND_GetCurrentSample(channel) == sample;
}

bool SoundItem::isPlaying() const {
    bool playing = false;
    if (sample != nullptr && channel != -1) {
        playing = ownsChannel() && FSOUND_IsPlaying(channel) == 1;
    }
    if (song != nullptr) {
        playing = FMUSIC_IsFinished(song) == 0;
    }
    return playing;
}

void SoundItem::seekSong(float fraction) {
    if (song == nullptr) {
        return;
    }
    const int orders = FMUSIC_GetNumOrders(song);
    if (orders > 0) {
        // The result is cut to a whole order: 20 orders at 0.33 give order 6.
        FMUSIC_SetOrder(song, static_cast<int>(static_cast<float>(orders) * fraction));
    }
}

float SoundItem::progress() const {
    if (song != nullptr) {
        const int orders = FMUSIC_GetNumOrders(song);
        const int bpm = FMUSIC_GetBPM(song);
        const int speed = FMUSIC_GetSpeed(song);
        // The tempo at this moment, as if the whole song kept it. A failed tempo query gives
        // no length at all rather than a division by zero.
        const float msPerRow =
            bpm > 0 ? 1000.0f * static_cast<float>(speed) / (static_cast<float>(bpm) * 2 * 0.2f) : 0.0f;
        // At speed 6 and 125 bpm a row lasts 6000 / 50 = 120 ms, so 640 rows make 76800 ms.
        int64_t rows = 0;
        for (int i = 0; i < orders; ++i) {
            const int n = FMUSIC_GetPatternLength(song, i);
            // The first order without a usable length ends the count; later ones add nothing.
            if (n <= 0) {
                break;
            }
            rows += n;
        }
        const float length = static_cast<float>(rows) * msPerRow;
        const float position = static_cast<float>(FMUSIC_GetTime(song));
        // Tested before the position, since the length is only an estimate and the clock need not
        // stop exactly on it.
        if (FMUSIC_IsFinished(song) == 1) {
            musicLengthMs = length;
            musicPositionMs = length;
            return 1.0f;
        }
        if (position >= 0 && length > 0) {
            musicLengthMs = length;
            musicPositionMs = position;
            return position / length;
        }
        // Cleared so that an earlier measurement is not shown for a song that has none.
        musicLengthMs = 0;
        musicPositionMs = 0;
        return 0.0f;
    }
    if (ownsChannel()) {
        int frequency = 0;
        FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
        if (frequency > 0) {
            const float position = static_cast<float>(FSOUND_GetCurrentPosition(channel));
            const float length = static_cast<float>(FSOUND_Sample_GetLength(sample));
            if (length > 0) {
                // Position and length count samples, so the frequency turns them into time: 22050
                // samples at 44100 Hz are 500 ms.
                musicLengthMs = length * 1000 / static_cast<float>(frequency);
                musicPositionMs = position * 1000 / static_cast<float>(frequency);
                return position / length;
            }
        }
    }
    // Reached when nothing could be measured; the globals keep their previous values here.
    return 0.0f;
}
