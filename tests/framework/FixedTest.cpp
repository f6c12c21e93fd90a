// Fixed-point numbers: conversions, the product and quotient rules with their overflow and
// division-by-zero answers, comparisons, and the fixed-point vector.
#include "framework/Fixed.h"
#include "framework/Vec2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int64_t ONE = 1 << 24;

Fixed raw(int64_t value) {
    return Fixed::fromRaw(value);
}

TEST(FixedTest, ConversionsTruncateAndShift) {
    EXPECT_EQ(Fixed(1.0f).value, ONE);
    EXPECT_EQ(Fixed(0.25f).value, 0x00400000);
    // Toward zero when made from a float, toward minus infinity when made a pixel.
    EXPECT_EQ(Fixed(-1e-8f).value, 0);
    EXPECT_EQ(Fixed(-0.5f).value, -ONE / 2);
    EXPECT_EQ(Fixed(-0.5f).toInt(), -1);
    EXPECT_EQ(Fixed(2.99f).toInt(), 2);
    EXPECT_FLOAT_EQ(Fixed(-3.75f).toFloat(), -3.75f);
    EXPECT_EQ(Fixed::fromInt(-7).value, -7 * ONE);
    // Beyond the range the conversion saturates; NaN is 0.
    EXPECT_EQ(Fixed(std::numeric_limits<float>::infinity()).value, INT64_MAX);
    EXPECT_EQ(Fixed(-1e30f).value, INT64_MIN);
    EXPECT_EQ(Fixed(std::nanf("")).value, 0);
}

TEST(FixedTest, AddWraps) {
    Fixed a(1.5f);
    a.add(Fixed(-2.0f));
    EXPECT_EQ(a.value, -ONE / 2);
    Fixed top = raw(INT64_MAX);
    top.add(raw(1));
    EXPECT_EQ(top.value, INT64_MIN);
}

TEST(FixedTest, Products) {
    struct Case {
        int64_t a, b, expected;
    };
    const Case cases[] = {
        {-3 * ONE / 2, 2 * ONE, -3 * ONE}, // -1.5 * 2 = -3
        {ONE / 2, ONE / 2, ONE / 4},
        {-1, 1, -1}, // the arithmetic shift rounds toward minus infinity
        {5 * ONE, 0, 0},
        // An overflowing product wraps modulo 2^64 before the shift.
        {INT64_C(1) << 40, INT64_C(1) << 40, 0},
        {INT64_MIN, -1, INT64_MIN >> 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedMul(raw(c.a), raw(c.b)).value, c.expected) << c.a << " * " << c.b;
    EXPECT_EQ(fixedScale(Fixed(2.0f), 255.0f).value, 510 * ONE);
    EXPECT_EQ(fixedScale(Fixed(0.5f), -3.0f).value, -3 * ONE / 2);
}

TEST(FixedTest, Quotients) {
    struct Case {
        int64_t a, b, expected;
    };
    const Case cases[] = {
        {ONE, 4 * ONE, 0x00400000},      // 1 / 4
        {3 * ONE, 2 * ONE, 3 * ONE / 2}, // 3 / 2
        {-7 * ONE, 2 * ONE, -7 * ONE / 2},
        {-1, 3 * ONE, 0}, // truncated toward zero
        {5 * ONE, 0, INT64_C(0x07FFFFFFFFFFFFFF)},
        {0, 0, INT64_C(0x07FFFFFFFFFFFFFF)},
        {-5 * ONE, 0, static_cast<int64_t>(UINT64_C(0xF800000000000001))},
        // The one quotient no int64 holds wraps instead of trapping.
        {INT64_C(-1) << 39, -1, INT64_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedDiv(raw(c.a), raw(c.b)).value, c.expected) << c.a << " / " << c.b;
}

TEST(FixedTest, ComparisonsAreSigned) {
    EXPECT_TRUE(fixedGreater(Fixed(1.0f), Fixed(-1.0f)));
    EXPECT_FALSE(fixedGreater(Fixed(1.0f), Fixed(1.0f)));
    EXPECT_TRUE(fixedLess(raw(-1), raw(0)));
    EXPECT_TRUE(fixedLess(raw(INT64_MIN), raw(INT64_MAX)));
    EXPECT_FALSE(fixedLess(raw(ONE), raw(ONE - 1)));
}

TEST(FixedVec2Test, SetAddAndScale) {
    FixedVec2 v(Fixed(1.5f), Fixed(-2.0f));
    v += FixedVec2(Fixed(0.5f), Fixed(0.25f));
    EXPECT_EQ(v.x.value, 2 * ONE);
    EXPECT_EQ(v.y.value, -7 * ONE / 4);
    const FixedVec2 scaled = v * Fixed(-2.0f);
    EXPECT_EQ(scaled.x.value, -4 * ONE);
    EXPECT_EQ(scaled.y.value, 7 * ONE / 2);
    FixedVec2 w;
    w = scaled;
    w.set(Fixed(3.0f), Fixed());
    EXPECT_EQ(w.x.value, 3 * ONE);
    EXPECT_EQ(w.y.value, 0);
}

} // namespace
