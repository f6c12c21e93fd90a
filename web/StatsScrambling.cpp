// The scrambling, per-value keys and checksum of the level statistics requests.
#include "web/StatsScrambling.h"

#include "framework/CrtRandom.h"
#include "web/UrlQuery.h"

#include <cstdio>

namespace {

// Offsets are counted from the space, so 0..94 covers the space through '~'.
constexpr int PRINTABLE_FIRST = 0x20;
constexpr int PRINTABLE_COUNT = 95;

} // namespace

int32_t drawStatsRequestKey() {
    return STATS_REQUEST_KEY_FIRST + crtRand() % STATS_REQUEST_KEY_COUNT;
}

uint32_t statValueKey(int32_t requestKey, uint32_t index) {
    return static_cast<uint32_t>(requestKey) + 37u * index;
}

uint32_t foldStatChecksum(uint32_t checksum, uint32_t value) {
    // Order matters: from 0, folding 5 then 7 gives 162, but 7 then 5 gives 222.
    return checksum * 31u + value;
}

String scrambleStatValue(const String& text, uint32_t key) {
    String out(text);
    for (int p = 0; p < out.length; ++p) {
        // Without the unsigned cast, a byte above 0x7F could turn negative and give a negative
        // remainder below.
        const int c = static_cast<unsigned char>(out.data[p]);
        const int offset = c >= PRINTABLE_FIRST && c < PRINTABLE_FIRST + PRINTABLE_COUNT
                               ? c - PRINTABLE_FIRST
                               : c % PRINTABLE_COUNT;
        // With key 1000, '7' at position 0 has offset 23 and shift 61, so it becomes character 32
        // + 84, 't'.
        const int shift = 1 + static_cast<int>((key + 7u * static_cast<uint32_t>(p)) % 94u);
        out.data[p] = static_cast<char>(PRINTABLE_FIRST + (offset + shift) % PRINTABLE_COUNT);
    }
    return out;
}

void addScrambledStat(String& url, uint32_t& index, int32_t requestKey, uint32_t value, uint32_t& checksum) {
    // The checksum covers the plain value, not its scrambled text.
    checksum = foldStatChecksum(checksum, value);
    const String scrambled = scrambleStatValue(String(value), statValueKey(requestKey, index));
    // Fits 'a', ten digits and the terminator.
    char name[16];
    std::snprintf(name, sizeof name, "a%u", index);
    appendQueryParam(url, name, scrambled.cStr());
    ++index;
}
