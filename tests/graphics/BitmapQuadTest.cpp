// The quadrilateral fill and the rotated blits: the vertex rules of the scan converter, the
// clipping of each, sampling at the pixel centres and the key and alpha rules.
#include "graphics/Bitmap.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "graphics/BitmapKernels.h"

using bitmaptest::fillWith;
using bitmaptest::snapshot;
using bitmaptest::sourcePattern;

namespace {

constexpr uint32_t BACKGROUND = 0x5A5A5Au;
constexpr uint32_t KEY = 0xFF00FFu;

// How many pixels of b differ from the background, and whether all of those lie inside the
// rectangle (x0, y0) .. (x1, y1) and carry the colour.
struct Coverage {
    int changed = 0;
    bool onlyInside = true;
};

Coverage coverage(const Bitmap& b, int x0, int y0, int x1, int y1, uint32_t colour) {
    Coverage c;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const uint32_t p = b.pixels[y * b.width + x];
            if (p == BACKGROUND)
                continue;
            ++c.changed;
            if (x < x0 || x >= x1 || y < y0 || y >= y1 || p != colour)
                c.onlyInside = false;
        }
    return c;
}

struct QuadCase {
    const char* what;
    int points[8];
    uint32_t alpha;
    int x0, y0, x1, y1; // the filled rectangle; empty for none
};

} // namespace

TEST(BitmapQuadTest, FillQuadFollowsTheVertexRules) {
    const QuadCase cases[] = {
        {"clockwise square", {0, 0, 10, 0, 10, 10, 0, 10}, 255, 0, 0, 10, 10},
        {"counter-clockwise square", {0, 0, 0, 10, 10, 10, 10, 0}, 255, 0, 0, 0, 0},
        {"alpha 256 (low byte 0)", {0, 0, 10, 0, 10, 10, 0, 10}, 256, 0, 0, 0, 0},
        {"alpha 0", {0, 0, 10, 0, 10, 10, 0, 10}, 0, 0, 0, 0, 0},
        {"top vertex 3 tied with 0", {10, 0, 10, 10, 0, 10, 0, 0}, 255, 0, 0, 10, 10},
        {"top vertex 1 tied with 2", {0, 10, 0, 0, 10, 0, 10, 10}, 255, 0, 0, 10, 10},
        {"above and left of the bitmap", {-5, -5, 5, -5, 5, 5, -5, 5}, 255, 0, 0, 5, 5},
        {"below and right of the bitmap", {15, 15, 25, 15, 25, 25, 15, 25}, 255, 15, 15, 20, 20},
        {"wholly outside", {30, 0, 40, 0, 40, 10, 30, 10}, 255, 0, 0, 0, 0},
        {"huge coordinates",
         {-2000000000, -2000000000, 2000000000, -2000000000, 2000000000, 2000000000, -2000000000, 2000000000},
         255,
         0,
         0,
         20,
         20},
        {"all points equal", {4, 4, 4, 4, 4, 4, 4, 4}, 255, 0, 0, 0, 0},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap b;
        fillWith(b, 20, 20, [](int, int) { return BACKGROUND; });
        const int* p = c.points;
        b.fillQuad(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], 0x00C0FFEE, c.alpha);
        const Coverage got = coverage(b, c.x0, c.y0, c.x1, c.y1, 0x00C0FFEE);
        EXPECT_EQ(got.changed, (c.x1 - c.x0) * (c.y1 - c.y0));
        EXPECT_TRUE(got.onlyInside);
    }
}

TEST(BitmapQuadTest, FillQuadRowsAndColumnsStartAtTheCeiling) {
    // A diamond: row r spans ceil of both edges' x, so row 0 and row 20 are empty and row 10
    // is the full width.
    Bitmap b;
    fillWith(b, 20, 21, [](int, int) { return BACKGROUND; });
    b.fillQuad(10, 0, 20, 10, 10, 20, 0, 10, 0xFFFFFF, 255);
    for (int row = 0; row < 21; ++row) {
        const int half = row <= 10 ? row : 20 - row;
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 10 - half && x < 10 + half;
            EXPECT_EQ(b.pixels[row * 20 + x], inside ? 0xFFFFFFu : BACKGROUND) << x << ", " << row;
        }
    }
}

TEST(BitmapQuadTest, FillQuadBlendsAndIgnoresTheClipRectangle) {
    Bitmap b;
    fillWith(b, 8, 8, [](int, int) { return 0u; });
    b.setClip(2, 2, 4, 4);
    b.fillQuad(0, 0, 8, 0, 8, 8, 0, 8, 0xFFFFFF, 128);
    for (uint32_t p : snapshot(b))
        EXPECT_EQ(p, 0x7F7F7Fu);
}

TEST(BitmapQuadTest, RotatedBlitUnturnedMatchesTheKeyedBlits) {
    Bitmap src;
    fillWith(src, 7, 5, [](int x, int y) { return (x + y) % 3 == 0 ? KEY : sourcePattern(x, y) & 0xFFFFFF; });
    for (uint32_t alpha : {255u, 128u}) {
        SCOPED_TRACE(alpha);
        Bitmap rotated, keyed;
        fillWith(rotated, 16, 12, [](int x, int y) { return sourcePattern(y, x) & 0xFFFFFF; });
        keyed.copyFrom(rotated);
        rotated.blitRotated(src, 3, 2, 0, 0, 1, 0, 1, alpha);
        if (alpha == 255)
            keyed.blitKeyed(src, 3, 2, KEY);
        else
            keyed.blitAlphaKeyed(src, 3, 2, alpha, KEY);
        EXPECT_EQ(snapshot(rotated), snapshot(keyed));
    }
}

