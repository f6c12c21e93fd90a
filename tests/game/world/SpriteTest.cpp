// Image and animated sprites: loading by name through the image cache from real BMP files,
// frame naming, the stub fallback, timing, and drawing a small world into the back buffer.
#include "GameTestWorld.h"

#include "frontend/state/GameSession.h"
#include "game/world/AnimatedSprite.h"
#include "game/play/GameMode.h"
#include "game/world/ImageSprite.h"
#include "game/items/PowerItemType.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
// The expectation reports a failed lookup by name and lets the test go on with the pointer, which
// starts out null. Tests compare the result by address, so a match proves that the sprite holds
// the cache's own bitmap and not a second one with equal pixels.
Bitmap* cached(const char* name) {
    Bitmap* bitmap = nullptr;
    EXPECT_TRUE(getImage(name, &bitmap)) << name;
    return bitmap;
}

// Goes through the same lookup as any other image, so comparing with it tells the fallback bitmap
// apart from a null pointer and from a leftover of an earlier load.
Bitmap* stubImage() {
    return cached("gui\\stub.bmp");
}

// GoogleTest builds a new fixture for each test, so the world is set up before the body runs and
// torn down after it. Cached images can outlive that, which is why a test that needs particular
// pixels writes files under names of its own.
class SpriteTest : public testing::Test {
protected:
    GameTestWorld world;
};
} // namespace

// The width is odd on purpose: it shows that the centre is rounded down and that the integer image
// size and the float box are both filled from the same bitmap.
TEST_F(SpriteTest, LoadImageTakesSizeAndCentreHotspot) {
    world.writeImage("sprites\\load21x10.bmp", 21, 10, 0x123456);
    ImageSprite sprite;
    EXPECT_TRUE(sprite.loadImage("sprites\\load21x10.bmp", true));
    EXPECT_EQ(sprite.bitmap, cached("sprites\\load21x10.bmp"));
    EXPECT_EQ(sprite.imageWidth, 21);
    EXPECT_EQ(sprite.imageHeight, 10);
    EXPECT_FLOAT_EQ(sprite.width, 21);
    EXPECT_FLOAT_EQ(sprite.height, 10);
    // Half of 21 is 10 in whole pixels and half of 10 is 5, so an odd image has one more column to
    // the right of its hotspot than to the left.
    EXPECT_EQ(sprite.hotspotX, 10);
    EXPECT_EQ(sprite.hotspotY, 5);
    EXPECT_EQ(sprite.masked, 1);
}

// A failed load reports false yet still leaves a bitmap to draw. The size fields belong to a
// successful load and are left alone.
TEST_F(SpriteTest, MissingImageGivesTheStubAndKeepsTheSizes) {
    ImageSprite sprite;
    // Set to something other than the default first, so that the check at the end can tell "left
    // alone" from "reset to 0".
    sprite.width = 3;
    EXPECT_FALSE(sprite.loadImage(String("sprites\\nothing here.bmp"), false));
    EXPECT_EQ(sprite.bitmap, stubImage());
    EXPECT_EQ(sprite.imageWidth, 0);
    EXPECT_EQ(sprite.hotspotX, 0);
    EXPECT_FLOAT_EQ(sprite.width, 3);
}

// The target gets a position, kind and delay that differ from those of the source, so copying one
// field too many would show in the last three checks.
TEST_F(SpriteTest, CopyFromTakesImageAndSizesOnly) {
    world.writeImage("sprites\\copy.bmp", 6, 4, 0x00AA00);
    ImageSprite source, target;
    source.loadImage("sprites\\copy.bmp", true);
    target.setPosition(50, 60);
    target.kind = OBJ_EFFECT;
    target.startDelay = 2;
    target.copyFrom(source);
    EXPECT_EQ(target.bitmap, source.bitmap);
    EXPECT_EQ(target.masked, 1);
    EXPECT_EQ(target.imageWidth, 6);
    // The hotspot comes along with the size: half of the height 4.
    EXPECT_EQ(target.hotspotY, 2);
    EXPECT_FLOAT_EQ(target.height, 4);
    EXPECT_FLOAT_EQ(target.x, 50);
    EXPECT_EQ(target.kind, OBJ_EFFECT);
    EXPECT_FLOAT_EQ(target.startDelay, 2);
}

