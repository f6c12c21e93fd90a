// Bitmap rectangle blits: the clip rule at every edge and the per-pixel rule of each mode
// (keys, alpha special cases, mask weights, the blend modes' zero skip).
#include "graphics/Bitmap.h"

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "graphics/BitmapKernels.h"

using bitmaptest::fillWith;
using bitmaptest::snapshot;
using bitmaptest::sourcePattern;

namespace {

// Bits 24-31 are set so that a blit which touches a pixel but only clears its top byte is noticed
// too.
constexpr uint32_t BACKGROUND = 0x5A000000u;

// The right and bottom clip edges are exclusive: clipR 20 means that column 19 is the last one
// drawn.
struct ClipCase {
    const char* what;
    int srcW, srcH;
    int sx, sy, w, h, dx, dy;
    int clipL, clipT, clipR, clipB; // of a 40 x 30 destination
};

// What the clip rule amounts to: every pair (sx + i, sy + j) -> (dx + i, dy + j) with the
// source pixel inside the source and the destination pixel inside the clip rectangle.
std::vector<uint32_t> expectedCopy(const ClipCase& c, const Bitmap& src) {
    // Starts as an untouched destination, so a case that draws nothing, such as one with a
    // negative width, expects exactly this.
    std::vector<uint32_t> out(40 * 30, BACKGROUND);
    for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i) {
            const int sx = c.sx + i, sy = c.sy + j, dx = c.dx + i, dy = c.dy + j;
            // Source and destination are tested separately for every single pixel. This is slow
            // but has none of the edge arithmetic that the blits do, so it cannot share their
            // mistakes.
            if (sx < 0 || sy < 0 || sx >= c.srcW || sy >= c.srcH)
                continue;
            if (dx < c.clipL || dy < c.clipT || dx >= c.clipR || dy >= c.clipB)
                continue;
            out[dy * 40 + dx] = src.pixels[sy * c.srcW + sx];
        }
    return out;
}

const ClipCase CLIP_CASES[] = {
    {"inside", 10, 10, 0, 0, 10, 10, 5, 5, 0, 0, 40, 30},
    {"negative position takes the lower-right quarter", 10, 10, 0, 0, 10, 10, -5, -5, 0, 0, 40, 30},
    {"dx = -width draws nothing", 10, 10, 0, 0, 10, 10, -10, 3, 0, 0, 40, 30},
    {"dy = -height draws nothing", 10, 10, 0, 0, 10, 10, 3, -10, 0, 0, 40, 30},
    {"dx = clipRight draws nothing", 10, 10, 0, 0, 10, 10, 40, 3, 0, 0, 40, 30},
    {"dy = clipBottom draws nothing", 10, 10, 0, 0, 10, 10, 3, 30, 0, 0, 40, 30},
    {"partly past the right edge", 10, 10, 0, 0, 10, 10, 35, 4, 0, 0, 40, 30},
    {"partly past the bottom edge", 10, 10, 0, 0, 10, 10, 4, 26, 0, 0, 40, 30},
    {"far outside", 10, 10, 0, 0, 10, 10, 1000, -1000, 0, 0, 40, 30},
    {"sub-rectangle", 10, 10, 2, 3, 4, 5, 6, 7, 0, 0, 40, 30},
    {"sub-rectangle past the source", 10, 10, 6, 7, 20, 20, 0, 0, 0, 0, 40, 30},
    {"negative sx, sy shift the destination", 10, 10, -3, -2, 8, 8, 10, 10, 0, 0, 40, 30},
    {"sx = source width", 10, 10, 10, 0, 5, 5, 0, 0, 0, 0, 40, 30},
    {"sy = source height", 10, 10, 0, 10, 5, 5, 0, 0, 0, 0, 40, 30},
    {"source rectangle left of the source", 10, 10, -8, 0, 5, 5, 0, 0, 0, 0, 40, 30},
    {"source rectangle above the source", 10, 10, 0, -8, 5, 5, 0, 0, 0, 0, 40, 30},
    {"negative width", 10, 10, 0, 0, -4, 5, 3, 3, 0, 0, 40, 30},
    {"narrow clip rectangle", 50, 50, 0, 0, 50, 50, 8, 8, 10, 10, 20, 20},
    {"clip cuts all four sides", 30, 30, 0, 0, 30, 30, 0, 0, 5, 6, 17, 19},
    {"left of a narrow clip", 10, 10, 0, 0, 10, 10, -5, 12, 10, 10, 20, 20},
    {"ends at clipLeft", 10, 10, 0, 0, 10, 10, 0, 12, 10, 10, 20, 20},
    {"starts at clipBottom", 10, 10, 0, 0, 10, 10, 12, 20, 10, 10, 20, 20},
    {"one column past clipRight", 10, 10, 0, 0, 10, 10, 11, 12, 10, 10, 20, 20},
    {"one row past clipBottom", 10, 10, 0, 0, 10, 10, 12, 11, 10, 10, 20, 20},
    {"one column before clipLeft", 10, 10, 0, 0, 10, 10, 9, 12, 10, 10, 20, 20},
    {"one row above clipTop", 10, 10, 0, 0, 10, 10, 12, 9, 10, 10, 20, 20},
    {"empty clip rectangle", 10, 10, 0, 0, 10, 10, 12, 12, 15, 15, 15, 15},
    {"empty source", 0, 0, 0, 0, 10, 10, 0, 0, 0, 0, 40, 30},
    {"wide row exercises the vector loop and its tail", 37, 3, 0, 0, 37, 3, 1, 1, 0, 0, 40, 30},
};

