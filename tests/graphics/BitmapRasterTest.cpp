// Bitmap raster primitives: spans, lines, rectangle outlines, single pixels, the neighbour
// passes, the alpha rule they share and the two clipping regimes.
#include "graphics/Bitmap.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "graphics/BitmapKernels.h"

using bitmapkernels::blend;
using namespace bitmaptest;

namespace {

// Draws on small bitmaps of a known colour and compares the pixels read back with text pictures,
// point lists or computed colours. The larger tests run a table of cases, each on a fresh bitmap:
// fill it, narrow the clip rectangle where the case needs one, draw, then read the pixels. A pixel
// counts as drawn when its value differs from the fill, so fill and ink must never coincide.
// Blended colours are predicted with the kernels' own `blend`, so those checks pin the weight and
// the number of applications rather than the formula.
constexpr uint32_t BG = 0xCC404040u;
// Both colours have bits 24-31 set. An exact write therefore shows as 0xAB in the top byte, and a
// blend at alpha 0 is still visible on BG because it clears that byte.
constexpr uint32_t INK = 0xAB10E0F0u;

using Points = std::vector<std::pair<int, int>>;
using Draw = std::function<void(Bitmap&)>;

} // namespace

TEST(BitmapSpanTest, SpansCutToTheBitmapAndIgnoreTheClip) {
    struct Case {
        const char* what;
        Draw draw;
        std::string expected;
    };
    const std::string none = rows({"......", "......", "......", "......"});
    // hLine takes the row and then two columns, vLine the column and then two rows; the second
    // bound is not drawn. So hLine(1, -10, 5) lights columns 0 to 4 of row 1.
    const Case cases[] = {
        {"empty span", [](Bitmap& b) { b.hLine(2, 3, 3, INK, 255); }, none},
        {"reversed span", [](Bitmap& b) { b.hLine(2, 4, 1, INK, 255); }, none},
        {"from -10", [](Bitmap& b) { b.hLine(1, -10, 5, INK, 255); },
         rows({"......", "#####.", "......", "......"})},
        {"past the right edge", [](Bitmap& b) { b.hLine(3, 4, 1000, INK, 255); },
         rows({"......", "......", "......", "....##"})},
        {"row = height", [](Bitmap& b) { b.hLine(4, 0, 6, INK, 255); }, none},
        {"row -1", [](Bitmap& b) { b.hLine(-1, 0, 6, INK, 255); }, none},
        {"ends left of 0", [](Bitmap& b) { b.hLine(0, -5, -1, INK, 255); }, none},
        {"starts at width", [](Bitmap& b) { b.hLine(0, 6, 9, INK, 255); }, none},
        {"extreme ends", [](Bitmap& b) { b.hLine(0, INT_MIN, INT_MAX, INK, 255); },
         rows({"######", "......", "......", "......"})},
        {"column", [](Bitmap& b) { b.vLine(0, -3, 100, INK, 255); },
         rows({"#.....", "#.....", "#.....", "#....."})},
        {"column = width", [](Bitmap& b) { b.vLine(6, 0, 4, INK, 255); }, none},
        {"empty column", [](Bitmap& b) { b.vLine(2, 3, 3, INK, 255); }, none},
        {"column end exclusive", [](Bitmap& b) { b.vLine(5, 1, 3, INK, 255); },
         rows({"......", ".....#", ".....#", "......"})},
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, 6, 4, BG);
        b.setClip(2, 1, 4, 3); // narrower than the bitmap: the spans do not care
        c.draw(b);
        EXPECT_EQ(picture(b, BG), c.expected) << c.what;
    }
}

