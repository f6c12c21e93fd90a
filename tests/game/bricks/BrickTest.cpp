// Bricks: the code table through the rows that carry rules, item eligibility and the codes a
// level needs destroyed, sequence numbering and ghost periods.
#include "GameTestWorld.h"
#include "LevelTestImages.h"

#include "framework/CrtRandom.h"
#include "game/bricks/Brick.h"
#include "game/world/WorldList.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <set>

using namespace leveltest;

namespace {
// Gives bricks their codes, through setCode on local objects or createBrick for ones in the world
// list, and checks the fields that follow: type, hit points, images, timers and sequence number.
// Item eligibility and the need to be destroyed are asked of free functions that take just a code
// or a type. The level images must be cached before a code is set, because the tests compare
// bitmap pointers with the cache. The generator starts from a fixed seed, so the random parts
// repeat from run to run.
class BrickTest : public testing::Test {
protected:
    BrickTest() {
        cacheLevelImages(world);
        crtSrand(1);
    }
    GameTestWorld world;
};

// Returns the cache's own pointer, so comparing with it proves that a brick shares that bitmap and
// not merely one that looks alike. A failed lookup is recorded under the image's name and the test
// goes on.
Bitmap* cached(const std::string& name) {
    Bitmap* bitmap = nullptr;
    EXPECT_TRUE(getImage(name.c_str(), &bitmap)) << name;
    return bitmap;
}

// A seed whose first draw is 0.
uint32_t seedDrawingZeroFirst() {
    // Seeds are tried upwards until one gives 0. The generator is then seeded again, because the
    // trial used up that 0 and the caller's code has to be the one to draw it. The loop has no
    // other way out.
    for (uint32_t seed = 0;; ++seed) {
        crtSrand(seed);
        if (crtRand() == 0) {
            crtSrand(seed);
            return seed;
        }
    }
}
} // namespace