// Every blit that is an exact copy for these inputs shares the clip rule; run them all.
const std::pair<const char*, std::function<void(Bitmap&, const Bitmap&, const ClipCase&)>> COPYING_BLITS[] = {
    {"blitRect",
     [](Bitmap& d, const Bitmap& s, const ClipCase& c) { d.blitRect(s, c.sx, c.sy, c.w, c.h, c.dx, c.dy); }},
    {"blitKeyedRect", [](Bitmap& d, const Bitmap& s,
                         const ClipCase& c) { d.blitKeyedRect(s, c.sx, c.sy, c.w, c.h, c.dx, c.dy, 1); }},
    {"blitAlphaRect 255",
     [](Bitmap& d, const Bitmap& s, const ClipCase& c) {
         d.blitAlphaRect(s, c.sx, c.sy, c.w, c.h, c.dx, c.dy, 255);
     }},
    {"blitAlphaKeyedRect 255",
     [](Bitmap& d, const Bitmap& s, const ClipCase& c) {
         // Alpha 255 copies exactly, and key 1 skips nothing as long as the source pattern never
         // yields the value 1. Both are needed for this blit to count as a plain copy.
         d.blitAlphaKeyedRect(s, c.sx, c.sy, c.w, c.h, c.dx, c.dy, 255, 1);
     }},
    {"blitBlendRect invert twice",
     [](Bitmap& d, const Bitmap& s, const ClipCase& c) {
         // NOT of the inverted source gives the source back through the same clip.
         Bitmap inverted;
         // The case with an empty source comes through here too, so copying a 0 x 0 bitmap has to
         // succeed. A failed assertion leaves only this lambda; the comparison in the test still
         // runs.
         ASSERT_TRUE(inverted.copyFrom(s));
         for (int i = 0; i < s.width * s.height; ++i)
             inverted.pixels[i] = ~inverted.pixels[i];
         d.blitBlendRect(inverted, c.sx, c.sy, c.w, c.h, c.dx, c.dy, BLEND_INVERT);
     }},
};

} // namespace

