// Bitmap circles and discs: the midpoint outline and disc, the blended outline, the discs of
// the circle span table and the ellipse outlines.
#include "graphics/Bitmap.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "graphics/BitmapKernels.h"
#include "graphics/MathTables.h"

using bitmapkernels::blend;
using namespace bitmaptest;

namespace {

// Draws circles, discs and ellipse outlines into small bitmaps and compares the lit pixels with
// text pictures, mirrored points or values worked out with blend. Each test fills a bitmap with
// one background colour, calls a drawing method, then reads the buffer back through picture,
// litPoints or direct indexing at y * width + x. The fixture fills the math tables before anything
// is drawn. The first two tests cover the midpoint shapes, the later ones the span table discs and
// the round outlines. A pixel counts as drawn only when it differs from the background, so drawing
// colours and backgrounds have to stay distinct.
constexpr uint32_t INK = 0x00F0E0D0u;

class BitmapShapesTest : public testing::Test {
protected:
    // gtest runs this before each test of the fixture, so the tables are ready even when one test
    // is run alone. The call therefore has to stand being repeated within one process.
    void SetUp() override { initMathTables(); }
};

using Draw = std::function<void(Bitmap&)>;

} // namespace

// Each picture is 7 x 7 and most shapes are centred on (3, 3), so radius 3 spans columns and rows
// 0 to 6 exactly. Only lit or dark is compared here: the alpha 128 cases check position and
// clipping, not tone.
TEST_F(BitmapShapesTest, CirclesAndDiscsOfSmallRadii) {
    struct Case {
        const char* what;
        Draw draw;
        std::string expected;
    };
    // Radius 0 is a single point, the same for the outline, the blended outline and the disc.
    const std::string centre =
        rows({".......", ".......", ".......", "...#...", ".......", ".......", "......."});
    const std::string plus =
        rows({".......", ".......", "...#...", "..###..", "...#...", ".......", "......."});
    // The outline of radius 1 is the disc above without its centre.
    const std::string ring1 =
        rows({".......", ".......", "...#...", "..#.#..", "...#...", ".......", "......."});
    const std::string ring2 =
        rows({".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."});
    const std::string ring3 =
        rows({"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."});
    // A negative radius must leave the bitmap dark, for an outline as for a disc.
    const std::string none =
        rows({".......", ".......", ".......", ".......", ".......", ".......", "......."});
    // The two corner cases keep one quadrant. With the centre at (0, 0), only the lower right
    // quarter of ring3 stays on the bitmap, so its middle row starts at the centre and lights
    // column 3 alone. With the centre at (6, 6), the upper left quarter of the radius 2 disc
    // remains.
    const Case cases[] = {
        {"circle r 0", [](Bitmap& b) { b.circle(3, 3, 0, INK, 255); }, centre},
        {"circle r 1", [](Bitmap& b) { b.circle(3, 3, 1, INK, 255); }, ring1},
        {"circle r 2", [](Bitmap& b) { b.circle(3, 3, 2, INK, 255); }, ring2},
        {"circle r 3", [](Bitmap& b) { b.circle(3, 3, 3, INK, 255); }, ring3}, // touches every edge
        {"circle r -1", [](Bitmap& b) { b.circle(3, 3, -1, INK, 255); }, none},
        {"circleBlend r 0", [](Bitmap& b) { b.circleBlend(3, 3, 0, INK, 255); }, centre},
        {"circleBlend r 1", [](Bitmap& b) { b.circleBlend(3, 3, 1, INK, 255); }, ring1},
        {"circleBlend r 2", [](Bitmap& b) { b.circleBlend(3, 3, 2, INK, 255); }, ring2},
        {"fillCircle r 0", [](Bitmap& b) { b.fillCircle(3, 3, 0, INK, 255); }, centre},
        {"fillCircle r 1", [](Bitmap& b) { b.fillCircle(3, 3, 1, INK, 255); }, plus},
        {"fillCircle r 2", [](Bitmap& b) { b.fillCircle(3, 3, 2, INK, 255); },
         rows({".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."})},
        {"fillCircle r 3", [](Bitmap& b) { b.fillCircle(3, 3, 3, INK, 255); },
         rows({"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."})},
        {"fillCircle r -2", [](Bitmap& b) { b.fillCircle(3, 3, -2, INK, 255); }, none},
        {"circle off the corner", [](Bitmap& b) { b.circle(0, 0, 3, INK, 128); },
         rows({"...#...", "...#...", "..#....", "##.....", ".......", ".......", "......."})},
        {"fillCircle off the corner", [](Bitmap& b) { b.fillCircle(6, 6, 2, INK, 128); },
         rows({".......", ".......", ".......", ".......", ".....##", "....###", "....###"})},
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, 7, 7, 0);
        c.draw(b);
        // At alpha 128 over black, INK becomes 0x787068, which still differs from 0 and so shows
        // as '#'.
        EXPECT_EQ(picture(b, 0), c.expected) << c.what;
    }
}

