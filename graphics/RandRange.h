// Random draws over a range from the game's generator, in the forms the lightning, the item
// effects and the background layers use.
#pragma once

#include "framework/CrtRandom.h"

#include <cstdint>

// An integer in [a, b): a + rand() % (b - a); 0 when a = b, without a draw.
inline int32_t randRange(int32_t a, int32_t b) {
    if (a == b)
        return 0;
    return a + crtRand() % (b - a);
}

// A float in [a, b]: a + rand() * (1/32767) * (b - a), in single precision.
inline float randUniform(float a, float b) {
    return a + static_cast<float>(crtRand()) * (1.0f / static_cast<float>(CRT_RAND_MAX)) * (b - a);
}
