// WavFile: the canonical 44-byte header followed by the samples, little-endian.
#include "tools/audio/WavFile.h"

#include "platform/ReplacementFile.h"

namespace audio {

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int channels, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(2 * samples.size());
    // The header and data are sized up front and the helpers below fill them in file order through
    // at, so the writes must add up to exactly this many bytes.
    std::vector<uint8_t> out(44 + dataBytes);
    size_t at = 0;
    auto u16 = [&](uint32_t v) {
        out[at++] = static_cast<uint8_t>(v & 0xFF);
        out[at++] = static_cast<uint8_t>((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 of the 44 header bytes. One
    // second of mono at 22050 has 44100 data bytes, so 44136 goes here.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint32_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t v : samples)
        u16(static_cast<uint16_t>(v));
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    platform::ReplacementFile file;
    // The steps run in order and stop at the first failure, so commit is reached only after a
    // complete write.
    return file.create(path) && file.write(bytes.data(), bytes.size()) && file.commit();
}

} // namespace audio