// No point of an outline and no row of a disc is drawn twice: a blended shape has one value
// throughout. The outlines lie on their discs, and the shapes are symmetric.
TEST_F(BitmapShapesTest, BlendedShapesHaveAnEvenToneAtEveryRadius) {
    // With the centre at 35, the largest radius of 34 reaches from 1 to 69 and leaves a dark
    // border. Nothing is clipped, so the symmetry checks below see whole shapes.
    constexpr int S = 71, C = 35;
    const uint32_t background = 0x00204060u;
    // A second blend on the same pixel would move it further: red goes from 0x20 to 0x71 after one
    // blend and to 0xA2 after two. Comparing with this value therefore finds points drawn twice.
    const uint32_t once = blend(background, INK, 100);
    for (int r = 0; r <= 34; ++r) {
        Bitmap disc, ring, ring2, opaque;
        fillSolid(disc, S, S, background);
        fillSolid(ring, S, S, background);
        fillSolid(ring2, S, S, background);
        fillSolid(opaque, S, S, background);
        disc.fillCircle(C, C, r, INK, 100);
        ring.circle(C, C, r, INK, 100);
        ring2.circleBlend(C, C, r, INK, 100);
        opaque.circle(C, C, r, INK, 255); // the path without the per-point test
        // Only positions are compared, as opaque and blended pixels differ in value.
        EXPECT_EQ(litPoints(opaque, background), litPoints(ring, background)) << "r " << r;

        const std::pair<const Bitmap*, const char*> shapes[] = {
            {&disc, "fillCircle"}, {&ring, "circle"}, {&ring2, "circleBlend"}};
        for (auto [shape, what] : shapes) {
            const auto lit = litPoints(*shape, background);
            std::set<std::pair<int, int>> set(lit.begin(), lit.end());
            for (auto [x, y] : lit) {
                // A fatal check: the first wrong tone ends the test instead of reporting further
                // pixels and radii.
                ASSERT_EQ(shape->pixels[y * S + x], once) << what << " r " << r << " at " << x << "," << y;
                const int dx = x - C, dy = y - C;
                // Mirroring left to right, top to bottom and across the diagonal covers all eight
                // octants, since the other reflections are combinations of these three and each
                // lit point is checked.
                EXPECT_TRUE(set.count({C - dx, C + dy}) && set.count({C + dx, C - dy}) &&
                            set.count({C + dy, C + dx}))
                    << what << " r " << r << " asymmetric at " << x << "," << y;
            }
        }
        // Only the circle outline is held against the disc; circleBlend gets the tone and symmetry
        // checks alone.
        std::set<std::pair<int, int>> discPoints;
        for (auto p : litPoints(disc, background))
            discPoints.insert(p);
        for (auto p : litPoints(ring, background))
            EXPECT_TRUE(discPoints.count(p)) << "r " << r << ": outline point off the disc";
        // Every row of the disc is one run reaching the outline.
        for (int y = 0; y < S; ++y) {
            // first stays -1 until a lit pixel is found, so column 0 remains usable as a real
            // start.
            int first = -1, last = -1, count = 0;
            for (int x = 0; x < S; ++x)
                if (disc.pixels[y * S + x] != background) {
                    if (first < 0)
                        first = x;
                    last = x;
                    ++count;
                }
            if (count > 0) {
                // Columns 33 to 37 give 37 - 33 + 1 = 5, which equals count only when no pixel
                // between the ends is dark.
                EXPECT_EQ(count, last - first + 1) << "r " << r << " row " << y;
                // The left end is enough, as the symmetry check above covers the right one.
                EXPECT_NE(ring.pixels[y * S + first], background) << "r " << r << " row " << y;
            }
        }
    }
}

