// Vectors, rectangles and the clipping of the aim guide's lines.
#include "framework/Vec2.h"
#include "framework/Rect.h"

#include <gtest/gtest.h>

namespace {

// Checks float vectors, integer points, rectangles and the fitting of a line to a rectangle's
// borders. Each test builds its own values and shares no state. Several of the functions work in
// place: normalize and setLength change their vector, lerp and offsetCopy fill the object they are
// called on, and clipSegmentToRect overwrites the coordinates passed to it.
TEST(Vec2Test, NormalizeReturnsLength) {
    Vec2 v(3, 4);
    EXPECT_FLOAT_EQ(v.normalize(), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
}

TEST(Vec2Test, ZeroVectorStaysZero) {
    Vec2 v;
    EXPECT_EQ(v.normalize(), 0.0f);
    // A zero vector has no direction to stretch, and dividing by its length would give NaN, so it
    // must stay zero.
    v.setLength(3);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
}

TEST(Vec2Test, ArithmeticAndLerp) {
    Vec2 a(1, 2);
    Vec2 b(4, 6);
    EXPECT_FLOAT_EQ(a.distance(b), 5.0f);
    EXPECT_FLOAT_EQ(a.distanceSquared(b), 25.0f);
    Vec2 s = (a + b) * 2;
    EXPECT_FLOAT_EQ(s.x, 10);
    EXPECT_FLOAT_EQ(s.y, 16);
    Vec2 m;
    // Halfway: 1 + 0.5 * 3 = 2.5 and 2 + 0.5 * 4 = 4.
    m.lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(m.x, 2.5f);
    EXPECT_FLOAT_EQ(m.y, 4.0f);
    Vec2 l(0, 2);
    l.setLength(5);
    EXPECT_FLOAT_EQ(l.y, 5);
}

TEST(IntVec2Test, ComparisonsNeedBothComponents) {
    // Equal y values make < false in both directions, so it is no ordering to sort by.
    EXPECT_FALSE(IntVec2(1, 5) < IntVec2(2, 5));
    EXPECT_TRUE(IntVec2(1, 5) <= IntVec2(2, 5));
    EXPECT_TRUE(IntVec2(1, 4) < IntVec2(2, 5));
    EXPECT_TRUE(IntVec2(1, 4) != IntVec2(1, 5));
    EXPECT_EQ(IntVec2(1, 1).distanceSquared(IntVec2(4, 5)), 25);
}

TEST(RectTest, ContainsExcludesRightAndBottom) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains(IntVec2(10, 20)));
    // x = 30 is the right edge itself and lies outside, though y = 25 is within.
    EXPECT_FALSE(r.contains(IntVec2(30, 25)));
    EXPECT_FALSE(r.contains(IntVec2(15, 40)));
}

TEST(RectTest, CentreTruncatesTowardZero) {
    EXPECT_EQ(Rect(0, 0, 5, 5).centre(), IntVec2(2, 2));
    // -5 / 2 gives -2 here, where rounding down would give -3.
    EXPECT_EQ(Rect(-5, -5, 0, 0).centre(), IntVec2(-2, -2));
}

TEST(RectTest, OffsetForms) {
    // The last two arguments shift the rectangle: left 1 + 10 = 11, bottom 4 + 20 = 24.
    Rect r(1, 2, 3, 4, 10, 20);
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.bottom, 24);
    Rect c;
    c.offsetCopy(r, -11, -22);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.top, 0);
    EXPECT_EQ(c.right, 2);
    c.offset(IntVec2(1, 1));
    EXPECT_EQ(c.bottom, 3);
}

TEST(ClipSegmentToRectTest, Cases) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        // The ends move along the line through both points, outward too. In "top to bottom" x
        // changes by 40 over 200 rows, or 0.2 a row: 300 - 100 * 0.2 = 280 at y = 0, and 340 + 180
        // * 0.2 = 376 at y = 480.
        int ex1, ey1, ex2, ey2;
    };
    // All against (0, 0, 640, 480).
    const Case cases[] = {
        {"vertical line", 100, 10, 100, 20, 100, 0, 100, 480},
        {"top to bottom", 300, 100, 340, 300, 280, 0, 376, 480},
        {"left edge to bottom", 0, 100, 100, 480, 0, 100, 100, 480},
        {"right edge to bottom", 640, 100, 540, 480, 640, 100, 540, 480},
        {"horizontal line, left to right edge", 50, 200, 70, 200, 0, 200, 640, 200},
        {"two equal points stay", 50, 60, 50, 60, 50, 60, 50, 60},
    };
    for (const Case& c : cases) {
        // Copies, since the call writes its results over its first four arguments.
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        clipSegmentToRect(x1, y1, x2, y2, 0, 0, 640, 480);
        EXPECT_EQ(x1, c.ex1) << c.what;
        EXPECT_EQ(y1, c.ey1) << c.what;
        EXPECT_EQ(x2, c.ex2) << c.what;
        EXPECT_EQ(y2, c.ey2) << c.what;
    }
}

} // namespace