// Every member that takes an alpha: 255 writes all 32 bits of the colour, anything else
// (only its low byte counts) goes through the blend rule, 0 included; each covered pixel is
// drawn once, so a blended shape has one value throughout.
TEST(BitmapRasterAlphaTest, AlphaWritesOrBlendsEachPixelOnce) {
    struct Member {
        const char* what;
        // The alpha is left open so that one shape can be drawn at several alphas and compared
        // with itself.
        std::function<void(Bitmap&, uint32_t)> draw;
    };
    const Member members[] = {
        {"hLine", [](Bitmap& b, uint32_t a) { b.hLine(2, 1, 9, INK, a); }},
        {"vLine", [](Bitmap& b, uint32_t a) { b.vLine(3, 0, 9, INK, a); }},
        {"frameRect", [](Bitmap& b, uint32_t a) { b.frameRect(1, 1, 8, 7, INK, a); }},
        {"fillRect", [](Bitmap& b, uint32_t a) { b.fillRect(1, 2, 6, 5, INK, a); }},
        {"blendPixel", [](Bitmap& b, uint32_t a) { b.blendPixel(4, 4, INK, a); }},
        {"lineBlend", [](Bitmap& b, uint32_t a) { b.lineBlend(0, 1, 9, 6, INK, a); }},
        {"circle", [](Bitmap& b, uint32_t a) { b.circle(5, 4, 3, INK, a); }},
        {"circleBlend", [](Bitmap& b, uint32_t a) { b.circleBlend(5, 4, 4, INK, a); }},
        {"fillCircle", [](Bitmap& b, uint32_t a) { b.fillCircle(4, 4, 3, INK, a); }},
    };
    for (const Member& m : members) {
        Bitmap opaque;
        fillSolid(opaque, 10, 9, BG);
        m.draw(opaque, 255);
        // The opaque drawing defines the shape that the blended ones must match. An empty shape
        // would let the loops below pass without checking a pixel, hence the ASSERT.
        const Points covered = litPoints(opaque, BG);
        ASSERT_FALSE(covered.empty()) << m.what;
        for (auto [x, y] : covered)
            EXPECT_EQ(opaque.pixels[y * 10 + x], INK) << m.what;

        // 256 + 128 has the low byte 128 and must give the same result as 128 itself.
        for (uint32_t alpha : {0u, 1u, 128u, 254u, 256u + 128u}) {
            Bitmap b;
            fillSolid(b, 10, 9, BG);
            m.draw(b, alpha);
            // Alpha 0 still clears bits 24-31, so the covered pixels differ from BG.
            EXPECT_EQ(litPoints(b, BG), covered) << m.what << " alpha " << alpha;
            // The expected value is a single blend, so a member that visited a pixel twice, say
            // where two spans meet, would fail here.
            for (auto [x, y] : covered)
                EXPECT_EQ(b.pixels[y * 10 + x], blend(BG, INK, alpha & 0xFF)) << m.what << " alpha " << alpha;
        }
        // 511 has the low byte 255, so it must take the exact-write path and keep the top byte of
        // INK.
        Bitmap low;
        fillSolid(low, 10, 9, BG);
        m.draw(low, 256 + 255);
        EXPECT_EQ(snapshot(low), snapshot(opaque)) << m.what << ": only the low byte counts";
    }
}

TEST(BitmapRasterAlphaTest, PixelWritesAndTheAlwaysBlendedPixel) {
    Bitmap b;
    fillSolid(b, 3, 1, 0);
    // Full alpha still goes through the blend here: white over 0 gives 0xFE per channel, which is
    // 255 * 255 / 256 truncated, where blendPixel would write the colour as it is.
    b.blendPixelAlways(0, 0, 0x00FFFFFFu, 255);
    b.setPixel(1, 0, INK);
    b.blendPixelAlways(2, 0, 0x00FFFFFFu, 0x100); // low byte 0: keeps the colour
    EXPECT_EQ(b.pixels[0], 0x00FEFEFEu);          // no exact-write case
    EXPECT_EQ(b.pixels[1], INK);
    EXPECT_EQ(b.pixels[2], 0u);
    // The inversion covers bits 24-31 too: 0xAB10E0F0 becomes 0x54EF1F0F.
    b.invertPixel(1, 0);
    EXPECT_EQ(b.pixels[1], ~INK);
}

