// The energy tanks: the shown level running after the level at 10 per second and stopping on
// it, an ignored refill, negative values, and the picture drawn into the 640x480 back buffer
// filled from the bottom, never past its own height.
#include "GameTestWorld.h"

#include "frontend/state/FrameGlobals.h"
#include "game/hud/EnergyTank.h"
#include "graphics/Bitmap.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

namespace {

constexpr int PICTURE_W = 4;
constexpr int PICTURE_H = 10;
// The tank's bottom-left corner, y up: the picture's rows are screen rows 370 .. 379.
constexpr int TANK_X = 100;
constexpr int TANK_Y = 100;
constexpr int BOTTOM_ROW = 480 - TANK_Y;
constexpr uint32_t BACKGROUND = 0x00202020;

// Row r of the picture.
constexpr uint32_t rowColour(int r) {
    return 0x00800000u | static_cast<uint32_t>(r + 1);
}

class EnergyTankTest : public ::testing::Test {
protected:
    EnergyTankTest() {
        picture.create(PICTURE_W, PICTURE_H);
        for (int r = 0; r < PICTURE_H; ++r)
            for (int c = 0; c < PICTURE_W; ++c)
                picture.pixels[r * PICTURE_W + c] = rowColour(r);
        tank.tankImage.bitmap = &picture;
        tank.tankImage.imageWidth = PICTURE_W;
        tank.tankImage.imageHeight = PICTURE_H;
        tank.x = TANK_X;
        tank.y = TANK_Y;
        partialFrame = 0;
        screenBitmap.fill(BACKGROUND);
    }
    ~EnergyTankTest() override { partialFrame = 0; }

    void runFor(float seconds, float frame) {
        for (float t = 0; t < seconds - 1e-4f; t += frame)
            tank.update(frame);
    }

    // The picture's rows the screen shows at their places, from the bottom up; -1 when a row
    // shows anything else than the picture's row or the background.
    static int rowsShown() {
        int rows = 0;
        for (int r = PICTURE_H - 1; r >= 0; --r) {
            const uint32_t p = screenBitmap.getPixel(TANK_X, BOTTOM_ROW - PICTURE_H + r);
            if (p == BACKGROUND)
                break;
            if (p != rowColour(r))
                return -1;
            ++rows;
        }
        return rows;
    }
    static bool aboveUntouched() {
        for (int y = 0; y < BOTTOM_ROW - PICTURE_H; ++y)
            for (int x = TANK_X; x < TANK_X + PICTURE_W; ++x)
                if (screenBitmap.getPixel(x, y) != BACKGROUND)
                    return false;
        return true;
    }

    GameTestWorld world;
    Bitmap picture;
    EnergyTank tank;
};

TEST_F(EnergyTankTest, TheShownLevelFollowsAtTenPerSecondAndStopsOnTheLevel) {
    const struct {
        float shown, target, after1s, final;
    } cases[] = {
        {50, 60, 60, 60}, // exactly one second's run
        {50, 80, 60, 80}, // rises over three seconds
        {70, 40, 60, 40}, // falls
        {30, 30, 30, 30}, // nothing to do
    };
    for (const auto& c : cases) {
        tank.level = tank.shownLevel = c.shown;
        tank.setLevel(c.target);
        runFor(1.0f, 0.1f);
        EXPECT_NEAR(tank.shownLevel, c.after1s, 0.11f) << c.shown << " -> " << c.target;
        runFor(5.0f, 0.1f);
        EXPECT_EQ(tank.shownLevel, c.final) << "stops exactly: " << c.shown << " -> " << c.target;
        EXPECT_EQ(tank.rising, 0);
        EXPECT_EQ(tank.falling, 0);
    }
}

TEST_F(EnergyTankTest, ARefillPastAHundredRaisesTheFlagButKeepsTheLevel) {
    tank.level = tank.shownLevel = 98;
    tank.setLevel(103);
    EXPECT_EQ(tank.level, 98);
    EXPECT_EQ(tank.rising, 1);
    tank.update(0.1f);
    EXPECT_EQ(tank.shownLevel, 98) << "the shown level runs up to the unchanged level and stops";
    EXPECT_EQ(tank.rising, 0);
}

TEST_F(EnergyTankTest, NegativeValuesBecomeZero) {
    tank.level = -5;
    tank.shownLevel = 1;
    tank.falling = 1;
    tank.update(0.5f);
    EXPECT_EQ(tank.shownLevel, 0);
    EXPECT_EQ(tank.level, 0);
}

TEST_F(EnergyTankTest, ThePictureFillsFromTheBottom) {
    const struct {
        float shown;
        int rows;
    } cases[] = {{0, 0}, {9.9f, 0}, {10, 1}, {50, 5}, {73.4f, 7}, {100, 10}};
    for (const auto& c : cases) {
        screenBitmap.fill(BACKGROUND);
        tank.shownLevel = c.shown;
        tank.draw(255);
        EXPECT_EQ(rowsShown(), c.rows) << c.shown;
        EXPECT_TRUE(aboveUntouched()) << c.shown;
    }
}

TEST_F(EnergyTankTest, ALongFrameOvershootingAHundredStillDrawsThePictureInPlace) {
    tank.level = 100;
    tank.shownLevel = 99.5f;
    tank.rising = 1;
    tank.update(1.0f);
    ASSERT_GT(tank.shownLevel, 105) << "the shown level passed the level by most of a step";
    tank.draw(255);
    EXPECT_EQ(rowsShown(), PICTURE_H);
    EXPECT_TRUE(aboveUntouched()) << "nothing above the picture's top";
    tank.update(0.01f);
    EXPECT_EQ(tank.shownLevel, 100);
}

TEST_F(EnergyTankTest, NothingOnAPlayfieldOnlyFrame) {
    tank.shownLevel = 100;
    partialFrame = 1;
    tank.draw(255);
    EXPECT_EQ(rowsShown(), 0);
}

} // namespace
