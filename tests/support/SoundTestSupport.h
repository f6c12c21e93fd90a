// Test set-up for the sound suites: WAV files made in memory, SDL's disk audio driver writing
// the mixed output into a file of the test's temporary folder, and waiting for the mixer.
#pragma once

#include "platform/Sound.h"
#include "support/TempDir.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace soundtest {

inline void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A PCM WAV file: interleaved 16-bit samples, written as 8-bit unsigned when bits is 8.
inline std::string wavBytes(int rate, int channels, int bits, const std::vector<int16_t>& samples) {
    std::string data;
    for (int16_t s : samples) {
        if (bits == 8) {
            data.push_back(static_cast<char>((s >> 8) + 128));
        } else {
            putLittleEndian(data, static_cast<uint16_t>(s), 2);
        }
    }
    const int blockAlign = channels * bits / 8;
    std::string out = "RIFF";
    putLittleEndian(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, static_cast<uint32_t>(channels), 2);
    putLittleEndian(out, static_cast<uint32_t>(rate), 4);
    putLittleEndian(out, static_cast<uint32_t>(rate * blockAlign), 4);
    putLittleEndian(out, static_cast<uint32_t>(blockAlign), 2);
    putLittleEndian(out, static_cast<uint32_t>(bits), 2);
    out += "data";
    putLittleEndian(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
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

// The mixer's output goes to a raw file (16-bit stereo) in the folder, written a little
// faster than real time, while the object lives; the library must be started after it is made.
class DiskAudio {
public:
    explicit DiskAudio(const testsupport::TempDir& dir, const char* delayMs = "2")
        : file(dir.path() / "output.raw"), driver("SDL_AUDIODRIVER", "disk"),
          output("SDL_DISKAUDIOFILE", file.string()), delay("SDL_DISKAUDIODELAY", delayMs) {}

    // The samples written so far (interleaved left, right).
    std::vector<int16_t> samples() const {
        const std::string bytes = testsupport::readFileBytes(file);
        std::vector<int16_t> out(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }

    std::filesystem::path file;

private:
    testsupport::ScopedEnv driver;
    testsupport::ScopedEnv output;
    testsupport::ScopedEnv delay;
};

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
