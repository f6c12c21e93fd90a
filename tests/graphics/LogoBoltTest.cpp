// Logo bolts: a new bolt's tree, copies that outlive their original (the sets keep bolts by
// value in a growable array), placing a bolt on the mask's edges, and the scan of the line over
// the logo.
#include "graphics/LogoBolt.h"
#include "LightningTestSupport.h"

#include "framework/CrtRandom.h"
#include "graphics/Bitmap.h"
#include "graphics/LogoBoltSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using lightningtest::countNodesBelow;

// A pixel counts once if its value is not 0, however many stamps landed on it.
int litPixels(const Bitmap& b) {
    int n = 0;
    for (int i = 0; i < b.width * b.height; ++i)
        n += b.pixels[i] != 0 ? 1 : 0;
    return n;
}

// A mask from rows of '#' (logo) and '.' (clear).
void maskFrom(Bitmap& mask, const std::vector<std::string>& rows) {
    // The ASSERT macros return only from this helper, so a failure is recorded but the caller
    // carries on. The width comes from the first row alone, so rows must not be empty and the
    // other rows must be at least as long.
    ASSERT_TRUE(mask.create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.pixels[y * mask.width + x] = rows[y][x] == '#' ? 0x00FFFFFF : 0;
}

// Which edge a placed end lies on, from its drift's direction and its coordinate.
int edgeOf(Vec2 point, Vec2 drift, int w, int h) {
    // Edges are 0 bottom, 1 top, 2 right and 3 left. The coordinate alone can't decide at a
    // corner: on a 10x6 mask, (0, 6) lies on edge 0 when the drift is (30, 0) but on edge 3 when
    // it is (0, 30). Hence the drift is looked at first.
    if (drift.y == 0)
        return point.y == static_cast<float>(h) ? 0 : 1;
    return point.x == static_cast<float>(w) ? 2 : 3;
}

TEST(LogoBolt, ANewBoltHasTheDefaultsAndAStraightDepthFiveTree) {
    LogoBolt bolt;
    EXPECT_EQ(bolt.bolt.root.depth, 5);
    // A full tree of depth 5 has 2 + 4 + 8 + 16 + 32 = 62 nodes below its root.
    EXPECT_EQ(countNodesBelow(bolt.bolt.root), 62);
    EXPECT_EQ(bolt.bolt.spacing, 5.0f);
    EXPECT_EQ(bolt.bolt.root.left->offset, 0.0f);
    EXPECT_EQ(bolt.bolt.root.left->timer, 0.0f);
    EXPECT_EQ(bolt.firstOpaque, IntVec2(0, 0));
    EXPECT_EQ(bolt.nextClear, IntVec2(0, 0));
}

TEST(LogoBolt, ACopyDrawsAfterItsOriginalIsGone) {
    Bitmap stamp;
    ASSERT_TRUE(stamp.create(3, 3));
    stamp.fill(0x00001000);
    Bitmap target;
    ASSERT_TRUE(target.create(100, 60));
    target.clear();

    // Held on the heap so that reset() below really destroys the original and its tree while the
    // copy lives on. A copy that shared nodes would then read freed memory.
    auto original = std::make_unique<LogoBolt>();
    original->start = Vec2(1, 2);
    original->endDrift = Vec2(0, -30);
    original->nextClear = IntVec2(9, 4);
    original->bolt.setBitmap(&stamp);
    original->bolt.setEndpoints(Vec2(10, 10), Vec2(90, 50), true);
    original->bolt.setSpacing(2.0f);
    original->bolt.root.update(0.02f);

    LogoBolt copy = *original;
    original.reset();
    EXPECT_EQ(copy.start.y, 2.0f);
    EXPECT_EQ(copy.endDrift.y, -30.0f);
    EXPECT_EQ(copy.nextClear, IntVec2(9, 4));
    EXPECT_EQ(copy.bolt.root.depth, 5);
    // Nodes reach the displacement and intervals through params, so a copied tree must point at
    // its own bolt. If it still pointed at the original, the update below would read a destroyed
    // object.
    EXPECT_EQ(copy.bolt.root.left->params, &copy.bolt);
    copy.bolt.root.update(0.2f);
    copy.bolt.draw(target);
    // The straight line is about 89 pixels long, which at spacing 2 gives some 45 stamps of 3x3
    // pixels, so 40 is a loose lower bound that leaves room for overlap.
    EXPECT_GT(litPixels(target), 40);

    // The sets keep their bolts by value: growing the array moves them into a new block.
    DynArray<LogoBolt> bolts;
    ASSERT_TRUE(bolts.append(copy));
    ASSERT_TRUE(bolts.append(copy));
    ASSERT_TRUE(bolts.setCapacity(6, true));
    // Elements 2 to 5 are new here, not copies. They must come with a tree as well, since the loop
    // reads root.left of all six.
    ASSERT_TRUE(bolts.setSize(6, true));
    for (int i = 0; i < bolts.count; ++i) {
        LightningBolt& b = bolts.at(i)->bolt;
        EXPECT_EQ(b.root.left->params, &b) << i;
        b.root.update(0.2f);
        b.draw(target);
    }
    int removed = 0;
    bolts.removeSwap(removed);
    // Whichever bolt now sits at index 0, its nodes must point at the address it has after the
    // removal.
    EXPECT_EQ(bolts.at(0)->bolt.root.left->params, &bolts.at(0)->bolt);
}

class LogoBoltPlacement : public ::testing::Test {
protected:
    LogoBoltPlacement() {
        // The outer rows and columns are clear because the scan does not look at the mask's
        // border.
        maskFrom(mask, {
                           "..........",
                           "..######..",
                           ".########.",
                           ".########.",
                           "..######..",
                           "..........",
                       });
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return from the function and
        // can't be used directly in a constructor.
        EXPECT_TRUE(stamp.create(5, 4));
        set.mask = &mask;
        set.stamp = &stamp;
        set.minSpeed = 20;
        set.maxSpeed = 50;
        set.x = 100;
        set.y = 40;
        set.depth = 3;
        set.spacing = 2.0f;
    }

    // The set points at both bitmaps, so they are declared before it: members are destroyed in
    // reverse order and the set goes first.
    Bitmap mask;
    Bitmap stamp;
    LogoBoltSet set;
};

TEST_F(LogoBoltPlacement, EndsOnTwoEdgesDriftingAlongThemOppositeEdgesTheSameWay) {
    crtSrand(11);
    // Indexed by the start's edge, then the end's. Of the 16 cells the 4 on the diagonal must stay
    // empty, which leaves 12 ordered pairs, about 50 hits each if they came up evenly.
    int pairs[4][4] = {};
    LogoBolt bolt;
    for (int i = 0; i < 600; ++i) {
        placeLogoBolt(set, bolt);
        const int a = edgeOf(bolt.start, bolt.startDrift, mask.width, mask.height);
        const int b = edgeOf(bolt.end, bolt.endDrift, mask.width, mask.height);
        ASSERT_NE(a, b) << i;
        ++pairs[a][b];
        for (const Vec2& drift : {bolt.startDrift, bolt.endDrift}) {
            // A drift runs along its edge, so one component is 0 and the sum is the signed speed:
            // (0, -30) gives 30 after fabs.
            const float speed = std::fabs(drift.x + drift.y);
            ASSERT_GE(speed, 20.0f);
            ASSERT_LE(speed, 50.0f);
        }
        // The edges differ, so both being 0 or 1 means one end on the top and one on the bottom.
        // Drifts of 30 and 45 pass here, 30 and -45 do not.
        if (a <= 1 && b <= 1) {
            ASSERT_EQ(std::signbit(bolt.startDrift.x), std::signbit(bolt.endDrift.x)) << i;
        }
        if (a >= 2 && b >= 2) {
            ASSERT_EQ(std::signbit(bolt.startDrift.y), std::signbit(bolt.endDrift.y)) << i;
        }
        ASSERT_GE(bolt.start.x, 0.0f);
        // The width itself is allowed: an end on the right edge has x equal to the width, one past
        // the last pixel column.
        ASSERT_LE(bolt.start.x, static_cast<float>(mask.width));
        ASSERT_GE(bolt.end.y, 0.0f);
        ASSERT_LE(bolt.end.y, static_cast<float>(mask.height));
    }
    // Every ordered pair of different edges comes up.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            if (a != b) {
                EXPECT_GT(pairs[a][b], 0) << a << " " << b;
            }
}