// Runs each clip case through each blit against the same expected pixels, so an edge handled
// differently by one of them is reported by case and blit name.
TEST(BitmapClipRuleTest, EveryEdge) {
    for (const ClipCase& c : CLIP_CASES) {
        Bitmap src;
        // The empty source is left uncreated. The expected image stays valid because a width of 0
        // rules out every pixel before any is read.
        if (c.srcW > 0)
            fillWith(src, c.srcW, c.srcH, sourcePattern);
        const std::vector<uint32_t> expected = expectedCopy(c, src);
        for (const auto& [name, run] : COPYING_BLITS) {
            // A new destination for every blit, so pixels written by the one before cannot hide a
            // missing write.
            Bitmap dst;
            fillWith(dst, 40, 30, [](int, int) { return BACKGROUND; });
            // The clip is set after the fill has given the bitmap its size and background.
            dst.setClip(c.clipL, c.clipT, c.clipR, c.clipB);
            run(dst, src, c);
            EXPECT_EQ(snapshot(dst), expected) << c.what << " / " << name;
        }
    }
}

TEST(BitmapClipRuleTest, ExamplesByCount) {
    Bitmap src;
    fillWith(src, 10, 10, sourcePattern);
    Bitmap dst;
    fillWith(dst, 40, 30, [](int, int) { return BACKGROUND; });
    // The lower-right quarter remains: source columns and rows 5..9 land on 0..4.
    dst.blit(src, -5, -5);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(dst.pixels[y * 40 + x], x < 5 && y < 5 ? sourcePattern(x + 5, y + 5) : BACKGROUND);

    // A 50 x 50 source at (80, 80) under clip (100, 100, 200, 200): 30 x 30 pixels from (20, 20).
    Bitmap big, screen;
    fillWith(big, 50, 50, sourcePattern);
    fillWith(screen, 300, 300, [](int, int) { return BACKGROUND; });
    // The source covers 80..129 and the clip begins at 100, so 100..129 is left in both
    // directions, which is source 20..49.
    screen.setClip(100, 100, 200, 200);
    screen.blit(big, 80, 80);
    int written = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (screen.pixels[y * 300 + x] != BACKGROUND) {
                ++written;
                EXPECT_EQ(screen.pixels[y * 300 + x], sourcePattern(x - 80, y - 80));
            }
    // The count catches pixels that are missing; the check inside the loop catches those with a
    // wrong value.
    EXPECT_EQ(written, 30 * 30);
    EXPECT_EQ(screen.pixels[100 * 300 + 100], sourcePattern(20, 20));
    EXPECT_EQ(screen.pixels[129 * 300 + 129], sourcePattern(49, 49));
}

namespace {

// One per-pixel case: a source pixel s over a destination pixel d, run over a 13 x 2 area
// so both the four-pixel loop and the single-pixel tail see it.
struct PixelCase {
    // The blit is stored as a function taking only the two bitmaps; its key, alpha or mode is
    // bound in beforehand, so one table can mix different blits.
    const char* what;
    std::function<void(Bitmap& dst, const Bitmap& src)> draw;
    uint32_t s, d, expected;
};

// Source and destination each hold one constant value, so every pixel must come out the same
// whichever loop handled it. The width of 13 is three groups of four and one pixel over.
void runPixelCases(const std::vector<PixelCase>& cases) {
    for (const PixelCase& c : cases) {
        Bitmap src, dst;
        fillWith(src, 13, 2, [&](int, int) { return c.s; });
        fillWith(dst, 13, 2, [&](int, int) { return c.d; });
        c.draw(dst, src);
        // The assertion stops at the first wrong pixel and leaves the function, so one broken case
        // prints a single message and the cases after it are not run.
        for (uint32_t p : snapshot(dst))
            ASSERT_EQ(p, c.expected) << c.what << std::hex << ": s " << c.s << " d " << c.d << " got " << p;
    }
}

} // namespace