// "0000" names replace its last two digits, other names their "00".
TEST_F(SpriteTest, FrameNaming) {
    // The pattern is itself the name of frame 0; the later names are derived from it by counting
    // up the replaced digits.
    struct Case {
        const char* pattern;
        const char* frameNames[3];
    };
    // In the last pattern the 5 is part of the name: only the "00" after it counts, so frame 2 is
    // aspark502.
    const Case cases[] = {
        {"anim\\ball0000.bmp", {"anim\\ball0000.bmp", "anim\\ball0001.bmp", "anim\\ball0002.bmp"}},
        {"anim\\elec00.bmp", {"anim\\elec00.bmp", "anim\\elec01.bmp", "anim\\elec02.bmp"}},
        {"anim\\aspark500.bmp", {"anim\\aspark500.bmp", "anim\\aspark501.bmp", "anim\\aspark502.bmp"}},
    };
    for (const Case& c : cases) {
        // Every frame gets its own size and colour. Frame 2 is 6 x 4, for instance, so a file
        // loaded into the wrong slot is caught by its width as well as by its address.
        for (int i = 0; i < 3; ++i)
            world.writeImage(c.frameNames[i], 4 + i, 2 + i, 0x010101u * static_cast<uint32_t>(i + 1));
        AnimatedSprite anim;
        anim.loadFrames(c.pattern, 3, 25, 2, 0.5f, true);
        SCOPED_TRACE(c.pattern);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(anim.frames[i].bitmap, cached(c.frameNames[i])) << i;
            EXPECT_EQ(anim.frames[i].imageWidth, 4 + i);
            // Each frame keeps its own hotspot, here 2, 2 and 3 for the widths 4, 5 and 6, so
            // frames of different sizes stay centred on the same position.
            EXPECT_EQ(anim.frames[i].hotspotX, (4 + i) >> 1);
            EXPECT_EQ(anim.frames[i].masked, 1);
        }
        // The slot behind the last frame stays null; the load fills no more slots than it was
        // asked for.
        EXPECT_EQ(anim.frames[3].bitmap, nullptr);
        EXPECT_FLOAT_EQ(anim.frameCount, 3);
        // The rate is passed in frames per second but stored as its inverse: 25 becomes 0.04 s.
        EXPECT_FLOAT_EQ(anim.secondsPerFrame, 1.0f / 25);
        EXPECT_EQ(anim.loopLimit, 2);
        EXPECT_FLOAT_EQ(anim.startPause, 0.5f);
        // The sprite's box is that of frame 0, 4 x 2, although frame 2 measures 6 x 4.
        EXPECT_FLOAT_EQ(anim.width, 4);
        EXPECT_FLOAT_EQ(anim.height, 2);
    }
}

// File 0001 is left out while 0002 exists. The null in slot 2 therefore means that loading stopped
// at the gap, not that the third file was missing as well.
TEST_F(SpriteTest, MissingFrameFallsBackToTheStubAndStopsLoading) {
    world.writeImage("anim\\gap0000.bmp", 10, 10, 0x111111);
    world.writeImage("anim\\gap0002.bmp", 10, 10, 0x333333);
    AnimatedSprite anim;
    anim.loadFrames("anim\\gap0000.bmp", 3, 10, 0, 0, false);
    EXPECT_EQ(anim.frames[0].bitmap, cached("anim\\gap0000.bmp"));
    EXPECT_EQ(anim.frames[1].bitmap, stubImage());
    EXPECT_EQ(anim.frames[2].bitmap, nullptr);
    // The count stays at the three frames asked for, so an index below frameCount can still name a
    // slot without a bitmap.
    EXPECT_FLOAT_EQ(anim.frameCount, 3);
    // The sprite's box is only set once every frame loaded.
    EXPECT_FLOAT_EQ(anim.width, 0);
}

// Reusing a sprite for a shorter or failed load must not leave old bitmaps in the higher slots,
// where the new animation could show them.
TEST_F(SpriteTest, AFailedReloadLeavesNoFrameOfTheEarlierLoad) {
    for (const char* name : {"anim\\again0000.bmp", "anim\\again0001.bmp", "anim\\again0002.bmp"})
        world.writeImage(name, 10, 10, 0x222222);
    AnimatedSprite anim;
    ASSERT_EQ(anim.loadFrames("anim\\again0000.bmp", 3, 10, 0, 0, false), 3);
    // Proves that slot 2 was really filled by the first load; without this the null check at the
    // end would pass for the wrong reason.
    ASSERT_EQ(anim.frames[2].bitmap, cached("anim\\again0002.bmp"));
    // The result counts the frames that were really loaded. The stub in slot 0 does not count,
    // hence 0.
    EXPECT_EQ(anim.loadFrames("anim\\other0000.bmp", 3, 10, 0, 0, false), 0);
    EXPECT_EQ(anim.frames[0].bitmap, stubImage());
    EXPECT_EQ(anim.frames[1].bitmap, nullptr);
    EXPECT_EQ(anim.frames[2].bitmap, nullptr);
}

