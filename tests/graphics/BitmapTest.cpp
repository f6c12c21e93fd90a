// Bitmap: buffer life cycle and ownership, the clip rectangle, fills, getPixel and the
// alpha-blend rule.
#include "graphics/Bitmap.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "framework/Allocation.h"
#include "graphics/BitmapKernels.h"

using bitmaptest::fillWith;
using bitmaptest::snapshot;

namespace {

// Checks how a Bitmap gains, shares and gives up its pixel buffer, how the clip rectangle limits
// reading and drawing, and what the blending and adding operations store. The life-cycle tests
// compare size, pointer and clip after each call, using the two helpers here. The clip and fill
// tests paint a known pattern, set a clip, run one operation and then look at pixels inside and
// outside it. Clip edges are half-open throughout: right and bottom are the first column and row
// left out. Creating a buffer resets the clip to the whole bitmap, so setClip has to follow create
// or fillWith.
void expectClip(const Bitmap& b, int l, int t, int r, int bottom) {
    EXPECT_EQ(b.clipLeft, l);
    EXPECT_EQ(b.clipTop, t);
    EXPECT_EQ(b.clipRight, r);
    EXPECT_EQ(b.clipBottom, bottom);
}

// The one state shared by a new, released, detached or moved-from Bitmap and by one whose
// allocation failed: no size, no buffer and a clip that holds no pixel.
void expectEmpty(const Bitmap& b) {
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 0);
    EXPECT_EQ(b.pixels, nullptr);
    expectClip(b, 0, 0, 0, 0);
}

} // namespace

TEST(BitmapLifecycleTest, CreateSetsSizeAndWholeClip) {
    Bitmap b;
    expectEmpty(b);
    ASSERT_TRUE(b.create(7, 3));
    EXPECT_EQ(b.width, 7);
    EXPECT_EQ(b.height, 3);
    // Fatal, because the rest of the test relies on a buffer being there.
    ASSERT_NE(b.pixels, nullptr);
    expectClip(b, 0, 0, 7, 3);
    // A second create releases the first buffer (the leak checker would see it otherwise).
    b.setClip(1, 1, 2, 2);
    ASSERT_TRUE(b.create(2, 2));
    // The clip of (1, 1, 2, 2) set before must not survive the second create.
    expectClip(b, 0, 0, 2, 2);
    b.release();
    expectEmpty(b);
}

// Width has to fit in 16 bits, so 65535 is accepted and 65536 refused. A size with a zero side
// succeeds but allocates nothing.
TEST(BitmapLifecycleTest, SizesOutsideTheFieldsAreRefused) {
    struct Case {
        int w, h;
        bool ok;
    };
    for (const Case& c : {Case{-1, 5, false}, Case{5, -1, false}, Case{65536, 1, false}, Case{0, 0, true},
                          Case{0, 9, true}, Case{65535, 1, true}}) {
        Bitmap b;
        EXPECT_EQ(b.create(c.w, c.h), c.ok) << c.w << "x" << c.h;
        // With a side of 0 the other side is dropped too: 0 x 9 ends with height 0, not 9.
        if (c.w * c.h == 0 || !c.ok)
            expectEmpty(b);
    }
}

// All three ways of filling a Bitmap give up the old 3 x 3 buffer even when the new one can't be
// had. A caller that gets false must not expect the former picture to be there.
TEST(BitmapLifecycleTest, FailedAllocationLeavesBitmapEmpty) {
    Bitmap source;
    // Built before the countdown is set, so its own allocation isn't the one that fails.
    fillWith(source, 4, 4, bitmaptest::sourcePattern);
    const uint32_t raw[4] = {1, 2, 3, 4};
    for (int which = 0; which < 3; ++which) {
        Bitmap b;
        ASSERT_TRUE(b.create(3, 3));
        // A countdown of 1 makes the next allocation fail, which is the one inside the call chosen
        // by which.
        setAllocationFailureCountdown(1);
        bool ok = true;
        if (which == 0)
            ok = b.create(10, 10);
        else if (which == 1)
            ok = b.copyFrom(source);
        else
            ok = b.createFromPixels(raw, 2, 2);
        // Set back to 0 before the checks, so the failure can't carry over into the next round or
        // another test.
        setAllocationFailureCountdown(0);
        EXPECT_FALSE(ok) << which;
        expectEmpty(b);
    }
}