// Every primitive but the spans and what is built of them stays inside the clip rectangle.
TEST(BitmapRasterClipTest, TheTwoRegimes) {
    constexpr int W = 14, H = 12;
    // The clip rectangle is half-open: columns 3 to 9 and rows 2 to 8. It leaves a margin on all
    // four sides, so a primitive that ignores it has room to show that.
    constexpr int L = 3, T = 2, R = 10, B = 9;
    struct Case {
        const char* what;
        // True for primitives cut only to the bitmap, which must then be seen drawing outside the
        // clip rectangle; false for those that must leave everything outside it alone.
        bool boundsOnly;
        Draw draw;
        // Runs before the reference snapshot, so the pixels it sets are not counted as drawn. The
        // default does nothing.
        Draw prepare = [](Bitmap&) {};
    };
    // Three points as x, y pairs: (0, 0), (13, 11) and (0, 11). The closed outline runs through
    // the margin and across the clip rectangle.
    const int xy[] = {0, 0, 13, 11, 0, 11};
    // Second bitmap for fillCircleBlended, of the same size and in a colour other than BG, so that
    // pixels taken from it count as changes.
    Bitmap other;
    fillSolid(other, W, H, 0x00123456u);
    const Case cases[] = {
        {"hLine", true, [](Bitmap& b) { b.hLine(5, -2, 20, INK, 255); }},
        {"vLine", true, [](Bitmap& b) { b.vLine(6, -2, 20, INK, 128); }},
        {"frameRect", true, [](Bitmap& b) { b.frameRect(2, 4, 13, 11, INK, 255); }},
        {"fillCircle", true, [](Bitmap& b) { b.fillCircle(6, 6, 6, INK, 255); }},
        {"drawCircle filled", true, [](Bitmap& b) { b.drawCircle(6, 6, 6, INK, 0x80); }},
        {"line", false, [](Bitmap& b) { b.line(0, 0, 13, 11, INK); }},
        {"lineAdd", false, [](Bitmap& b) { b.lineAdd(13, 0, 0, 11, INK); }},
        {"lineBlend", false, [](Bitmap& b) { b.lineBlend(0, 5, 14, 6, INK, 100); }},
        {"lineThick", false, [](Bitmap& b) { b.lineThick(2, 0, 11, 11, INK); }},
        {"polyline", false, [&xy](Bitmap& b) { b.polyline(xy, 3, INK, true); }},
        {"fillRect", false, [](Bitmap& b) { b.fillRect(-1, -1, 20, 20, INK, 255); }},
        {"fillRectBlend", false, [](Bitmap& b) { b.fillRectBlend(-1, -1, 20, 20, INK, BLEND_XOR); }},
        {"invertRect", false, [](Bitmap& b) { b.invertRect(-5, -5, INT_MAX, INT_MAX); }},
        {"pixels", false,
         [](Bitmap& b) {
             // Runs one step past each edge, so the single-pixel members also get coordinates that
             // lie off the bitmap.
             for (int y = -1; y <= H; ++y)
                 for (int x = -1; x <= W; ++x) {
                     b.setPixel(x, y, INK);
                     b.blendPixel(x, y, INK, 7);
                     b.blendPixelAlways(x, y, INK, 9);
                     b.invertPixel(x, y);
                     b.addPixel(x, y, 0x010101);
                     // A plot at a half position touches four pixels. From x = 9 it reaches column
                     // 10, just outside the clip rectangle, so the clip has to be tested for each
                     // of the four and not once per plot.
                     b.plotSubPixel(x + 0.5f, y + 0.5f, 0xFFFFFF);
                 }
         }},
        {"replaceColour", false, [](Bitmap& b) { b.replaceColour(BG, INK); }},
        {"circle", false, [](Bitmap& b) { b.circle(6, 5, 4, INK, 255); }},
        {"circleBlend", false, [](Bitmap& b) { b.circleBlend(6, 5, 4, INK, 99); }},
        {"drawCircle half-tone", false, [](Bitmap& b) { b.drawCircle(6, 6, 7, INK, 100); }},
        {"fillCircleBlended", false, [&other](Bitmap& b) { b.fillCircleBlended(other, 6, 6, 7, INK, 255); }},
        {"fillRoundShape", false, [](Bitmap& b) { b.fillRoundShape(6, 5, 4, 5, INK); }},
        {"fillRoundShapeFlared", false, [](Bitmap& b) { b.fillRoundShapeFlared(6, 6, 3, 5, INK); }},
        {"floodFillBorder", false, [](Bitmap& b) { b.floodFillBorder(BG, BG, INK); }},
        {"floodFillFrom", false,
         [](Bitmap& b) {
             // Starts from every pixel, also those outside the clip rectangle and those on its
             // rim, whose neighbours lie on both sides of it.
             for (int y = 0; y < H; ++y)
                 for (int x = 0; x < W; ++x)
                     b.floodFillFrom(x, y, BG, BG, INK);
         }},
        {"outlinePass", false, [](Bitmap& b) { b.outlinePass(BG, INK); },
         [](Bitmap& b) {
             // Its ring falls partly inside, at (4, 2), (3, 3) and (4, 3), and partly outside,
             // where it must be cut off.
             b.pixels[T * W + L] = 1; // a corner of the clip rectangle
             // The ring of (1, 1) reaches column 2 and row 2 at most, so all of it lies outside
             // and none may appear.
             b.pixels[1 * W + 1] = 1; // outside it
         }},
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, W, H, BG);
        c.prepare(b);
        // Taken after prepare and before drawing, so the comparison sees only what the primitive
        // changed.
        const auto before = snapshot(b);
        b.setClip(L, T, R, B);
        c.draw(b);
        // Changed pixels are sorted by whether they lie in the clip rectangle. Both regimes must
        // change something inside, otherwise a primitive that drew nothing would pass as well
        // clipped.
        int inside = 0, outside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (b.pixels[y * W + x] != before[y * W + x])
                    ++((x >= L && x < R && y >= T && y < B) ? inside : outside);
        EXPECT_GT(inside, 0) << c.what;
        if (c.boundsOnly)
            EXPECT_GT(outside, 0) << c.what;
        else
            EXPECT_EQ(outside, 0) << c.what;
    }
}

