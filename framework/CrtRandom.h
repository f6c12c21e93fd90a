// The game's random generator: the Microsoft C runtime's rand()/srand() sequence, reproduced
// so that every draw the game makes gives the same values in the same order on every system.
#pragma once

#include <cstdint>

// The largest value crtRand returns (the C runtime's RAND_MAX).
inline constexpr int CRT_RAND_MAX = 32767;

// Next value in 0..32767. Until crtSrand is called the generator runs as if seeded with 1.
int crtRand();

// Restarts the sequence from the given seed.
void crtSrand(uint32_t seed);

// A draw as a fraction 0..1: crtRand() / 32767, the form the game's timers and chances use.
inline float crtRandUnit() {
    return static_cast<float>(crtRand()) / static_cast<float>(CRT_RAND_MAX);
}

// A draw spread over [a, b]: a + rand() * (1/32767) * (b - a), in single precision.
inline float crtRandUniform(float a, float b) {
    return a + static_cast<float>(crtRand()) * (1.0f / 32767.0f) * (b - a);
}
