// What bricks do on their own: the play gate, pop-in, swinging, sliding, ghost fading, windows,
// slot reels, and drawing with the item marker.
#include "GameTestWorld.h"
#include "LevelTestImages.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "game/bricks/Brick.h"
#include "game/world/WorldList.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "support/RecordingFrontEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace leveltest;

namespace {
// Steps single bricks through update with fixed time steps and checks their fields, the pixels
// that draw leaves on the screen bitmap, and the sounds and texts caught by the recording front
// end. The constructor opens the play gate by setting playStarted, since movement waits for it,
// and loads the star drawn on bricks that carry an item. The tests set timers, frames and hit
// points by hand to start a brick at the moment of interest. These globals are put back in the
// destructor so that they do not leak into the next test.
class BrickUpdateTest : public testing::Test {
protected:
    BrickUpdateTest() {
        cacheLevelImages(world);
        crtSrand(1);
        playStarted = 1;
        brickScratchSprite.loadImage("gui\\brick star.bmp", true);
        gameSession.liveLevelRecord.reset();
    }
    ~BrickUpdateTest() override {
        playStarted = 0;
        brickScratchSprite.bitmap = nullptr;
    }

    // A brick of the code at (x, y), in the world list.
    static Brick& make(int code, float x, float y) {
        // An item of -1 means that the brick carries nothing.
        Brick* brick = createBrick(x, y, code, -1);
        EXPECT_NE(brick, nullptr);
        return *brick;
    }

    static void run(Brick& brick, float seconds, float step = 0.01f) {
        // Half a step is taken off the end so that rounding in t cannot add an extra update: 1 s
        // in steps of 0.25 runs at t = 0, 0.25, 0.5 and 0.75, which is four updates.
        for (float t = 0; t < seconds - step / 2; t += step)
            brick.update(step);
    }

    // Screen pixel at a design position (y up).
    static uint32_t pixelAt(float x, float y) {
        // Design y grows upwards and bitmap rows grow downwards, hence the subtraction from the
        // render height.
        return screenBitmap.getPixel(static_cast<int>(x), renderHeight - static_cast<int>(y));
    }

    GameTestWorld world;
    testsupport::RecordingFrontEnd frontEnd;
};
} // namespace

TEST_F(BrickUpdateTest, NothingMovesBeforePlayStartsButDelaysAndPopInsRun) {
    playStarted = 0;
    Brick& swing = make(40, 300, 300);
    // The two timers run one after the other: of the first 0.5 s the start delay takes 0.45, and
    // the remaining 0.05 brings the pop-in from 0.7 down to 0.65.
    swing.startDelay = 0.45f;
    swing.popInTimer = swing.popInDuration = 0.7f;
    swing.pendingHitDelay = 0.3f;
    run(swing, 0.5f);
    EXPECT_LE(swing.startDelay, 0.0f);
    EXPECT_NEAR(swing.popInTimer, 0.65f, 0.011f);
    run(swing, 0.7f);
    EXPECT_LE(swing.popInTimer, 0.0f);
    run(swing, 2.0f);
    EXPECT_FLOAT_EQ(swing.x, 300);
    EXPECT_FLOAT_EQ(swing.motionPhase, 0);
    // A pending hit waits for play as well, so its delay is untouched after more than three
    // seconds.
    EXPECT_FLOAT_EQ(swing.pendingHitDelay, 0.3f);

    playStarted = 1;
    run(swing, 0.5f);
    EXPECT_GT(swing.x, 300);
    // Half a second outlasts the 0.3 s delay, which must end at exactly 0 and not below it.
    EXPECT_FLOAT_EQ(swing.pendingHitDelay, 0);
}