TEST_F(LogoBoltPlacement, TheBoltSpansTheLogoWithTheSetsParameters) {
    crtSrand(5);
    LogoBolt bolt;
    int crossing = 0;
    for (int i = 0; i < 50; ++i) {
        placeLogoBolt(set, bolt);
        LightningBolt& lightning = bolt.bolt;
        EXPECT_EQ(lightning.stampBitmap, &stamp);
        EXPECT_EQ(lightning.halfWidth, 2.0f);
        EXPECT_EQ(lightning.halfHeight, 2.0f);
        EXPECT_EQ(lightning.root.depth, 3);
        EXPECT_EQ(countNodesBelow(lightning.root), 14);
        EXPECT_EQ(lightning.spacing, 2.0f);
        // Set position plus mask pixel minus half the stamp: a first opaque x of 3 gives 100 + 3 -
        // 2 = 101. If the line misses the logo, both pixels are (0, 0) and the bolt shrinks to one
        // point.
        EXPECT_EQ(lightning.root.start.x, 100.0f + static_cast<float>(bolt.firstOpaque.x) - 2.0f);
        EXPECT_EQ(lightning.root.start.y, 40.0f + static_cast<float>(bolt.firstOpaque.y) - 2.0f);
        EXPECT_EQ(lightning.root.end.x, 100.0f + static_cast<float>(bolt.nextClear.x) - 2.0f);
        EXPECT_EQ(lightning.root.end.y, 40.0f + static_cast<float>(bolt.nextClear.y) - 2.0f);
        // (0, 0) can stand for no hit because it lies on the border, where the scan finds nothing.
        if (bolt.firstOpaque != IntVec2(0, 0)) {
            ++crossing;
            EXPECT_NE(mask.getPixel(bolt.firstOpaque.x, bolt.firstOpaque.y), 0u);
        }
    }
    // Keeps the check inside the if from passing merely because no line ever met the logo.
    EXPECT_GT(crossing, 10);
}

