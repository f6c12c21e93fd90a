// The bat: where a touching ball is sent (flat top, end caps, below the centre line, beside a
// wall), the push-out bound, catching items, timers, the pad tint, the mascot walk-ins and the
// aim guide.
#include "PlayTestWorld.h"

#include "framework/VirtualResolution.h"
#include "game/hud/EnergyTank.h"
#include "game/items/PowerItemType.h"
#include "graphics/ColourConversion.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

namespace {

class BatTest : public PlayTestWorld {};

constexpr float S = 260;
constexpr float PI = 3.14159265f;

float degreesFromVertical(const GameObject& o) {
    return std::atan2(o.vx, o.vy) * 180.0f / PI;
}

} // namespace

// The bat at (320, 50) is 60 x 12: end-cap centres at x 296 and 344, hh 6; balls have r = 5.
TEST_F(BatTest, ABallLeavesByWhereItTouches) {
    struct Case {
        const char* where;
        float x, y, vx, vy;
        bool moveAlongBat;
        float expectDegrees; // from the vertical, positive to the right
    } cases[] = {
        {"centre", 320, 58, 0, -S, false, 0.0f},
        {"right end of the flat top", 344, 58, 0, -S, false, std::atan(24.0f / 30.0f) * 180 / PI},
        {"left end of the flat top", 296, 58, 0, -S, false, -std::atan(24.0f / 30.0f) * 180 / PI},
        {"inner edge of the right cap", 344.01f, 58, 0, -S, false, 45.0f},
        {"outer edge of the right cap", 354, 52, 0, -S, false,
         std::atan2(1.412f - 0.412f * 10 / 11, 1.412f - 1.412f * 10 / 11) * 180 / PI},
        {"below the centre line", 320, 42, 100, -240, true, std::atan2(-100.0f, -240.0f) * 180 / PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        GameTestWorld::clearWorld();
        Bat* bat = addBat(320);
        Ball* ball = addBall(c.x, c.y, c.vx, c.vy);
        ASSERT_TRUE(bat->overlapsBall(*ball));
        bat->bounceBall(*ball, c.moveAlongBat, true);
        EXPECT_FALSE(bat->overlapsBall(*ball));
        EXPECT_NEAR(degreesFromVertical(*ball), c.expectDegrees, 0.05f);
        EXPECT_NEAR(speedOf(*ball), speedOf(*ball) > 0 ? std::sqrt(c.vx * c.vx + c.vy * c.vy) : 0, 1e-2);
        EXPECT_EQ(ball->prevX, ball->x);
        EXPECT_EQ(ball->prevY, ball->y);
        EXPECT_EQ(gameSession.liveLevelRecord.batBounces, 1);
        gameSession.liveLevelRecord.reset();
    }
}

TEST_F(BatTest, ABatAgainstTheWallSendsTheBallUpBesideIt) {
    Bat* bat = addBat(WALL_LEFT + BAT_WIDTH / 2);
    Ball* ball = addBall(66, 56, 0, -S);
    bat->bounceBall(*ball, false, true);
    EXPECT_EQ(ball->x, WALL_LEFT + 5);
    EXPECT_EQ(ball->y, BAT_Y + 6 + 5 + 1);
    EXPECT_LT(ball->vx, 0);
    EXPECT_GE(ball->vy, std::fabs(ball->vx) - 1e-3f); // 45 degrees or steeper
    EXPECT_NEAR(speedOf(*ball), S, 1e-2);
}

TEST_F(BatTest, ABallThatDoesNotTouchIsLeftAlone) {
    Bat* bat = addBat(320);
    Ball* ball = addBall(356, 56, 0, -S); // inside the box, outside the capsule's cap
    bat->bounceBall(*ball, true, true);
    EXPECT_EQ(ball->x, 356);
    EXPECT_EQ(ball->vy, -S);
    EXPECT_EQ(gameSession.liveLevelRecord.batBounces, 0);
}

TEST_F(BatTest, ThePushOutIsBoundedByTheBatsWidth) {
    // A bat half a unit wide allows 25 steps of 0.02: the ball cannot get out of it.
    Bat* bat = addBat(320);
    bat->width = 0.5f;
    Ball* ball = addBall(320, 50, S, 0);
    bat->pushBallOut(*ball, false);
    EXPECT_NEAR(ball->x, 320 - 25 * 0.02f, 0.005f); // 26 steps would reach 319.48
    EXPECT_TRUE(bat->overlapsBall(*ball));
}

TEST_F(BatTest, CaughtItemsAreCountedExceptTheFirstType) {
    Bat* bat = addBat(320);
    struct Case {
        int type;
        uint16_t counted;
    } cases[] = {{ITEM_BAT_FASTER, 0}, {ITEM_BAT_SLOWER, 1}, {ITEM_TRACTOR, 1}};
    for (const Case& c : cases) {
        // A speed item reloads the pad image, and the bat takes its size.
        bat->width = BAT_WIDTH;
        bat->height = BAT_HEIGHT;
        GameObject* item = addItem(330, 55, c.type);
        bat->update(0.01f);
        EXPECT_EQ(item->dead, 1) << c.type;
        EXPECT_EQ(gameSession.liveLevelRecord.itemCounts[c.type], c.counted) << c.type;
        deleteObject(item);
    }
    GameObject* far = addItem(100, 300, ITEM_LASER);
    bat->update(0.01f);
    EXPECT_EQ(far->dead, 0);
}

TEST_F(BatTest, MovesAreClampedToTheFieldAndTimersRunDown) {
    Bat* bat = addBat(320);
    bat->vx = -2000;
    bat->update(1.0f);
    EXPECT_EQ(bat->x, WALL_LEFT + BAT_WIDTH / 2);

    bat->weapon = ITEM_LASER;
    bat->weaponTimer = 0.015f;
    actionTimer = 4;
    bat->startFloorShield();
    EXPECT_EQ(gameSession.floorShieldOn, 1);
    bat->floorShieldTimer = 0.015f;
    bat->vx = 0;
    bat->update(0.01f);
    EXPECT_EQ(bat->weapon, ITEM_LASER);
    bat->update(0.01f);
    EXPECT_EQ(bat->weapon, 0);
    EXPECT_EQ(actionTimer, 0);
    EXPECT_EQ(gameSession.floorShieldOn, 1);
    bat->update(0.01f);
    EXPECT_EQ(gameSession.floorShieldOn, 0);

    // Nothing moves before play starts or while the level-over timer runs.
    playStarted = 0;
    bat->vx = 100;
    bat->update(0.1f);
    EXPECT_EQ(bat->x, WALL_LEFT + BAT_WIDTH / 2);
    playStarted = 1;
    gameSession.levelOverTimer = 1;
    bat->update(0.1f);
    EXPECT_EQ(bat->x, WALL_LEFT + BAT_WIDTH / 2);
}

TEST_F(BatTest, ASpeedChangeTintsThePadAndRunsOut) {
    world.writeImage("gui\\pad2.bmp", 40, 10, 0x808080);
    Bat* bat = addBat(320);
    bat->speed = bat->normalSpeed * 1.4f;
    bat->resize();
    ASSERT_NE(bat->padSprite.bitmap, nullptr);
    EXPECT_EQ(bat->width, 40);
    const uint32_t red = withHueSaturation(0x808080, 0, 0.25f);
    EXPECT_EQ(bat->padSprite.bitmap->pixels[5], red);

    bat->sizeTimer = 0.005f;
    bat->update(0.01f); // runs out: below 0
    bat->update(0.01f); // back to normal
    EXPECT_EQ(bat->speed, bat->normalSpeed);
    EXPECT_EQ(bat->padSize, 2);
    ASSERT_NE(bat->padSprite.bitmap, nullptr);
    EXPECT_EQ(bat->padSprite.bitmap->pixels[5], 0x808080u);

    bat->speed = bat->normalSpeed * 0.7f;
    bat->resize();
    EXPECT_EQ(bat->padSprite.bitmap->pixels[5], withHueSaturation(0x808080, 200, 0.25f));
}

TEST_F(BatTest, AMissedWalkInDrainsTheTankOnItsSide) {
    world.writeImage("gui\\quibbo left.bmp", 40, 30, 0x00C0C0C0);
    EnergyTank tank;
    tank.level = tank.shownLevel = 50;
    redTank = &tank;
    Bat* bat = addBat(500); // right of the centre: the left walker comes
    bat->mascotTimer = 0;
    for (int i = 0; i < 250; ++i) {
        bat->update(0.01f);
        bat->draw(255);
    }
    EXPECT_EQ(mascotResolved, 1);
    EXPECT_EQ(tank.level, 45);
    EXPECT_EQ(gameSession.liveLevelRecord.redTankDrains, 1);
    EXPECT_GE(bat->mascotTimer, 120 - 2.5f);

    // A tank showing 3 keeps its level (3 - 5 is below 0).
    tank.level = tank.shownLevel = 3;
    bat->mascotTimer = 0;
    for (int i = 0; i < 250; ++i) {
        bat->update(0.01f);
        bat->draw(255);
    }
    EXPECT_EQ(tank.level, 3);
    EXPECT_EQ(gameSession.liveLevelRecord.redTankDrains, 2);
    redTank = nullptr;
}

TEST_F(BatTest, MovingUnderTheWalkerCatchesIt) {
    world.writeImage("gui\\quibbo left.bmp", 40, 30, 0x00C0C0C0);
    // The phase times a level start gives at the lower skills.
    for (MascotWalker& walker : mascotWalkers) {
        walker.inTime = 0.7f;
        walker.stayTime = 1.0f;
        walker.outTime = 0.4f;
    }
    Bat* bat = addBat(500);
    bat->mascotTimer = 0;
    bat->update(0.01f);
    bat->draw(255);
    EXPECT_EQ(mascotResolved, 0);
    bat->x = 100; // under the left walker (61 + 40 > 100 - 30)
    bat->update(0.01f);
    bat->draw(255);
    EXPECT_EQ(mascotResolved, 1);
    EXPECT_EQ(mascotWalkers[0].done, 1);
    EXPECT_EQ(gameSession.liveLevelRecord.mascotCatches, 1);
}

TEST_F(BatTest, TheAimGuideCopesWithAFlatBand) {
    Bat* bat = addBat(320);
    bat->aimGuideTimer = 10;
    int before = ballCount;
    // Straight down onto the centre: the band runs straight up past the middle of the screen.
    Ball* ball = addBall(320, 300, 0, -S);
    bat->drawAimGuide(*ball);
    EXPECT_EQ(slowNextFrame, 1);
    EXPECT_EQ(ballCount, before + 1); // the stand-in ball is gone again
    // Straight down onto the outer edge of the cap: the band leaves horizontally.
    slowNextFrame = 0;
    Ball* flat = addBall(355, 300, 0, -S);
    bat->drawAimGuide(*flat);
    EXPECT_EQ(slowNextFrame, 0);
    // A rising ball shows no guide.
    Ball* rising = addBall(320, 300, 0, S);
    bat->drawAimGuide(*rising);
    EXPECT_EQ(slowNextFrame, 0);
    bat->draw(255); // every ball through the guide
}

TEST_F(BatTest, TheAimGuideIsAWhiteBandAtHalfAlphaInTheBackBuffer) {
    // A ball falling straight onto the bat's centre: the guide runs straight up from the bat,
    // one ball wide, white blended at 128 over the black back buffer.
    Bat* bat = addBat(320);
    Ball* ball = addBall(320, 300, 0, -S);
    screenBitmap.clear();
    bat->drawAimGuide(*ball);
    const uint32_t half = 0x7F7F7F;
    int inBand = 0;
    for (int y = 0; y < screenBitmap.height; ++y) {
        for (int x = 0; x < screenBitmap.width; ++x) {
            const uint32_t p = screenBitmap.getPixel(x, y);
            if (p == 0)
                continue;
            EXPECT_EQ(p, half) << x << ", " << y; // every pixel blended once
            EXPECT_LE(std::abs(x + 0.5f - 320), BALL_SIZE / 2 + 1) << x << ", " << y;
            ++inBand;
        }
    }
    const int row = renderHeight - 240;
    EXPECT_EQ(screenBitmap.getPixel(320, row), half);
    EXPECT_EQ(screenBitmap.getPixel(316, row), half);
    EXPECT_EQ(screenBitmap.getPixel(323, row), half);
    EXPECT_EQ(screenBitmap.getPixel(330, row), 0u);
    // From just above the bat up to the top of the playfield, about ball-wide.
    EXPECT_GT(inBand, 300 * static_cast<int>(BALL_SIZE - 1));
}