TEST(BitmapLifecycleTest, CopyFromCopiesPixelsButNotTheClip) {
    Bitmap source;
    fillWith(source, 5, 4, bitmaptest::sourcePattern);
    source.setClip(1, 1, 3, 3);
    Bitmap copy;
    ASSERT_TRUE(copy.copyFrom(source));
    EXPECT_EQ(copy.width, 5);
    EXPECT_EQ(copy.height, 4);
    // A buffer of its own: changing or releasing one bitmap leaves the other as it was.
    EXPECT_NE(copy.pixels, source.pixels);
    expectClip(copy, 0, 0, 5, 4);
    // The whole 5 x 4 area is compared, so the source's clip of (1, 1, 3, 3) doesn't limit what is
    // copied.
    EXPECT_EQ(snapshot(copy), snapshot(source));

    Bitmap empty, target;
    ASSERT_TRUE(target.create(2, 2));
    // Copying an empty Bitmap counts as success and releases the target's 2 x 2 buffer.
    EXPECT_TRUE(target.copyFrom(empty));
    expectEmpty(target);
}

TEST(BitmapLifecycleTest, CreateFromPixelsCopiesTheArray) {
    const std::vector<uint32_t> raw = {1, 2, 3, 4, 5, 6};
    Bitmap b;
    ASSERT_TRUE(b.createFromPixels(raw.data(), 3, 2));
    // The array stays with the caller and may go away after the call.
    EXPECT_NE(b.pixels, raw.data());
    EXPECT_EQ(snapshot(b), raw);
    expectClip(b, 0, 0, 3, 2);
}

TEST(BitmapLifecycleTest, AttachBorrowsUntilDetachedAndOwnsOtherwise) {
    // The screen's use: a buffer the Bitmap must give back. Freeing it would be an invalid
    // free of a vector's storage under the address checker.
    std::vector<uint32_t> backBuffer(16 * 8, 0);
    {
        // The inner scope destroys the Bitmap before the vector is read again, so the checks below
        // also cover its destructor.
        Bitmap screen;
        screen.attach(backBuffer.data(), 16, 8);
        EXPECT_EQ(screen.pixels, backBuffer.data());
        expectClip(screen, 0, 0, 16, 8);
        screen.fill(0x123456);
        // detach has to come before the scope ends, as a Bitmap that still holds a buffer frees it
        // on destruction.
        screen.detach();
        expectEmpty(screen);
    }
    EXPECT_EQ(backBuffer[0], 0x123456u);
    EXPECT_EQ(backBuffer.back(), 0x123456u);

    // The image loader's use: a decoder's buffer the Bitmap keeps and frees (the leak
    // checker sees it when it does not).
    Bitmap image;
    // The buffer comes from Bitmap's own allocator because the Bitmap will free it. Six pixels are
    // 3 x 2, the size given to attach.
    uint32_t* decoded = Bitmap::allocatePixels(6);
    ASSERT_NE(decoded, nullptr);
    image.attach(decoded, 3, 2);
    EXPECT_EQ(image.pixels, decoded);
}

