// Ball hit responses: the bounce off bricks from every side, fast balls, electric balls, the
// points and silence rules by BrickType, the same-code streak, the ball-ball exchange and the
// saucer's destruction.
#include "LevelTestImages.h"
#include "PlayTestWorld.h"

#include "game/ball/BallHitResponses.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/FlyingSaucer.h"
#include "game/items/PowerItemType.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"

#include <algorithm>

namespace {

constexpr float DT = 0.02f;

class BallHitTest : public PlayTestWorld {
protected:
    BallHitTest() {
        leveltest::cacheLevelImages(world);
        score = new ScoreDisplay();
        insertObject(score);
        worldScore = score;
        gameSession.scoreMultiplier = 1;
        gameSession.sameCodeStreak = 0;
        gameSession.lastBrickCode = 0;
        gameSession.brickSounds = 1;
        gameSession.powerMeters[METER_SAUCER] = 0;
    }
    ~BallHitTest() override { worldSaucer = nullptr; }

    static Brick* brick(int code, float x = 300, float y = 300) { return createBrick(x, y, code, -1); }
    // One response as a sweep pass gives it: the ball came 10 units straight up and touched
    // the brick's bottom edge half-way; lastHit then names the brick.
    static void touch(Ball& ball, Brick& b) {
        ball.prevX = ball.x = b.x;
        ball.prevY = b.y - 30;
        ball.y = b.y - 20;
        ball.vx = 0;
        ball.vy = 260;
        ball.respondToBrick(b, DT, 5, 0, ball.x, ball.y - 5);
        ball.lastHit = &b;
    }
    static int countLayer(int layer) {
        int n = 0;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next)
            n += o->layer == layer ? 1 : 0;
        return n;
    }

    ScoreDisplay* score = nullptr;
};