TEST(BitmapLineTest, WalksFromTheStartUpToTheEnd) {
    struct Case {
        int x0, y0, x1, y1;
        // Listed in reading order, row by row, and not in the order of the walk.
        Points expected;
    };
    // The start is plotted and the end is not, so swapping the ends changes the result: (0, 0) to
    // (3, 1) lights (0, 0), (1, 0), (2, 1), while the way back lights (3, 1), (2, 1), (1, 0).
    // Equal ends give no pixels.
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}}},
        {3, 1, 0, 0, {{1, 0}, {2, 1}, {3, 1}}},
        {2, 2, 2, 2, {}},
        {0, 0, 2, 2, {{0, 0}, {1, 1}}},
        {3, 3, 1, 1, {{2, 2}, {3, 3}}},
        {1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}}},
        {4, 2, 0, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},
        {-2, -2, 2, 2, {{0, 0}, {1, 1}}}, // clipped per point
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, 5, 4, BG);
        b.line(c.x0, c.y0, c.x1, c.y1, INK);
        EXPECT_EQ(litPoints(b, BG), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

TEST(BitmapLineTest, TheOtherLinesPlotTheSameWalkTheirOwnWay) {
    Bitmap b;
    fillSolid(b, 7, 5, 0x00808080u);
    // Red 0x80 + 0xA0 = 0x120 stops at 0xFF without carrying into its neighbour, green stays at
    // 0x80 and blue becomes 0x90.
    b.lineAdd(0, 0, 3, 1, 0x00A00010u);
    EXPECT_EQ(b.pixels[0], 0x00FF8090u); // per channel, saturating
    EXPECT_EQ(b.pixels[1], 0x00FF8090u);
    EXPECT_EQ(b.pixels[7 + 2], 0x00FF8090u);
    EXPECT_EQ(litPoints(b, 0x00808080u), (Points{{0, 0}, {1, 0}, {2, 1}}));

    fillSolid(b, 7, 5, 0);
    // The walk visits columns 2, 3 and 4 and leaves out the end at 5. A 3 x 3 block round each
    // gives columns 1 to 5 in rows 1 to 3.
    b.lineThick(2, 2, 5, 2, INK);
    EXPECT_EQ(picture(b, 0), rows({".......", ".#####.", ".#####.", ".#####.", "......."}));
    fillSolid(b, 7, 5, 0);
    b.lineThick(0, 0, 0, 0, INK); // length 0
    EXPECT_TRUE(litPoints(b, 0).empty());
}

TEST(BitmapLineTest, LinesWithFarEndsStayDefined) {
    Bitmap b;
    fillSolid(b, 8, 8, BG);
    // The ends are 2^32 - 1 rows apart, which does not fit an int, so the distance has to be
    // computed in a wider type.
    b.line(INT_MIN, INT_MIN, INT_MIN + 5, INT_MAX, INK); // far outside: nothing, and no overflow
    EXPECT_TRUE(litPoints(b, BG).empty());
    // Column 8 is one past the bitmap, but the end is not plotted, so the line still fills all
    // eight columns.
    b.line(0, 3, 8, 3, INK);
    EXPECT_EQ(litPoints(b, BG).size(), 8u);
}

TEST(BitmapLineTest, Polylines) {
    struct Case {
        std::vector<int> xy;
        bool closed;
        std::string expected;
    };
    // Each segment leaves out its end point, which the next segment then supplies. The open path
    // therefore never lights its last point (3, 3); closing it adds the way back through (3, 3),
    // (2, 2) and (1, 1).
    const Case cases[] = {
        {{0, 0, 3, 0, 3, 3}, false, rows({"####", "...#", "...#", "...."})},
        {{0, 0, 3, 0, 3, 3}, true, rows({"####", ".#.#", "..##", "...#"})},
        {{1, 1}, true, rows({"....", "....", "....", "...."})},       // one point: nothing
        {{1, 1, 3, 1}, true, rows({"....", ".###", "....", "...."})}, // there and back
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, 4, 4, BG);
        // The count is in points, two ints each, and not in array elements.
        b.polyline(c.xy.data(), static_cast<int>(c.xy.size() / 2), INK, c.closed);
        EXPECT_EQ(picture(b, BG), c.expected) << c.xy.size() / 2 << " points, closed " << c.closed;
    }
    Bitmap b;
    fillSolid(b, 4, 4, BG);
    // A null array and counts of 0 and -4 must be turned away before any point is read.
    b.polyline(nullptr, 3, INK, true);
    b.polyline(cases[0].xy.data(), 0, INK, true);
    b.polyline(cases[0].xy.data(), -4, INK, true);
    EXPECT_TRUE(litPoints(b, BG).empty());
}

