// The rotated draw through the square work image: placement, the blend mode, a quarter turn.
#include "graphics/RotatedDraw.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "graphics/Bitmap.h"
#include "graphics/MathTables.h"

using bitmaptest::fillWith;

namespace {

// Each pixel of a 6 x 8 image gets its own non-zero value, so a shifted or mirrored draw shows up.
// The largest is 0x606067 at (5, 7); adding 0x010101 gives 0x616168, with no carry between
// channels, so a plain integer sum can stand for the additive blend.
uint32_t lit(int x, int y) {
    return 0x101010u * uint32_t(1 + x) + uint32_t(y);
}

} // namespace

TEST(RotatedDrawTest, UnturnedImageIsCentredAndAdded) {
    initMathTables();
    // 6 x 8: a work square of side 10, centred at (20, 20).
    Bitmap image, dst;
    fillWith(image, 6, 8, lit);
    fillWith(dst, 40, 40, [](int, int) { return 0x010101u; });
    drawRotated(dst, image, 20, 20, 0, BLEND_ADD, 1.0f);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // 20 - 6 / 2 = 17 and 20 - 8 / 2 = 16 start the image; the rest of the work square
            // must leave the background unchanged.
            const bool inside = x >= 17 && x < 23 && y >= 16 && y < 24;
            EXPECT_EQ(dst.pixels[y * 40 + x], inside ? lit(x - 17, y - 16) + 0x010101u : 0x010101u)
                << x << ", " << y;
        }
}

TEST(RotatedDrawTest, AQuarterTurnStandsTheImageOnItsSide) {
    initMathTables();
    Bitmap image, dst;
    fillWith(image, 6, 8, [](int, int) { return 0xFFFFFFu; });
    fillWith(dst, 40, 40, [](int, int) { return 0u; });
    drawRotated(dst, image, 20, 20, 90, BLEND_OR, 1.0f);
    int minX = 40, maxX = -1, minY = 40, maxY = -1, count = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (dst.pixels[y * 40 + x] == 0)
                continue;
            ++count;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    // 48 lit pixels in an 8 x 6 extent leave no holes; a uniform image cannot tell the turn's
    // direction.
    EXPECT_EQ(count, 48);
    EXPECT_EQ(maxX - minX + 1, 8);
    EXPECT_EQ(maxY - minY + 1, 6);
}
