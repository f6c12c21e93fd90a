// The sound facade over SDL_mixer (effect channels) and libopenmpt (music modules).
//
// Effects: each sample is a Mix_Chunk converted to the output format; the file's own rate
// and length are kept for the position queries. A registered channel effect applies the
// channel's volume and pan and counts the frames it mixed, so volume changes need no mixer
// call and the play position is exact.
//
// Music: every playing module is rendered in the mixer's music hook, which runs on the audio
// thread under SDL's device lock. The song list and every module are shared with the hook
// under songMutex; modules are made and destroyed outside it, and no Mix_ call is made while
// holding it (the hook holds the device lock while it waits for the mutex).
#include "platform/Sound.h"

#include "platform/FileSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <numbers>
#include <string>
#include <vector>

// Plays sound effects and module music through plain calls that share the single State.
// FSOUND_Init opens the device and installs the two mixer hooks, and until it succeeds loads and
// channel calls fail. FSOUND_PlaySound only reserves a channel; the sound starts at the next
// FSOUND_SetLoopMode or FSOUND_SetPaused on it, or at the next FSOUND_PlaySound that gets past its
// sample check. Loaded samples and songs are raw handles owned by State's lists, looked up there
// before use and freed singly or all together by FSOUND_Close. Each audio block passes musicHook,
// then channelEffect for the sounding channels, then postMix.
struct platform::FSOUND_SAMPLE {
    // Owned by the sample, but this struct has no destructor, so whoever deletes the sample must
    // call Mix_FreeChunk first.
    Mix_Chunk* chunk = nullptr;
    // The file's own rate and length in frames.
    int rate = 0;
    uint32_t frames = 0;
    // Frames of the chunk at the output rate.
    uint32_t chunkFrames = 0;
};

// After a song is in State::songs, its flags, gain and module are used under songMutex, because
// the music hook reads and advances them on the audio thread.
struct platform::FMUSIC_MODULE {
    openmpt_module* module = nullptr;
    // Size of the data it was loaded from, added to the memory count on load and subtracted
    // unchanged on free.
    uint32_t bytes = 0;
    bool playing = false;
    bool paused = false;
    // Rendering reached the end without looping.
    bool ended = false;
    // Kept beside the repeat count given to the module, because FMUSIC_GetTime has to know whether
    // to wrap the position.
    bool looping = false;
    // Equals a master volume of 255 on the 0..256 scale of FMUSIC_SetMasterVolume.
    float gain = 255.0f / 256.0f;
};

// A switch that the caller's thread sets and postMix reads on the audio thread, hence the atomic.
struct platform::FSOUND_DSPUNIT {
    std::atomic<bool> active{false};
};

namespace platform {

namespace {

constexpr int OUTPUT_CHANNELS = 2;
// Two bytes per 16-bit sample times two channels gives 4; FSOUND_Init opens the device with no
// format changes allowed, so this holds for every block.
constexpr int BYTES_PER_FRAME = 2 * OUTPUT_CHANNELS;
// Must stay a power of two: the bit reversal and the halving passes of computeSpectrum depend on
// it.
constexpr int FFT_SIZE = 1024;
// The input is real, so the upper half of the transform mirrors the lower and is dropped.
constexpr int SPECTRUM_BINS = FFT_SIZE / 2;
// Frames rendered per module read in the music hook.
constexpr int RENDER_FRAMES = 4096;

// The index in State::channels is also the mixer's channel number. The mixer keeps this object's
// address for channelEffect, so the array must not move or be freed while the device is open.
struct Channel {
    // Main thread only.
    FSOUND_SAMPLE* sample = nullptr;
    // Reserved by FSOUND_PlaySound, not started yet.
    bool pending = false;
    unsigned loopMode = FSOUND_LOOP_OFF;
    int volume = 255;
    int pan = 128;
    // Read by the channel effect on the audio thread.
    std::atomic<float> gainLeft{1.0f};
    std::atomic<float> gainRight{1.0f};
    // Output frames mixed since FSOUND_PlaySound reserved the channel, across all loop passes.
    std::atomic<uint64_t> mixedFrames{0};
};

struct State {
    bool open = false;
    // Also read on the audio thread without a lock, so it is set before the hooks are installed
    // and cleared after the device is closed.
    int rate = 0;
    int channelCount = 0;
    int output = 0;
    // Zero selects the default block length in FSOUND_Init.
    int bufferMs = 0;
    int failingInits = 0;
    std::unique_ptr<Channel[]> channels;
    std::vector<FSOUND_SAMPLE*> samples;
    // Converted chunk bytes plus the source bytes of loaded songs.
    uint64_t memoryCurrent = 0;
    uint64_t memoryMax = 0;
    void (*log)(const char*) = nullptr;

    std::mutex songMutex;
    std::vector<FMUSIC_MODULE*> songs;
    // Sized once in FSOUND_Init, so that rendering on the audio thread never has to allocate it.
    std::vector<int16_t> renderBuffer;