TEST(ScanOpaqueSpan, WhereTheLineEntersAndLeavesTheLogo) {
    const std::vector<std::string> ring = {
        "............", "............", "...######...", "...#....#...", "...######...", "............",
    };
    const std::vector<std::string> blank(6, "............");
    const std::vector<std::string> edgeToEdge = {
        "############", "############", "############", "############", "############", "############",
    };
    // The one opaque pixel, (5, 5), is the end of the diagonal below and also lies on the last
    // row.
    const std::vector<std::string> corner = {
        "............", "............", "............", "............", "............", ".....#......",
    };
    // nextClear is the first clear pixel after entry, not the far side of the logo: across the
    // ring, row 3 is entered at x 3 and is already clear at x 4, inside the ring. The start's y of
    // 3.7 counts as row 3. A line that ends while still on the logo leaves nextClear at (0, 0).
    const struct {
        const char* what;
        // A reference to one of the masks above, which must outlive the table.
        const std::vector<std::string>& rows;
        Vec2 start, end;
        IntVec2 firstOpaque, nextClear;
    } cases[] = {
        {"across the ring", ring, Vec2(0, 3.7f), Vec2(12, 3), IntVec2(3, 3), IntVec2(4, 3)},
        {"back across the ring", ring, Vec2(12, 3), Vec2(0, 3), IntVec2(8, 3), IntVec2(7, 3)},
        {"down through the top", ring, Vec2(5, 0), Vec2(5, 6), IntVec2(5, 2), IntVec2(5, 3)},
        {"a mask without logo", blank, Vec2(0, 0), Vec2(12, 6), IntVec2(0, 0), IntVec2(0, 0)},
        {"missing the logo", ring, Vec2(0, 1), Vec2(12, 1), IntVec2(0, 0), IntVec2(0, 0)},
        // The rows and columns on the mask's border are never looked at.
        {"along the border", edgeToEdge, Vec2(0, 0), Vec2(12, 0), IntVec2(0, 0), IntVec2(0, 0)},
        {"leaving while opaque", edgeToEdge, Vec2(0, 2), Vec2(12, 2), IntVec2(1, 2), IntVec2(0, 0)},
        // Equal differences step along y; the end pixel itself is not visited.
        {"diagonal", edgeToEdge, Vec2(0, 0), Vec2(5, 5), IntVec2(1, 1), IntVec2(0, 0)},
        {"end pixel", corner, Vec2(0, 0), Vec2(5, 5), IntVec2(0, 0), IntVec2(0, 0)},
        {"a point", ring, Vec2(5, 2), Vec2(5, 2), IntVec2(0, 0), IntVec2(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap mask;
        maskFrom(mask, c.rows);
        LogoBoltSet set;
        set.mask = &mask;
        LogoBolt bolt;
        // Neither value is an expected result, so a case expecting (0, 0) proves that the scan
        // resets both fields instead of leaving what an earlier scan stored.
        bolt.firstOpaque = IntVec2(7, 7);
        bolt.nextClear = IntVec2(7, 7);
        bolt.start = c.start;
        bolt.end = c.end;
        scanOpaqueSpan(set, bolt);
        EXPECT_EQ(bolt.firstOpaque.x, c.firstOpaque.x);
        EXPECT_EQ(bolt.firstOpaque.y, c.firstOpaque.y);
        EXPECT_EQ(bolt.nextClear.x, c.nextClear.x);
        EXPECT_EQ(bolt.nextClear.y, c.nextClear.y);
    }

    // An idle set (no mask) finds nothing.
    LogoBoltSet idle;
    LogoBolt bolt;
    // Gives the line some length, so that it is the absent mask and not an empty line that ends
    // the scan.
    bolt.end = Vec2(10, 10);
    scanOpaqueSpan(idle, bolt);
    EXPECT_EQ(bolt.firstOpaque, IntVec2(0, 0));
}

TEST(LogoBoltSet, DefaultsAndClear) {
    LogoBoltSet set;
    EXPECT_EQ(set.mask, nullptr);
    EXPECT_EQ(set.stamp, nullptr);
    EXPECT_EQ(set.minSpeed, 100);
    EXPECT_EQ(set.maxSpeed, 200);
    EXPECT_EQ(set.depth, 5);
    EXPECT_EQ(set.spacing, 4.0f);
    EXPECT_EQ(set.boltCount, 10);
    EXPECT_EQ(set.bolts.growBy, 1);
    Bitmap mask;
    ASSERT_TRUE(mask.create(4, 4));
    set.mask = &mask;
    // Gives the array a block of its own, so that the null items below shows clear() let go of the
    // memory and did not just set the count to 0.
    ASSERT_TRUE(set.bolts.setSize(3, false));
    set.clear();
    EXPECT_EQ(set.mask, nullptr);
    EXPECT_EQ(set.bolts.count, 0);
    EXPECT_EQ(set.bolts.items, nullptr);
}

} // namespace
