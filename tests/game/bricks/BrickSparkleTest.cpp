// The brick sparkle: the timer runs only at 30 frames per second or more and while play is
// not paused; when it runs out a random plain brick glints with the first spark animation,
// and the next glint comes sooner while five or more plain bricks are left.
#include "PlayTestWorld.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "game/bricks/BrickSparkle.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/Prototypes.h"

#include <algorithm>
#include <vector>

namespace {

// Calls sparkleBricks directly on a world of metal, plain and glass bricks and judges it by what
// it leaves behind: the OBJ_EFFECT objects in the world list and the new value of sparkleTimer.
// Both are global state, so the fixture sets the timer on entry and resets it on exit, and the
// tests delete the sparks of one call before they count those of the next. Expected random choices
// come from seeding the generator, drawing once, and seeding it again before the call.
class BrickSparkleTest : public PlayTestWorld {
protected:
    BrickSparkleTest() {
        world.writeImage("effects\\sparkletest00.bmp", 6, 4, 0xFFFFFF);
        sparkPrototypes[0].loadFrames("effects\\sparkletest00.bmp", 1, 25, 1, 0, true);
        gameSession.sparkEffects = 1;
        sparkleTimer = 0;
    }
    ~BrickSparkleTest() override {
        // The world goes first, so that no spark sharing the prototype's bitmaps is still listed
        // when the animation is reset.
        GameTestWorld::clearWorld();
        sparkPrototypes[0].resetAnimation();
        sparkleTimer = 0;
    }

    // n plain bricks between metal and glass ones; the plain ones in world-list order.
    static std::vector<const Brick*> addPlainBricks(int n) {
        for (int i = 0; i < n; ++i) {
            addBrick(100 + 30 * i, 300, 25, 14, BRICK_METAL);
            addBrick(100 + 30 * i, 320, 25, 14, BRICK_PLAIN);
            addBrick(100 + 30 * i, 340, 25, 14, BRICK_GLASS);
        }
        // The list is read back instead of noting the bricks as they are added, so index k here is
        // the k-th plain brick met on a walk from worldHead.
        std::vector<const Brick*> plain;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_BRICK && o->subtype == BRICK_PLAIN)
                plain.push_back(static_cast<const Brick*>(o));
        }
        return plain;
    }

    static std::vector<AnimatedSprite*> sparks() {
        std::vector<AnimatedSprite*> found;
        for (GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_EFFECT)
                found.push_back(static_cast<AnimatedSprite*>(o));
        }
        return found;
    }

    static void deleteSparks() {
        // sparks() returns its own vector, so deleting an object does not break a walk along the
        // next pointers.
        for (AnimatedSprite* s : sparks())
            deleteObject(s);
    }
};

TEST_F(BrickSparkleTest, ARandomPlainBrickGlintsWithTheFirstSparkAnimation) {
    const std::vector<const Brick*> plain = addPlainBricks(3);
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        crtSrand(seed);
        // This draw foretells the choice: the remainder by 3 is an index into the plain bricks.
        // Seeding again below makes sparkleBricks receive the same number as its first draw.
        const Brick& expected = *plain[crtRand() % 3];
        crtSrand(seed);
        // With 0.005 s left, a step of 0.01 s takes the timer below zero, so this one call must
        // glint.
        sparkleTimer = 0.005f;
        sparkleBricks(0.01f);
        const std::vector<AnimatedSprite*> found = sparks();
        ASSERT_EQ(found.size(), 1u);
        const AnimatedSprite& spark = *found[0];
        EXPECT_EQ(spark.frames[0].bitmap, sparkPrototypes[0].frames[0].bitmap);
        EXPECT_FLOAT_EQ(spark.x, expected.x - scaleX(2));
        EXPECT_FLOAT_EQ(spark.y, expected.y + scaleY(5));
        EXPECT_FLOAT_EQ(spark.vx, 0);
        EXPECT_FLOAT_EQ(spark.vy, 0);
        EXPECT_FLOAT_EQ(spark.secondsPerFrame, 1.0f / 20);
        deleteSparks();
    }
}

TEST_F(BrickSparkleTest, TheNextGlintComesLaterWithFewPlainBricks) {
    // Four and five plain bricks sit on either side of the limit: up to four the new wait lies
    // between 2 and 5 seconds, from five on between 0 and 3.
    struct Case {
        int plainBricks;
        float low, high;
    } cases[] = {{1, 2, 5}, {4, 2, 5}, {5, 0, 3}, {9, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plainBricks);
        GameTestWorld::clearWorld();
        addPlainBricks(c.plainBricks);
        // Both starting values lie outside the two ranges, so the first sample replaces them.
        float lowest = 10, highest = -10;
        // Both ranges are 3 wide, so 300 evenly spread draws put about ten into each outer 0.1,
        // enough for the checks that the ends are reached.
        for (int i = 0; i < 300; ++i) {
            sparkleTimer = 0;
            sparkleBricks(0.01f);
            lowest = std::min(lowest, sparkleTimer);
            highest = std::max(highest, sparkleTimer);
            deleteSparks();
        }
        EXPECT_GE(lowest, c.low);
        EXPECT_LE(highest, c.high);
        // The whole range is used.
        EXPECT_LT(lowest, c.low + 0.1f);
        EXPECT_GT(highest, c.high - 0.1f);
    }
}

TEST_F(BrickSparkleTest, WithoutPlainBricksNothingGlintsAndNoNumberIsDrawn) {
    addBrick(100, 300, 25, 14, BRICK_METAL);
    addBrick(140, 300, 25, 14, BRICK_DIRT);
    crtSrand(9);
    const int firstDraw = crtRand();
    crtSrand(9);
    sparkleTimer = 0;
    sparkleBricks(0.25f);
    sparkleBricks(0.25f);
    EXPECT_FLOAT_EQ(sparkleTimer, -0.5f); // still run out: the count is made every frame
    EXPECT_TRUE(sparks().empty());
    // Equal to the first draw after seed 9, which shows that neither call took a number from the
    // generator.
    EXPECT_EQ(crtRand(), firstDraw);
}

TEST_F(BrickSparkleTest, TheTimerRunsAtThirtyFramesPerSecondOrMoreAndUnpaused) {
    addPlainBricks(2);
    // 29.9 and 30 frames per second test the limit from both sides, and 60 with the pause set
    // shows that speed alone is not enough.
    struct Case {
        float fps;
        uint8_t paused;
        bool runs;
    } cases[] = {{29.9f, 0, false}, {0, 0, false}, {60, 1, false}, {30, 0, true}, {60, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        currentFps = c.fps;
        gameSession.gamePaused = c.paused;
        sparkleTimer = 1.0f;
        sparkleBricks(0.25f);
        EXPECT_FLOAT_EQ(sparkleTimer, c.runs ? 0.75f : 1.0f);
        // Run out: glints only when running.
        sparkleTimer = -0.1f;
        // The timer is already below zero here, so a gate that only stopped the countdown and
        // still let the glint through would fail.
        sparkleBricks(0.25f);
        EXPECT_EQ(sparks().size(), c.runs ? 1u : 0u);
        deleteSparks();
    }
    gameSession.gamePaused = 0;
}

} // namespace