// With bit 0x80 clear, the low seven bits of the flags are scaled to an alpha, and every other
// pixel of the disc is blended with it.
TEST_F(BitmapShapesTest, HalfToneDiscsFromTheSpanTable) {
    struct Case {
        uint32_t flags;
        std::vector<std::pair<int, int>> lit;
        uint32_t value;
    };
    // Radius 2 covers rows 2 to 5 with half-widths 0, 1, 1, 0. Keeping the pixels where x + y is
    // even leaves one in row 2, two in row 3, one in row 4 and none in row 5, as (4, 5) has an odd
    // sum.
    const std::vector<std::pair<int, int>> checker = {{4, 2}, {3, 3}, {5, 3}, {4, 4}};
    const Case cases[] = {
        {64, checker, blend(0, INK, 128)},          // weight 64 * 255 / 127
        {127, checker, blend(0, INK, 255)},         // weight 255, still blended
        {0x100 + 127, checker, blend(0, INK, 255)}, // the low byte counts
        {1, checker, blend(0, INK, 2)},
        {0, {}, 0},
        {0x100, {}, 0},
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, 9, 9, 0);
        b.drawCircle(4, 4, 2, INK, c.flags);
        // litPoints returns reading order, so the expected lists have to be written row by row as
        // well.
        EXPECT_EQ(litPoints(b, 0), c.lit) << "flags " << c.flags;
        for (auto [x, y] : c.lit)
            EXPECT_EQ(b.pixels[y * 9 + x], c.value) << "flags " << c.flags;
    }
    // Bit 0x80 is the opaque midpoint disc.
    Bitmap filled, reference;
    fillSolid(filled, 9, 9, 0);
    fillSolid(reference, 9, 9, 0);
    // The 5 in the low bits has no effect once 0x80 is set.
    filled.drawCircle(4, 4, 3, INK, 0x80 + 5);
    reference.fillCircle(4, 4, 3, INK, 255);
    EXPECT_EQ(snapshot(filled), snapshot(reference));
    fillSolid(filled, 9, 9, 0);
    // Radius 0 lights nothing here, unlike fillCircle, which draws its centre point.
    filled.drawCircle(4, 4, 0, INK, 64);
    EXPECT_TRUE(litPoints(filled, 0).empty()) << "r 0";
}

// The span table's bytes hold half-widths up to 127: larger discs draw nothing; radii past
// the cached 63 are computed for the call.
TEST_F(BitmapShapesTest, SpanTableDiscsUpToRadius127) {
    // Radius 127 covers rows 3 to 256, and 128 would still fit into 260, so an empty result at 128
    // comes from the radius limit and not from clipping.
    constexpr int S = 260, C = 130;
    Bitmap other;
    // As large as the target and not black, so pixels taken from it have a source everywhere and
    // count as lit.
    fillSolid(other, S, S, 0x00010203u);
    const std::pair<const char*, std::function<void(Bitmap&, int)>> members[] = {
        {"drawCircle", [](Bitmap& b, int r) { b.drawCircle(C, C, r, INK, 100); }},
        {"fillCircleBlended", [&other](Bitmap& b, int r) { b.fillCircleBlended(other, C, C, r, INK, 255); }},
        {"fillCircleSpans", [](Bitmap& b, int r) { b.fillCircleSpans(C, C, r, INK); }},
    };
    for (const auto& [what, draw] : members) {
        // The values sit on both sides of each limit: 63 and 64 around the cached radii, 127 and
        // 128 around the largest one drawn.
        for (int r : {1, 63, 64, 127, 128, 1000}) {
            Bitmap b;
            fillSolid(b, S, S, 0);
            draw(b, r);
            const auto lit = litPoints(b, 0);
            if (r > 127) {
                EXPECT_TRUE(lit.empty()) << what << " r " << r;
                continue;
            }
            // front and back are undefined on an empty vector, so the test has to stop here.
            ASSERT_FALSE(lit.empty()) << what << " r " << r;
            // Rows cy - r .. cy + r - 1; the half-tone may leave the one-pixel end rows dark.
            const int slack = std::string(what) == "drawCircle" ? 1 : 0;
            // Reading order puts the top row in front and the bottom row at the back. For radius
            // 127 they must be 3 and 256, or for the half-tone at worst 4 and 255.
            EXPECT_LE(lit.front().second - (C - r), slack) << what << " r " << r;
            EXPECT_GE(lit.front().second, C - r) << what << " r " << r;
            EXPECT_LE(C + r - 1 - lit.back().second, slack) << what << " r " << r;
            EXPECT_LE(lit.back().second, C + r - 1) << what << " r " << r;
        }
    }
}