TEST_F(BallHitTest, BouncesOffEachSideAndCorner) {
    struct Case {
        const char* what;
        float x, y, vx, vy;
        bool flipsX, flipsY;
        bool eitherAxis = false; // a corner: one of the two flips
    };
    // The brick: 32 x 16 at (300, 300); the ball is 10 across.
    const Case cases[] = {
        {"bottom", 300, 280, 0, 260, false, true},
        {"top", 300, 320, 0, -260, false, true},
        {"left", 275, 300, 260, 0.0001f, true, false},
        {"right", 325, 300, -260, 0.0001f, true, false},
        {"bottom-left corner", 270, 278, 184, 184, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameTestWorld::clearWorld();
        Brick* b = brick(21); // metal: it stays put
        Ball* ball = addBall(c.x, c.y, c.vx, c.vy);
        for (int i = 0; i < 10 && b->hitPoints == 100; ++i)
            ball->update(DT);
        EXPECT_EQ(b->hitPoints, 99);
        const bool flippedX = ball->vx * c.vx < 0;
        const bool flippedY = ball->vy * c.vy < 0;
        if (c.eitherAxis) {
            EXPECT_NE(flippedX, flippedY);
        } else {
            EXPECT_EQ(flippedX, c.flipsX);
            EXPECT_EQ(flippedY, c.flipsY);
        }
        // The ball ends outside the brick's box grown by its radius.
        const bool inside = std::abs(ball->x - b->x) < b->width / 2 + ball->radius &&
                            std::abs(ball->y - b->y) < b->height / 2 + ball->radius;
        EXPECT_FALSE(inside);
    }
}

TEST_F(BallHitTest, AFastBallDoesNotPassABrickInOneStep) {
    Brick* b = brick(0, 300, 300);
    Ball* ball = addBall(300, 200, 0, 8000); // 160 units in one step
    ball->update(DT);
    EXPECT_EQ(b->dead, 1);
    EXPECT_LT(ball->vy, 0);
    EXPECT_LT(ball->y, 300);
}

TEST_F(BallHitTest, AnElectricBallCutsThroughARow) {
    gameSession.lastBrickCode = 5;
    gameSession.sameCodeStreak = 3;
    std::vector<Brick*> row;
    for (int i = 0; i < 4; ++i)
        row.push_back(brick(7, 300, 200 + 30.0f * i));
    Ball* ball = addBall(300, 150, 0, 400);
    ball->mode = BALL_ELECTRIC;
    ball->modeTimer = 100;
    for (int i = 0; i < 25; ++i)
        ball->update(DT);
    for (Brick* b : row)
        EXPECT_EQ(b->dead, 1);
    EXPECT_GT(ball->vy, 0) << "no bounce";
    EXPECT_EQ(gameSession.liveLevelRecord.brickHits, 4);
    EXPECT_EQ(gameSession.sameCodeStreak, 3) << "electric kills add to no streak";
    EXPECT_EQ(gameSession.lastBrickCode, 7);
}

TEST_F(BallHitTest, PointsByTypeKeptAndDestroyed) {
    struct Case {
        int code;
        int hitsBefore; // hit points set before the touch
        int points;
        int destroyedCount; // brickHits after
    };
    const Case cases[] = {
        {0, 1, 5, 1},                     // plain
        {21, 100, 0, 0}, {21, 1, 150, 1}, // metal
        {32, 2, 5, 0},   {32, 1, 10, 1},  // dirt
        {35, 1, 10, 1},  {30, 1, 50, 1},  // glass, liquid
        {37, 6, 5, 0},   {37, 1, 50, 1},  // glow
        {36, 4, 5, 0},   {36, 1, 50, 1},  // light
        {57, 1, 50, 1},  {59, 100, 0, 0}, // bouncers
        {67, 1, 5, 0},                    // key: no damage
        {46, 1, 5, 1},                    // deflector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 1000 + c.hitsBefore);
        GameTestWorld::clearWorld();
        gameSession.liveLevelRecord.reset();
        score = new ScoreDisplay();
        insertObject(score);
        worldScore = score;
        Brick* b = brick(c.code);
        b->hitPoints = c.hitsBefore;
        Ball* ball = addBall(0, 0, 0, 0);
        touch(*ball, *b);
        EXPECT_EQ(score->levelScore, c.points);
        EXPECT_EQ(score->totalScore, c.points);
        EXPECT_EQ(gameSession.liveLevelRecord.brickHits, c.destroyedCount);
    }
}

TEST_F(BallHitTest, ScoresAreMultiplied) {
    gameSession.scoreMultiplier = 2;
    Brick* b = brick(21);
    b->hitPoints = 1;
    Ball* ball = addBall(0, 0, 0, 0);
    touch(*ball, *b);
    EXPECT_EQ(score->totalScore, 300);
}

TEST_F(BallHitTest, AMetalBrickIsSilentUntilItBreaks) {
    Brick* b = brick(21);
    Ball* ball = addBall(0, 0, 0, 0);
    touch(*ball, *b);
    EXPECT_EQ(countLayer(499), 1) << "the first touch shines";
    EXPECT_EQ(score->totalScore, 0);
    for (int i = 0; i < 98; ++i)
        touch(*ball, *b);
    EXPECT_EQ(countLayer(499), 1);
    EXPECT_EQ(b->hitPoints, 1);
    touch(*ball, *b);
    EXPECT_EQ(b->dead, 1);
    EXPECT_EQ(countLayer(499), 2);
    EXPECT_EQ(score->totalScore, 150);
}

TEST_F(BallHitTest, AKeyScoresOnlyOnAFreshTouch) {
    Brick* key = brick(67);
    Brick* door = brick(70, 400);
    Ball* ball = addBall(0, 0, 0, 0);
    touch(*ball, *key);
    touch(*ball, *key);
    EXPECT_EQ(score->totalScore, 5);
    EXPECT_EQ(door->animation->currentFrame, 0) << "two flips";
    ball->lastHit = nullptr;
    touch(*ball, *key);
    EXPECT_EQ(score->totalScore, 10);
    EXPECT_EQ(key->dead, 0);
}

TEST_F(BallHitTest, BouncingBricksChangeTheSpeed) {
    Brick* fast = brick(59);
    Ball* ball = addBall(0, 0, 0, 0);
    touch(*ball, *fast);
    EXPECT_NEAR(speedOf(*ball), 1.2f * 260, 0.01);
    EXPECT_FLOAT_EQ(ball->speedFactorTimer, 2.0f);
    Brick* slow = brick(56, 400);
    ball->lastHit = nullptr;
    touch(*ball, *slow);
    EXPECT_NEAR(speedOf(*ball), 0.8f * 260, 0.01);
}

TEST_F(BallHitTest, TenBricksOfOneCodeInARowPayAChainBonus) {
    Ball* ball = addBall(0, 0, 0, 0);
    for (int i = 0; i < 10; ++i) {
        Brick* b = brick(3, 100 + 30.0f * i);
        touch(*ball, *b);
    }
    EXPECT_EQ(gameSession.sameCodeStreak, 10);
    EXPECT_EQ(gameSession.liveLevelRecord.chainBonuses, 1);
    // The ten bricks also make a wall streak and a bat streak of ten.
    EXPECT_EQ(score->totalScore, 10 * 5 + 20 * 10 + 15 * 10 + 10 * 10);
    Brick* other = brick(4, 450);
    touch(*ball, *other);
    EXPECT_EQ(gameSession.sameCodeStreak, 1);
}

TEST_F(BallHitTest, BallsExchangeTheirNormalVelocities) {
    struct Case {
        const char* what;
        float speedA, speedB;
        float leavesA, leavesB;
    };
    const Case cases[] = {
        {"equal speeds swap", 260, 260, 260, 260},
        {"a fast ball is held to 1.4", 520, 260, 1.4f * 260, 260},
        {"a slow ball is raised to 0.6", 78, 260, 0.6f * 260, 260},
    };
    gameSession.ballsCollide = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameTestWorld::clearWorld();
        Ball* a = addBall(290, 300, c.speedA, 0);
        Ball* b = addBall(300, 300, -c.speedB, 0);
        a->prevX = 285;
        a->collideBall(DT, 0, *b);
        EXPECT_LT(a->vx, 0);
        EXPECT_GT(b->vx, 0);
        EXPECT_NEAR(speedOf(*a), c.leavesA, 0.01);
        EXPECT_NEAR(speedOf(*b), c.leavesB, 0.01);
        EXPECT_NEAR(a->vy, 0, 1e-3);
    }
}