TEST(BitmapFrameRectTest, OutlinesEachCornerOnceAndThinFramesTwice) {
    struct Case {
        int x0, y0, x1, y1;
        std::string expected;
        int twice; // pixels drawn twice (blended twice at alpha < 255)
    };
    // Right and bottom bounds are exclusive. The top and bottom spans own the corners and the side
    // spans run only between them. In a frame one row high both row spans fall on the same row, so
    // its four pixels are blended twice; in one that is 1 x 4, only the two middle pixels are.
    const Case cases[] = {
        {0, 0, 1, 1, rows({"#.....", "......", "......", "......"}), 1}, // both row spans, no column
        {1, 0, 5, 4, rows({".####.", ".#..#.", ".#..#.", ".####."}), 0},
        {1, 1, 5, 2, rows({"......", ".####.", "......", "......"}), 4},   // one high: its row twice
        {2, 0, 3, 4, rows({"..#...", "..#...", "..#...", "..#..."}), 2},   // one wide: its column twice
        {-2, -2, 3, 3, rows({"..#...", "..#...", "###...", "......"}), 0}, // partly off the bitmap
        {3, 2, 10, 10, rows({"......", "......", "...###", "...#.."}), 0},
        {6, 0, 9, 3, rows({"......", "......", "......", "......"}), 0},  // x0 = width
        {0, 4, 3, 6, rows({"......", "......", "......", "......"}), 0},  // y0 = height
        {-3, 0, 0, 3, rows({"......", "......", "......", "......"}), 0}, // x1 = 0
        {3, 3, 1, 1, rows({"......", "......", "......", "......"}), 0},  // corners reversed
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, 6, 4, BG);
        b.frameRect(c.x0, c.y0, c.x1, c.y1, INK, 128);
        EXPECT_EQ(picture(b, BG), c.expected) << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
        // At alpha 128 a second pass moves the pixel further towards INK, so this colour marks the
        // pixels drawn twice, which the picture alone cannot show.
        const uint32_t twice = blend(blend(BG, INK, 128), INK, 128);
        int drawnTwice = 0;
        for (uint32_t p : snapshot(b))
            drawnTwice += p == twice ? 1 : 0;
        EXPECT_EQ(drawnTwice, c.twice) << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
    }
}

