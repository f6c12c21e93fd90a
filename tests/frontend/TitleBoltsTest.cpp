// A title frame of one logo bolt set over a small mask: filling the set, re-placing a bolt
// that misses the logo, pulling ends to the pointer, drawing only the bolts that cross the
// logo, and a set that rests while its bolts cannot be allocated.
#include "frontend/TitleBolts.h"

#include "framework/Allocation.h"
#include "framework/CrtRandom.h"
#include "graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The set lies at (100, 50); its mask is 64 x 20 with the logo in columns 20 to 43.
constexpr int SET_X = 100;
constexpr int SET_Y = 50;

class TitleBolts : public ::testing::Test {
protected:
    void SetUp() override {
        crtSrand(7);
        ASSERT_TRUE(mask.create(64, 20));
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                mask.pixels[y * mask.width + x] = x >= 20 && x < 44 ? 0x00FFFFFF : 0;
        ASSERT_TRUE(stamp.create(3, 3));
        stamp.fill(0x00202020);
        ASSERT_TRUE(target.create(240, 120));
        target.fill(0);
        set.mask = &mask;
        set.stamp = &stamp;
        set.x = SET_X;
        set.y = SET_Y;
        set.boltCount = 1;
        set.minSpeed = 20;
        set.maxSpeed = 50;
        set.spacing = 2.0f;
    }
    void TearDown() override { setAllocationFailureCountdown(0); }

    // Fills the set, then lays bolt i across the mask from (0, row) to (64, row), standing.
    void layAcross(int i, int row) {
        if (set.bolts.count < set.boltCount) {
            ASSERT_EQ(updateLogoBoltSet(set, Vec2(-1000, -1000), 40, 0.0f), 0);
        }
        LogoBolt& bolt = *set.bolts.at(i);
        bolt.start = Vec2(0, static_cast<float>(row));
        bolt.end = Vec2(64, static_cast<float>(row));
        bolt.startDrift = bolt.endDrift = Vec2(0, 0);
    }
    // Where the bolt's lightning starts and ends on the screen.
    static Vec2 lightningStart(const LogoBolt& bolt) {
        return bolt.bolt.root.start + Vec2(bolt.bolt.halfWidth, bolt.bolt.halfHeight);
    }
    static Vec2 lightningEnd(const LogoBolt& bolt) {
        return bolt.bolt.root.end + Vec2(bolt.bolt.halfWidth, bolt.bolt.halfHeight);
    }
    int litPixels() const {
        int n = 0;
        for (int i = 0; i < target.width * target.height; ++i)
            n += (target.pixels[i] & 0xFFFFFF) != 0 ? 1 : 0;
        return n;
    }

    Bitmap mask;
    Bitmap stamp;
    Bitmap target;
    LogoBoltSet set;
};

TEST_F(TitleBolts, TheFirstFrameFillsTheSetWithBoltsPlacedOnTheMasksEdges) {
    set.boltCount = 6;
    EXPECT_EQ(updateLogoBoltSet(set, Vec2(-1000, -1000), 40, 0.0f), 0);
    ASSERT_EQ(set.bolts.count, 6);
    for (int i = 0; i < set.bolts.count; ++i) {
        const LogoBolt& bolt = *set.bolts.at(i);
        for (const Vec2 p : {bolt.start, bolt.end}) {
            const bool onEdge = p.x == 0 || p.x == 64 || p.y == 0 || p.y == 20;
            EXPECT_TRUE(onEdge) << i << ": (" << p.x << ", " << p.y << ")";
        }
        EXPECT_EQ(bolt.bolt.stampBitmap, &stamp);
        EXPECT_EQ(bolt.bolt.spacing, 2.0f);
    }
    // A full set is not placed again.
    const Vec2 start = set.bolts.at(0)->start;
    updateLogoBoltSet(set, Vec2(-1000, -1000), 40, 0.0f);
    EXPECT_EQ(set.bolts.at(0)->start.x, start.x);
    EXPECT_EQ(set.bolts.at(0)->start.y, start.y);
}

TEST_F(TitleBolts, EndsDriftAndTheLightningRunsOverTheLogoOnly) {
    layAcross(0, 10);
    set.bolts.at(0)->startDrift = Vec2(0, 4);
    set.bolts.at(0)->endDrift = Vec2(0, 4);
    EXPECT_EQ(updateLogoBoltSet(set, Vec2(-1000, -1000), 40, 0.5f), 0);
    const LogoBolt& bolt = *set.bolts.at(0);
    EXPECT_EQ(bolt.start.y, 12.0f);
    EXPECT_EQ(bolt.firstOpaque, IntVec2(20, 12));
    EXPECT_EQ(bolt.nextClear, IntVec2(44, 12));
    EXPECT_EQ(lightningStart(bolt).x, SET_X + 20.0f);
    EXPECT_EQ(lightningStart(bolt).y, SET_Y + 12.0f);
    EXPECT_EQ(lightningEnd(bolt).x, SET_X + 44.0f);

    // The stamps lie between the ends, give or take the jags and the stamp's size.
    drawLogoBoltSet(set, target);
    EXPECT_GT(litPixels(), 0);
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            if ((target.pixels[y * target.width + x] & 0xFFFFFF) != 0) {
                ASSERT_TRUE(x >= SET_X + 14 && x <= SET_X + 50) << x << ", " << y;
            }
}

