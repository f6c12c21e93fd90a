// WavFile: RIFF WAVE files of 16-bit PCM, as the effects are stored and the previews written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// The file's bytes: the "fmt " chunk (PCM) and the "data" chunk of interleaved frames.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int channels, int rate);
// Writes the bytes to path through a replacement file, so a failed write leaves any old file;
// false when the file cannot be written.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace audio