TEST(BitmapPixelTest, InvertRectAndReplaceColourStayInTheClip) {
    Bitmap b;
    // The diagonal holds the colour to be replaced. Adding x to the other pixels makes the columns
    // differ, so an access to the wrong column is noticed.
    fillWith(b, 5, 4, [](int x, int y) { return x == y ? 0x00FF00FFu : 0xFF00FF00u + uint32_t(x); });
    b.setClip(1, 0, 4, 3);
    const auto before = snapshot(b);
    b.replaceColour(0x00FF00FFu, 7); // compares all 32 bits
    b.invertRect(2, 1, -1, 5);       // negative width: nothing
    // Covers column 3 from far above to far below the bitmap; the clip leaves rows 0 to 2.
    b.invertRect(3, -10, 1, 100);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            uint32_t expected = before[y * 5 + x];
            // (0, 0) lies left of the clip and (3, 3) below it, so only (1, 1) and (2, 2) become
            // 7.
            if (x == y && x >= 1 && x < 4 && y < 3)
                expected = 7;
            if (x == 3 && y < 3)
                expected = ~expected;
            EXPECT_EQ(b.pixels[y * 5 + x], expected) << x << "," << y;
        }
}

TEST(BitmapPixelTest, SubPixelPlotsSpreadByBilinearCoverage) {
    struct Case {
        float x, y;
        std::vector<std::pair<int, uint32_t>> weights; // pixel index in a 4x4 bitmap, weight
        bool exactWrite;
    };
    // Each weight is the coverage times 255, truncated. At (1.25, 1.75) pixel (1, 1) gets 0.75 *
    // 0.25 * 255 = 47 and pixel (1, 2) gets 0.75 * 0.75 * 255 = 143. Weight 0 is listed too, since
    // that blend still clears bits 24-31. At x = -0.5 the left column is -1, so the position is
    // rounded down and not towards 0.
    const Case cases[] = {
        {1.0f, 2.0f, {{9, 0}}, true},
        {1.005f, 2.009f, {{9, 0}}, true}, // both fractions below 0.01
        {1.5f, 2.0f, {{9, 127}, {10, 127}, {13, 0}, {14, 0}}, false},
        {1.25f, 1.75f, {{5, 47}, {6, 15}, {9, 143}, {10, 47}}, false},
        {1.0f, 0.5f, {{1, 127}, {2, 0}, {5, 127}, {6, 0}}, false},
        {-0.5f, 0.5f, {{0, 63}, {4, 63}}, false}, // the two corners left of 0 are off the bitmap
        {3.5f, 3.5f, {{15, 63}}, false},
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, 4, 4, BG);
        b.plotSubPixel(c.x, c.y, INK);
        std::vector<uint32_t> expected(16, BG);
        for (auto [index, w] : c.weights)
            expected[index] = c.exactWrite ? INK : blend(BG, INK, w);
        EXPECT_EQ(snapshot(b), expected) << c.x << "," << c.y;
    }
    Bitmap b;
    fillSolid(b, 4, 4, BG);
    // None of these values fits an int, and converting such a float is undefined in C++, so they
    // must be rejected first. Each is tried as x and as y.
    for (float v :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f, 3e9f}) {
        b.plotSubPixel(v, 1.5f, INK);
        b.plotSubPixel(1.5f, v, INK);
    }
    EXPECT_TRUE(litPoints(b, BG).empty());
}

