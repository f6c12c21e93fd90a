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
#include "sound/GameSound.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// At the base speed of 260 a ball moves 5.2 units in one such step.
constexpr float DT = 0.02f;

class BallHitTest : public PlayTestWorld {
protected:
    // The base fixture has already emptied the world and made its folder current, which the image
    // cache needs for its files. The score display is owned by the world list; score and
    // worldScore only point to it.
    BallHitTest() {
        leveltest::cacheLevelImages(world);
        score = new ScoreDisplay();
        insertObject(score);
        worldScore = score;
        // The points expected below are unmultiplied, and a test of the multiplier sets its own.
        gameSession.scoreMultiplier = 1;
        gameSession.sameCodeStreak = 0;
        gameSession.lastBrickCode = 0;
        gameSession.brickSounds = 1;
        // The base fixture does not reset this meter, and the saucer test expects exactly 1 after
        // one kill.
        gameSession.powerMeters[METER_SAUCER] = 0;
    }
    ~BallHitTest() override { worldSaucer = nullptr; }

    // Goes through the game's own createBrick, so size, hit points and animation follow from the
    // code; a metal brick of code 21, for example, starts with 100 hit points.
    static Brick* brick(int code, float x = 300, float y = 300) { return createBrick(x, y, code, -1); }
    // One response as a sweep pass gives it: the ball came 10 units straight up and touched
    // the brick's bottom edge half-way; lastHit then names the brick.
    static void touch(Ball& ball, Brick& b) {
        // Position and velocity are overwritten on every call, so the tests can create their ball
        // at (0, 0) at rest and touch several bricks in turn, each time at speed 260.
        ball.prevX = ball.x = b.x;
        ball.prevY = b.y - 30;
        ball.y = b.y - 20;
        ball.vx = 0;
        ball.vy = 260;
        ball.respondToBrick(b, DT, 5, 0, ball.x, ball.y - 5);
        // A second touch of the same brick therefore counts as a repeat. Tests set lastHit to null
        // when they want a fresh touch.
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

using Sounds = std::vector<std::string>;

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
        // Stops at the first hit, when the metal brick drops from 100 to 99. From below, the
        // ball's top is at 285 and the brick's edge at 292, so the 7-unit gap closes in the second
        // step.
        for (int i = 0; i < 10 && b->hitPoints == 100; ++i)
            ball->update(DT);
        EXPECT_EQ(b->hitPoints, 99);
        // A negative product means the sign has changed. A component that starts at 0 gives 0 and
        // counts as not flipped; the tiny vy of the side cases lets an unwanted vertical flip
        // show.
        const bool flippedX = ball->vx * c.vx < 0;
        const bool flippedY = ball->vy * c.vy < 0;
        if (c.eitherAxis) {
            // Exactly one axis may flip at the corner; flipping both or neither fails.
            EXPECT_NE(flippedX, flippedY);
        } else {
            EXPECT_EQ(flippedX, c.flipsX);
            EXPECT_EQ(flippedY, c.flipsY);
        }
        // The ball ends outside the brick's box grown by its radius.
        const bool inside = std::abs(ball->x - b->x) < b->width / 2 + ball->radius &&
                            std::abs(ball->y - b->y) < b->height / 2 + ball->radius;
        // The grown box reaches 16 + 5 = 21 units sideways and 8 + 5 = 13 units up and down from
        // the brick's centre. Being clear on one axis is enough.
        EXPECT_FALSE(inside);
    }
}

TEST_F(BallHitTest, AFastBallDoesNotPassABrickInOneStep) {
    Brick* b = brick(0, 300, 300);
    Ball* ball = addBall(300, 200, 0, 8000); // 160 units in one step
    // Unhindered, the ball would end at 360, clear of the brick's top at 308, so a check of the
    // end position alone would find no overlap. The hit has to come from the path between.
    ball->update(DT);
    EXPECT_EQ(b->dead, 1);
    EXPECT_LT(ball->vy, 0);
    EXPECT_LT(ball->y, 300);
}