TEST(BitmapLifecycleTest, MoveFromTakesTheBufferAndEmptiesTheOther) {
    Bitmap a, b;
    fillWith(a, 4, 3, bitmaptest::sourcePattern);
    a.setClip(1, 1, 2, 2);
    // Kept to show that the buffer itself changes hands, with no copy made.
    uint32_t* buffer = a.pixels;
    ASSERT_TRUE(b.create(9, 9)); // released, not leaked
    b.moveFrom(a);
    EXPECT_EQ(b.pixels, buffer);
    EXPECT_EQ(b.width, 4);
    EXPECT_EQ(b.height, 3);
    // The narrowed clip of the source isn't taken along; the new owner starts with the whole 4 x
    // 3.
    expectClip(b, 0, 0, 4, 3);
    // The source has to let go of the buffer, or both bitmaps would free it.
    expectEmpty(a);
    // Moving a Bitmap onto itself must change nothing; releasing the target first would lose the
    // buffer.
    b.moveFrom(b);
    EXPECT_EQ(b.pixels, buffer);
}

TEST(BitmapClipTest, SetClipTable) {
    struct Case {
        int x0, y0, x1, y1;
        int l, t, r, b;
    };
    // The results follow from three steps in this order: keep the low 16 bits, cap at the size,
    // then raise an end that lies before its start. In the -1 row the left edge becomes 65535 and
    // then 20, and the right edge of 5 is raised to 20, so the clip is empty.
    const Case cases[] = {
        {10, 10, 5, 5, 10, 10, 10, 10},           // inverted: empty at the start corner
        {0, 0, 1000, 1000, 0, 0, 20, 20},         // capped at the size
        {2, 3, 12, 15, 2, 3, 12, 15},             // inside
        {25, 30, 40, 40, 20, 20, 20, 20},         // past the far edges
        {-1, 0, 5, 5, 20, 0, 20, 5},              // -1 as an unsigned 16-bit value is 65535
        {0, 0, -1, 70000, 0, 0, 20, 20},          // 70000 wraps to 4464: still capped
        {0, 0, 65536 + 7, 65536 + 9, 0, 0, 7, 9}, // only the low 16 bits count
    };
    for (const Case& c : cases) {
        Bitmap b;
        ASSERT_TRUE(b.create(20, 20));
        b.setClip(c.x0, c.y0, c.x1, c.y1);
        // The checks sit in a helper, so without this trace a failure wouldn't say which row of
        // the table it belongs to.
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1);
        expectClip(b, c.l, c.t, c.r, c.b);
        int x0, y0, x1, y1;
        b.getClip(x0, y0, x1, y1);
        EXPECT_EQ(x0, c.l);
        EXPECT_EQ(y1, c.b);
    }
    Bitmap b;
    ASSERT_TRUE(b.create(20, 20));
    // Takes a corner and a size, not two corners: 3 + 5 = 8 and 4 + 6 = 10.
    b.setClipRect(3, 4, 5, 6);
    expectClip(b, 3, 4, 8, 10);
}

TEST(BitmapClipTest, ClearAndFillStayInsideTheClip) {
    for (bool useFill : {false, true}) {
        Bitmap b;
        fillWith(b, 6, 5, [](int, int) { return 0xAAAAAAAAu; });
        // Leaves columns 1 to 3 of row 2, three pixels in all.
        b.setClip(1, 2, 4, 3);
        if (useFill)
            b.fill(0x01020304u);
        else
            b.clear();
        const uint32_t inside = useFill ? 0x01020304u : 0u;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool in = x >= 1 && x < 4 && y == 2;
                EXPECT_EQ(b.pixels[y * 6 + x], in ? inside : 0xAAAAAAAAu) << x << "," << y;
            }
        // With the whole bitmap as the clip each pixel is written, bits 24-31 included, so
        // 0xFF000001 comes back unchanged.
        b.setClip(0, 0, 6, 5);
        if (useFill)
            b.fill(0xFF000001u);
        else
            b.clear();
        for (uint32_t p : snapshot(b))
            EXPECT_EQ(p, useFill ? 0xFF000001u : 0u);
    }
    // There is no buffer here, so both calls have to return without writing.
    Bitmap empty;
    empty.clear();
    empty.fill(1);
}

