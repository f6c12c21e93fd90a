// Fixed: a signed 64-bit fixed-point number with 24 fraction bits, the unit of particle
// positions, velocities and times, so that slow movements accumulate without float drift.
#pragma once

#include <cstdint>

class Fixed {
public:
    int64_t value = 0;

    Fixed() = default;
    // value * 2^24 truncated toward zero.
    explicit Fixed(float f) : value(static_cast<int64_t>(static_cast<double>(f) * 16777216.0)) {}

    void add(const Fixed& other) { value += other.value; }
    // The whole pixel: an arithmetic shift, so it rounds toward minus infinity.
    int toInt() const { return static_cast<int>(value >> 24); }
    float toFloat() const { return static_cast<float>(static_cast<double>(value) / 16777216.0); }
};
