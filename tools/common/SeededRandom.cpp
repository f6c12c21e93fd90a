// SeededRandom: xorshift64* and the FNV-1a name seed.
#include "tools/common/SeededRandom.h"

namespace toolgen {

// Shifts and XORs turn a zero state into zero again, so the generator would return 0 forever.
Rng::Rng(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

uint32_t Rng::next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

float Rng::uniform() {
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216 and rounding
    // cannot reach 1.
    return (next() >> 8) * (1.0f / 16777216.0f);
}

uint64_t seedOf(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace toolgen
