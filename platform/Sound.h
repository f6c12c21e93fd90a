// The sound library as the game calls it, shaped like FMOD 3's FSOUND and FMUSIC calls:
// effect samples played on numbered channels (SDL_mixer chunks and channels) and tracker
// modules (libopenmpt) rendered into the mixer's music hook. Volumes and pans are 0..255,
// results are 1 / 0, handles null on failure. Only the main thread calls these; the mixing
// runs on SDL's audio thread. No call throws: running out of memory inside one makes it fail
// and is logged.
#pragma once

#include <cstdint>

namespace platform {

struct FSOUND_SAMPLE;
struct FMUSIC_MODULE;
struct FSOUND_DSPUNIT;

constexpr int FSOUND_FREE = -1;
// Sample and song modes.
constexpr unsigned FSOUND_LOOP_OFF = 0x0001;
constexpr unsigned FSOUND_LOOP_NORMAL = 0x0002;
constexpr unsigned FSOUND_16BITS = 0x0010;
constexpr unsigned FSOUND_MONO = 0x0020;
constexpr unsigned FSOUND_SIGNED = 0x0100;
constexpr unsigned FSOUND_NORMAL = FSOUND_16BITS | FSOUND_SIGNED | FSOUND_MONO;
// The name argument of a load is the file's bytes, not a file name.
constexpr unsigned FSOUND_LOADMEMORY = 0x8000;
// The Windows multimedia output: accepted and recorded; the output is SDL's (SDL_AUDIODRIVER).
constexpr int FSOUND_OUTPUT_WINMM = 1;

// Start-up and close.
float FSOUND_GetVersion();
int FSOUND_SetOutput(int output);
// The mixing block's length in milliseconds for the next FSOUND_Init (0: the default).
int FSOUND_SetBufferSize(int milliseconds);
// Opens the output at the rate with that many effect channels (stereo, 16-bit): 1, or 0
// when no device opens or the rate is outside 8000..192000 or the channels outside 1..256.
// An output already open is closed first.
int FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned flags);
// Stops everything, frees every sample and song still loaded and closes the output.
void FSOUND_Close();

// Effect samples. A sample keeps its file's own rate and length for the queries; it is
// converted to the output's format for playing.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, unsigned mode, int offset, int length);
// Stops every channel that plays the sample, then frees it; an unknown handle is ignored.
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
// The file's rate as the default frequency (the other defaults: volume 255, pan 128,
// priority 128); any output may be null.
int FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority);
// Length in sample frames at the file's rate.
unsigned FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample);

// Channels. FSOUND_PlaySound takes the lowest channel that does not sound (FSOUND_FREE; -1
// when all do) at volume 255, centre pan, loop off. The sound starts at the FSOUND_SetLoopMode
// that follows it (its loop count is fixed at the start), or at the next call on any channel.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);
// Loop mode of a channel about to start; a channel already sounding keeps the mode it
// started with.
int FSOUND_SetLoopMode(int channel, unsigned mode);
int FSOUND_SetVolume(int channel, int volume);
// 0..255; 0 for a channel that does not exist.
int FSOUND_GetVolume(int channel);
// 0 full left, 128 centre, 255 full right.
int FSOUND_SetPan(int channel, int pan);
int FSOUND_StopSound(int channel);
int FSOUND_SetPaused(int channel, int paused);
// 1 while the channel sounds or is paused.
int FSOUND_IsPlaying(int channel);
// The sample last started on the channel, kept after it ends until the channel is reused
// or the sample freed.
FSOUND_SAMPLE* FSOUND_GetCurrentSample(int channel);
// Play position in sample frames at the sample's own rate.
unsigned FSOUND_GetCurrentPosition(int channel);

// Queries for the log and the debug overlay.
int FSOUND_GetOutputRate();
int FSOUND_GetDriver();
// SDL's audio driver name ("" before FSOUND_Init).
const char* FSOUND_GetDriverName(int driver);
// The number of samples loaded.
int FSOUND_GetMaxSamples();
int FSOUND_GetMaxChannels();
// The share of the mixing block's duration the last blocks took to mix, in percent.
float FSOUND_GetCPUUsage();
// Bytes of decoded samples and of module files held, now and at most; outputs may be null.
int FSOUND_GetMemoryStats(unsigned* current, unsigned* max);

// The spectrum unit: while active, FSOUND_DSP_GetSpectrum gives 512 magnitudes (0..1) of
// the last mixed block, lowest frequency first; null while it is not active.
FSOUND_DSPUNIT* FSOUND_DSP_GetFFTUnit();
int FSOUND_DSP_GetActive(FSOUND_DSPUNIT* unit);
int FSOUND_DSP_SetActive(FSOUND_DSPUNIT* unit, int active);
float* FSOUND_DSP_GetSpectrum();

// Music modules (".it", ".xm", ".oxm", ".mod", ".s3m" and the rest libopenmpt reads, told by
// their bytes). With FSOUND_LOADMEMORY the first argument is length bytes at offset, else a
// file name (Windows form). The sample list is not used.
FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* nameOrData, int offset, int length, unsigned mode,
                                 const int* sampleList, int sampleListCount);
int FMUSIC_FreeSong(FMUSIC_MODULE* song);
// Starts the song from its first order, unpaused.
int FMUSIC_PlaySong(FMUSIC_MODULE* song);
int FMUSIC_StopSong(FMUSIC_MODULE* song);
int FMUSIC_SetLooping(FMUSIC_MODULE* song, int looping);
// 0..256.
int FMUSIC_SetMasterVolume(FMUSIC_MODULE* song, int volume);
int FMUSIC_SetPaused(FMUSIC_MODULE* song, int paused);
// 1 when the song is not playing: never started, stopped, or at its end without looping.
int FMUSIC_IsFinished(FMUSIC_MODULE* song);
int FMUSIC_GetNumOrders(FMUSIC_MODULE* song);
int FMUSIC_SetOrder(FMUSIC_MODULE* song, int order);
// The current tempo (BPM) and speed (ticks per row).
int FMUSIC_GetBPM(FMUSIC_MODULE* song);
int FMUSIC_GetSpeed(FMUSIC_MODULE* song);
// Rows of the pattern at that order; 0 for an order that holds no pattern.
int FMUSIC_GetPatternLength(FMUSIC_MODULE* song, int order);
// Play position in milliseconds.
int FMUSIC_GetTime(FMUSIC_MODULE* song);

// Where the facade's failure lines go (standard error until one is set).
void setSoundLog(void (*sink)(const char* line));
// Test hook: the next count calls of FSOUND_Init fail as if no device opened.
void failNextSoundInits(int count);
// Sample frames mixed since FSOUND_Init, at the output rate (benchmarks and tests wait on it).
uint64_t mixedSoundFrames();

} // namespace platform