TEST(BitmapBlitModeTest, KeyedAndAlpha) {
    using bitmapkernels::blend;
    // The key is captured by value because the returned function is called after this one has
    // ended; the two factories below do the same.
    const auto keyed = [](uint32_t key) {
        return [key](Bitmap& d, const Bitmap& s) { d.blitKeyed(s, 0, 0, key); };
    };
    // Only the low eight bits of alpha count, which is why 256 acts as 0 and 511 as 255.
    const auto alpha = [](uint32_t a) {
        return [a](Bitmap& d, const Bitmap& s) { d.blitAlpha(s, 0, 0, a); };
    };
    const auto alphaKeyed = [](uint32_t a, uint32_t key) {
        return [a, key](Bitmap& d, const Bitmap& s) { d.blitAlphaKeyed(s, 0, 0, a, key); };
    };
    // The blend moves the destination toward the source by alpha / 256. At 64, 0x10 toward 0x40
    // gives 16 + 48 / 4 = 28, or 0x1C; at 128, 0 toward 0xFF gives 0x7F. Blending clears bits
    // 24-31, whereas exact copies and skipped pixels keep them.
    runPixelCases({
        {"keyed: key pixel skipped", keyed(0xFF00FF), 0xFF00FF, 0x77123456, 0x77123456},
        {"keyed: other pixel copied with bits 24-31", keyed(0xFF00FF), 0xAB00FF00, 0x123456, 0xAB00FF00},
        {"keyed: the key compares all 32 bits", keyed(0xFF00FF), 0x01FF00FF, 0x123456, 0x01FF00FF},
        {"keyed: key 0", keyed(0), 0, 0x123456, 0x123456},
        {"alpha 0 draws nothing", alpha(0), 0xFFFFFF, 0xAA123456, 0xAA123456},
        {"alpha 256 is alpha 0", alpha(256), 0xFFFFFF, 0xAA123456, 0xAA123456},
        {"alpha 255 copies exactly", alpha(255), 0xEEFFFFFF, 0x000000, 0xEEFFFFFF},
        {"alpha 511 is alpha 255", alpha(511), 0xEEFFFFFF, 0x000000, 0xEEFFFFFF},
        {"alpha 128 blends", alpha(128), 0xFFFFFF, 0xAA000000, 0x7F7F7F},
        {"alpha 64 blends", alpha(64), 0x405060, 0x102030, 0x1C2C3C},
        {"alpha-keyed: key skipped", alphaKeyed(128, 0x00FF00FF), 0x00FF00FF, 0xAA000000, 0xAA000000},
        {"alpha-keyed: other pixels blend", alphaKeyed(128, 0xFF00FF), 0xFFFFFF, 0xAA000000, 0x7F7F7F},
        {"alpha-keyed 256 draws nothing", alphaKeyed(256, 0xFF00FF), 0xFFFFFF, 0x123456, 0x123456},
        {"alpha-keyed 255 copies non-key pixels exactly", alphaKeyed(255, 0xFF00FF), 0x11FFFFFF, 0,
         0x11FFFFFF},
        {"alpha-keyed 255 still skips the key", alphaKeyed(255, 0xFF00FF), 0xFF00FF, 0x123456, 0x123456},
        {"alpha-keyed blends a wide spread", alphaKeyed(77, 0xFF00FF), 0x89ABCDEF, 0x12345678,
         blend(0x12345678, 0x89ABCDEF, 77)},
    });
}