TEST(BitmapNeighbourTest, FloodMarkingFromOnePixel) {
    Bitmap b;
    const uint32_t match = 1, key = 2, value = 3;
    // A chessboard of the key 2 and the unrelated 8. The four diagonal neighbours of the centre
    // hold the key, its direct neighbours do not.
    fillWith(b, 5, 5, [](int x, int y) { return (x + y) % 2 == 0 ? 2u : 8u; });
    b.pixels[2 * 5 + 2] = match;
    b.setClip(0, 0, 5, 3); // row 3 is outside
    // The start pixel keeps its value; only neighbours equal to the key are changed. Here that is
    // (1, 1) and (3, 1), because (1, 3) and (3, 3) lie below the clip.
    b.floodFillFrom(2, 2, match, key, value);
    b.floodFillFrom(0, 0, match, key, value); // (0, 0) is not the match: nothing
    const std::vector<uint32_t> expected = {
        2, 8, 2, 8, 2, //
        8, 3, 8, 3, 8, //
        2, 8, 1, 8, 2, //
        8, 2, 8, 2, 8, //
        2, 8, 2, 8, 2,
    };
    EXPECT_EQ(snapshot(b), expected);
}

TEST(BitmapNeighbourTest, BorderFloodStopsAtAWall) {
    // A wall (9) round an inner room; the marker 1 in the corner spreads along the border
    // and into the reading order after it, not through the wall.
    const char* const plan[] = {"1000000", "0999990", "0900090", "0900090", "0900090", "0999990", "0000000"};
    Bitmap b;
    fillWith(b, 7, 7, [&](int x, int y) { return uint32_t(plan[y][x] - '0'); });
    // The value written equals the marker searched for, so a freshly marked pixel can pass the
    // mark on. One call does not fill everything within reach: the three middle pixels of the last
    // row stay 0.
    b.floodFillBorder(1, 0, 1);
    std::string result;
    for (uint32_t p : snapshot(b))
        result += char('0' + p);
    EXPECT_EQ(result,
              std::string("1111111") + "1999991" + "1900091" + "1900091" + "1900091" + "1999991" + "1100011");

    Bitmap empty;
    empty.floodFillBorder(1, 0, 1); // no pixels, no clip: nothing
    fillSolid(b, 3, 3, 0);
    // Every pixel matches, so only the empty clip rectangle keeps the 5 from being written.
    b.setClip(1, 1, 1, 1);
    b.floodFillBorder(0, 0, 5);
    EXPECT_EQ(snapshot(b), std::vector<uint32_t>(9, 0u));
}

TEST(BitmapNeighbourTest, OutlinePassRingsEveryOtherPixel) {
    Bitmap b;
    fillSolid(b, 6, 5, 0);
    b.pixels[2 * 6 + 2] = 9;
    b.pixels[0 * 6 + 5] = 7; // already b: does not grow a ring
    // A pixel that is neither 0 nor 7 turns its eight neighbours from 0 to 7. Pixels holding 7 are
    // not sources, so the ring stays one pixel thick although it is written during the same pass.
    b.outlinePass(0, 7);
    const std::vector<uint32_t> expected = {
        0, 0, 0, 0, 0, 7, //
        0, 7, 7, 7, 0, 0, //
        0, 7, 9, 7, 0, 0, //
        0, 7, 7, 7, 0, 0, //
        0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(snapshot(b), expected);
}