TEST_F(TitleBolts, AnEndCloserThanTheRadiusIsPulledToThePointer) {
    // The bolt's ends lie at a = (120, 60) and b = (144, 60).
    struct Case {
        Vec2 pointer;
        int pulled; // 0 none, 1 a, 2 b
    };
    const Case cases[] = {
        {Vec2(120, 99), 1},  // 39 below a
        {Vec2(120, 100), 0}, // 40 below a: not closer than the radius
        {Vec2(144, 99), 2},  // 39 below b
        {Vec2(132, 60), 1},  // close to both: a only
        {Vec2(10, 10), 0},
    };
    for (const Case& c : cases) {
        layAcross(0, 10);
        EXPECT_EQ(updateLogoBoltSet(set, c.pointer, 40, 0.0f), c.pulled != 0 ? 1 : 0) << c.pointer.x;
        const LogoBolt& bolt = *set.bolts.at(0);
        const Vec2 a = c.pulled == 1 ? c.pointer : Vec2(120, 60);
        const Vec2 b = c.pulled == 2 ? c.pointer : Vec2(144, 60);
        EXPECT_EQ(lightningStart(bolt).x, a.x) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_EQ(lightningStart(bolt).y, a.y) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_EQ(lightningEnd(bolt).x, b.x) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_EQ(lightningEnd(bolt).y, b.y) << c.pointer.x << ", " << c.pointer.y;
    }

    // Every bolt counts its own end.
    set.boltCount = 4;
    set.bolts.clear();
    for (int i = 0; i < 4; ++i)
        layAcross(i, 10);
    EXPECT_EQ(updateLogoBoltSet(set, Vec2(120, 70), 40, 0.0f), 4);
}

TEST_F(TitleBolts, ABoltThatMissesTheLogoIsPlacedAnewTheSameFrame) {
    // Above the logo's rows: the line runs along row 0, outside the scanned inside.
    layAcross(0, 0);
    updateLogoBoltSet(set, Vec2(-1000, -1000), 40, 0.0f);
    const LogoBolt& bolt = *set.bolts.at(0);
    EXPECT_FALSE(bolt.start.y == 0 && bolt.end.y == 0 && bolt.start.x == 0 && bolt.end.x == 64)
        << "the bolt stayed where it missed the logo";
    // The new place's span, as the scan finds it.
    LogoBolt scanned = bolt;
    scanOpaqueSpan(set, scanned);
    EXPECT_EQ(scanned.firstOpaque, bolt.firstOpaque);
    EXPECT_EQ(scanned.nextClear, bolt.nextClear);
}

TEST_F(TitleBolts, OverAMaskWithoutLogoNothingIsDrawnOrPulled) {
    mask.fill(0);
    set.boltCount = 5;
    for (int frame = 0; frame < 3; ++frame) {
        // The pointer on the set's corner, where the ends of a bolt that misses lie.
        EXPECT_EQ(updateLogoBoltSet(set, Vec2(SET_X, SET_Y), 40, 1.0f / 60), 0);
        drawLogoBoltSet(set, target);
    }
    EXPECT_EQ(set.bolts.count, 5);
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(TitleBolts, AnIdleSetIsLeftAlone) {
    set.mask = nullptr;
    EXPECT_EQ(updateLogoBoltSet(set, Vec2(SET_X, SET_Y), 40, 0.0f), 0);
    EXPECT_EQ(set.bolts.count, 0);
    drawLogoBoltSet(set, target);
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(TitleBolts, ASetWhoseBoltsCannotBeAllocatedRestsForTheFrame) {
    set.boltCount = 3;
    setAllocationFailureCountdown(1);
    EXPECT_EQ(updateLogoBoltSet(set, Vec2(SET_X + 20, SET_Y + 10), 40, 0.0f), 0);
    EXPECT_EQ(set.bolts.count, 0);
    drawLogoBoltSet(set, target);
    EXPECT_EQ(litPixels(), 0);

    // The next frame has the memory.
    setAllocationFailureCountdown(0);
    updateLogoBoltSet(set, Vec2(-1000, -1000), 40, 0.0f);
    EXPECT_EQ(set.bolts.count, 3);
}

TEST_F(TitleBolts, ClearingFreesTheBoltsAndIdlesTheSet) {
    set.boltCount = 4;
    updateLogoBoltSet(set, Vec2(-1000, -1000), 40, 0.0f);
    ASSERT_EQ(set.bolts.count, 4);
    set.clear();
    EXPECT_EQ(set.bolts.count, 0);
    EXPECT_EQ(set.bolts.items, nullptr);
    EXPECT_EQ(set.mask, nullptr);
}

} // namespace