    std::atomic<uint64_t> mixedFrames{0};
    // Percent of a block's playing time spent mixing it, smoothed over blocks.
    std::atomic<float> cpuUsage{0.0f};
    // Audio thread only: when the current block's mixing began.
    std::chrono::steady_clock::time_point blockStart;

    FSOUND_DSPUNIT fftUnit;
    // Guards lastBlock only; spectrum is written by FSOUND_DSP_GetSpectrum and not by the audio
    // thread.
    std::mutex fftMutex;
    float lastBlock[FFT_SIZE] = {};
    float spectrum[SPECTRUM_BINS] = {};
};

// Made once and never destroyed: the sound manager's own teardown at exit still calls in.
State& state() {
    static State* const instance = new State;
    return *instance;
}

void logLine(const char* call, const char* what) {
    char line[160];
    // Longer texts are cut to 159 characters and still end in a null.
    std::snprintf(line, sizeof line, "Sound: %s failed: %s\n", call, what);
    if (state().log != nullptr) {
        state().log(line);
    } else {
        std::fputs(line, stderr);
    }
}

// The calls never throw: an allocation that fails inside one makes it fail.
template <typename R, typename F> R guarded(const char* call, R failed, F&& body) {
    // bad_alloc must be caught before std::exception, its base class. A body that has already
    // acquired something has to undo it and rethrow, as FSOUND_Init does, since only the failure
    // value leaves here.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        logLine(call, "out of memory");
    } catch (const std::exception& e) {
        logLine(call, e.what());
    }
    return failed;
}

int16_t saturate(float v) {
    // Converting an out-of-range float to int16_t is undefined, so the clamp comes first: 30000 +
    // 10000 becomes 32767 instead of wrapping.
    return static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

bool validChannel(int channel) {
    // Also serves the channel calls as their check that the device is open.
    return state().open && channel >= 0 && channel < state().channelCount;
}

bool liveSample(FSOUND_SAMPLE* sample) {
    // Compares addresses without reading through the pointer, so a handle that has left the list
    // can be tested without touching its memory.
    const auto& list = state().samples;
    return sample != nullptr && std::find(list.begin(), list.end(), sample) != list.end();
}

// Under songMutex.
bool liveSong(FMUSIC_MODULE* song) {
    const auto& list = state().songs;
    return song != nullptr && std::find(list.begin(), list.end(), song) != list.end();
}

// Volume 0..255 as a linear gain; the pan turns down the far side only, so a centred sound
// plays at full level on both.
void setGains(Channel& c) {
    // With volume 128 and pan 64, v is 0.502; the left factor 191/127.5 is capped at 1 and the
    // right is 64/127.5 = 0.502, giving gains of 0.502 and 0.252. Pan 0 silences the right side
    // and 255 the left; 128 gives 0.996 and 1.
    const float v = static_cast<float>(c.volume) / 255.0f;
    const float p = static_cast<float>(c.pan);
    c.gainLeft = v * std::min(1.0f, (255.0f - p) / 127.5f);
    c.gainRight = v * std::min(1.0f, p / 127.5f);
}

// The channel effect: volume and pan, and the count of frames mixed.
void SDLCALL channelEffect(int, void* stream, int length, void* user) {
    auto* c = static_cast<Channel*>(user);
    auto* s = static_cast<int16_t*>(stream);
    const int frames = length / BYTES_PER_FRAME;
    // Read once per call, so a volume or pan change takes hold from the next block.
    const float left = c->gainLeft.load(std::memory_order_relaxed);
    const float right = c->gainRight.load(std::memory_order_relaxed);
    // The gains never exceed 1, so the products stay within 16 bits and need no saturation.
    if (left != 1.0f || right != 1.0f) {
        for (int i = 0; i < frames; ++i) {
            s[2 * i] = static_cast<int16_t>(static_cast<float>(s[2 * i]) * left);
            s[2 * i + 1] = static_cast<int16_t>(static_cast<float>(s[2 * i + 1]) * right);
        }
    }
    c->mixedFrames.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

// Starts a reserved channel with its loop mode (the mixer fixes the loop count at the start).
void startChannel(int channel) {
    Channel& c = state().channels[channel];
    // Cleared before the sample check, so a reservation without a sample is dropped and not tried
    // again.
    c.pending = false;
    if (c.sample == nullptr) {
        return;
    }
    // Registered effects chain, so one left over would apply the gains twice and count every frame
    // twice. The new one goes on before the play call so that the first block is already scaled
    // and counted.
    Mix_UnregisterAllEffects(channel);
    Mix_RegisterEffect(channel, channelEffect, nullptr, &c);
    // -1 repeats without end and 0 plays once.
    Mix_PlayChannel(channel, c.sample->chunk, c.loopMode == FSOUND_LOOP_NORMAL ? -1 : 0);
}

// Catches sounds whose caller never set a loop mode or pause state after reserving them.
void startPendingChannels() {
    State& s = state();
    for (int i = 0; i < s.channelCount; ++i) {
        if (s.channels[i].pending) {
            startChannel(i);
        }
    }
}

bool channelSounds(int channel) {
    // A reserved channel counts as busy, or FSOUND_PlaySound could hand it out twice. A paused one
    // counts too, since Mix_Playing ignores pausing. The caller must have checked the index.
    return state().channels[channel].pending || Mix_Playing(channel) != 0;
}

// Adds the song onto what the block already holds, so several songs can sound together. The caller
// holds songMutex, which also guards renderBuffer.
void renderSong(FMUSIC_MODULE* song, int16_t* out, int frames) {
    State& s = state();
    int16_t* buffer = s.renderBuffer.data();
    int done = 0;
    while (done < frames) {
        // The buffer holds RENDER_FRAMES, so a block of 10000 frames is read as 4096, 4096 and
        // 1808.
        const int n = std::min(frames - done, RENDER_FRAMES);
        const size_t got =
            openmpt_module_read_interleaved_stereo(song->module, s.rate, static_cast<size_t>(n), buffer);
        int16_t* target = out + 2 * done;
        for (size_t i = 0; i < got * 2; ++i) {
            target[i] = saturate(static_cast<float>(target[i]) + static_cast<float>(buffer[i]) * song->gain);
        }
        done += static_cast<int>(got);
        // A short read means the module has ended. Marking it makes the hook skip the song from
        // the next block on, and the rest of this block keeps what was there; a read of zero also
        // leaves the loop here.
        if (got < static_cast<size_t>(n)) {
            song->ended = true;
            return;
        }
    }
}

// First in every mixing block: the songs, written onto the silent block.
void SDLCALL musicHook(void*, Uint8* stream, int length) {
    State& s = state();
    // Taken before the lock, so time spent waiting for songMutex counts towards the load.
    s.blockStart = std::chrono::steady_clock::now();
    const int frames = length / BYTES_PER_FRAME;
    // Held for the whole rendering, so song calls from other threads wait until this block's songs
    // are done.
    std::lock_guard<std::mutex> hold(s.songMutex);
    for (FMUSIC_MODULE* song : s.songs) {
        if (song->playing && !song->paused && !song->ended) {
            renderSong(song, reinterpret_cast<int16_t*>(stream), frames);
        }
    }
}

// Last in every mixing block: the counts, the load, and the block for the spectrum.
void SDLCALL postMix(void*, Uint8* stream, int length) {
    State& s = state();
    const int frames = length / BYTES_PER_FRAME;
    s.mixedFrames.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
    if (s.rate > 0 && frames > 0) {
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - s.blockStart).count();
        // A block of 512 frames at 44100 Hz lasts 11.6 ms, so mixing it in 1.16 ms gives 10
        // percent.
        const float percent = static_cast<float>(took * s.rate / frames * 100.0);
        const float before = s.cpuUsage.load(std::memory_order_relaxed);
        // Moves a tenth of the way to the new value: a steady 10 percent reads 1, then 1.9, and so
        // on. Only the audio thread writes while the device runs, so the separate load and store
        // lose nothing.
        s.cpuUsage.store(before + (percent - before) * 0.1f, std::memory_order_relaxed);
    }
    if (s.fftUnit.active.load(std::memory_order_relaxed)) {
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        const int keep = std::min(frames, FFT_SIZE);
        std::lock_guard<std::mutex> hold(s.fftMutex);
        // Slides the history to make room at the end: a block of 256 frames keeps the latest 768
        // values and appends 256. Blocks of 1024 or more replace everything with their newest 1024
        // frames.
        std::memmove(s.lastBlock, s.lastBlock + keep, sizeof(float) * (FFT_SIZE - keep));
        const int first = frames - keep;
        for (int i = 0; i < keep; ++i) {
            const int f = first + i;
            // Dividing the sum of both sides by 65536 averages them and scales the result to
            // -1..1.
            s.lastBlock[FFT_SIZE - keep + i] =
                (static_cast<float>(samples[2 * f]) + static_cast<float>(samples[2 * f + 1])) / 65536.0f;
        }
    }
}

void addMemory(int64_t bytes) {
    State& s = state();
    // Signed arithmetic lets a free pass a negative count, and the floor at zero keeps the
    // unsigned total from wrapping.
    s.memoryCurrent =
        static_cast<uint64_t>(std::max<int64_t>(0, static_cast<int64_t>(s.memoryCurrent) + bytes));
    s.memoryMax = std::max(s.memoryMax, s.memoryCurrent);
}

// The bytes a load names: the given memory, or the whole file read into storage.
bool loadBytes(const char* nameOrData, int offset, int length, unsigned mode, std::string& storage,
               const uint8_t*& bytes, size_t& size) {
    // On success bytes points either into the caller's memory or into storage, so storage must
    // outlive every use of bytes.
    if (nameOrData == nullptr) {
        return false;
    }
    if ((mode & FSOUND_LOADMEMORY) != 0) {
        // Memory carries no size of its own, so a positive length is required here, unlike for a
        // file.
        if (offset < 0 || length <= 0) {
            return false;
        }
        bytes = reinterpret_cast<const uint8_t*>(nameOrData) + offset;
        size = static_cast<size_t>(length);
        return true;
    }
    if (!readFileBytes(toNativePath(nameOrData).c_str(), storage)) {
        return false;
    }
    // A negative offset reads from the start of the file; one at or past the end fails, as does an
    // empty file.
    const size_t start = static_cast<size_t>(std::max(offset, 0));
    if (start >= storage.size()) {
        return false;
    }
    bytes = reinterpret_cast<const uint8_t*>(storage.data()) + start;
    size = storage.size() - start;
    // A length of zero or less means up to the end, and a longer one is cut: offset 900 and length
    // 500 in a file of 1000 bytes give 100 bytes.
    if (length > 0) {
        size = std::min(size, static_cast<size_t>(length));
    }
    return true;
}

// The mixing block in frames: a power of two from 64 to 32768.
int roundToPowerOfTwo(int64_t n) {
    // Rounds up, so 2205 becomes 4096 while 512 stays 512.
    int p = 64;
    while (p < n && p < 32768) {
        p *= 2;
    }
    return p;
}

// A 1024-point transform of the last block under a Hann window.
void computeSpectrum(const float* block, float* magnitudes) {
    // This allocation can throw, which is why the caller runs inside guarded.
    std::vector<std::complex<float>> x(FFT_SIZE);
    float windowSum = 0;
    for (int i = 0; i < FFT_SIZE; ++i) {
        const float w = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * i / (FFT_SIZE - 1));
        windowSum += w;
        x[i] = block[i] * w;
    }
    // Puts the input in bit-reversed order, as the in-place passes below need. j counts up with
    // its carry running from the top bit down: i = 1, 2, 3 gives j = 512, 256, 768. Swapping only
    // when i < j keeps a pair from being swapped back.
    for (int i = 1, j = 0; i < FFT_SIZE; ++i) {
        int bit = FFT_SIZE >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    // Ten passes, each joining neighbouring transforms of len / 2 points into one of len; w steps
    // round the unit circle by angle.
    for (int len = 2; len <= FFT_SIZE; len <<= 1) {
        const float angle = -2.0f * std::numbers::pi_v<float> / len;
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (int i = 0; i < FFT_SIZE; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (int k = 0; k < len / 2; ++k) {
                const std::complex<float> u = x[i + k];
                const std::complex<float> v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    for (int k = 0; k < SPECTRUM_BINS; ++k) {
        // A full-scale sine centred on a bin has magnitude windowSum / 2, so this scaling brings
        // it to 1. A constant signal would reach about 2 in bin 0, hence the cap.
        magnitudes[k] = std::min(1.0f, std::abs(x[k]) * 2.0f / windowSum);
    }
}

} // namespace

float FSOUND_GetVersion() {
    return 3.75f;
}

int FSOUND_SetOutput(int output) {
    state().output = output;
    return 1;
}

int FSOUND_SetBufferSize(int milliseconds) {
    if (milliseconds < 0) {
        return 0;
    }
    // Takes effect at the next FSOUND_Init; 0 brings back the default block.
    state().bufferMs = milliseconds;
    return 1;
}

int FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned) {
    return guarded("FSOUND_Init", 0, [&] {
        State& s = state();
        // Failures requested through failNextSoundInits are used up first, before the arguments
        // are checked and without closing an open device.
        if (s.failingInits > 0) {
            --s.failingInits;
            return 0;
        }
        if (mixRate < 8000 || mixRate > 192000 || maxSoftwareChannels < 1 || maxSoftwareChannels > 256) {
            return 0;
        }
        // Opening again frees every loaded sample and song, so handles from before are no longer
        // found.
        if (s.open) {
            FSOUND_Close();
        }
        // SDL counts these calls, so each later failure path, and FSOUND_Close, must quit the
        // subsystem once.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return 0;
        }
        // 44100 Hz with 50 ms gives 2205 frames, rounded up to 4096; by default 44100 / 43 = 1025
        // becomes 2048. The 64-bit product matters, as 192000 Hz overflows an int from 11185 ms
        // on.
        const int blockFrames = s.bufferMs > 0 ? roundToPowerOfTwo(int64_t{mixRate} * s.bufferMs / 1000)
                                               : roundToPowerOfTwo(mixRate / 43);
        if (Mix_OpenAudioDevice(mixRate, AUDIO_S16SYS, OUTPUT_CHANNELS, blockFrames, nullptr, 0) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return 0;
        }
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        try {
            s.channels = std::make_unique<Channel[]>(static_cast<size_t>(maxSoftwareChannels));
            std::lock_guard<std::mutex> hold(s.songMutex);
            s.renderBuffer.assign(static_cast<size_t>(RENDER_FRAMES) * OUTPUT_CHANNELS, 0);
        } catch (...) {
            s.channels.reset();
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw;
        }
        s.rate = rate;
        s.channelCount = maxSoftwareChannels;
        s.mixedFrames = 0;
        s.cpuUsage = 0;
        s.memoryMax = s.memoryCurrent;
        Mix_AllocateChannels(maxSoftwareChannels);
        // The audio thread may run the hooks as soon as they are set, so the rate, the render
        // buffer and the reset counters have to be in place by now.
        Mix_HookMusic(musicHook, nullptr);
        Mix_SetPostMix(postMix, nullptr);
        s.open = true;
        return 1;
    });
}

void FSOUND_Close() {
    guarded("FSOUND_Close", 0, [] {
        State& s = state();
        if (!s.open) {
            return 0;
        }
        // Removed first: these calls take the device lock, so once they return no hook is running
        // and the songs can be destroyed.
        Mix_HookMusic(nullptr, nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        // The mixer must stop reading the chunks before they are freed below.
        Mix_HaltChannel(-1);
        for (FSOUND_SAMPLE* sample : s.samples) {
            Mix_FreeChunk(sample->chunk);
            delete sample;
        }
        s.samples.clear();
        std::vector<FMUSIC_MODULE*> songs;
        {
            std::lock_guard<std::mutex> hold(s.songMutex);
            songs.swap(s.songs);
        }
        for (FMUSIC_MODULE* song : songs) {
            openmpt_module_destroy(song->module);
            delete song;
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Freed only after the mixer has closed, since its channel effects point into this array.
        s.channels.reset();
        s.channelCount = 0;
        s.rate = 0;
        // memoryMax is left alone, so the peak can still be read after closing; the next
        // FSOUND_Init resets it.
        s.memoryCurrent = 0;
        s.open = false;
        return 0;
    });
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int, const char* nameOrData, unsigned mode, int offset, int length) {
    return guarded<FSOUND_SAMPLE*>("FSOUND_Sample_Load", nullptr, [&]() -> FSOUND_SAMPLE* {
        State& s = state();
        std::string storage;
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        // SDL_RWFromConstMem takes the size as an int, hence the upper limit.
        if (!s.open || !loadBytes(nameOrData, offset, length, mode, storage, bytes, size) ||
            size > static_cast<size_t>(INT32_MAX)) {
            return nullptr;
        }
        auto sample = std::make_unique<FSOUND_SAMPLE>();
        // The file's own rate and length, where SDL reads it as a WAV.
        SDL_AudioSpec spec;
        Uint8* pcm = nullptr;
        Uint32 pcmBytes = 0;
        // The data is decoded twice: here for its own rate and length, and below by the mixer,
        // which converts it to the output format. Failure here is not fatal, as the mixer may read
        // formats this call does not. The 1 has SDL free the stream.
        if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1, &spec, &pcm, &pcmBytes) !=
            nullptr) {
            // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
            const uint32_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
            sample->rate = spec.freq;
            sample->frames = frameBytes > 0 ? pcmBytes / frameBytes : 0;
            SDL_FreeWAV(pcm);
        }
        sample->chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
        if (sample->chunk == nullptr) {
            return nullptr;
        }
        sample->chunkFrames = sample->chunk->alen / BYTES_PER_FRAME;
        // Without a WAV header the sample is described in output terms, which makes the position
        // scaling one to one.
        if (sample->rate <= 0) {
            sample->rate = s.rate;
            sample->frames = sample->chunkFrames;
        }
        try {
            s.samples.push_back(sample.get());
        } catch (...) {
            // The unique_ptr deletes only the struct, so the chunk has to be freed by hand.
            Mix_FreeChunk(sample->chunk);
            throw;
        }
        addMemory(sample->chunk->alen);
        // From here the entry in State::samples owns the sample.
        return sample.release();
    });
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    guarded("FSOUND_Sample_Free", 0, [&] {
        State& s = state();
        if (!liveSample(sample)) {
            return 0;
        }
        // Every channel has to let go of the sample before its chunk is freed, whether it is
        // reserved, sounding or merely remembers it.
        for (int i = 0; i < s.channelCount; ++i) {
            Channel& c = s.channels[i];
            if (c.sample == sample) {
                c.pending = false;
                c.sample = nullptr;
            }
            // Mix_GetChunk still names the last chunk after a channel has finished, so Mix_Playing
            // is asked as well.
            if (Mix_GetChunk(i) == sample->chunk && Mix_Playing(i)) {
                Mix_HaltChannel(i);
            }
        }
        s.samples.erase(std::find(s.samples.begin(), s.samples.end(), sample));
        // Must come before the free, as it reads the chunk's length.
        addMemory(-static_cast<int64_t>(sample->chunk->alen));
        Mix_FreeChunk(sample->chunk);
        delete sample;
        return 0;
    });
}

// The frequency is the file's own rate; the rest are fixed and match the volume and pan
// FSOUND_PlaySound sets. Null outputs are skipped.
int FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority) {
    if (!liveSample(sample)) {
        return 0;
    }
    if (frequency != nullptr) {
        *frequency = sample->rate;
    }
    if (volume != nullptr) {
        *volume = 255;
    }
    if (pan != nullptr) {
        *pan = 128;
    }
    if (priority != nullptr) {
        *priority = 128;
    }
    return 1;
}

// Counted in frames of the file, the same unit as FSOUND_GetCurrentPosition.
unsigned FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
    return liveSample(sample) ? sample->frames : 0;
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) {
    State& s = state();
    if (!s.open || !liveSample(sample)) {
        return -1;
    }
    // Done before a channel is chosen, so an older reservation is already playing when its channel
    // is asked for again and is then halted below.
    startPendingChannels();
    if (channel == FSOUND_FREE) {
        // Takes the lowest idle channel; assigning it ends the loop.
        for (int i = 0; i < s.channelCount && channel < 0; ++i) {
            if (!channelSounds(i)) {
                channel = i;
            }
        }
        if (channel < 0) {
            return -1;
        }
    } else if (!validChannel(channel)) {
        return -1;
    } else if (Mix_Playing(channel)) {
        // Halted before mixedFrames is cleared below, or the old sound's effect could still add to
        // the new count.
        Mix_HaltChannel(channel);
    }
    Channel& c = s.channels[channel];
    c.sample = sample;
    // The caller can now set volume and pan, which then apply from the very first frame once the
    // channel starts.
    c.pending = true;
    c.loopMode = FSOUND_LOOP_OFF;
    c.mixedFrames = 0;
    c.volume = 255;
    c.pan = 128;
    setGains(c);
    return channel;
}