TEST_F(BrickUpdateTest, SwingingBricksFollowTheTriangleWave) {
    // One swing lasts 4 s: out by a full width or height at 1 s, back home at 2 s, as far the
    // other way at 3 s. Codes 41 and 43 mirror 40 and 42.
    struct Case {
        int code;
        float atOneX, atOneY;     // offsets in widths/heights at 1 s
        float atThreeX, atThreeY; // and at 3 s
    };
    const Case cases[] = {
        {40, 1, 0, -1, 0},
        {41, -1, 0, 1, 0},
        {42, 0, 1, 0, -1},
        {43, 0, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GameTestWorld::clearWorld();
        Brick& brick = make(c.code, 300, 300);
        // Steps of 0.25 are exact in binary, so the phase lands right on the peak at 1 s.
        run(brick, 1.0f, 0.25f);
        EXPECT_NEAR(brick.x, 300 + c.atOneX * BRICK_IMAGE_WIDTH, 1e-3);
        EXPECT_NEAR(brick.y, 300 + c.atOneY * BRICK_IMAGE_HEIGHT, 1e-3);
        run(brick, 2.0f, 0.25f);
        EXPECT_NEAR(brick.x, 300 + c.atThreeX * BRICK_IMAGE_WIDTH, 1e-3);
        EXPECT_NEAR(brick.y, 300 + c.atThreeY * BRICK_IMAGE_HEIGHT, 1e-3);
        // Past 4 s the phase starts again at 0.
        run(brick, 1.25f, 0.25f);
        EXPECT_NEAR(brick.x, 300, 1e-3);
        EXPECT_NEAR(brick.y, 300, 1e-3);
    }
}

TEST_F(BrickUpdateTest, FieldClampKeepsASwingingBrickInside) {
    // A width is 32, so the swing would carry the centre from 560 to 592. The right edge has to
    // stop at 577, which holds the centre at 561.
    Brick& brick = make(40, 560, 300);
    run(brick, 1.0f, 0.25f);
    EXPECT_FLOAT_EQ(brick.x + brick.width / 2, 577);
    GameTestWorld::clearWorld();
    // Code 43 swings down first. One height of 16 would take the centre to 144, but the lower edge
    // stops at 150, so the centre stays at 158.
    Brick& low = make(43, 300, 160);
    run(low, 1.0f, 0.25f);
    EXPECT_FLOAT_EQ(low.y - low.height / 2, 150);
}

TEST_F(BrickUpdateTest, SlidingBrickTurnsAwayFromATouchingNeighbour) {
    Brick& slider = make(44, 300, 300);
    // Placed exactly one width away, the neighbour touches the slider without overlapping it. That
    // alone must make the slider choose -1, which is left.
    make(0, 300 + BRICK_IMAGE_WIDTH, 300);
    slider.update(0.01f);
    EXPECT_FLOAT_EQ(slider.motionPhase, -1);
    run(slider, 0.2f);
    EXPECT_LT(slider.x, 300);
}

TEST_F(BrickUpdateTest, BoxedInSlidingBrickWaitsUntilANeighbourLeaves) {
    Brick& slider = make(44, 300, 300);
    Brick& right = make(0, 300 + BRICK_IMAGE_WIDTH, 300);
    make(0, 300 - BRICK_IMAGE_WIDTH, 300);
    run(slider, 0.5f);
    // A phase of 0 means that no direction has been chosen. The brick stays put and looks again on
    // later updates, so moving one neighbour away is enough to set it going.
    EXPECT_FLOAT_EQ(slider.motionPhase, 0);
    EXPECT_FLOAT_EQ(slider.x, 300);
    right.setPosition(500, 300);
    slider.update(0.01f);
    EXPECT_FLOAT_EQ(slider.motionPhase, 1);
    run(slider, 0.2f);
    EXPECT_GT(slider.x, 300);
}

TEST_F(BrickUpdateTest, VerticalSliderMovesTwoWidthsPerSecond) {
    Brick& slider = make(45, 300, 250);
    slider.update(0.01f); // chooses upward
    ASSERT_FLOAT_EQ(slider.motionPhase, 1);
    const float before = slider.y;
    slider.update(0.1f);
    // The speed is measured in widths even for vertical movement: 2 x 32 x 0.1 = 6.4 up.
    EXPECT_NEAR(slider.y - before, 2 * BRICK_IMAGE_WIDTH * 0.1f, 1e-3);
}

TEST_F(BrickUpdateTest, GhostFadesOutAndInOverItsPeriod) {
    Brick& ghost = make(54, 300, 300); // P = 3 s, counting down from 6
    // The brick is solid while the timer falls from 6 to 3, fades out until 1.5 and fades back in
    // until 0. The sample at 4.5 s therefore meets it fully hidden, and the one at 5.999 s almost
    // fully back.
    struct Sample {
        float elapsed;
        bool visible; // drawn at full strength
        bool hidden;  // nothing drawn
    };
    const Sample samples[] = {
        {0.5f, true, false},
        {2.9f, true, false},
        {4.5f, false, true},
        {5.999f, true, false},
    };
    float elapsed = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.elapsed);
        // Sample times count from the start, so only the difference from the previous sample is
        // run.
        run(ghost, s.elapsed - elapsed, 0.001f);
        elapsed = s.elapsed;
        screenBitmap.clear();
        ghost.draw(255);
        const uint32_t shown = pixelAt(300, 300);
        if (s.visible) {
            EXPECT_EQ(shown, brickColour(54, 0));
        }
        if (s.hidden) {
            EXPECT_EQ(shown, 0u);
        }
    }
    // The next cycle begins solid again.
    run(ghost, 0.1f, 0.001f);
    EXPECT_FLOAT_EQ(ghost.ghostPeriod, 3);
    EXPECT_GT(ghost.stateTimer, 5.8f);
}