TEST_F(BrickTest, CodeRowsThatCarryRules) {
    // The carries column is checked against the code and not the type: codes 0 and 80 both become
    // BRICK_PLAIN with one hit point, yet only code 0 can carry an item.
    struct Case {
        int code;
        int type;
        int hits;
        int frames; // 0: single image
        const char* firstImage;
        bool keyed;
        bool runsByTime;
        bool carries;
    };
    const Case cases[] = {
        {0, BRICK_PLAIN, 1, 0, "bricks\\b_blued.bmp", true, true, true},
        {20, BRICK_PLAIN, 1, 0, "bricks\\b_cyanl.bmp", true, true, true},
        {21, BRICK_METAL, 100, 0, "bricks\\b_mgold.bmp", false, true, false},
        {29, BRICK_METAL, 100, 0, "bricks\\b_mskyblue.bmp", false, true, false},
        {30, BRICK_LIQUID_RED, 1, 30, "bricks\\b_lred0000.bmp", true, true, false},
        {37, BRICK_GLOW, 6, 6, "bricks\\b_bglow00.bmp", true, false, true},
        {58, BRICK_BOUNCE_SLOW_METAL, 100, 0, "bricks\\b_bounce_slow_metal.bmp", true, true, false},
        {59, BRICK_BOUNCE_FAST_METAL, 100, 0, "bricks\\b_bounce_fast_metal.bmp", true, true, false},
        {64, BRICK_SLOT, 1, 6, "bricks\\b_slot00.bmp", true, false, false},
        {65, BRICK_WINDOW, 1, 6, "bricks\\b_window00.bmp", true, false, false},
        {66, BRICK_SEQUENCE, 1, 3, "bricks\\b_seq00.bmp", true, false, false},
        // 80 and above: code 0's row, the code kept.
        {80, BRICK_PLAIN, 1, 0, "bricks\\b_blued.bmp", true, true, false},
        {500, BRICK_PLAIN, 1, 0, "bricks\\b_blued.bmp", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Brick brick;
        brick.setPosition(200, 300);
        brick.setCode(c.code);
        EXPECT_EQ(brick.code, c.code);
        EXPECT_EQ(brick.subtype, c.type);
        EXPECT_EQ(brick.hitPoints, c.hits);
        EXPECT_EQ(brick.animateContinuously, c.runsByTime ? 1 : 0);
        EXPECT_EQ(canCarryItem(c.code), c.carries);
        EXPECT_FLOAT_EQ(brick.width, BRICK_IMAGE_WIDTH);
        EXPECT_FLOAT_EQ(brick.height, BRICK_IMAGE_HEIGHT);
        // The position was set before the code, and setCode must keep it as the home position.
        EXPECT_FLOAT_EQ(brick.homeX, 200);
        EXPECT_FLOAT_EQ(brick.homeY, 300);
        if (c.frames == 0) {
            // A brick with a single image has no animation object and draws from its own sprite,
            // so code that reads animation has to test for null first.
            EXPECT_EQ(brick.animation, nullptr);
            EXPECT_EQ(brick.sprite.bitmap, cached(c.firstImage));
            EXPECT_EQ(brick.sprite.masked, c.keyed ? 1 : 0);
            EXPECT_EQ(&brick.currentSprite(), &brick.sprite);
        } else {
            ASSERT_NE(brick.animation, nullptr);
            EXPECT_FLOAT_EQ(brick.animation->frameCount, static_cast<float>(c.frames));
            EXPECT_EQ(brick.animation->frames[0].bitmap, cached(c.firstImage));
            // The last frame is checked as well as the first, which catches a wrong count or file
            // number: code 30 has 30 frames, so index 29 is compared with the image numbered 29.
            EXPECT_EQ(brick.animation->frames[c.frames - 1].bitmap,
                      cached(frameName(c.firstImage, c.frames - 1)));
            EXPECT_EQ(brick.animation->frames[0].masked, 1);
            EXPECT_EQ(brick.animation->loopLimit, 0);
            EXPECT_FLOAT_EQ(brick.animation->startPause, 1.0f);
            // Compared through currentFrame and not frame 0, since a slot brick begins on a random
            // frame.
            EXPECT_EQ(&brick.currentSprite(), &brick.animation->frames[brick.animation->currentFrame]);
        }
    }
}

TEST_F(BrickTest, SlotStartsOnARandomFrameAndWindowStaysClosedFiveToTenSeconds) {
    // A set keeps distinct frames only, so a size above 1 after 40 slots proves that the start
    // varies.
    std::set<int> startFrames;
    for (int i = 0; i < 40; ++i) {
        Brick slot;
        slot.setCode(64);
        ASSERT_GE(slot.animation->currentFrame, 0);
        ASSERT_LT(slot.animation->currentFrame, 6);
        startFrames.insert(slot.animation->currentFrame);
        Brick window;
        window.setCode(65);
        // A closed window's timer is negative and counts up towards 0, where it opens, so -10 to
        // -5 means five to ten seconds shut.
        EXPECT_LE(window.stateTimer, -5.0f);
        EXPECT_GE(window.stateTimer, -10.0f);
    }
    EXPECT_GT(startFrames.size(), 1u);
}

TEST_F(BrickTest, ItemEligibilityAtTheRangeEnds) {
    // The codes stand in pairs across the range ends: 20 may carry and 21 may not, 31 may not and
    // 32 may, 45 may and 46 may not, and likewise at 52/53, 55/56, 59/60, 63/64, 69/70 and 75/76.
    const std::set<int> eligible = {0, 20, 32, 45, 53, 55, 60, 63, 70, 75};
    const std::set<int> notEligible = {21, 29, 30, 31, 46, 52, 56, 59, 64, 69, 76, 79, 80};
    for (int code : eligible)
        EXPECT_TRUE(canCarryItem(code)) << code;
    for (int code : notEligible)
        EXPECT_FALSE(canCarryItem(code)) << code;
}

TEST_F(BrickTest, OnlyMetalSlotKeyAndSwitchTypesNeedNotBeDestroyed) {
    const std::set<int> optional = {BRICK_METAL, BRICK_BOUNCE_FAST_METAL, BRICK_BOUNCE_SLOW_METAL, BRICK_SLOT,
                                    BRICK_KEY,   BRICK_SWITCH_A,          BRICK_SWITCH_B};
    // Going through the type values one by one also catches a type wrongly treated as optional,
    // which a check of the set's members alone would miss.
    for (int type = 0; type <= BRICK_SEQUENCE; ++type)
        EXPECT_EQ(mustBeDestroyed(type), optional.count(type) == 0) << type;
}

TEST_F(BrickTest, SequenceBricksAreNumberedInTheOrderTheyAreBuilt) {
    Brick* first = createBrick(100, 300, 66, -1);
    // A plain brick between two sequence bricks must not use up a number, so the next one still
    // gets 2.
    createBrick(140, 300, 0, -1);
    // The last argument, 3, is the carried item and has no bearing on the sequence number.
    Brick* second = createBrick(180, 300, 66, 3);
    Brick* third = createBrick(220, 300, 66, -1);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(first->sequenceNumber, 1);
    EXPECT_EQ(second->sequenceNumber, 2);
    EXPECT_EQ(third->sequenceNumber, 3);
    EXPECT_EQ(second->carriedItem, 3);
    EXPECT_TRUE(isObjectAlive(third));
}

// The state timer starts at twice the period: code 54 has a period of 3 and a timer of 6, code 55
// has 7 and 14. Code 53 draws its period at random, above 0 and up to 6 at first.
TEST_F(BrickTest, GhostPeriodsByCode) {
    Brick slow, fast;
    slow.setCode(54);
    fast.setCode(55);
    EXPECT_FLOAT_EQ(slow.ghostPeriod, 3);
    EXPECT_FLOAT_EQ(slow.stateTimer, 6);
    EXPECT_FLOAT_EQ(fast.ghostPeriod, 7);
    EXPECT_FLOAT_EQ(fast.stateTimer, 14);
    for (int i = 0; i < 50; ++i) {
        Brick random;
        random.setCode(53);
        EXPECT_GT(random.ghostPeriod, 0);
        EXPECT_LE(random.ghostPeriod, 6);
        EXPECT_FLOAT_EQ(random.stateTimer, 2 * random.ghostPeriod);
        // A later reset with false draws from the narrower range of 3 to 6.
        random.resetGhostTimer(false);
        EXPECT_GE(random.ghostPeriod, 3);
        EXPECT_LE(random.ghostPeriod, 6);
    }
}

// A first draw of 0 would make the random ghost's period 0, and its fade a division by zero.
TEST_F(BrickTest, RandomGhostPeriodIsNeverZero) {
    seedDrawingZeroFirst();
    Brick ghost;
    ghost.setCode(53);
    // The draw of 0 is replaced by 0.1 s, and the timer follows as twice that.
    EXPECT_FLOAT_EQ(ghost.ghostPeriod, 0.1f);
    EXPECT_FLOAT_EQ(ghost.stateTimer, 0.2f);
    // Its fade stays a number: drawn at the fade's midpoint it leaves the screen untouched,
    // drawn solid it shows.
    ghost.setPosition(300, 240);
    // The timer counts down from 0.2 and the fade fills the last 0.1, so 0.05 is its midpoint,
    // where the brick is invisible.
    ghost.stateTimer = 0.05f;
    ghost.draw(255);
    EXPECT_EQ(screenBitmap.getPixel(300, 240), 0u);
    ghost.stateTimer = 0.2f;
    ghost.draw(255);
    EXPECT_EQ(screenBitmap.getPixel(300, 240), brickColour(53, 0));
}
