// The blits' vector loops against their plain loops: every pixel operation gives the same
// bits both ways, and the vector blend equals the 32-bit alpha-blend rule for every weight
// and every pair of channel values.
#include "graphics/BitmapKernels.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using namespace bitmapkernels;

namespace {

// Source pixels with a good share of the values the operations treat specially.
std::vector<uint32_t> randomPixels(std::mt19937& rng, std::size_t n, uint32_t key) {
    std::vector<uint32_t> v(n);
    for (uint32_t& p : v) {
        switch (rng() % 6) {
        case 0:
            p = 0;
            break;
        case 1:
            p = key;
            break;
        case 2:
            p = rng() & 0xFFu;
            break; // small mask weights
        default:
            p = rng();
            break;
        }
    }
    return v;
}

template <class Op> void expectSameBothWays(const char* name, const Op& op) {
    std::mt19937 rng(1234);
    for (int n = 0; n <= 37; ++n) {
        const std::vector<uint32_t> s = randomPixels(rng, n, 0xFF00FF);
        const std::vector<uint32_t> d = randomPixels(rng, n, 0xFF00FF);
        std::vector<uint32_t> plain = d, vector = d;
        combineRow<false>(plain.data(), s.data(), n, op);
        combineRow<true>(vector.data(), s.data(), n, op);
        ASSERT_EQ(plain, vector) << name << " n=" << n;
        // Rows that start off the vectors' alignment, the source and destination apart.
        for (int offset = 1; offset < 4 && offset < n; ++offset) {
            plain = d;
            vector = d;
            const int count = n - offset;
            combineRow<false>(plain.data() + offset, s.data() + (4 - offset) % 4, count - (4 - offset) % 4,
                              op);
            combineRow<true>(vector.data() + offset, s.data() + (4 - offset) % 4, count - (4 - offset) % 4,
                             op);
            ASSERT_EQ(plain, vector) << name << " n=" << n << " offset=" << offset;
        }

        // The same operation with a constant second input, as the colour fills use it.
        const uint32_t colour = s.empty() ? 0x123456u : s[0];
        plain = d;
        vector = d;
        transformRow<false>(plain.data(), n, WithColour<Op>(op, colour));
        transformRow<true>(vector.data(), n, WithColour<Op>(op, colour));
        ASSERT_EQ(plain, vector) << name << " fill n=" << n;
    }
}

template <class Op> void expectSameBothWays3(const char* name, const Op& op) {
    std::mt19937 rng(99);
    for (int n = 0; n <= 37; ++n) {
        const std::vector<uint32_t> s = randomPixels(rng, n, 0xFF00FF);
        const std::vector<uint32_t> m = randomPixels(rng, n, 0x100);
        const std::vector<uint32_t> d = randomPixels(rng, n, 0xFF00FF);
        std::vector<uint32_t> plain = d, vector = d;
        combineRow3<false>(plain.data(), s.data(), m.data(), n, op);
        combineRow3<true>(vector.data(), s.data(), m.data(), n, op);
        ASSERT_EQ(plain, vector) << name << " n=" << n;
    }
}

} // namespace

TEST(BitmapKernelsTest, VectorAndPlainLoopsAgree) {
    expectSameBothWays("keyed", KeyedOp{0xFF00FF});
    for (uint32_t a : {0u, 1u, 64u, 127u, 128u, 200u, 254u, 255u}) {
        expectSameBothWays("alpha", AlphaOp(a));
        expectSameBothWays("alpha keyed", AlphaKeyedOp(a, 0xFF00FF));
    }
    expectSameBothWays("tinted", TintedOp{0x89ABCDEF});
    expectSameBothWays("add", AddOp<true>{});
    expectSameBothWays("add always", AddOp<false>{});
    expectSameBothWays("subtract", SubtractOp<true>{});
    expectSameBothWays("subtract always", SubtractOp<false>{});
    expectSameBothWays("and", AndOp{});
    expectSameBothWays("or", OrOp<true>{});
    expectSameBothWays("or always", OrOp<false>{});
    expectSameBothWays("xor", XorOp{});
    expectSameBothWays("invert", InvertOp{});
    expectSameBothWays3("masked", MaskedOp{});
    expectSameBothWays3("mask-or", MaskOrOp{});
}

TEST(BitmapKernelsTest, VectorBlendMatchesTheRuleForEveryWeightAndChannelPair) {
    // Each row holds every (destination, source) pair of byte values in the blue and green
    // channels, and a spread in red and in bits 24-31.
    const int n = 65536;
    std::vector<uint32_t> d(n), s(n);
    for (int i = 0; i < n; ++i) {
        const uint32_t lo = i & 0xFF, hi = i >> 8;
        d[i] = (uint32_t(i * 7) << 24) | (((lo * 13) & 0xFF) << 16) | (hi << 8) | lo;
        s[i] = (uint32_t(i * 3) << 24) | (((hi * 29) & 0xFF) << 16) | (lo << 8) | hi;
    }
    for (uint32_t a = 0; a < 256; ++a) {
        std::vector<uint32_t> plain = d, vector = d;
        combineRow<false>(plain.data(), s.data(), n, AlphaOp(a));
        combineRow<true>(vector.data(), s.data(), n, AlphaOp(a));
        ASSERT_EQ(plain, vector) << "a=" << a;
        // And through the mask weights: the same weight carried in the mask's low byte.
        std::vector<uint32_t> mask(n, 0xAB00 | a | 0x100);
        std::vector<uint32_t> masked = d;
        combineRow3<true>(masked.data(), s.data(), mask.data(), n, MaskedOp{});
        ASSERT_EQ(plain, masked) << "mask a=" << a;
    }
}

TEST(BitmapKernelsTest, SaturatingHelpers) {
    EXPECT_EQ(addSaturated(0xFF909090u, 0x808080u), 0xFFFFFFu);
    EXPECT_EQ(addSaturated(0x00FF0001u, 0x00010001u), 0xFF0002u);
    EXPECT_EQ(addSaturated(0x00000000u, 0xFF000000u), 0u);
    EXPECT_EQ(subtractSaturated(0x404040u, 0x808080u), 0u);
    EXPECT_EQ(subtractSaturated(0xFF405060u, 0x10102030u), 0x303030u);
}
