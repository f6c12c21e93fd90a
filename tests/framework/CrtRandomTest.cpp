// The game's generator reproduces the C runtime's sequence value for value.
#include "framework/CrtRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Draws from the generator's shared state, so the result depends on the last crtSrand and on each
// draw since.
std::vector<int> firstValues(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i)
        values.push_back(crtRand());
    return values;
}
} // namespace

TEST(CrtRandom, SequenceAfterSeeding) {
    struct Case {
        uint32_t seed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {12345, {7584, 19164, 25795, 22125, 5828}},
        {0, {38, 7719, 21238, 2437, 8855}},
    };
    for (const Case& c : cases) {
        // Seeding anew keeps a case independent of the draws before it.
        crtSrand(c.seed);
        EXPECT_EQ(firstValues(5), c.expected) << "seed " << c.seed;
    }
}

TEST(CrtRandom, ValuesStayInRange) {
    crtSrand(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        int v = crtRand();
        // An ASSERT stops at the first bad value instead of reporting up to 100000 of them.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, CRT_RAND_MAX);
    }
}

TEST(CrtRandom, ReseedingRestartsTheSequence) {
    crtSrand(777);
    std::vector<int> first = firstValues(10);
    // The ten draws above moved the state on; the same seed must undo that.
    crtSrand(777);
    EXPECT_EQ(firstValues(10), first);
}