TEST_F(BallHitTest, AnElectricBallCutsThroughARow) {
    // A streak of another code is set up first, so that the two effects can be told apart: the
    // last code must change to 7 while the count stays at 3.
    gameSession.lastBrickCode = 5;
    gameSession.sameCodeStreak = 3;
    std::vector<Brick*> row;
    for (int i = 0; i < 4; ++i)
        row.push_back(brick(7, 300, 200 + 30.0f * i));
    Ball* ball = addBall(300, 150, 0, 400);
    ball->mode = BALL_ELECTRIC;
    // Far longer than the 25 steps of 0.02, so the ball stays electric for the whole run.
    ball->modeTimer = 100;
    // At 8 units a step the ball travels 200 units, from 150 to 350, and passes the last brick at
    // 290.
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
        // Code and hit points packed into one number: metal with one hit point left shows as
        // 21001.
        SCOPED_TRACE(c.code * 1000 + c.hitsBefore);
        GameTestWorld::clearWorld();
        gameSession.liveLevelRecord.reset();
        // clearWorld has deleted the previous display with everything else, so each case counts
        // from zero on a new one.
        score = new ScoreDisplay();
        insertObject(score);
        worldScore = score;
        Brick* b = brick(c.code);
        // Replaces the brick's own hit points to choose the outcome: a touch of dirt with 2 leaves
        // it standing for 5 points, and with 1 destroys it for 10.
        b->hitPoints = c.hitsBefore;
        Ball* ball = addBall(0, 0, 0, 0);
        touch(*ball, *b);
        EXPECT_EQ(score->levelScore, c.points);
        EXPECT_EQ(score->totalScore, c.points);
        // Destroyed bricks are counted, not touches, so the cases that leave the brick standing
        // expect 0 here even where they score.
        EXPECT_EQ(gameSession.liveLevelRecord.brickHits, c.destroyedCount);
    }
}

// The sound of a touch by BrickType, at the brick's x; kept and destroyed bricks alike.
TEST_F(BallHitTest, EachBrickTypeSoundsItsOwnHit) {
    struct Case {
        int code;
        int hitsBefore;
        bool electric;
        Sounds sounds;
    };
    const Case cases[] = {
        {0, 2, false, {"ball_block.wav"}},                    // plain, and every other type
        {0, 1, false, {"ball_block.wav"}},                    //
        {0, 2, true, {"ball_electro.wav"}},                   // an electric ball crackles
        {32, 2, false, {"ball_crack.wav"}},                   // dirt
        {35, 1, false, {"ball_glass.wav"}},                   // glass
        {30, 1, false, {"ball_liquid.wav"}},                  // liquid
        {37, 6, false, {"ball_block.wav"}},                   // glow
        {37, 6, true, {"ball_electro.wav"}},                  //
        {36, 4, false, {"ball_light.wav"}},                   // light
        {57, 1, false, {"Rubberwall.wav"}},                   // bouncers, with and without metal
        {56, 100, false, {"Rubberwall.wav"}},                 //
        {59, 100, false, {"Rubberwall.wav"}},                 //
        {67, 1, false, {"Switch1.wav"}},                      // key
        {46, 2, false, {"ball_block.wav", "ball_block.wav"}}, // deflector: its own knock first
        {21, 100, false, {"Metalstep1b.wav"}},                // metal, by code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.electric ? " electric" : "") + " hp " +
                     std::to_string(c.hitsBefore));
        GameTestWorld::clearWorld();
        // The recorder keeps everything played so far, so without this a case would also see the
        // sounds of the ones before.
        frontEnd.clear();
        Brick* b = brick(c.code, 400, 300);
        b->hitPoints = c.hitsBefore;
        Ball* ball = addBall(0, 0, 0, 0);
        if (c.electric) {
            ball->mode = BALL_ELECTRIC;
            ball->modeTimer = 100;
        }
        touch(*ball, *b);
        // The whole list is compared, so an extra sound fails as well as a wrong one; the
        // deflector must give exactly two.
        EXPECT_EQ(frontEnd.soundNames(), c.sounds);
        // At the brick's x: (400 - 320) x 0.3125.
        for (const auto& sound : frontEnd.sounds) {
            EXPECT_EQ(sound.pan, 25);
            EXPECT_EQ(sound.volume, 100);
            EXPECT_FALSE(sound.loop);
        }
    }
}

