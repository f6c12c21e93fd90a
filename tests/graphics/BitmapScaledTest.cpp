// Bitmap stretched and tiled blits: sampling, clipping, keys, alpha and degenerate sizes.
#include "graphics/Bitmap.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "graphics/BitmapKernels.h"

using bitmaptest::fillWith;
using bitmaptest::snapshot;
using bitmaptest::sourcePattern;

namespace {
// Stretches and tiles small source bitmaps over a background and checks which source pixel each
// destination pixel received. Sources are filled with a pattern computed from the coordinates, so
// the expected value can be worked out by calling the same function with the sampled position. The
// recurring rule is that clipping cuts the output without shifting the sampling: a hidden part of
// the target still uses up its share of the source. The tests then cover the colour key, the
// alpha, additive drawing, sizes that draw nothing and the wrap of tiled copies.
constexpr uint32_t BACKGROUND = 0x5A5A5A5Au;
}

TEST(BitmapScaledTest, NearestSampleUpAndDown) {
    Bitmap src, dst;
    fillWith(src, 2, 2, sourcePattern);
    fillWith(dst, 6, 6, [](int, int) { return BACKGROUND; });
    // Every source pixel covers a 2 x 2 block, so destination column 3 samples source column 3 / 2
    // = 1.
    dst.blitScaled(src, 0, 0, 4, 4, 0, 255, false);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dst.pixels[y * 6 + x], x < 4 && y < 4 ? sourcePattern(x / 2, y / 2) : BACKGROUND);

    fillWith(dst, 6, 6, [](int, int) { return BACKGROUND; });
    // Shrinking 2 x 2 to a single pixel samples the top left source pixel and does not average.
    // Index 7 is (1, 1) in a bitmap six wide.
    dst.blitScaled(src, 1, 1, 1, 1, 0, 255, false);
    EXPECT_EQ(dst.pixels[7], sourcePattern(0, 0));
    EXPECT_EQ(dst.pixels[8], BACKGROUND);
}

TEST(BitmapScaledTest, ClippedStartSkipsSourceRows) {
    Bitmap src, dst;
    fillWith(src, 1, 6, sourcePattern);
    fillWith(dst, 2, 8, [](int, int) { return BACKGROUND; });
    // Three of the six rows lie above the bitmap, so destination row 0 shows source row 3.
    dst.blitScaled(src, 0, -3, 1, 6, 0, 255, false);
    EXPECT_EQ(dst.pixels[0 * 2], sourcePattern(0, 3));
    EXPECT_EQ(dst.pixels[1 * 2], sourcePattern(0, 4));
    EXPECT_EQ(dst.pixels[2 * 2], sourcePattern(0, 5));
    EXPECT_EQ(dst.pixels[3 * 2], BACKGROUND);

    // The same on columns, against a narrowed clip rectangle.
    Bitmap row;
    fillWith(row, 8, 1, sourcePattern);
    fillWith(dst, 8, 2, [](int, int) { return BACKGROUND; });
    dst.setClip(2, 0, 5, 2);
    // Columns 2 to 4 keep source columns 2 to 4; restarting the sampling at the clip edge would
    // put source column 0 there.
    dst.blitScaled(row, 0, 0, 8, 1, 0, 255, false);
    const std::vector<uint32_t> expected = {BACKGROUND,          BACKGROUND,          sourcePattern(2, 0),
                                            sourcePattern(3, 0), sourcePattern(4, 0), BACKGROUND,
                                            BACKGROUND,          BACKGROUND};
    EXPECT_EQ(std::vector<uint32_t>(dst.pixels, dst.pixels + 8), expected);
}

TEST(BitmapScaledTest, KeyAndAlpha) {
    Bitmap src, dst;
    fillWith(src, 2, 1, [](int x, int) { return x == 0 ? 0xFF00FFu : 0xFFFFFFu; });
    struct Case {
        uint32_t alpha;
        bool useKey;
        uint32_t left, right;
    };
    // The background has bits 24-31 set. A blend at weight 0 would clear them, so getting
    // 0x10203040 back shows that alpha 0 and 256, whose low byte is 0, skip the pixel altogether.
    const Case cases[] = {
        {255, true, 0x10203040u, 0xFFFFFFu}, // key skipped also at 255
        {255, false, 0xFF00FFu, 0xFFFFFFu},
        {128, true, 0x10203040u, bitmapkernels::blend(0x10203040u, 0xFFFFFF, 128)},
        {0, false, 0x10203040u, 0x10203040u}, // alpha 0 draws nothing
        {256, false, 0x10203040u, 0x10203040u},
    };
    for (const Case& c : cases) {
        fillWith(dst, 4, 1, [](int, int) { return 0x10203040u; });
        // Two pixels stretched to four: the key colour lands in columns 0 and 1, white in columns
        // 2 and 3.
        dst.blitScaled(src, 0, 0, 4, 1, 0xFF00FF, c.alpha, c.useKey);
        EXPECT_EQ(dst.pixels[0], c.left) << c.alpha << c.useKey;
        EXPECT_EQ(dst.pixels[1], c.left);
        EXPECT_EQ(dst.pixels[2], c.right);
        EXPECT_EQ(dst.pixels[3], c.right);
    }
    fillWith(dst, 4, 1, [](int, int) { return 0u; });
    // This call takes no key, so the 0xFF00FF pixel is blended like any other.
    dst.blitScaledAlpha(src, 0, 0, 2, 1, 128);
    EXPECT_EQ(dst.pixels[0], bitmapkernels::blend(0, 0xFF00FF, 128));
}

