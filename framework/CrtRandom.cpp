// The C runtime's linear congruential generator: state = state * 214013 + 2531011 (mod 2^32),
// each value the bits 16..30 of the new state.
#include "framework/CrtRandom.h"

namespace {
// One global state: only the main thread draws numbers.
uint32_t randomState = 1;
} // namespace

int crtRand() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

void crtSrand(uint32_t seed) {
    randomState = seed;
}