TEST_F(BrickUpdateTest, WindowOpensStaysOpenAndClosesOnItsTimer) {
    Brick& window = make(65, 300, 300);
    window.stateTimer = 0; // starts opening now
    // At 0.1 s the window has opened by 1.5 frames, cut down to frame 1. The samples at 2.66 and
    // 2.75 lie on either side of the start of closing.
    struct Sample {
        float at;
        int frame;
    };
    // F = 5 frames to open at 15 per second: e = 1/3 s.
    const Sample samples[] = {{0.1f, 1}, {0.34f, 5}, {1.5f, 5}, {2.66f, 5}, {2.75f, 3}};
    float at = 0;
    for (const Sample& s : samples) {
        run(window, s.at - at, 0.002f);
        at = s.at;
        EXPECT_EQ(window.animation->currentFrame, s.frame) << s.at;
    }
    run(window, 0.26f, 0.002f);
    EXPECT_EQ(window.animation->currentFrame, 0);
    // The window was shut again shortly before, so its new wait of five to ten seconds has already
    // run a little; hence -4.9 and not -5.
    EXPECT_LE(window.stateTimer, -4.9f);
    EXPECT_GE(window.stateTimer, -10.0f);
}

TEST_F(BrickUpdateTest, SlotReelsPayWhenAllStopOnTheSameFrame) {
    Brick& spinning = make(64, 200, 300);
    Brick& other = make(64, 260, 300);
    other.animation->currentFrame = 3;
    spinning.animation->currentFrame = 1;
    // Two spins take the reel from frame 1 over 2 to 3, where the other reel rests. A timer of 0
    // makes the first step due at once.
    spinning.slotSpins = 2;
    spinning.stateTimer = 0;
    run(spinning, 0.3f);
    EXPECT_EQ(spinning.slotSpins, 0);
    EXPECT_EQ(spinning.animation->currentFrame, 3);
    EXPECT_EQ(gameSession.liveLevelRecord.slotBonuses, 2);

    // Stopping on another frame pays nothing.
    spinning.slotSpins = 1;
    spinning.stateTimer = 0;
    run(spinning, 0.1f);
    // One more spin ends on 4 while the other reel still shows 3, so the bonus count stays at 2.
    EXPECT_EQ(spinning.animation->currentFrame, 4);
    EXPECT_EQ(gameSession.liveLevelRecord.slotBonuses, 2);
}

TEST_F(BrickUpdateTest, PopInGrowsFromTheCentre) {
    Brick& brick = make(3, 300, 300);
    brick.popInDuration = 0.7f;
    brick.popInTimer = 0.35f; // half grown: 16 x 8
    brick.draw(255);
    EXPECT_EQ(pixelAt(300, 300), brickColour(3, 0));
    // This point is 6 right and 2 up, inside the half-grown extents of 8 and 4. The next two, 11
    // right and 6 down, lie outside them but would be covered by a full-size 32 x 16 brick.
    EXPECT_EQ(pixelAt(306, 302), brickColour(3, 0));
    EXPECT_EQ(pixelAt(311, 300), 0u);
    EXPECT_EQ(pixelAt(300, 306), 0u);
    screenBitmap.clear();
    // While the start delay lasts nothing is drawn, whatever the pop-in timer says.
    brick.startDelay = 0.1f;
    brick.draw(255);
    EXPECT_EQ(pixelAt(300, 300), 0u);
}