TEST(BitmapBlitModeTest, BlendModes) {
    // Takes a plain int so that values outside the known modes, 6 and -1, can be passed too.
    const auto mode = [](int m) { return [m](Bitmap& d, const Bitmap& s) { d.blitBlend(s, 0, 0, m); }; };
    // For add, subtract and or, a source of 0 skips the pixel, and the test covers all 32 bits:
    // 0x01000000 adds no colour but still clears the destination's top byte. And, xor and invert
    // have no such skip. Subtract takes the source from the destination: 0x40 - 0x10 = 0x30.
    runPixelCases({
        {"add saturates", mode(BLEND_ADD), 0x808080, 0x909090, 0xFFFFFF},
        {"add per channel, bits 24-31 cleared", mode(BLEND_ADD), 0x01012001, 0xFF10F010, 0x11FF11},
        {"add of 0 leaves d untouched, bits 24-31 too", mode(BLEND_ADD), 0, 0xAB123456, 0xAB123456},
        {"add of only bits 24-31 is not 0", mode(BLEND_ADD), 0x01000000, 0xAB123456, 0x123456},
        {"subtract clamps at 0", mode(BLEND_SUBTRACT), 0x808080, 0x404040, 0},
        {"subtract per channel", mode(BLEND_SUBTRACT), 0x102030, 0xFF405060, 0x303030},
        {"subtract of 0 leaves d", mode(BLEND_SUBTRACT), 0, 0xAB123456, 0xAB123456},
        {"and", mode(BLEND_AND), 0xFFF0F0F0, 0xFF3C3C3C, 0x303030},
        {"and of 0 clears", mode(BLEND_AND), 0, 0xAB123456, 0},
        {"or", mode(BLEND_OR), 0xFF0F0000, 0x000000F0, 0x0F00F0},
        {"or of 0 leaves d", mode(BLEND_OR), 0, 0xAB123456, 0xAB123456},
        {"xor", mode(BLEND_XOR), 0xFFFFFFFF, 0xFF00FF00, 0xFF00FF},
        {"xor of 0 keeps the colour only", mode(BLEND_XOR), 0, 0xAB123456, 0x123456},
        {"invert writes NOT s", mode(BLEND_INVERT), 0x00123456, 0x777777, 0xFFEDCBA9},
        {"mode 6 draws nothing", mode(6), 0x123456, 0x777777, 0x777777},
        {"mode -1 draws nothing", mode(-1), 0x123456, 0x777777, 0x777777},
    });
}

TEST(BitmapBlitModeTest, MaskedAndTinted) {
    using bitmapkernels::blend;
    // Masked: the mask is its own bitmap with a constant value per case.
    struct MaskCase {
        // Source, mask and destination value, in that order. The same row also serves the tinted
        // blit, with s as its colour.
        uint32_t s, m, d, expected;
    };
    // The skip looks at the whole mask value but the weight is its low byte. So 0x100 is not
    // skipped and blends with weight 0, which only clears bits 24-31. Weight 255 gives 255 * 255 /
    // 256 = 254, or 0xFE, as there is no shortcut for it.
    const MaskCase masked[] = {
        {0xFFFFFF, 0, 0xAB123456, 0xAB123456}, // mask 0: skipped
        {0xFFFFFF, 0xFF, 0, 0xFEFEFE},         // 255: no exact-copy case
        {0xFFFFFF, 0x80, 0, 0x7F7F7F},
        {0xFFFFFF, 0x100, 0xAB123456, 0x123456},    // non-zero, weight 0: blended
        {0x405060, 0x40404040, 0x102030, 0x1C2C3C}, // only the low byte weighs
        {0x89ABCDEF, 0x37, 0x12345678, blend(0x12345678, 0x89ABCDEF, 0x37)},
    };
    for (const MaskCase& c : masked) {
        Bitmap src, mask, dst;
        fillWith(src, 13, 2, [&](int, int) { return c.s; });
        fillWith(mask, 13, 2, [&](int, int) { return c.m; });
        fillWith(dst, 13, 2, [&](int, int) { return c.d; });
        dst.blitMasked(src, mask, 0, 0);
        for (uint32_t p : snapshot(dst))
            EXPECT_EQ(p, c.expected) << std::hex << "masked m " << c.m;

        // Tinted: the mask is the source and the colour is s.
        fillWith(dst, 13, 2, [&](int, int) { return c.d; });
        // A constant source colour under the same mask must give the same pixels as the masked
        // blit, so the expected values are shared.
        dst.blitTinted(mask, c.s, 0, 0);
        for (uint32_t p : snapshot(dst))
            EXPECT_EQ(p, c.expected) << std::hex << "tinted m " << c.m;
    }

    // A mask one pixel narrower (or shorter) than the source draws nothing.
    Bitmap src, dst, narrow, shorter;
    fillWith(src, 8, 8, [](int, int) { return 0xFFFFFFu; });
    fillWith(narrow, 7, 8, [](int, int) { return 0xFFu; });
    fillWith(shorter, 8, 7, [](int, int) { return 0xFFu; });
    fillWith(dst, 8, 8, [](int, int) { return 0x123456u; });
    dst.blitMasked(src, narrow, 0, 0);
    // The 4 x 4 rectangle would fit into the 8 x 7 mask, yet nothing is drawn: the mask is
    // measured against the whole source and not against the part in use.
    dst.blitMaskedRect(src, shorter, 0, 0, 4, 4, 0, 0);
    for (uint32_t p : snapshot(dst))
        EXPECT_EQ(p, 0x123456u);
}