TEST(BitmapPixelTest, GetPixelHonoursTheClip) {
    Bitmap b;
    fillWith(b, 4, 4, bitmaptest::sourcePattern);
    EXPECT_EQ(b.getPixel(3, 3), bitmaptest::sourcePattern(3, 3));
    b.setClip(1, 1, 3, 3);
    EXPECT_EQ(b.getPixel(1, 1), bitmaptest::sourcePattern(1, 1));
    EXPECT_EQ(b.getPixel(2, 2), bitmaptest::sourcePattern(2, 2));
    // (0, 0) is on the bitmap but outside the clip; (3, 1) and (1, 3) lie on the right and bottom
    // edges, which are exclusive. The pattern has no pixel of value 0, so 0 can only mean that the
    // position was refused.
    for (auto [x, y] : {std::pair{0, 0}, {3, 1}, {1, 3}, {-1, 1}, {1, -1}, {100, 1}})
        EXPECT_EQ(b.getPixel(x, y), 0u) << x << "," << y;
    Bitmap empty;
    EXPECT_EQ(empty.getPixel(0, 0), 0u);
}

TEST(BitmapBlendRuleTest, Examples) {
    struct Case {
        uint32_t d, s, a, expected;
    };
    // Per channel the result is (s * a + d * (256 - a)) / 256, rounded down. For 0x10 towards 0x40
    // at 64 that is (4096 + 3072) / 256 = 28, or 0x1C. At 255 white over black gives 65025 / 256 =
    // 254, or 0xFE.
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 128, 0x7F7F7F},   {0xFFFFFF, 0x000000, 128, 0x7F7F7F},
        {0x102030, 0x405060, 64, 0x1C2C3C},    {0x0000FF, 0xFF0000, 128, 0x7F007F},
        {0x000000, 0xFFFFFF, 255, 0xFEFEFE},   // the rule never reaches the source at 255
        {0xAB123456, 0x00FFFFFF, 0, 0x123456}, // a = 0 keeps the colour, drops bits 24-31
        {0x12345678, 0x9ABCDEF0, 0, 0x345678},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bitmapkernels::blend(c.d, c.s, c.a), c.expected) << std::hex << c.d << " " << c.s;
        // The same through a drawing operation: a filled rectangle blends its colour.
        Bitmap b;
        fillWith(b, 9, 2, [&](int, int) { return c.d; });
        if (c.a == 255) // alpha 255 is a plain write in the fills
            continue;
        b.fillRect(0, 0, 9, 2, c.s, c.a);
        for (uint32_t p : snapshot(b))
            EXPECT_EQ(p, c.expected);
    }
}

TEST(BitmapFillRectTest, AlphaCasesAndClipping) {
    struct Case {
        int x0, y0, x1, y1;
        uint32_t alpha;
        uint32_t expectedInside;
    };
    const uint32_t d = 0xCC404040u;
    const uint32_t colour = 0x11C0C0C0u;
    // The first rectangle covers columns 1 to 3 and rows 1 to 2. Alpha 0 isn't skipped: the colour
    // stays, but the top byte 0xCC is cleared. Alpha 511 has a low byte of 255 and so is a plain
    // write.
    const Case cases[] = {
        {1, 1, 4, 3, 255, colour},       // all 32 bits written
        {1, 1, 4, 3, 255 + 256, colour}, // only the low byte counts
        {1, 1, 4, 3, 0, 0x404040u},      // bits 24-31 cleared
        {1, 1, 4, 3, 128, bitmapkernels::blend(d, colour, 128)},
        {-5, -5, 100, 100, 255, colour}, // cut to the clip rectangle
        {3, 1, 3, 3, 255, colour},       // x1 <= x0: nothing
        {4, 1, 2, 3, 255, colour},
        {5, 0, 9, 9, 255, colour}, // right of the clip
        {0, 0, 1, 9, 255, colour}, // left of it (x1 <= clipLeft)
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillWith(b, 6, 5, [&](int, int) { return d; });
        b.setClip(1, 1, 5, 4);
        b.fillRect(c.x0, c.y0, c.x1, c.y1, colour, c.alpha);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                // The rectangle cut with the clip (1, 1, 5, 4). Inverted and outside rectangles
                // need no case of their own, since no pixel meets all the conditions.
                const bool in =
                    x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1 && x >= 1 && x < 5 && y >= 1 && y < 4;
                EXPECT_EQ(b.pixels[y * 6 + x], in ? c.expectedInside : d)
                    << "case " << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1 << " at " << x << ","
                    << y;
            }
    }
}

