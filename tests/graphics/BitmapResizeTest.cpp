// Bitmap::resize: halving by 2 x 2 averages, bilinear resampling, the clip rectangle after it
// and the failed allocation.
#include "graphics/Bitmap.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "framework/Allocation.h"

using bitmaptest::fillWith;
using bitmaptest::snapshot;

namespace {

// A grey level per pixel, different in each channel so that the channels are seen apart.
uint32_t grey(int level) {
    return uint32_t(level) << 16 | uint32_t(level / 2) << 8 | uint32_t(255 - level);
}

} // namespace

TEST(BitmapResizeTest, HalvingAveragesTwoByTwoBlocksAndDropsAnOddLastRowAndColumn) {
    for (int side : {4, 5}) {
        SCOPED_TRACE(side);
        Bitmap b;
        fillWith(b, side, side, [](int x, int y) { return grey(10 * x + 40 * y + (x * y) % 3); });
        const std::vector<uint32_t> old = snapshot(b);
        ASSERT_TRUE(b.resize(2, 2));
        ASSERT_EQ(b.width, 2);
        ASSERT_EQ(b.height, 2);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                uint32_t expected = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    uint32_t sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += (old[(2 * j + dy) * side + 2 * i + dx] >> shift) & 0xFF;
                    expected |= (sum >> 2) << shift;
                }
                EXPECT_EQ(b.pixels[j * 2 + i], expected) << i << ", " << j;
            }
    }
}

TEST(BitmapResizeTest, BilinearKeepsItsNeighboursInsideTheImage) {
    // 1 x 1 to 3 x 3 repeats the pixel; bits 24-31 are dropped.
    Bitmap one;
    fillWith(one, 1, 1, [](int, int) { return 0xA5123456u; });
    ASSERT_TRUE(one.resize(3, 3));
    for (uint32_t p : snapshot(one))
        EXPECT_EQ(p, 0x123456u);

    // 2 x 1 to 3 x 1: steps of trunc(2/3 x 4096) = 2730, so the middle pixel takes
    // (4096 - 2730) / 4096 of the first and 2730 / 4096 of the second, and the last one's
    // right neighbour is itself.
    Bitmap row;
    fillWith(row, 2, 1, [](int x, int) { return x == 0 ? 0u : 0xF0u; });
    ASSERT_TRUE(row.resize(3, 1));
    EXPECT_EQ(snapshot(row), (std::vector<uint32_t>{0u, 159u, 0xF0u}));
}

TEST(BitmapResizeTest, ClipRectangleAfterwards) {
    Bitmap b;
    fillWith(b, 6, 4, [](int x, int y) { return grey(x * 30 + y); });
    b.setClip(1, 1, 3, 3);
    const std::vector<uint32_t> old = snapshot(b);
    EXPECT_TRUE(b.resize(6, 4));
    EXPECT_EQ(snapshot(b), old);
    EXPECT_EQ(b.clipLeft, 1);
    EXPECT_EQ(b.clipRight, 3);

    ASSERT_TRUE(b.resize(9, 2));
    EXPECT_EQ(b.clipLeft, 0);
    EXPECT_EQ(b.clipTop, 0);
    EXPECT_EQ(b.clipRight, 9);
    EXPECT_EQ(b.clipBottom, 2);
}

TEST(BitmapResizeTest, FailedAllocationLeavesItEmptyAndImpossibleSizesAreRefused) {
    Bitmap b;
    fillWith(b, 8, 8, [](int x, int y) { return grey(x + y); });
    const std::vector<uint32_t> old = snapshot(b);
    for (const auto& size : {std::pair{0, 4}, std::pair{4, -1}, std::pair{65536, 4}}) {
        EXPECT_FALSE(b.resize(size.first, size.second));
        EXPECT_EQ(snapshot(b), old);
    }

    setAllocationFailureCountdown(1);
    EXPECT_FALSE(b.resize(3, 3));
    setAllocationFailureCountdown(0);
    EXPECT_EQ(b.pixels, nullptr);
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.clipRight, 0);

    // An empty Bitmap has nothing to resample.
    EXPECT_FALSE(b.resize(2, 2));
    EXPECT_TRUE(b.resize(0, 0));
}