// A refusal happens before anything is stored: the loop limit stays 0 although 1 was passed. The
// second half pins the largest count that is accepted, 31.
TEST_F(SpriteTest, LoadFramesRefusesTooManyFramesAndNamesWithoutDigits) {
    world.writeImage("anim\\many0000.bmp", 4, 4, 0x222222);
    world.writeImage("anim\\plain.bmp", 4, 4, 0x222222);
    // Both files exist, so the refusal can only come from the count of 32 or from the missing
    // "00", never from a failed image lookup.
    for (auto [name, count] : {std::pair{"anim\\many0000.bmp", 32}, std::pair{"anim\\plain.bmp", 1}}) {
        AnimatedSprite anim;
        anim.loadFrames(name, count, 25, 1, 0, true);
        EXPECT_EQ(anim.frames[0].bitmap, nullptr) << name;
        EXPECT_FLOAT_EQ(anim.frameCount, 0) << name;
        EXPECT_EQ(anim.loopLimit, 0) << name;
    }
    world.writeImage("anim\\thirtyone00.bmp", 2, 2, 0x444444);
    // Starts at 1 because frame 0 was written just above.
    for (int i = 1; i < 31; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "anim\\thirtyone%02d.bmp", i);
        world.writeImage(name, 2, 2, 0x444444);
    }
    AnimatedSprite anim;
    anim.loadFrames("anim\\thirtyone00.bmp", 31, 25, 1, 0, true);
    // With 31 frames the last slot is index 30, so this reaches the upper end of the accepted
    // range.
    EXPECT_EQ(anim.frames[30].bitmap, cached("anim\\thirtyone30.bmp"));
    EXPECT_FLOAT_EQ(anim.width, 2);
}

// Timing needs no bitmaps: the three fields are set by hand and the updates run on them alone.
// Five frames of 0.04 s make a cycle of 0.2 s.
TEST_F(SpriteTest, PlaysOnceAndDiesAfterItsCycle) {
    AnimatedSprite anim;
    anim.frameCount = 5;
    anim.secondsPerFrame = 1.0f / 25;
    anim.loopLimit = 1;
    int frames[8];
    for (int i = 0; i < 8; ++i) {
        anim.update(0.03f);
        frames[i] = anim.currentFrame;
        // Six updates make 0.18 s, still inside the only cycle. The seventh passes 0.2 s; death is
        // checked after the eighth, so the test leaves open which of the two sets it.
        if (i < 6) {
            EXPECT_EQ(anim.dead, 0) << "after " << (i + 1) * 0.03f << " s";
        }
    }
    EXPECT_EQ(anim.dead, 1);
    // 0.03 s into a 0.2 s cycle of 5 frames is frame 0, 0.06 s frame 1, 0.21 s wraps to 0.
    EXPECT_EQ(frames[0], 0);
    // The fourth and eighth updates land on a frame boundary, 0.12 s and 0.24 s, where rounding
    // could give either neighbour, so their frames are not checked.
    EXPECT_EQ(frames[1], 1);
    EXPECT_EQ(frames[4], 3);
    EXPECT_EQ(frames[6], 0);

    // The loop limit is left at 0, which means no limit. A thousand updates of 0.03 s are 30 s, or
    // 150 cycles, and the frame must still lie in range.
    AnimatedSprite endless;
    endless.frameCount = 5;
    endless.secondsPerFrame = 1.0f / 25;
    for (int i = 0; i < 1000; ++i)
        endless.update(0.03f);
    EXPECT_EQ(endless.dead, 0);
    EXPECT_GE(endless.currentFrame, 0);
    EXPECT_LT(endless.currentFrame, 5);
}

