// Benchmark of the sound mixer: 32 looping effects and the title theme mixed through the
// sound facade (SDL_mixer channels and the module hook) on SDL's disk driver writing to the
// null device as fast as it can. One iteration waits for one second of audio to be mixed, so
// the wall time per iteration, against its budget of one second, is the share of real time
// the mixing takes.
#include <benchmark/benchmark.h>

#include "framework/FileSource.h"
#include "platform/Sound.h"
#include "tools/audio/WavFile.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;

constexpr int RATE = 44100;
constexpr int EFFECTS = 32;

// A second of a tone at 22050 Hz, as the game's effects are stored.
std::vector<uint8_t> effectWav(int index) {
    std::vector<int16_t> samples(22050);
    const double hz = 220.0 * std::pow(2.0, index / 12.0);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<int16_t>(3000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 22050));
    }
    return audio::encodeWav(samples, 1, 22050);
}

void waitForFrames(uint64_t frames) {
    const uint64_t target = mixedSoundFrames() + frames;
    while (mixedSoundFrames() < target) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void BM_SoundMix(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (FSOUND_Init(RATE, 64, 0) != 1) {
        state.SkipWithError("the disk audio driver did not open");
        return;
    }
    std::vector<FSOUND_SAMPLE*> samples;
    for (int i = 0; i < EFFECTS; ++i) {
        const std::vector<uint8_t> wav = effectWav(i);
        FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(wav.data()),
                                                   FSOUND_LOADMEMORY | FSOUND_NORMAL | FSOUND_LOOP_OFF, 0,
                                                   static_cast<int>(wav.size()));
        const int channel = FSOUND_PlaySound(FSOUND_FREE, sample);
        FSOUND_SetLoopMode(channel, FSOUND_LOOP_NORMAL);
        FSOUND_SetVolume(channel, 25 + 7 * i);
        FSOUND_SetPan(channel, (i * 37) % 256);
        samples.push_back(sample);
    }
    const std::string pack = std::string(QUIB_CONTENT_DIR) + "/zorp.pak";
    setPackSource(true);
    const char* data = nullptr;
    uint32_t size = 0;
    FMUSIC_MODULE* song = nullptr;
    if (SUCCEEDED(readResourceFile("music\\Quibs Zorp Theme.it", pack.c_str(), data, size))) {
        song = FMUSIC_LoadSongEx(data, 0, static_cast<int>(size), FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL,
                                 nullptr, 0);
    }
    if (song == nullptr) {
        FSOUND_Close();
        state.SkipWithError("the title theme is not in the built pack");
        return;
    }
    FMUSIC_PlaySong(song);
    FMUSIC_SetLooping(song, 1);
    FMUSIC_SetMasterVolume(song, 254);
    waitForFrames(RATE / 10);

    for (auto _ : state) {
        waitForFrames(RATE);
    }
    state.counters["cpu_percent"] = FSOUND_GetCPUUsage();
    FSOUND_Close();
}

BENCHMARK(BM_SoundMix)->Name("sound.mix/budget_1s")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