// The item is set by hand, so only drawing decides here. A plain brick shows the marker at one hit
// point but not at two. For some codes the frame matters: 70 is marked in frame 1 and not in 0,
// and 73 the other way round.
TEST_F(BrickUpdateTest, ItemMarkerShowsOnCarryingBricksThatTakeHits) {
    struct Case {
        int code;
        int frame; // -1: keep
        int hitPoints;
        bool marked;
    };
    const Case cases[] = {
        {0, -1, 1, true}, {0, -1, 2, false}, {70, 0, 1, false}, {70, 1, 1, true},
        {73, 0, 1, true}, {73, 1, 1, false}, {76, 0, 1, false}, {77, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.frame);
        screenBitmap.clear();
        Brick brick;
        brick.setPosition(300, 300);
        brick.setCode(c.code);
        brick.carriedItem = 4;
        brick.hitPoints = c.hitPoints;
        if (c.frame >= 0)
            brick.animation->currentFrame = c.frame;
        brick.draw(255);
        EXPECT_EQ(pixelAt(300, 300) == MARKER_COLOUR, c.marked);
    }
    Brick dead;
    dead.setPosition(300, 300);
    dead.setCode(0);
    dead.carriedItem = 4;
    // A dead brick still draws its image, but no longer its marker.
    dead.dead = 1;
    screenBitmap.clear();
    dead.draw(255);
    EXPECT_EQ(pixelAt(300, 300), brickColour(0, 0));
}

TEST_F(BrickUpdateTest, APopInEndsWithTheLevelsPopSound) {
    // The level index modulo 5 picks the sound; it plays once, at the brick's x.
    const char* const sounds[5] = {"brick popup\\Mousetick1.wav", "brick popup\\Mousetick2.wav",
                                   "brick popup\\TingSine.wav", "brick popup\\Click1.wav",
                                   "brick popup\\Footpad1.wav"};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        GameTestWorld::clearWorld();
        frontEnd.clear();
        brickPopSoundIndex = index;
        Brick& brick = make(3, 480, 300);
        brick.startDelay = 0.05f;
        brick.popInTimer = brick.popInDuration = 0.7f;
        // Delay and pop-in together last 0.75 s, so the brick is silent after 0.7 s and must have
        // sounded by 0.8 s.
        run(brick, 0.7f);
        EXPECT_TRUE(frontEnd.sounds.empty()) << "still popping in";
        run(brick, 0.1f);
        ASSERT_EQ(frontEnd.soundNames(), std::vector<std::string>{sounds[index]});
        EXPECT_EQ(frontEnd.sounds[0].pan, 50); // (480 - 320) x 0.3125
        run(brick, 1.0f);
        EXPECT_EQ(frontEnd.sounds.size(), 1u);
    }
    brickPopSoundIndex = 0;
}

TEST_F(BrickUpdateTest, SequenceBricksShowTheirNumber) {
    Brick& brick = make(66, 300, 300);
    brick.sequenceNumber = 3;
    brick.draw(255);
    // Font kind 2 (the application's font 3), centred on the brick, its bottom at y - h/2 + 1.
    const testsupport::RecordingFrontEnd::Text* number = frontEnd.findText("3");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->font, 3);
    EXPECT_EQ(number->x, 300);
    // With a height of 16 this is 300 - 8 + 1 = 293.
    EXPECT_EQ(number->bottom, static_cast<int>(300 - brick.height / 2 + 1));
    EXPECT_EQ(number->flags, TEXT_CENTRE);
    // Other bricks draw no text.
    frontEnd.clear();
    make(3, 200, 300).draw(255);
    EXPECT_TRUE(frontEnd.texts.empty());
}
