// The ball: walls, the bat's top seen through the sweep, moving along a box edge, the pass
// limit, loss at the bottom, the flat-angle nudge, speed upkeep, magnets, sparks, and a
// simulated minute of balls bouncing in a walled field with a moving bat.
#include "PlayTestWorld.h"

#include "graphics/Bitmap.h"

#include <string>
#include <vector>

namespace {

class BallTest : public PlayTestWorld {};

constexpr float S = 260;
constexpr float D = 183.847763f; // S / sqrt(2)

} // namespace

TEST_F(BallTest, WallsClampAndFlipTheVelocity) {
    struct Case {
        const char* wall;
        float x, y, vx, vy;
        float expectX, expectY; // NAN: not clamped on that axis
        bool flipsX, flipsY;
    } cases[] = {
        {"left", 70, 200, -D, D, 68, NAN, true, false},
        {"right", 570, 200, D, -D, 572, NAN, true, false},
        {"top", 320, 391, D, D, NAN, 393, false, true},
        {"floor with shield", 320, 39, -D, -D, NAN, 37, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        GameTestWorld::clearWorld();
        gameSession.liveLevelRecord.reset();
        gameSession.floorShieldOn = std::string(c.wall) == "floor with shield";
        gameSession.hitsSinceWall = 7;
        Ball* ball = addBall(c.x, c.y, c.vx, c.vy);
        ball->update(0.02f);
        if (!std::isnan(c.expectX)) {
            EXPECT_EQ(ball->x, c.expectX);
            EXPECT_EQ(ball->prevX, c.expectX);
        }
        if (!std::isnan(c.expectY)) {
            EXPECT_EQ(ball->y, c.expectY);
            EXPECT_EQ(ball->prevY, c.expectY);
        }
        EXPECT_FLOAT_EQ(ball->vx, c.flipsX ? -c.vx : c.vx);
        EXPECT_FLOAT_EQ(ball->vy, c.flipsY ? -c.vy : c.vy);
        EXPECT_EQ(gameSession.liveLevelRecord.wallBounces, 1);
        EXPECT_EQ(gameSession.hitsSinceWall, 0);
        EXPECT_EQ(ball->sparkRate, 400 - 800 * 0.02f); // the trail started this frame
        EXPECT_EQ(ball->dead, 0);
    }
}

TEST_F(BallTest, AWallBounceSoundsAtTheBallAndCracklesWhenElectric) {
    for (const bool electric : {false, true}) {
        SCOPED_TRACE(electric);
        GameTestWorld::clearWorld();
        frontEnd.clear();
        Ball* ball = addBall(570, 200, D, -D);
        if (electric) {
            ball->mode = BALL_ELECTRIC;
            ball->modeTimer = 100;
        }
        ball->update(0.02f);
        ASSERT_EQ(frontEnd.soundNames(),
                  std::vector<std::string>{electric ? "ball_wall_electro_3_05.WAV" : "ball_wall.wav"});
        EXPECT_EQ(frontEnd.sounds[0].pan, 78); // x 572: (572 - 320) x 0.3125
    }
}

TEST_F(BallTest, TheBottomEdgeLosesTheBall) {
    Bat* bat = addBat(500);
    bat->weapon = 15;
    bat->weaponTimer = 5;
    actionTimer = 2;
    gameSession.hitsSinceBat = 3;
    gameSession.powerItemStreak = 4;
    Ball* first = addBall(100, 39, -D, -D);
    Ball* second = addBall(200, 39, -D, -D);
    ASSERT_EQ(ballCount, 2);

    first->update(0.02f);
    EXPECT_EQ(first->dead, 1);
    // The loss sounds once, from the centre.
    ASSERT_EQ(frontEnd.soundNames(), std::vector<std::string>{"LOSEBALL.WAV"});
    EXPECT_EQ(frontEnd.sounds[0].pan, 0);
    EXPECT_EQ(gameSession.ballLost, 1);
    EXPECT_EQ(gameSession.hitsSinceBat, 0);
    EXPECT_EQ(gameSession.powerItemStreak, 0);
    EXPECT_EQ(bat->weapon, 15); // one of several balls: the weapon stays
    EXPECT_EQ(gameSession.liveLevelRecord.wallBounces, 0);

    deleteObject(first);
    second->update(0.02f);
    EXPECT_EQ(second->dead, 1);
    EXPECT_EQ(frontEnd.playCount("LOSEBALL.WAV"), 2);
    EXPECT_EQ(bat->weapon, 0); // the last ball: the weapon goes, the new-ball timer stays
    EXPECT_EQ(bat->weaponTimer, 0);
    EXPECT_EQ(actionTimer, 2);
}

TEST_F(BallTest, FallingOntoTheBatsFlatTopLeavesStraightUp) {
    addBat(320);
    Ball* ball = addBall(320, 70, 0, -S);
    ball->update(0.05f);               // to y = 57, through the grown top edge at 61
    EXPECT_EQ(ball->lastHit, nullptr); // the second pass, from the pushed-out ball, hits nothing
    EXPECT_NEAR(ball->vx, 0, 1e-4);
    EXPECT_NEAR(ball->vy, S, 1e-3);
    EXPECT_GE(ball->y, 61.0f);
    EXPECT_LT(ball->y, 61.1f);
    EXPECT_EQ(gameSession.liveLevelRecord.batBounces, 1);
    EXPECT_EQ(frontEnd.soundNames(), std::vector<std::string>{"BALL_PAD.WAV"});
}

TEST_F(BallTest, MovingAlongABoxEdgeNeverHitsIt) {
    // The brick's box grown by the radius spans x 295..345 and y 195..205.
    Brick* brick = addBrick(320, 200, 40, 0, BRICK_PLAIN);
    struct Case {
        const char* path;
        float x, y, vx, vy;
    } cases[] = {
        {"along the top edge", 300, 205, S, 0},
        {"along the bottom edge", 340, 195, -S, 0},
        {"along the left edge", 295, 196, 0, S},
        {"out through the top from inside", 320, 200, 0, S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Ball* ball = addBall(c.x, c.y, c.vx, c.vy);
        ball->update(0.1f);
        EXPECT_EQ(ball->lastHit, nullptr);
        deleteObject(ball);
    }
    // Crossing the top edge downwards is a hit (an electric ball keeps its path through a
    // brick that survives, so the last pass names it too).
    brick->subtype = BRICK_METAL;
    brick->hitPoints = 100;
    Ball* across = addBall(320, 230, 0, -S);
    across->mode = BALL_ELECTRIC;
    across->modeTimer = 1;
    across->update(0.1f);
    EXPECT_EQ(across->lastHit, brick);
}

// A response that leaves the ball where it is (an electric ball through a brick that
// survives) finds the same hit in every pass: the passes end at the limit and the ball keeps
// its motion.
TEST_F(BallTest, PassesEndAtTheLimit) {
    Brick* brick = addBrick(320, 200, 40, 10, BRICK_METAL);
    brick->hitPoints = 100;
    Ball* ball = addBall(320, 230, 0, -S);
    ball->mode = BALL_ELECTRIC;
    ball->modeTimer = 1;
    ball->update(0.1f);
    EXPECT_EQ(ball->lastHit, brick);
    EXPECT_EQ(brick->hitPoints, 100 - MAX_SWEEP_PASSES);
    EXPECT_FLOAT_EQ(ball->y, 230 - 26);
    EXPECT_EQ(ball->vy, -S);
    // A ball that did not move is not tested at all.
    Ball* still = addBall(320, 205, 0, 0);
    still->update(0.1f);
    EXPECT_EQ(still->lastHit, nullptr);
}

TEST_F(BallTest, FlatPathsAreNudged) {
    struct Case {
        float vx, vy;
        float expectVx, expectVy; // before scaling back to the speed
    } cases[] = {
        {S, 0, 1.1f * S, -0.1f * S},
        {std::sqrt(S * S - 13 * 13), 13, std::sqrt(S * S - 13 * 13) - 0.1f * S, 0.15f * S},
        {-std::sqrt(S * S - 20 * 20), -20, -std::sqrt(S * S - 20 * 20) + 0.1f * S, -20 - 0.1f * S},
        {0, S, 0, S}, // steep: left alone
    };
    for (const Case& c : cases) {
        Ball* ball = addBall(320, 200, c.vx, c.vy);
        ball->update(0.001f);
        float len = std::sqrt(c.expectVx * c.expectVx + c.expectVy * c.expectVy);
        EXPECT_NEAR(ball->vx, c.expectVx / len * S, 1e-3) << c.vx << "," << c.vy;
        EXPECT_NEAR(ball->vy, c.expectVy / len * S, 1e-3) << c.vx << "," << c.vy;
        deleteObject(ball);
    }
}

TEST_F(BallTest, SpeedFactorsRunOutAndTheSpeedIsRenormalised) {
    Ball* ball = addBall(320, 200, 0, S);
    ball->setSpeedFactor(1.4f, 0.055f);
    EXPECT_NEAR(speedOf(*ball), 1.4f * S, 1e-3);
    EXPECT_EQ(ball->speedFactorTimer, 0.055f);
    for (int i = 0; i < 10; ++i) {
        ball->x = ball->y = 200; // keep it in free space
        ball->update(0.01f);
    }
    EXPECT_NEAR(speedOf(*ball), S, 1e-3);
    EXPECT_EQ(ball->speedFactor, 1.0f);
    EXPECT_EQ(ball->speedFactorTimer, 0.0f);

    // Without a factor the speed returns to the base every 2 seconds.
    ball->vx = 0;
    ball->vy = 300;
    ball->renormTimer = 0;
    for (int i = 0; i < 199; ++i) {
        ball->x = ball->y = 200;
        ball->update(0.01f);
    }
    EXPECT_NEAR(speedOf(*ball), 300, 1e-3);
    for (int i = 0; i < 3; ++i) {
        ball->x = ball->y = 200;
        ball->update(0.01f);
    }
    EXPECT_NEAR(speedOf(*ball), S, 1e-3);

    // A resting ball is never scaled.
    Ball* resting = addBall(100, 100, 0, 0);
    resting->setSpeedFactor(1.4f, 5);
    EXPECT_EQ(resting->speedFactor, 1.0f);
    EXPECT_EQ(resting->speedFactorTimer, 0.0f);
}

TEST_F(BallTest, DirectionChangesKeepTheSpeed) {
    Ball* ball = addBall(320, 200, 0, S);
    ball->addVelocity(500, 0);
    EXPECT_NEAR(speedOf(*ball), S, 1e-3);
    EXPECT_GT(ball->vx, ball->vy);
    ball->setDirection(0, 0);
    EXPECT_NEAR(ball->vx, 0, 1e-4);
    EXPECT_NEAR(ball->vy, S, 1e-3);
    // Deflections keep the signs of both components and the speed, for every quadrant.
    const float quadrants[4][2] = {{100, 200}, {-100, 200}, {100, -200}, {-100, -200}};
    for (int i = 0; i < 40; ++i) {
        const float* q = quadrants[i % 4];
        ball->vx = q[0];
        ball->vy = q[1];
        float s = speedOf(*ball);
        ball->randomDeflect();
        // The table's sine and cosine of one angle are not exactly a unit vector.
        EXPECT_NEAR(speedOf(*ball), s, 0.005f * s);
        EXPECT_GE(ball->vx * q[0], 0.0f);
        EXPECT_GE(ball->vy * q[1], 0.0f);
    }
}

TEST_F(BallTest, SegmentsMeetWithTheirEndsIncluded) {
    struct Case {
        float e[4], p[4];
        bool meet;
        float x, y;
    } cases[] = {
        {{0, 0, 10, 0}, {5, -5, 5, 5}, true, 5, 0},
        {{0, 0, 10, 0}, {10, -5, 10, 0}, true, 10, 0},
        {{0, 0, 10, 0}, {11, -5, 11, 5}, false, 0, 0},
        {{0, 0, 10, 0}, {0, 1, 10, 1}, false, 0, 0},   // parallel
        {{0, 0, 10, 0}, {2, 0, 8, 0}, false, 0, 0},    // collinear counts as parallel
        {{0, 0, 10, 0}, {5, 1, 5, 0.5f}, false, 0, 0}, // short of the edge
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        EXPECT_EQ(
            Ball::segmentIntersect(c.e[0], c.e[1], c.e[2], c.e[3], c.p[0], c.p[1], c.p[2], c.p[3], x, y),
            c.meet);
        if (c.meet) {
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        }
    }
}

TEST_F(BallTest, MagnetsTurnTheBallWithinTheirRange) {
    // The range is five ball widths, scaled by the mean of both axes: 50 at 640x480.
    struct Case {
        int type;
        float ballX;
        int expectSide; // sign of vx after one frame
    } cases[] = {
        {BRICK_REPEL, 340, +1}, {BRICK_ATTRACT, 340, -1}, {BRICK_REPEL, 371, 0}, {BRICK_REPEL, 320, 0}};
    for (const Case& c : cases) {
        GameTestWorld::clearWorld();
        addBrick(320, 200, 2, 2, c.type);
        Ball* ball = addBall(c.ballX, 200, 0, S);
        ball->update(0.01f);
        ASSERT_TRUE(std::isfinite(ball->vx)) << c.ballX;
        if (c.expectSide == 0)
            EXPECT_EQ(ball->vx, 0.0f) << c.ballX; // out of range, or on the magnet: no push
        else
            EXPECT_EQ(ball->vx > 0 ? 1 : -1, c.expectSide) << c.ballX;
        EXPECT_NEAR(speedOf(*ball), S, 1e-3);
    }
}

namespace {
// A ball with one animation frame of its own.
struct FramedBall {
    explicit FramedBall(Ball& b, uint32_t colour) : ball(b) {
        frame.create(4, 4);
        frame.fill(colour);
        ball.ballAnim.frames[0].bitmap = &frame;
        ball.ballAnim.currentFrame = 0;
    }
    ~FramedBall() { ball.ballAnim.frames[0].bitmap = nullptr; }
    Ball& ball;
    Bitmap frame;
};
} // namespace

TEST_F(BallTest, SparksComeFromOpaquePixelsAndAreCapped) {
    Ball* ball = addBall(320, 200, 0, S);
    FramedBall framed(*ball, 0x00FF8000);
    ball->sparksOwed = 10.5f;
    ball->emitSparks();
    EXPECT_EQ(effectParticles.particles.count, 11);
    EXPECT_EQ(effectParticles.particles.at(0)->colour, 0x00FF8000u);
    // The owed count is capped at 500, and a full system is overwritten, not grown.
    ball->sparksOwed = 5000;
    ball->emitSparks();
    EXPECT_EQ(effectParticles.particles.count, MAX_BALL_SPARKS);
    ball->sparksOwed = 20;
    ball->emitSparks();
    EXPECT_EQ(effectParticles.particles.count, MAX_BALL_SPARKS);
}

TEST_F(BallTest, AFrameWithoutOpaquePixelsEndsTheSparks) {
    Ball* ball = addBall(320, 200, 0, S);
    FramedBall framed(*ball, 0);
    ball->sparksOwed = 50;
    ball->emitSparks(); // returns
    EXPECT_EQ(effectParticles.particles.count, 0);
    EXPECT_LE(ball->sparksOwed, 0.0f);
}

TEST_F(BallTest, AWallBounceTrailsAboutEightyFourSparks) {
    const uint32_t colour = 0x00123456; // unlike the white sparks of the bounce's own burst
    Ball* ball = addBall(70, 200, -D, D);
    FramedBall framed(*ball, colour);
    for (int i = 0; i < 40; ++i)
        ball->update(0.01f);
    EXPECT_EQ(gameSession.liveLevelRecord.wallBounces, 1);
    int trail = 0;
    for (int i = 0; i < effectParticles.particles.count; ++i)
        trail += effectParticles.particles.at(i)->colour == colour;
    EXPECT_GE(trail, 82);
    EXPECT_LE(trail, 88);
}

// A simulated minute: four balls in the walled field, the floor bouncing (console "auto"),
// the bat sweeping to and fro. Every ball stays inside the walls at the base speed.
TEST_F(BallTest, AMinuteOfBallsInAWalledFieldKeepsTheInvariants) {
    gameSession.autoBounce = 1;
    Bat* bat = addBat(320);
    bat->vx = 300;
    const float starts[4][4] = {
        {100, 300, 150, 212}, {500, 250, -200, -160}, {320, 150, 30, 258}, {200, 380, -240, 100}};
    for (const auto& s : starts) {
        Ball* ball = addBall(s[0], s[1], s[2], s[3]);
        ball->setSpeedFactor(1.0f, 0);
    }
    const float dt = 0.006f; // 10,000 frames: one minute
    int batBounces = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        if (bat->x >= WALL_RIGHT - BAT_WIDTH / 2)
            bat->vx = -300;
        else if (bat->x <= WALL_LEFT + BAT_WIDTH / 2)
            bat->vx = 300;
        updateAndDrawObjects(dt);
        ASSERT_EQ(ballCount, 4) << "frame " << frame;
        for (GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind != OBJ_BALL)
                continue;
            ASSERT_GE(o->x, WALL_LEFT + BALL_SIZE / 2 - 1e-3f) << "frame " << frame;
            ASSERT_LE(o->x, WALL_RIGHT - BALL_SIZE / 2 + 1e-3f) << "frame " << frame;
            ASSERT_GE(o->y, 480 - WALL_BOTTOM_MARGIN + BALL_SIZE / 2 - 1e-3f) << "frame " << frame;
            ASSERT_LE(o->y, 480 - WALL_TOP_MARGIN - BALL_SIZE / 2 + 1e-3f) << "frame " << frame;
            ASSERT_NEAR(speedOf(*o), gameSession.ballSpeed, 0.01f) << "frame " << frame;
        }
        batBounces = gameSession.liveLevelRecord.batBounces;
    }
    EXPECT_GT(batBounces, 0);
    EXPECT_GT(gameSession.liveLevelRecord.wallBounces, 100);
}