TEST_F(BallHitTest, ATouchAgainIsSilentAndAnElectricBallCracklesOnlyOnAFirstTouch) {
    Brick* b = brick(0, 400, 300);
    // Enough for the brick to stand through both of the first touches.
    b->hitPoints = 3;
    Ball* ball = addBall(0, 0, 0, 0);
    touch(*ball, *b);
    touch(*ball, *b); // lastHit and still standing: nothing
    EXPECT_EQ(frontEnd.soundNames(), (Sounds{"ball_block.wav"}));

    // The touch that breaks a brick the electric ball touched last makes no crackle.
    frontEnd.clear();
    b->hitPoints = 1;
    ball->mode = BALL_ELECTRIC;
    ball->modeTimer = 100;
    // lastHit still names this brick, so becoming electric in between does not make it a first
    // touch.
    touch(*ball, *b);
    EXPECT_EQ(b->dead, 1);
    EXPECT_EQ(frontEnd.playCount("ball_electro.wav"), 0);
}

TEST_F(BallHitTest, MetalShinesWithTheSoundOfItsCode) {
    const std::pair<int, const char*> cases[] = {
        {21, "Metalstep1b.wav"}, {27, "Metalstep1b.wav"}, {22, "Metalstep1.wav"},
        {28, "Metalstep1.wav"},  {29, "Metalstep1.wav"},  {23, "ball_metal.wav"},
        {24, "ball_metal.wav"},  {25, "ball_metal2.wav"}, {26, "ball_metal2.wav"},
    };
    for (const auto& [code, sound] : cases) {
        SCOPED_TRACE(code);
        GameTestWorld::clearWorld();
        frontEnd.clear();
        Brick* b = brick(code, 200, 300);
        // Called directly, without a ball, so the outcome depends on the brick's code and not on
        // its hit points.
        showBrickShine(*b, 200, 310);
        EXPECT_EQ(frontEnd.soundNames(), (Sounds{sound}));
        EXPECT_EQ(frontEnd.sounds[0].pan, soundPanAt(200));
        EXPECT_EQ(countLayer(499), 1);
    }
    // Without brick sounds the shine still shows.
    gameSession.brickSounds = 0;
    frontEnd.clear();
    showBrickShine(*brick(21, 250, 300), 250, 300);
    EXPECT_TRUE(frontEnd.sounds.empty());
    // The world was not cleared after the loop, so the shine of its last case is still there
    // beside the new one.
    EXPECT_EQ(countLayer(499), 2);
}

TEST_F(BallHitTest, BallsMeetingKnockOrCrackleAtTheOtherBall) {
    gameSession.ballsCollide = 1;
    Ball* a = addBall(290, 300, 260, 0);
    Ball* b = addBall(300, 300, -260, 0);
    a->prevX = 285;
    // Three responses, two sounds: the first is the ordinary knock, the second crackles because
    // the ball is electric by then, and the third is silent because lastHit already names the
    // other ball.
    a->respondToBall(*b, DT, 0, 3, 295, 300);
    a->mode = BALL_ELECTRIC;
    a->respondToBall(*b, DT, 0, 3, 295, 300);
    a->lastHit = b;
    a->respondToBall(*b, DT, 0, 3, 295, 300);
    EXPECT_EQ(frontEnd.soundNames(), (Sounds{"ball_wall.wav", "ball_electro.wav"}));
    EXPECT_EQ(frontEnd.sounds[0].pan, soundPanAt(b->x));
    gameSession.ballsCollide = 0;
}

TEST_F(BallHitTest, ScoresAreMultiplied) {
    gameSession.scoreMultiplier = 2;
    Brick* b = brick(21);
    b->hitPoints = 1;
    Ball* ball = addBall(0, 0, 0, 0);
    touch(*ball, *b);
    // The 150 points of a broken metal brick, doubled.
    EXPECT_EQ(score->totalScore, 300);
}