// Where x + y is even the disc takes INK, elsewhere the second bitmap's pixel at the same
// position. The source is 6 wide against a target of 9, so a disc pixel such as (6, 3) has no
// source and keeps the background.
TEST_F(BitmapShapesTest, BlendedDiscTakesEveryOtherPixelFromTheSecondBitmap) {
    Bitmap source;
    // Column and row go into separate bytes, so a pixel fetched from a shifted position has a
    // wrong value.
    fillWith(source, 6, 9, [](int x, int y) { return 0x00010000u * uint32_t(x) + uint32_t(y); });
    const uint32_t background = 0x00808080u;
    for (uint32_t alpha : {255u, 90u}) {
        Bitmap b;
        fillSolid(b, 9, 9, background);
        b.fillCircleBlended(source, 4, 4, 3, INK, alpha);
        // The disc of radius 3: rows 1 .. 6, columns 4 -+ 2 on the middle rows, 4 on the ends.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                // The half-width of the row, or -1 for rows outside the disc.
                const int half = (y == 1 || y == 6) ? 0 : (y >= 2 && y <= 5 ? 2 : -1);
                const bool inDisc = half >= 0 && x >= 4 - half && x <= 4 + half;
                uint32_t expected = background;
                // At alpha 255 the colour is stored as it is; blend would fall just short, turning
                // 0xF0 over 0x80 into 0xEF.
                if (inDisc && (x + y) % 2 == 0)
                    expected = alpha == 255 ? INK : blend(background, INK, alpha);
                else if (inDisc && x < source.width) {
                    // The stride is the source's own width of 6, not the target's 9.
                    const uint32_t s = source.pixels[y * 6 + x];
                    expected = alpha == 255 ? s : blend(background, s, alpha);
                }
                EXPECT_EQ(b.pixels[y * 9 + x], expected) << "alpha " << alpha << " at " << x << "," << y;
            }
    }
}

TEST_F(BitmapShapesTest, AdditiveSpanDiscInsideTheClipPlainSpansOtherwise) {
    const uint32_t background = 0xEE808080u;
    Bitmap b;
    fillSolid(b, 10, 10, background);
    b.setClip(1, 1, 9, 9);
    // Each channel is added and capped: 0x80 + 0x90 becomes 0xFF, 0x80 + 0x7F is exactly 0xFF and
    // 0x80 + 0x10 is 0x90. Bits 24-31 of the background are cleared.
    b.fillCircleSpans(5, 5, 2, 0x00907F10u); // rows 3 .. 6, columns 4 .. 6: inside
    const auto added = litPoints(b, background);
    // Half-widths 0, 1, 1, 0 give 1 + 3 + 3 + 1 = 8 pixels.
    EXPECT_EQ(added.size(), 8u);
    for (auto [x, y] : added)
        EXPECT_EQ(b.pixels[y * 10 + x], 0x00FFFF90u) << x << "," << y;

    fillSolid(b, 10, 10, background);
    // fillSolid creates the buffer again, which resets the clip, so it has to be set a second
    // time.
    b.setClip(1, 1, 9, 9);
    // Half-widths 0, 2, 2, 2, 2, 0 start at row -1, which falls off the bitmap; rows 0 to 3 then
    // light columns 0 to 4, and row 4 only column 2.
    b.fillCircleSpans(2, 2, 3, INK); // rows -1 .. 4 cross the clip: plain writes, to the bounds
    EXPECT_EQ(picture(b, background),
              rows({"#####.....", "#####.....", "#####.....", "#####.....", "..#.......", "..........",
                    "..........", "..........", "..........", ".........."}));
    for (auto [x, y] : litPoints(b, background))
        EXPECT_EQ(b.pixels[y * 10 + x], INK);
}

TEST_F(BitmapShapesTest, RoundShapeOutlines) {
    struct Case {
        const char* what;
        Draw draw;
        std::string expected;
    };
    // A horizontal radius of 0 still draws a vertical line, while a vertical radius of 0 or a
    // negative radius draws nothing. The flared shape lights columns 0 to 3 and 7 to 10 and leaves
    // the three around its centre dark.
    const Case cases[] = {
        {"ellipse 3 x 2", [](Bitmap& b) { b.fillRoundShape(3, 2, 3, 2, INK); },
         rows({".#####.....", "##...##....", "#.....#....", "##...##....", ".#####....."})},
        {"ellipse 0 x 2", [](Bitmap& b) { b.fillRoundShape(3, 2, 0, 2, INK); },
         rows({"...#.......", "...#.......", "...#.......", "...#.......", "...#......."})},
        {"flared 2 x 2", [](Bitmap& b) { b.fillRoundShapeFlared(5, 2, 2, 2, INK); },
         rows({"####...####", "####...####", "####...####", "####...####", "####...####"})},
        {"flat", [](Bitmap& b) { b.fillRoundShape(3, 2, 3, 0, INK); }, ""},
        {"negative radius", [](Bitmap& b) { b.fillRoundShapeFlared(3, 2, -1, 2, INK); }, ""},
    };
    for (const Case& c : cases) {
        Bitmap b;
        fillSolid(b, 11, 5, 0);
        c.draw(b);
        // picture returns one line per row even when nothing is lit, so the blank result has to be
        // spelled out as five dark rows.
        const std::string expected =
            c.expected.empty()
                ? rows({"...........", "...........", "...........", "...........", "..........."})
                : c.expected;
        EXPECT_EQ(picture(b, 0), expected) << c.what;
    }
}