int FSOUND_SetLoopMode(int channel, unsigned mode) {
    if (!validChannel(channel)) {
        return 0;
    }
    Channel& c = state().channels[channel];
    // The loop count is fixed at the start, so on a channel already started the call changes
    // nothing and still returns 1.
    if (c.pending) {
        c.loopMode = (mode & FSOUND_LOOP_NORMAL) != 0 ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF;
        startChannel(channel);
    }
    return 1;
}

int FSOUND_SetVolume(int channel, int volume) {
    if (!validChannel(channel)) {
        return 0;
    }
    Channel& c = state().channels[channel];
    c.volume = std::clamp(volume, 0, 255);
    setGains(c);
    return 1;
}

int FSOUND_GetVolume(int channel) {
    return validChannel(channel) ? state().channels[channel].volume : 0;
}

int FSOUND_SetPan(int channel, int pan) {
    if (!validChannel(channel)) {
        return 0;
    }
    Channel& c = state().channels[channel];
    c.pan = std::clamp(pan, 0, 255);
    setGains(c);
    return 1;
}

int FSOUND_StopSound(int channel) {
    if (!validChannel(channel)) {
        return 0;
    }
    Channel& c = state().channels[channel];
    // A reserved sound never reached the mixer, so dropping the flag is enough.
    if (c.pending) {
        c.pending = false;
    } else if (Mix_Playing(channel)) {
        Mix_HaltChannel(channel);
    }
    return 1;
}

