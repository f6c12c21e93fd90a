// Integer draws over a range from the game's generator, in the form the lightning, the item
// effects and the background layers use (float draws: crtRandUniform).
#pragma once

#include "framework/CrtRandom.h"

#include <cstdint>

// An integer in [a, b): a + rand() % (b - a); 0 when a = b, without a draw.
inline int32_t randRange(int32_t a, int32_t b) {
    if (a == b)
        return 0;
    return a + crtRand() % (b - a);
}
