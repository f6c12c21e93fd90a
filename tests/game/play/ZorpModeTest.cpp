// ZorpMode from play: through the real play step on a stepped clock, a ball destroys 200 bricks
// without touching a wall or the bat (the wall and bat meters fill), balls destroy five saucers
// (the saucer meter), and the point and power item streaks fill the last two meters through
// their functions. ZorpMode starts with its messages in order and full ammunition, and the next
// level's bricks pay double.
#include "LevelFlowTestWorld.h"

#include "game/bricks/BrickHit.h"
#include "game/hud/BonusMessage.h"
#include "game/hud/Scoring.h"

#include <string>
#include <vector>

namespace {

using flowtest::LevelFlowTest;

class ZorpModeTest : public LevelFlowTest {
protected:
    ZorpModeTest() {
        gameSession.starField = 0;
        gameSession.profile.hintsSeen[8] = 1;
        gameSession.profile.hintsSeen[10] = 1;
        *languageTable.entries.at(503) = String("ZORP");
        *languageTable.entries.at(325) = String("%s full");
    }

    void frame() {
        clock.advance(0.01);
        runGameFrame();
    }

    static std::vector<std::string> queuedTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < bonusQueue.count; ++i)
            texts.push_back(bonusQueue.at(i)->text.cStr());
        return texts;
    }

    platform::SteppedClock clock;
};

TEST_F(ZorpModeTest, FiveFullMetersFromPlayStartZorpModeAndTheNextLevelPaysDouble) {
    ASSERT_TRUE(loadLevelNow());
    for (int i = 0; i < 600 && !playStarted; ++i)
        frame();
    ASSERT_EQ(playStarted, 1);
    GameSession& s = gameSession;
    ASSERT_EQ(s.ZorpMode, 0);

    // Two stacks of 100 bricks, one above the other at x 200, far from the walls, the bat and
    // the level's own bricks; a ball between them breaks one brick of a stack per bounce.
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(createBrick(200, 330, i % 2, -1), nullptr);
        ASSERT_NE(createBrick(200, 210, i % 2, -1), nullptr);
    }
    putBallInPlay(200, 270, 0, s.ballSpeed);
    const uint16_t wallBounces = s.liveLevelRecord.wallBounces;
    const uint16_t batBounces = s.liveLevelRecord.batBounces;
    for (int i = 0; i < 20000 && s.liveLevelRecord.wallStreakBonuses < 20; ++i)
        frame();
    EXPECT_EQ(s.liveLevelRecord.wallBounces, wallBounces);
    EXPECT_EQ(s.liveLevelRecord.batBounces, batBounces);
    EXPECT_EQ(s.hitsSinceWall, 200);
    EXPECT_EQ(s.hitsSinceBat, 200);
    EXPECT_EQ(s.liveLevelRecord.wallStreakBonuses, 20);
    EXPECT_EQ(s.liveLevelRecord.batStreakBonuses, 20);
    EXPECT_EQ(s.powerMeters[METER_WALL_STREAK], 20);
    EXPECT_EQ(s.powerMeters[METER_BAT_STREAK], 20);
    ASSERT_EQ(ballCount, 1);

    // Five saucers, each launched where the play step launches it and hit by the ball from below.
    GameObject* ball = nullptr;
    for (GameObject* o = worldHead; o != nullptr; o = o->next)
        ball = o->kind == OBJ_BALL ? o : ball;
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(worldSaucer, nullptr);
    for (int n = 1; n <= 5; ++n) {
        FlyingSaucer& saucer = *worldSaucer;
        saucer.flying = 1;
        saucer.x = saucer.prevX = 563;
        saucer.y = saucer.prevY = 380;
        saucer.vx = 0; // held still over the ball
        ball->x = ball->prevX = 563;
        ball->y = ball->prevY = 340;
        ball->vx = 0;
        ball->vy = s.ballSpeed;
        for (int i = 0; i < 100 && saucer.flying; ++i)
            frame();
        ASSERT_EQ(saucer.flying, 0) << "saucer " << n;
        EXPECT_EQ(s.liveLevelRecord.saucersDestroyed, n);
    }
    EXPECT_EQ(s.powerMeters[METER_SAUCER], 5);
    EXPECT_EQ(s.ZorpMode, 0);

    // The item streaks, as the item effects call them.
    for (int i = 0; i < 25; ++i)
        onPointsItemStreak(false);
    EXPECT_EQ(s.powerMeters[METER_POINTS_STREAK], 5);
    EXPECT_EQ(s.ZorpMode, 0);
    std::memset(s.ammoPools, 20, sizeof s.ammoPools);
    for (int i = 0; i < 50; ++i)
        onPowerItemStreak(i % 2 == 0);
    EXPECT_EQ(s.powerMeters[METER_ITEM_STREAK], 5);

    EXPECT_EQ(s.ZorpMode, 3);
    for (uint8_t pool : s.ammoPools)
        EXPECT_EQ(pool, 100);
    const std::vector<std::string> expected = {
        "text 352", "text 353", "Z     ",   " O   ",    "   R ",    "     P",
        "text 324", "text 326", "text 326", "text 326", "text 326",
    };
    EXPECT_EQ(queuedTexts(), expected);
    EXPECT_EQ(std::string(statusMessage), "text 353 full");

    // The level is played to its end, the ball sent up under its bricks; ZorpMode then has
    // two levels left.
    ball->x = ball->prevX = 320;
    ball->y = ball->prevY = 120;
    ball->vx = 0;
    ball->vy = s.ballSpeed;
    for (int i = 0; i < 60000 && countRequiredBricks() > 0; ++i) {
        if (s.levelEndState == LEVEL_RUNNING) {
            ASSERT_TRUE(serveAndFollow());
        }
        frame();
    }
    ASSERT_EQ(countRequiredBricks(), 0);
    frame();
    ASSERT_EQ(s.levelEndState, LEVEL_CLEARED);
    EXPECT_EQ(s.ZorpMode, 2);
    ASSERT_TRUE(continueAfterClearedLevel());
    frame();
    frame();
    ASSERT_EQ(s.levelFileName, "b");
    for (int i = 0; i < 600 && !playStarted; ++i)
        frame();
    ASSERT_EQ(playStarted, 1);
    frame();
    EXPECT_EQ(s.scoreMultiplier, 2);

    // A ball served onto the one brick: the plain brick's 5 points count double. No streak
    // reaches a step with it, so nothing else is paid.
    ASSERT_EQ(countRequiredBricks(), 1);
    ASSERT_NE(s.hitsSinceWall % 10, 9);
    ASSERT_NE(s.hitsSinceBat % 10, 9);
    ASSERT_NE(s.sameCodeStreak % 10, 9);
    ASSERT_NE(worldScore, nullptr);
    const int before = worldScore->levelScore;
    for (int i = 0; i < 2000 && countRequiredBricks() > 0; ++i) {
        if (s.levelEndState == LEVEL_RUNNING && ballCount == 0) {
            ASSERT_TRUE(serveAndFollow());
        }
        frame();
        if (countRequiredBricks() == 0)
            break;
    }
    ASSERT_EQ(countRequiredBricks(), 0);
    EXPECT_EQ(worldScore->levelScore - before, 2 * 5);
}

} // namespace