int FSOUND_SetPaused(int channel, int paused) {
    if (!validChannel(channel)) {
        return 0;
    }
    // The mixer can only pause a channel that is playing, so a reserved sound is started first,
    // whichever state is asked for.
    if (state().channels[channel].pending) {
        startChannel(channel);
    }
    if (paused != 0) {
        Mix_Pause(channel);
        // The mixer pauses without its device lock; setting the post-mix hook again takes it,
        // so a block being mixed is done when this returns and the position holds from here.
        Mix_SetPostMix(postMix, nullptr);
    } else {
        Mix_Resume(channel);
    }
    return 1;
}

int FSOUND_IsPlaying(int channel) {
    return validChannel(channel) && channelSounds(channel) ? 1 : 0;
}

FSOUND_SAMPLE* FSOUND_GetCurrentSample(int channel) {
    if (!validChannel(channel)) {
        return nullptr;
    }
    const Channel& c = state().channels[channel];
    if (c.sample == nullptr) {
        return nullptr;
    }
    // The last sample is still returned after it has finished, until the channel or the sample is
    // reused or freed.
    return c.pending || Mix_GetChunk(channel) == c.sample->chunk ? c.sample : nullptr;
}

unsigned FSOUND_GetCurrentPosition(int channel) {
    if (!validChannel(channel)) {
        return 0;
    }
    const Channel& c = state().channels[channel];
    const FSOUND_SAMPLE* sample = c.sample;
    if (sample == nullptr || c.pending || sample->chunkFrames == 0) {
        return 0;
    }
    uint64_t mixed = c.mixedFrames.load();
    // Looping wraps the count to the current pass; otherwise it stops at the sample's length.
    mixed = c.loopMode == FSOUND_LOOP_NORMAL ? mixed % sample->chunkFrames
                                             : std::min<uint64_t>(mixed, sample->chunkFrames);
    // Scales output frames to file frames in 64 bits. With 22050 file frames stretched to 44100, a
    // looping count of 66150 wraps to 22050 and gives 11025.
    return static_cast<unsigned>(mixed * sample->frames / sample->chunkFrames);
}