TEST(BitmapQuadTest, RotatedBlitTurnsByQuarterTurnsPixelForPixel) {
    // The source turned about its centre (4, 3) placed at (10, 10): source pixel (i, j), whose
    // centre lies at (i + 0.5, j + 0.5), lands on the pixel holding its turned centre.
    struct Turn {
        int degrees;
        float cosA, sinA;
    };
    const Turn turns[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}};
    Bitmap src;
    fillWith(src, 8, 6, [](int x, int y) { return sourcePattern(x, y) & 0xFFFFFF; });
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.degrees);
        Bitmap dst;
        fillWith(dst, 20, 20, [](int, int) { return BACKGROUND; });
        dst.blitRotated(src, 10, 10, 4, 3, t.cosA, t.sinA, 1, 255);
        std::vector<uint32_t> expected(400, BACKGROUND);
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 8; ++i) {
                const float dx = i + 0.5f - 4, dy = j + 0.5f - 3;
                const int x = static_cast<int>(std::floor(10 + t.cosA * dx - t.sinA * dy));
                const int y = static_cast<int>(std::floor(10 + t.cosA * dy + t.sinA * dx));
                expected[y * 20 + x] = src.pixels[j * 8 + i];
            }
        EXPECT_EQ(snapshot(dst), expected);
    }
}

TEST(BitmapQuadTest, RotatedBlitAtNinetyDegreesTransposesAboutTheOrigin) {
    // Pivot (0, 0) at (6, 0): source (i, j) goes to (5 - j, i), the transposed image mirrored.
    Bitmap src, dst;
    fillWith(src, 4, 6, [](int x, int y) { return sourcePattern(x, y) & 0xFFFFFF; });
    fillWith(dst, 6, 4, [](int, int) { return BACKGROUND; });
    dst.blitRotated(src, 6, 0, 0, 0, 0, 1, 1, 255);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dst.pixels[i * 6 + (5 - j)], src.pixels[j * 4 + i]) << i << ", " << j;
}

TEST(BitmapQuadTest, RotatedBlitScalesClipsAndSkipsAlphaZero) {
    Bitmap src;
    fillWith(src, 2, 2, [](int x, int y) { return sourcePattern(x, y) & 0xFFFFFF; });
    Bitmap dst;
    fillWith(dst, 6, 6, [](int, int) { return BACKGROUND; });
    dst.setClip(0, 0, 3, 6);
    dst.blitRotated(src, 1, 1, 0, 0, 1, 0, 2, 255);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool drawn = x >= 1 && x < 3 && y >= 1 && y < 5; // 4 x 4, cut at the clip's x = 3
            EXPECT_EQ(dst.pixels[y * 6 + x], drawn ? src.pixels[((y - 1) / 2) * 2 + (x - 1) / 2] : BACKGROUND)
                << x << ", " << y;
        }

    const std::vector<uint32_t> before = snapshot(dst);
    dst.blitRotated(src, 1, 1, 0, 0, 1, 0, 1, 256);
    dst.blitRotated(src, NAN, 1, 0, 0, 1, 0, 1, 255);
    EXPECT_EQ(snapshot(dst), before);
}

TEST(BitmapQuadTest, BilinearBlitOfAnUnturnedImageKeepsItsPixels) {
    Bitmap src, dst;
    fillWith(src, 9, 7, [](int x, int y) { return sourcePattern(x, y) & 0xFFFFFF; });
    fillWith(dst, 15, 11, [](int, int) { return BACKGROUND; });
    dst.blitRotatedBilinear(src, 3, 2, 0, 0, 1, 0, 1, 0);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 15; ++x) {
            const bool inside = x >= 3 && x < 12 && y >= 2 && y < 9;
            EXPECT_EQ(dst.pixels[y * 15 + x], inside ? src.pixels[(y - 2) * 9 + (x - 3)] : BACKGROUND)
                << x << ", " << y;
        }
}

TEST(BitmapQuadTest, BilinearBlitAveragesBetweenCentresAndLeavesKeyHoles) {
    // Moved by half a pixel, every inner pixel is the mean of two source columns.
    Bitmap src, dst;
    fillWith(src, 6, 1, [](int x, int) { return x % 2 == 0 ? 0u : 0xC8C8C8u; });
    fillWith(dst, 8, 1, [](int, int) { return 0u; });
    dst.blitRotatedBilinear(src, 0.5f, 0, 0, 0, 1, 0, 1, 0);
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(dst.pixels[x], 0x646464u) << x;

    // An unturned key pixel leaves the destination as it was.
    fillWith(src, 3, 3, [](int x, int y) { return x == 1 && y == 1 ? KEY : 0x102030u; });
    fillWith(dst, 3, 3, [](int, int) { return BACKGROUND; });
    dst.blitRotatedBilinear(src, 0, 0, 0, 0, 1, 0, 1, 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(dst.pixels[i], i == 4 ? BACKGROUND : 0x102030u) << i;
}
