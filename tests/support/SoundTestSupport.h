// Test set-up for the sound suites: WAV files made in memory, SDL's disk audio driver writing
// the mixed output into a file of the test's temporary folder, and waiting for the mixer.
#pragma once

#include "platform/Sound.h"
#include "support/TempDir.h"
#include "tools/audio/ModuleWriter.h"
#include "tools/audio/WavFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace soundtest {

// A 16-bit PCM WAV file of interleaved samples.
inline std::string wavBytes(int rate, int channels, const std::vector<int16_t>& samples) {
    const std::vector<uint8_t> bytes = audio::encodeWav(samples, channels, rate);
    return std::string(bytes.begin(), bytes.end());
}

// A sine tone, the same on every channel.
inline std::vector<int16_t> tone(int frames, int channels, double hz, int rate, int amplitude) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * std::numbers::pi * hz * i / rate);
        for (int c = 0; c < channels; ++c) {
            samples.push_back(static_cast<int16_t>(v));
        }
    }
    return samples;
}

// A module of the given patterns (rows each) and order list at one tempo and speed: one
// channel holding a looped tone, a note every eight rows.
inline std::string moduleBytes(bool impulse, int tempo, int speed, const std::vector<int>& patternRows,
                               const std::vector<int>& orders) {
    audio::ModuleSong song;
    song.channels = 1;
    song.tempo = tempo;
    song.speed = speed;
    audio::ModuleSample sample;
    sample.name = "tone";
    sample.pcm = tone(2205, 1, 440, 22050, 12000);
    sample.loopEnd = static_cast<uint32_t>(sample.pcm.size());
    song.samples.push_back(sample);
    for (int rows : patternRows) {
        audio::ModulePattern pattern;
        pattern.rows = rows;
        pattern.cells.resize(static_cast<size_t>(rows));
        for (int row = 0; row < rows; row += 8) {
            pattern.at(row, 0, 1) = audio::ModuleCell{60 + row % 12, 1, 64};
        }
        song.patterns.push_back(pattern);
    }
    song.orders = orders;
    const std::vector<uint8_t> bytes =
        impulse ? audio::writeImpulseModule(song) : audio::writeExtendedModule(song);
    return std::string(bytes.begin(), bytes.end());
}

// The mixer's output goes to a raw file (16-bit stereo) in the folder, written many times
// faster than real time, while the object lives; the library must be started after it is made.
// The library is closed when the object is made and when it goes, because SDL's audio thread
// reads the environment, which must not change while it runs.
class DiskAudio {
public:
    explicit DiskAudio(const testsupport::TempDir& dir)
        : closedFirst(), file(dir.path() / "output.raw"), driver("SDL_AUDIODRIVER", "disk"),
          output("SDL_DISKAUDIOFILE", file.string()), delay("SDL_DISKAUDIODELAY", "1") {}
    ~DiskAudio() { platform::FSOUND_Close(); }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // The samples written so far (interleaved left, right).
    std::vector<int16_t> samples() const {
        const std::string bytes = testsupport::readFileBytes(file);
        std::vector<int16_t> out(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }

private:
    struct CloseLibrary {
        CloseLibrary() { platform::FSOUND_Close(); }
    } closedFirst;
    std::filesystem::path file;
    testsupport::ScopedEnv driver;
    testsupport::ScopedEnv output;
    testsupport::ScopedEnv delay;
};

// The loudest sample of each side in the last frames of the mixed output (a block may be
// mixed between a sound's start and the volume set just after it).
inline std::pair<int, int> peaks(const std::vector<int16_t>& out, size_t lastFrames = 4096) {
    int left = 0;
    int right = 0;
    const size_t first = out.size() > 2 * lastFrames ? out.size() - 2 * lastFrames : 0;
    for (size_t i = first; i + 1 < out.size(); i += 2) {
        left = std::max(left, std::abs(static_cast<int>(out[i])));
        right = std::max(right, std::abs(static_cast<int>(out[i + 1])));
    }
    return {left, right};
}

// Waits until the mixer has mixed that many more frames; false after the time-out.
inline bool waitForMixedFrames(uint64_t frames, double timeoutSeconds = 10) {
    const uint64_t target = platform::mixedSoundFrames() + frames;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (platform::mixedSoundFrames() < target) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace soundtest