TEST(BitmapBlitModeTest, MaskReadAtTheSourcePosition) {
    // Mask column x weighs source column x: a sub-rectangle must read the mask at sx, sy.
    Bitmap src, mask, dst;
    fillWith(src, 12, 4, [](int, int) { return 0xFFFFFFu; });
    // A single weighted pixel at (7, 2) makes any shift visible, since all other mask pixels are 0
    // and are skipped.
    fillWith(mask, 12, 4, [](int x, int y) { return x == 7 && y == 2 ? 0x80u : 0u; });
    fillWith(dst, 10, 10, [](int, int) { return 0u; });
    // The rectangle starts at (5, 1), so mask pixel (7, 2) ends up at (2, 1). Reading the mask at
    // the destination position would find only zeros there.
    dst.blitMaskedRect(src, mask, 5, 1, 6, 3, 0, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(dst.pixels[y * 10 + x], x == 2 && y == 1 ? 0x7F7F7Fu : 0u) << x << "," << y;

    fillWith(dst, 10, 10, [](int, int) { return 0u; });
    dst.blitTintedRect(mask, 0xFFFFFF, 5, 1, 6, 3, 3, 4);
    // With the target at (3, 4) the same mask pixel lands at 7 - 5 + 3 = 5 across and 2 - 1 + 4 =
    // 5 down.
    EXPECT_EQ(dst.pixels[5 * 10 + 5], 0x7F7F7Fu);
}

TEST(BitmapBlitModeTest, MaskOr) {
    Bitmap sprite, mask, dst;
    // Column 0 differs from the rest and would leave the destination as it is, so a blit that
    // forgot to skip it at x = -1 would show an unchanged pixel where the next column belongs.
    fillWith(sprite, 9, 3, [](int x, int) { return x == 0 ? 0u : 0x00110000u; });
    fillWith(mask, 9, 3, [](int x, int) { return x == 0 ? 0xFFFFFFFFu : 0xFF00FF00u; });
    fillWith(dst, 12, 5, [](int, int) { return 0x12345678u; });
    dst.blitMaskOr(sprite, mask, -1, 1);
    EXPECT_EQ(dst.pixels[0 * 12 + 0], 0x12345678u); // row 0 not covered
    // The mask keeps bytes 3 and 1 of 0x12345678, giving 0x12005600, and the sprite then sets
    // 0x00110000 in the cleared part.
    EXPECT_EQ(dst.pixels[1 * 12 + 0], 0x12115600u); // sprite column 1: (d & m) | s
    EXPECT_EQ(dst.pixels[1 * 12 + 7], 0x12115600u);
    EXPECT_EQ(dst.pixels[1 * 12 + 8], 0x12345678u); // past the sprite
    EXPECT_EQ(dst.pixels[4 * 12 + 0], 0x12345678u);

    Bitmap empty, smallMask;
    fillWith(smallMask, 2, 2, [](int, int) { return 0u; });
    dst.blitMaskOr(empty, mask, 0, 0);
    dst.blitMaskOr(sprite, smallMask, 0, 0); // a mask smaller than the sprite is refused
    // Without the refusal, the small mask's 0 and the sprite's 0 would have cleared this corner
    // pixel.
    EXPECT_EQ(dst.pixels[0], 0x12345678u);
}