int FSOUND_GetOutputRate() {
    return state().rate;
}

int FSOUND_GetDriver() {
    return 0;
}

const char* FSOUND_GetDriverName(int driver) {
    const char* name = state().open && driver == 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    // Never null, so the result can be printed as it is.
    return name != nullptr ? name : "";
}

int FSOUND_GetMaxSamples() {
    // The number of samples loaded now, not a limit.
    return static_cast<int>(state().samples.size());
}

int FSOUND_GetMaxChannels() {
    return state().channelCount;
}

float FSOUND_GetCPUUsage() {
    return state().open ? state().cpuUsage.load() : 0.0f;
}

int FSOUND_GetMemoryStats(unsigned* current, unsigned* max) {
    const State& s = state();
    if (current != nullptr) {
        *current = static_cast<unsigned>(std::min<uint64_t>(s.memoryCurrent, UINT32_MAX));
    }
    if (max != nullptr) {
        *max = static_cast<unsigned>(std::min<uint64_t>(s.memoryMax, UINT32_MAX));
    }
    return 1;
}

FSOUND_DSPUNIT* FSOUND_DSP_GetFFTUnit() {
    return &state().fftUnit;
}

int FSOUND_DSP_GetActive(FSOUND_DSPUNIT* unit) {
    return unit != nullptr && unit->active ? 1 : 0;
}