// An animation without frames has no cycle: it still moves but never steps its frames.
TEST_F(SpriteTest, AnimationWithoutFramesIsNotStepped) {
    AnimatedSprite anim;
    // The name has no "00", so the load is refused and the frame count and loop limit stay 0. That
    // is also why the sprite does not die although one loop was asked for.
    anim.loadFrames("anim\\no digits.bmp", 3, 25, 1, 0, false);
    anim.vx = 10;
    anim.update(0.1f);
    EXPECT_FLOAT_EQ(anim.x, 1);
    EXPECT_EQ(anim.currentFrame, 0);
    EXPECT_FLOAT_EQ(anim.loopsDone, 0);
    // The cycle is 0 s long here, and wrapping the time by such a length would give NaN, which
    // would then stick in every later update.
    EXPECT_FALSE(std::isnan(anim.timeInCycle));
    EXPECT_EQ(anim.dead, 0);
    // No expectation follows: the check is that drawing a frame without a bitmap comes back.
    anim.draw(255);
}

// The delay counts down in update, while draw only looks at what is left of it. Both sprite types
// are run side by side because each has its own drawing.
TEST_F(SpriteTest, StartDelayHoldsBackMotionAndDrawing) {
    world.writeImage("sprites\\delayed00.bmp", 4, 4, 0xFFFFFF);
    AnimatedSprite anim;
    anim.loadFrames("sprites\\delayed00.bmp", 1, 25, 0, 0, false);
    anim.setPosition(320, 240);
    anim.vx = 100;
    anim.startDelay = 0.5f;
    ImageSprite still;
    still.loadImage("sprites\\delayed00.bmp", false);
    still.setPosition(100, 100);
    still.startDelay = 0.5f;
    // Drawing comes before the update, so the four draws see 0.5, 0.375, 0.25 and 0.125 s left.
    // These values are exact in binary, so the delay ends at exactly 0.
    for (int i = 0; i < 4; ++i) {
        anim.draw(255);
        still.draw(255);
        anim.update(0.125f);
        still.update(0.125f);
    }
    // Four updates of 0.125 s used up the delay: nothing moved, nothing was drawn.
    EXPECT_FLOAT_EQ(anim.x, 320);
    EXPECT_EQ(screenBitmap.getPixel(320, 240), 0u);
    EXPECT_EQ(screenBitmap.getPixel(100, 380), 0u);
    anim.update(0.125f);
    // Only the fifth update moves the sprite: 100 * 0.125 = 12.5. The update that uses up the
    // delay adds no motion of its own.
    EXPECT_FLOAT_EQ(anim.x, 332.5f);
    anim.draw(255);
    // This sprite had four updates and no fifth, so a delay of exactly 0 is already enough to be
    // drawn.
    still.draw(255);
    EXPECT_EQ(screenBitmap.getPixel(332, 240), 0xFFFFFFu);
    EXPECT_EQ(screenBitmap.getPixel(100, 380), 0xFFFFFFu);
}

// Unlike the start delay, the pause stops only the frame clock; the object moves from the first
// update on.
TEST_F(SpriteTest, StartPauseHoldsTheFrameButNotTheMotion) {
    AnimatedSprite anim;
    anim.frameCount = 5;
    anim.secondsPerFrame = 0.1f;
    anim.startPause = 0.15f;
    anim.vy = 10;
    anim.update(0.1f);
    anim.update(0.1f);
    // The first update leaves 0.05 s of the pause. The second is longer than that, but its surplus
    // 0.05 s is dropped and not credited to the cycle.
    EXPECT_FLOAT_EQ(anim.startPause, 0);
    EXPECT_FLOAT_EQ(anim.timeInCycle, 0);
    EXPECT_FLOAT_EQ(anim.y, 2);
    anim.update(0.25f);
    // Counted from 0 after the pause, 0.25 s at 0.1 s per frame is two and a half frames, so index
    // 2.
    EXPECT_EQ(anim.currentFrame, 2);
}

// Stepping by hand wraps at the frame count: 0, 1, 2 and back to 0.
TEST_F(SpriteTest, NextFrameWraps) {
    AnimatedSprite anim;
    anim.frameCount = 3;
    anim.nextFrame();
    anim.nextFrame();
    EXPECT_EQ(anim.currentFrame, 2);
    anim.nextFrame();
    EXPECT_EQ(anim.currentFrame, 0);
    anim.loopLimit = 4;
    anim.loopsDone = 1.5f;
    // The reset also takes the frame count back to 0, so the sprite has to be given frames again
    // before it can play.
    anim.resetAnimation();
    EXPECT_EQ(anim.loopLimit, 0);
    EXPECT_FLOAT_EQ(anim.loopsDone, 0);
    EXPECT_FLOAT_EQ(anim.frameCount, 0);
}

