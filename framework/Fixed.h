// Fixed: a signed 64-bit fixed-point number with 24 fraction bits, the unit of particle
// positions, velocities and times, so that slow movements accumulate without float drift.
#pragma once

#include <cstdint>

class Fixed {
public:
    int64_t value = 0;

    Fixed() = default;
    // value * 2^24 truncated toward zero. A float beyond the range saturates and NaN gives
    // 0, where the plain conversion would be undefined.
    explicit Fixed(float f) : value(fromScaled(static_cast<double>(f) * 16777216.0)) {}
    static Fixed fromRaw(int64_t raw) {
        Fixed f;
        f.value = raw;
        return f;
    }
    // A whole number of pixels.
    static Fixed fromInt(int i) { return fromRaw(static_cast<int64_t>(i) * 16777216); }

    // this += other, wrapping modulo 2^64 like the machine's add.
    void add(const Fixed& other) {
        value = static_cast<int64_t>(static_cast<uint64_t>(value) + static_cast<uint64_t>(other.value));
    }
    // The whole pixel: an arithmetic shift, so it rounds toward minus infinity.
    int toInt() const { return static_cast<int>(value >> 24); }
    float toFloat() const { return static_cast<float>(static_cast<double>(value) / 16777216.0); }

private:
    static int64_t fromScaled(double scaled) {
        if (!(scaled == scaled))
            return 0;
        if (scaled >= 9223372036854775807.0)
            return INT64_MAX;
        if (scaled <= -9223372036854775808.0)
            return INT64_MIN;
        return static_cast<int64_t>(scaled);
    }
};

// (a * b) >> 24: the 64-bit product modulo 2^64 (formed unsigned, so an overflow wraps
// instead of being undefined), shifted arithmetically.
inline Fixed fixedMul(Fixed a, Fixed b) {
    const uint64_t product = static_cast<uint64_t>(a.value) * static_cast<uint64_t>(b.value);
    return Fixed::fromRaw(static_cast<int64_t>(product) >> 24);
}

// (a << 24) / b truncated toward zero, exact while |a| < 2^39. Division by 0 saturates by the
// sign of a.
inline Fixed fixedDiv(Fixed a, Fixed b) {
    if (b.value == 0)
        return Fixed::fromRaw(a.value >= 0 ? INT64_C(0x07FFFFFFFFFFFFFF) : -INT64_C(0x07FFFFFFFFFFFFFF));
    const int64_t shifted = static_cast<int64_t>(static_cast<uint64_t>(a.value) << 24);
    // The one quotient that does not fit (INT64_MIN / -1) wraps, as the shift did.
    if (b.value == -1)
        return Fixed::fromRaw(static_cast<int64_t>(0 - static_cast<uint64_t>(shifted)));
    return Fixed::fromRaw(shifted / b.value);
}

// a scaled by a float: (Fixed(f) * a) >> 24.
inline Fixed fixedScale(Fixed a, float f) {
    return fixedMul(Fixed(f), a);
}

inline bool fixedGreater(Fixed a, Fixed b) {
    return a.value > b.value;
}
inline bool fixedLess(Fixed a, Fixed b) {
    return a.value < b.value;
}