TEST_F(BallHitTest, AMetalBrickIsSilentUntilItBreaks) {
    Brick* b = brick(21);
    Ball* ball = addBall(0, 0, 0, 0);
    touch(*ball, *b);
    EXPECT_EQ(countLayer(499), 1) << "the first touch shines";
    EXPECT_EQ(score->totalScore, 0);
    // The first touch took the brick from 100 to 99; these 98 take it down to 1 without another
    // shine, and the touch after them breaks it.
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
    // Each touch of the key flips the door, also a repeated one that scores nothing, so after two
    // the door is back at its first frame.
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
    // 1.2 x 260 = 312. The second touch puts the ball back at 260 before its response, so the slow
    // brick gives 208 and not 0.8 x 312.
    EXPECT_NEAR(speedOf(*ball), 1.2f * 260, 0.01);
    EXPECT_FLOAT_EQ(ball->speedFactorTimer, 2.0f);
    Brick* slow = brick(56, 400);
    ball->lastHit = nullptr;
    touch(*ball, *slow);
    EXPECT_NEAR(speedOf(*ball), 0.8f * 260, 0.01);
}

TEST_F(BallHitTest, TenBricksOfOneCodeInARowPayAChainBonus) {
    Ball* ball = addBall(0, 0, 0, 0);
    // Only touches happen here and the ball is never updated, so no wall or bat contact can
    // interrupt the streaks.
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
    // The first brick of another code starts a new count at 1, not at 0.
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
        // The balls approach along one horizontal line. Each turns round, but its speed afterwards
        // follows from its own speed before, held between 0.6 and 1.4 times the base 260: 520
        // becomes 364, 78 becomes 156, and 260 stays.
        Ball* a = addBall(290, 300, c.speedA, 0);
        Ball* b = addBall(300, 300, -c.speedB, 0);
        a->prevX = 285;
        a->collideBall(DT, 0, *b);
        EXPECT_LT(a->vx, 0);
        EXPECT_GT(b->vx, 0);
        EXPECT_NEAR(speedOf(*a), c.leavesA, 0.01);
        EXPECT_NEAR(speedOf(*b), c.leavesB, 0.01);
        // The centres are level, so the exchange acts along x only and must add no vertical
        // movement.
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
    // The ball's top starts at 360 and the saucer's underside is at 372, so the 12-unit gap closes
    // in the third step, well within the ten allowed.
    for (int i = 0; i < 10 && saucer->flying; ++i)
        ball->update(DT);
    EXPECT_LT(ball->vy, 0) << "bounced";
    EXPECT_EQ(saucer->flying, 0);
    // With flying at 0 the call returns false and pays nothing, which is why the record, meter,
    // score and item checks below all expect the result of a single kill. The saucer object itself
    // is still in the world list.
    EXPECT_FALSE(destroySaucer(saucer, false, 0, 0)) << "a shot in the same frame finds it gone";
    EXPECT_EQ(gameSession.liveLevelRecord.saucersDestroyed, 1);
    EXPECT_EQ(gameSession.powerMeters[METER_SAUCER], 1);
    EXPECT_EQ(score->totalScore, 1000);
    int points500 = 0;
    // The bonus item has no pointer of its own to check, so it is looked for in the world list by
    // kind and subtype.
    for (const GameObject* o = worldHead; o != nullptr; o = o->next)
        points500 += o->kind == OBJ_ITEM && o->subtype == ITEM_POINTS_500 ? 1 : 0;
    EXPECT_EQ(points500, 1);

    // Puts the same saucer back in flight, so that the quiet form can be tried: it still reports a
    // destruction, but the record stays at 1.
    saucer->flying = 1;
    EXPECT_TRUE(destroySaucer(saucer, true, 0, 0));
    EXPECT_EQ(gameSession.liveLevelRecord.saucersDestroyed, 1) << "quiet: no bonus";
}

} // namespace