TEST(BitmapFillRectTest, BlendModesCombineEveryPixel) {
    struct Case {
        int mode;
        uint32_t d, colour, expected;
    };
    // Add and subtract stop at 0xFF and 0 in each channel without carrying into the next: 0x90 +
    // 0x80 gives 0xFF, 0x40 - 0xFF gives 0 while its neighbour 0x50 - 0x01 gives 0x4F. The five
    // fill modes clear bits 24-31; a mode outside them leaves the pixels alone.
    const Case cases[] = {
        {BLEND_ADD, 0xFF909090u, 0x808080u, 0xFFFFFFu},
        {BLEND_ADD, 0xFF123456u, 0u, 0x123456u}, // no zero skip: bits 24-31 still cleared
        {BLEND_SUBTRACT, 0x404040u, 0x808080u, 0u},
        {BLEND_SUBTRACT, 0xEE405060u, 0x10FF0110u, 0x004F50u},
        {BLEND_AND, 0xFFF0F0F0u, 0xFF3C3C3Cu, 0x303030u},
        {BLEND_OR, 0xFF010203u, 0u, 0x010203u},
        {BLEND_XOR, 0xFFFF00FFu, 0xFFFFFFFFu, 0x00FF00u},
        {BLEND_INVERT, 0x123456u, 0x1u, 0x123456u}, // not a fill mode: nothing drawn
        {6, 0x123456u, 0x1u, 0x123456u},
        {-1, 0x123456u, 0x1u, 0x123456u},
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillWith(b, 11, 2, [&](int, int) { return c.d; });
        b.fillRectBlend(0, 0, 11, 2, c.colour, c.mode);
        for (uint32_t p : snapshot(b))
            EXPECT_EQ(p, c.expected) << "mode " << c.mode << std::hex << " d " << c.d;
    }
}

TEST(BitmapAddTest, AddColourAndAddPixelSaturate) {
    Bitmap b;
    // Column x holds x * 0x30 in each channel, so column 2 is 0x606060. Adding 0xC08000 gives
    // 0x120, capped at 0xFF, then 0xE0 and 0x60.
    fillWith(b, 5, 5, [](int x, int) { return 0xFF000000u | uint32_t(x) * 0x303030u; });
    b.addColour(0x00C08000u);
    EXPECT_EQ(b.pixels[0], 0x00C08000u);
    EXPECT_EQ(b.pixels[2], 0x00FFE060u);

    b.setClip(1, 1, 4, 4);
    const auto before = snapshot(b);
    b.addColour(0x000001u);
    EXPECT_EQ(b.pixels[0], before[0]);
    // Index 6 is (1, 1) at width 5, the first pixel of the clip. Its blue is 0x30, so adding 1
    // can't saturate and the whole value grows by exactly 1.
    EXPECT_EQ(b.pixels[6], before[6] + 1);

    b.addPixel(2, 2, 0xFFFFFFu);
    // Index 12 is (2, 2), where all three channels are full after the addition.
    EXPECT_EQ(b.pixels[12], 0xFFFFFFu);
    b.addPixel(0, 0, 0xFFFFFFu); // outside the clip
    EXPECT_EQ(b.pixels[0], before[0]);
}