// A small world drawn through the object pass: positions are centres with y up, lower layers
// lie underneath, masked sprites let the background through where their key colour is.
TEST_F(SpriteTest, DrawsASmallWorldIntoTheBackBuffer) {
    // The sizes and positions are chosen so that each sprite's edges fall on known pixels; a
    // screen row is 480 minus y, less half the height for the top.
    world.writeImage("world\\panel.bmp", 40, 20, 0x0000C0);
    world.writeImage("world\\brick.bmp", 10, 10, 0xC00000);
    world.writeKeyedImage("world\\ball.bmp", 6, 6, 0x00C000, 0x00FF00);
    world.writeImage("world\\edge.bmp", 20, 20, 0xC0C0C0);

    // The objects are created on the heap and not deleted here because insertObject hands them to
    // the world list.
    auto* panel = new ImageSprite();
    panel->loadImage("world\\panel.bmp", false);
    panel->setPosition(100, 100); // columns 80..119, rows 370..389
    panel->layer = 5;
    auto* brick = new ImageSprite();
    brick->loadImage("world\\brick.bmp", false);
    brick->setPosition(115, 100); // columns 110..119, rows 375..384, over the panel
    auto* ball = new ImageSprite();
    ball->loadImage("world\\ball.bmp", true);
    ball->setPosition(300, 400); // columns 297..302, rows 77..82; column 297 is key
    ball->layer = 200;
    auto* edge = new ImageSprite();
    edge->loadImage("world\\edge.bmp", false);
    // Unclipped it would cover columns 625..644 and rows 465..484; the screen ends at 639 and 479.
    edge->setPosition(635, 5); // half outside the right and bottom edges: clipped
    auto* anim = new AnimatedSprite();
    world.writeImage("world\\spin00.bmp", 8, 8, 0x404040);
    world.writeImage("world\\spin01.bmp", 8, 8, 0x808080);
    anim->loadFrames("world\\spin00.bmp", 2, 10, 0, 0, false);
    anim->setPosition(400, 240); // columns 396..403, rows 236..243
    // The brick goes in before the panel although it must end up on top, so the layer has to
    // decide the order and not the time of insertion.
    insertObject(brick);
    insertObject(panel);
    insertObject(ball);
    insertObject(edge);
    insertObject(anim);

    // A step of 0 s runs the full pass without moving anything, so the animation still shows frame
    // 0.
    updateAndDrawObjects(0.0f);
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    // Probes sit on corners and just outside them: the panel's column 80 is coloured and column 79
    // is not. The pixel at (297, 80) stays black because the ball's key colour is skipped there.
    const Probe probes[] = {
        {80, 370, 0x0000C0},  {109, 389, 0x0000C0}, {119, 389, 0x0000C0}, {79, 370, 0},         {120, 380, 0},
        {80, 369, 0},         {80, 390, 0},         {110, 375, 0xC00000}, {119, 384, 0xC00000}, {297, 80, 0},
        {298, 77, 0x00C000},  {302, 82, 0x00C000},  {625, 470, 0xC0C0C0}, {639, 479, 0xC0C0C0}, {624, 470, 0},
        {396, 236, 0x404040}, {403, 243, 0x404040},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(screenBitmap.getPixel(p.x, p.y), p.colour) << p.x << "," << p.y;

    // A tenth of a second on, the animation shows its second frame.
    screenBitmap.clear();
    // At 10 frames per second 0.1 s is exactly one frame. The pass updates before it draws, so the
    // new frame shows in this same pass.
    updateAndDrawObjects(0.1f);
    EXPECT_EQ(screenBitmap.getPixel(400, 240), 0x808080u);
}

// Position y 470 is screen row 10; less the hotspot of 2, the sprite starts at row 8, and likewise
// at column 8.
TEST_F(SpriteTest, DrawAlphaAdditiveAndRegion) {
    world.writeImage("draw\\grey.bmp", 4, 4, 0x808080);
    world.writeKeyedImage("draw\\keyed.bmp", 4, 4, 0x204060, 0x00FF00);
    ImageSprite sprite;
    sprite.loadImage("draw\\grey.bmp", false);
    sprite.setPosition(10, 470); // columns 8..11, rows 8..11
    screenBitmap.fill(0x101010);
    sprite.draw(0);
    EXPECT_EQ(screenBitmap.getPixel(8, 8), 0x101010u);
    sprite.drawAdditive(BLEND_ADD);
    // Added per channel: 0x10 from the background plus 0x80 from the sprite.
    EXPECT_EQ(screenBitmap.getPixel(8, 8), 0x909090u);
    EXPECT_EQ(screenBitmap.getPixel(11, 11), 0x909090u);
    EXPECT_EQ(screenBitmap.getPixel(12, 12), 0x101010u);

    // A region is placed by its top-left corner at the position, without the hotspot.
    sprite.drawRegion(1, 1, 2, 2);
    EXPECT_EQ(screenBitmap.getPixel(10, 10), 0x808080u);
    EXPECT_EQ(screenBitmap.getPixel(11, 11), 0x808080u);
    EXPECT_EQ(screenBitmap.getPixel(12, 12), 0x101010u);

    // Masked: every pixel of the key colour (taken from pixel 0,0) is skipped.
    ImageSprite keyed;
    keyed.loadImage("draw\\keyed.bmp", true);
    keyed.setPosition(100, 380);
    screenBitmap.clear();
    keyed.drawRegion(0, 0, 4, 4);
    EXPECT_EQ(screenBitmap.getPixel(100, 100), 0u);
    EXPECT_EQ(screenBitmap.getPixel(100, 103), 0u);
    EXPECT_EQ(screenBitmap.getPixel(101, 100), 0x204060u);
    EXPECT_EQ(screenBitmap.getPixel(103, 103), 0x204060u);
}

TEST_F(SpriteTest, FallingItemsInPlayGlow) {
    // The highlight names are the game's own, so an earlier test in this process may have
    // cached them (or remembered them as missing): start from this test's files.
    for (const char* name : {"gui\\good item highlight.bmp", "gui\\bad item highlight.bmp"}) {
        unloadImage(name);
        // Runs backwards because removeAt moves the later names down; going forwards would step
        // over the name that follows a removed one.
        for (int i = imageCache.failedNames.count - 1; i >= 0; --i) {
            if (*imageCache.failedNames.at(i) == name) {
                imageCache.failedNames.removeAt(i, 1);
            }
        }
    }
    world.writeImage("items\\good00.bmp", 2, 2, 0x000010);
    world.writeImage("gui\\good item highlight.bmp", 10, 10, 0x000030);
    world.writeImage("gui\\bad item highlight.bmp", 10, 10, 0x300000);
    struct Case {
        int type;
        uint32_t glow;
    };
    // The glow depends on the item type alone: the two good types get the blue image, the two bad
    // ones the red.
    const Case cases[] = {{ITEM_MULTIBALL, 0x000030},
                          {ITEM_MAD_BALL, 0x300000},
                          {ITEM_BAT_SLOWER, 0x300000},
                          {ITEM_BAT_FASTER, 0x000030}};
    for (const Case& c : cases) {
        AnimatedSprite item;
        item.kind = OBJ_ITEM;
        item.subtype = c.type;
        item.loadFrames("items\\good00.bmp", 1, 25, 0, 0, false);
        item.setPosition(200, 200); // glow columns 195..204, rows 275..284
        screenBitmap.clear();
        gameMode = MODE_PLAY;
        item.draw(255);
        // This corner of the glow lies outside the 2 x 2 item, so it shows the highlight by
        // itself.
        EXPECT_EQ(screenBitmap.getPixel(195, 275), c.glow) << c.type;
        // The item's own colour is unmixed, so the glow lies beneath it; an additive glow on top
        // of the good item would give 0x000040.
        EXPECT_EQ(screenBitmap.getPixel(200, 280), 0x000010u) << c.type;

        gameSession.itemHighlight = 0;
        screenBitmap.clear();
        item.draw(255);
        EXPECT_EQ(screenBitmap.getPixel(195, 275), 0u);
        // The session is global, so the setting is put back for the next case and for later tests.
        gameSession.itemHighlight = 1;

        gameMode = MODE_MENU;
        screenBitmap.clear();
        item.draw(255);
        EXPECT_EQ(screenBitmap.getPixel(195, 275), 0u);
    }
}
