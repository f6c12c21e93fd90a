// The data pack's sampled checksum.
#include "framework/PackChecksum.h"

#include "framework/Crc32.h"

#include <algorithm>
#include <vector>

// Gathers evenly spaced blocks of the file into one buffer and checksums them together; a size of
// 12000 samples 1024 bytes at 0 and the last 736 at 11264.
bool sampledPackChecksum(platform::File& file, int64_t size, uint32_t& checksum) {
    std::vector<uint8_t> samples;
    bool complete = true;
    for (int64_t at = 0; at < size; at += PACK_SAMPLE_STRIDE) {
        const size_t want = static_cast<size_t>(std::min(PACK_SAMPLE_BYTES, size - at));
        const size_t old = samples.size();
        samples.resize(old + want);
        size_t got = 0;
        if (!file.seek(at) || !file.read(samples.data() + old, want, got)) {
            got = 0;
        }
        // Trims the zero bytes resize added for data not read, keeping them out of the checksum.
        samples.resize(old + got);
        if (got != want) {
            complete = false;
            break;
        }
    }
    checksum = crc32(samples.data(), samples.size());
    return complete;
}