int FSOUND_DSP_SetActive(FSOUND_DSPUNIT* unit, int active) {
    if (unit == nullptr) {
        return 0;
    }
    unit->active = active != 0;
    return 1;
}

float* FSOUND_DSP_GetSpectrum() {
    return guarded<float*>("FSOUND_DSP_GetSpectrum", nullptr, []() -> float* {
        State& s = state();
        if (!s.fftUnit.active) {
            return nullptr;
        }
        float block[FFT_SIZE];
        {
            // Only the copy is made under the lock, so the audio thread does not wait for the
            // transform.
            std::lock_guard<std::mutex> hold(s.fftMutex);
            std::memcpy(block, s.lastBlock, sizeof block);
        }
        computeSpectrum(block, s.spectrum);
        // Points at a shared buffer of 512 values that the next call overwrites.
        return s.spectrum;
    });
}

FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* nameOrData, int offset, int length, unsigned mode, const int*,
                                 int) {
    return guarded<FMUSIC_MODULE*>("FMUSIC_LoadSongEx", nullptr, [&]() -> FMUSIC_MODULE* {
        State& s = state();
        std::string storage;
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        if (!s.open || !loadBytes(nameOrData, offset, length, mode, storage, bytes, size)) {
            return nullptr;
        }
        int error = 0;
        openmpt_module* module =
            openmpt_module_create_from_memory2(bytes, size, openmpt_log_func_silent, nullptr,
                                               openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
        if (module == nullptr) {
            return nullptr;
        }
        // A throwing new would leak the module, which nothing owns yet, so failure is handled on
        // the spot.
        auto song = std::unique_ptr<FMUSIC_MODULE>(new (std::nothrow) FMUSIC_MODULE);
        if (song == nullptr) {
            openmpt_module_destroy(module);
            logLine("FMUSIC_LoadSongEx", "out of memory");
            return nullptr;
        }
        song->module = module;
        song->bytes = static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
        // Plays once until FMUSIC_SetLooping changes it. The song is listed but not playing, so
        // the hook passes over it.
        openmpt_module_set_repeat_count(module, 0);
        try {
            // The hook walks this vector, and push_back may move its storage.
            std::lock_guard<std::mutex> hold(s.songMutex);
            s.songs.push_back(song.get());
        } catch (...) {
            openmpt_module_destroy(module);
            throw;
        }
        addMemory(song->bytes);
        return song.release();
    });
}

int FMUSIC_FreeSong(FMUSIC_MODULE* song) {
    State& s = state();
    {
        // Once the song is off the list and the mutex is released, the hook can no longer reach
        // it, so destroying it below needs no lock.
        std::lock_guard<std::mutex> hold(s.songMutex);
        if (!liveSong(song)) {
            return 0;
        }
        s.songs.erase(std::find(s.songs.begin(), s.songs.end(), song));
    }
    addMemory(-static_cast<int64_t>(song->bytes));
    openmpt_module_destroy(song->module);
    delete song;
    return 1;
}

namespace {

// Runs an action on a live song under songMutex; failed when the handle is unknown.
template <typename F> int withSong(FMUSIC_MODULE* song, int failed, F&& action) {
    // The mutex is not recursive, so an action must not call another song function or withSong
    // itself.
    std::lock_guard<std::mutex> hold(state().songMutex);
    return liveSong(song) ? action(*song) : failed;
}

} // namespace

int FMUSIC_PlaySong(FMUSIC_MODULE* song) {
    return withSong(song, 0, [](FMUSIC_MODULE& m) {
        // Starts again from the beginning, even when the song is paused or already playing.
        openmpt_module_set_position_order_row(m.module, 0, 0);
        m.playing = true;
        m.paused = false;
        m.ended = false;
        return 1;
    });
}

int FMUSIC_StopSong(FMUSIC_MODULE* song) {
    return withSong(song, 0, [](FMUSIC_MODULE& m) {
        // The module stays where it is, and FMUSIC_IsFinished now returns 1.
        m.playing = false;
        return 1;
    });
}

int FMUSIC_SetLooping(FMUSIC_MODULE* song, int looping) {
    return withSong(song, 0, [&](FMUSIC_MODULE& m) {
        m.looping = looping != 0;
        openmpt_module_set_repeat_count(m.module, m.looping ? -1 : 0);
        return 1;
    });
}

int FMUSIC_SetMasterVolume(FMUSIC_MODULE* song, int volume) {
    return withSong(song, 0, [&](FMUSIC_MODULE& m) {
        // 256 is full level, so 128 gives 0.5.
        m.gain = static_cast<float>(std::clamp(volume, 0, 256)) / 256.0f;
        return 1;
    });
}

int FMUSIC_SetPaused(FMUSIC_MODULE* song, int paused) {
    return withSong(song, 0, [&](FMUSIC_MODULE& m) {
        // playing stays set, so a paused song does not count as finished.
        m.paused = paused != 0;
        return 1;
    });
}

int FMUSIC_IsFinished(FMUSIC_MODULE* song) {
    // An unknown handle counts as finished, so a caller waiting for the end does not wait forever.
    return withSong(song, 1, [](FMUSIC_MODULE& m) { return !m.playing || m.ended ? 1 : 0; });
}

int FMUSIC_GetNumOrders(FMUSIC_MODULE* song) {
    return withSong(song, 0, [](FMUSIC_MODULE& m) { return openmpt_module_get_num_orders(m.module); });
}

int FMUSIC_SetOrder(FMUSIC_MODULE* song, int order) {
    return withSong(song, 0, [&](FMUSIC_MODULE& m) {
        if (order < 0 || order >= openmpt_module_get_num_orders(m.module)) {
            return 0;
        }
        openmpt_module_set_position_order_row(m.module, order, 0);
        // Lets a song that ran to its end sound again from the new order, provided it was not
        // stopped.
        m.ended = false;
        return 1;
    });
}

int FMUSIC_GetBPM(FMUSIC_MODULE* song) {
    return withSong(song, 0, [](FMUSIC_MODULE& m) { return openmpt_module_get_current_tempo(m.module); });
}

int FMUSIC_GetSpeed(FMUSIC_MODULE* song) {
    return withSong(song, 0, [](FMUSIC_MODULE& m) { return openmpt_module_get_current_speed(m.module); });
}

int FMUSIC_GetPatternLength(FMUSIC_MODULE* song, int order) {
    return withSong(song, 0, [&](FMUSIC_MODULE& m) {
        if (order < 0 || order >= openmpt_module_get_num_orders(m.module)) {
            return 0;
        }
        const int pattern = openmpt_module_get_order_pattern(m.module, order);
        // An entry in the order list may be a marker instead of a real pattern, and such entries
        // have no rows.
        if (pattern < 0 || pattern >= openmpt_module_get_num_patterns(m.module)) {
            return 0;
        }
        return openmpt_module_get_pattern_num_rows(m.module, pattern);
    });
}

int FMUSIC_GetTime(FMUSIC_MODULE* song) {
    return withSong(song, 0, [](FMUSIC_MODULE& m) {
        // The module library counts on through the passes of a looping song; the time here
        // starts again with each pass.
        double seconds = openmpt_module_get_position_seconds(m.module);
        const double pass = openmpt_module_get_duration_seconds(m.module);
        // With a pass of 60 s, a position of 125 s is reported as 5000 ms.
        if (m.looping && pass > 0 && seconds >= pass) {
            seconds = std::fmod(seconds, pass);
        }
        return static_cast<int>(seconds * 1000.0);
    });
}

void setSoundLog(void (*sink)(const char* line)) {
    // Null sends the lines to stderr again.
    state().log = sink;
}

void failNextSoundInits(int count) {
    state().failingInits = std::max(count, 0);
}

uint64_t mixedSoundFrames() {
    // Counts on across blocks whether or not anything sounds, and starts again from 0 at each
    // successful FSOUND_Init.
    return state().mixedFrames.load();
}

} // namespace platform