TEST(BitmapScaledTest, DegenerateSizesDrawNothing) {
    Bitmap src, empty, dst;
    fillWith(src, 4, 4, sourcePattern);
    struct Case {
        const Bitmap* source;
        int w, h;
    };
    // An empty source, a zero width or height and negative sizes. Each must be caught before a
    // step or a wrap is computed by dividing by the size.
    const Case cases[] = {{&empty, 4, 4}, {&src, 0, 4},  {&src, 4, 0},
                          {&src, -4, 4},  {&src, 4, -1}, {&src, 0, 0}};
    for (const Case& c : cases) {
        fillWith(dst, 8, 8, [](int, int) { return BACKGROUND; });
        dst.blitScaled(*c.source, 0, 0, c.w, c.h, 0, 255, false);
        dst.blitScaled(*c.source, 0, 0, c.w, c.h, 0, 128, true);
        dst.blitScaledAdd(*c.source, 0, 0, c.w, c.h);
        dst.blitTiled(*c.source, 0, 0, c.w, c.h, 0, 0);
        for (uint32_t p : snapshot(dst))
            EXPECT_EQ(p, BACKGROUND) << c.w << "x" << c.h;
    }
    // An empty destination is no target either.
    Bitmap none;
    none.blitScaled(src, 0, 0, 4, 4, 0, 255, false);
    none.blitScaledAdd(src, 0, 0, 4, 4);
}

TEST(BitmapScaledTest, LongRunsStayInsideTheSource) {
    // A 3-column source stretched over many columns: the sample index must not reach 3.
    Bitmap src, dst;
    fillWith(src, 3, 7, sourcePattern);
    fillWith(dst, 2000, 3, [](int, int) { return BACKGROUND; });
    // Destination column 1999 is column 2000 of the stretched image, and 2000 * 3 / 2001 truncates
    // to 2. A step rounded up could add up to 3 over such a run. Row 0 is stretched row 2, and 2 *
    // 7 / 5 truncates to 2.
    dst.blitScaled(src, -1, -2, 2001, 5, 0, 255, false);
    EXPECT_EQ(dst.pixels[1999], sourcePattern(2, 2));
    dst.blitScaledAdd(src, -1, -2, 2001, 5);
}

TEST(BitmapScaledTest, AddSaturatesWithoutSkippingBlack) {
    Bitmap src, dst;
    fillWith(src, 2, 2, [](int x, int) { return x == 0 ? 0u : 0x00808080u; });
    fillWith(dst, 4, 4, [](int, int) { return 0xFF909090u; });
    // Each channel stops at 0xFF: 0x90 + 0x80 = 0x110 gives 0xFF. The black source column adds
    // nothing but is still written.
    dst.blitScaledAdd(src, 0, 0, 4, 4);
    EXPECT_EQ(dst.pixels[0], 0x909090u); // black still clears bits 24-31
    EXPECT_EQ(dst.pixels[1], 0x909090u);
    EXPECT_EQ(dst.pixels[2], 0xFFFFFFu);
    EXPECT_EQ(dst.pixels[15], 0xFFFFFFu);
}

TEST(BitmapTiledTest, RepeatsTheSource) {
    Bitmap src, dst;
    fillWith(src, 3, 2, sourcePattern);
    fillWith(dst, 12, 6, [](int, int) { return BACKGROUND; });
    dst.setClip(1, 1, 11, 5);
    // The 20 x 20 area is larger than the bitmap, so the clip rectangle bounds the result. The
    // offset -2 names the source column at the left edge of the area; wrapped by the width 3 it is
    // column 1.
    dst.blitTiled(src, 1, 1, 20, 20, -2, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool in = x >= 1 && x < 11 && y >= 1 && y < 5;
            // The source column is (x - 1) - 2 modulo 3. The sum 1 + x + 2 is 6 more, which leaves
            // the remainder unchanged and keeps the operand of % from going negative.
            const uint32_t expected = in ? sourcePattern((1 + x + 2) % 3, (1 + y) % 2) : BACKGROUND;
            EXPECT_EQ(dst.pixels[y * 12 + x], expected) << x << "," << y;
        }
}