TEST_F(BallHitTest, BallsOnTheSameCentreExchangeNothing) {
    Ball* a = addBall(300, 300, 100, 50);
    Ball* b = addBall(300, 300, -80, 20);
    a->collideBall(DT, 0, *b);
    EXPECT_FLOAT_EQ(a->vx, 100);
    EXPECT_FLOAT_EQ(a->vy, 50);
    EXPECT_FLOAT_EQ(b->vx, -80);
    EXPECT_FLOAT_EQ(b->vy, 20);
    EXPECT_TRUE(std::isfinite(a->x) && std::isfinite(a->y));
}

TEST_F(BallHitTest, ElectricBallsDoNotCollide) {
    Ball* a = addBall(290, 300, 260, 0);
    Ball* b = addBall(300, 300, -260, 0);
    b->mode = BALL_ELECTRIC;
    a->collideBall(DT, 0, *b);
    EXPECT_FLOAT_EQ(a->vx, 260);
    EXPECT_FLOAT_EQ(b->vx, -260);
}

TEST_F(BallHitTest, ASaucerIsDestroyedOnce) {
    FlyingSaucer* saucer = addFlyingSaucer(300, 380);
    Ball* ball = addBall(300, 355, 0, 260);
    for (int i = 0; i < 10 && saucer->flying; ++i)
        ball->update(DT);
    EXPECT_LT(ball->vy, 0) << "bounced";
    EXPECT_EQ(saucer->flying, 0);
    EXPECT_FALSE(destroySaucer(saucer, false, 0, 0)) << "a shot in the same frame finds it gone";
    EXPECT_EQ(gameSession.liveLevelRecord.saucersDestroyed, 1);
    EXPECT_EQ(gameSession.powerMeters[METER_SAUCER], 1);
    EXPECT_EQ(score->totalScore, 1000);
    int points500 = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next)
        points500 += o->kind == OBJ_ITEM && o->subtype == ITEM_POINTS_500 ? 1 : 0;
    EXPECT_EQ(points500, 1);

    saucer->flying = 1;
    EXPECT_TRUE(destroySaucer(saucer, true, 0, 0));
    EXPECT_EQ(gameSession.liveLevelRecord.saucersDestroyed, 1) << "quiet: no bonus";
}

} // namespace
