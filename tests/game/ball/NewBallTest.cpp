// New balls bought with energy through the action button, the cancel and refund, and the brick
// blaster's aim, paying tank and strike.
#include "PlayTestWorld.h"

#include "frontend/state/LanguageTable.h"
#include "game/ball/LightningArcs.h"
#include "game/ball/Steering.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/Scoring.h"
#include "game/play/LevelStart.h"
#include "graphics/FloatParticleSystem.h"

#include <string>

namespace {

class NewBallTest : public PlayTestWorld {
protected:
    NewBallTest() {
        languageTable.entries.clear();
        for (int n = 0; n < 400; ++n)
            languageTable.entries.append(String(("S" + std::to_string(n)).c_str()));
        *languageTable.entries.at(362) = String("S362 %.1f");
        red.level = red.shownLevel = 100;
        blue.level = blue.shownLevel = 100;
        redTank = &red;
        blueTank = &blue;
        gameSession.newBallCost = 20;
        gameSession.newBallAtBat = 0;
        newBallState = NEWBALL_IDLE;
        newBall = nullptr;
        blasterTarget = nullptr;
        blasterTimer = 0;
        blasterUsesBlue = 0;
        statusMessage[0] = 0;
    }
    ~NewBallTest() override {
        removeArcs(-1, nullptr);
        GameTestWorld::clearWorld();
        newBallState = NEWBALL_IDLE;
        blasterTarget = nullptr;
        blasterTimer = 0;
        redTank = blueTank = nullptr;
        languageTable.entries.clear();
    }

    EnergyTank red;
    EnergyTank blue;
};

TEST_F(NewBallTest, ARequestNeedsThePauseAndEnergyInBothTanks) {
    struct Case {
        float sinceLast, redLevel, blueLevel;
        const char* message;
        bool made;
    } cases[] = {
        {2.4f, 100, 100, "S362 0.6", false}, {3.1f, 100, 100, "", true},   {5.0f, 20, 19, "S365", false},
        {5.0f, 19, 20, "S364", false},       {5.0f, 0, 10, "S363", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GameTestWorld::clearWorld();
        addBrick(100, 300, 25, 14, BRICK_PLAIN);
        newBallState = NEWBALL_IDLE;
        statusMessage[0] = 0;
        frontEnd.clear();
        red.level = c.redLevel;
        blue.level = c.blueLevel;
        actionTimer = c.sinceLast;
        onActionButton();
        EXPECT_STREQ(statusMessage, c.message);
        EXPECT_EQ(newBallState, c.made ? NEWBALL_CREATE : NEWBALL_IDLE);
        EXPECT_EQ(frontEnd.playCount("Panel3.wav"), c.made ? 0 : 1);
    }
}

TEST_F(NewBallTest, ABoughtBallIsMadeHoversAndDropsAfterOneAndAHalfSeconds) {
    addBrick(100, 300, 25, 14, BRICK_PLAIN);
    red.level = 30; // below the cost once drained: the warning, but the ball is made
    actionTimer = 5;
    onActionButton();
    updateNewBall(0.1f);
    ASSERT_NE(newBall, nullptr);
    Ball* ball = static_cast<Ball*>(newBall);
    EXPECT_EQ(ball->paid, 1);
    EXPECT_EQ(newBallState, NEWBALL_HOVER);
    EXPECT_FLOAT_EQ(red.level, 10);
    EXPECT_FLOAT_EQ(blue.level, 80);
    EXPECT_STREQ(statusMessage, "S368");
    EXPECT_TRUE(frontEnd.played("Ziren.wav"));
    EXPECT_TRUE(frontEnd.played("electricity.wav"));

    for (int i = 0; i < 13; ++i) {
        updateNewBall(0.1f);
        EXPECT_NEAR(ball->x, 320, 3);
        EXPECT_NEAR(ball->y, 135, 3);
    }
    EXPECT_EQ(newBallState, NEWBALL_HOVER);
    updateNewBall(0.1f); // 1.5 s passed: the launch next
    EXPECT_EQ(newBallState, NEWBALL_LAUNCH);
    updateNewBall(0.1f);
    EXPECT_EQ(newBall, nullptr);
    EXPECT_EQ(newBallState, NEWBALL_IDLE);
    EXPECT_LT(ball->vy, 0);
    EXPECT_FLOAT_EQ(ball->vx, 0);
    EXPECT_EQ(findArc(2, nullptr), -1);
    EXPECT_TRUE(frontEnd.played("POWER2.WAV"));
    EXPECT_EQ(gameSession.liveLevelRecord.ballsServed, 1);
    EXPECT_EQ(gameSession.liveLevelRecord.attempts, 1);
}

TEST_F(NewBallTest, ThePendingBallIsCancelledAndRefundedBeforeAnythingElse) {
    addBrick(100, 300, 25, 14, BRICK_PLAIN);
    actionTimer = 5;
    onActionButton();
    updateNewBall(0.1f);
    ASSERT_NE(newBall, nullptr);
    red.level = 95; // a refund past full leaves the tank as it was
    onActionButton();
    EXPECT_EQ(newBall, nullptr);
    EXPECT_EQ(newBallState, NEWBALL_IDLE);
    EXPECT_FLOAT_EQ(red.level, 95);
    EXPECT_FLOAT_EQ(blue.level, 100);
    EXPECT_STREQ(statusMessage, "S361");
    EXPECT_EQ(findArc(2, nullptr), -1);
    EXPECT_EQ(findObjectOfKind(OBJ_BALL), nullptr);
    EXPECT_FALSE(cancelNewBall());
}

TEST_F(NewBallTest, TheFullerTankPaysAndOnEqualLevelsTheHalfOfTheBrickDecides) {
    struct Case {
        float redLevel, blueLevel, brickX;
        int usesBlue;
    } cases[] = {
        {30, 30, 500, 1},
        {30, 30, 100, 0},
        {20, 40, 100, 1},
        {40, 20, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brickX);
        GameTestWorld::clearWorld();
        removeArcs(-1, nullptr);
        blasterTimer = 0;
        red.level = c.redLevel;
        blue.level = c.blueLevel;
        Brick* brick = addBrick(c.brickX, 300, 25, 14, BRICK_PLAIN);
        ASSERT_TRUE(fireBrickBlaster());
        EXPECT_EQ(blasterTarget, brick);
        EXPECT_EQ(blasterUsesBlue, c.usesBlue);
        EXPECT_TRUE(fireBrickBlaster()); // a bolt under way
        updateBrickBlaster(0.8f);
        EXPECT_EQ(blasterTarget, nullptr);
        EXPECT_EQ(findArc(3, nullptr), -1);
        EXPECT_FLOAT_EQ(c.usesBlue ? blue.level : red.level, (c.usesBlue ? c.blueLevel : c.redLevel) - 5);
        EXPECT_EQ(brick->hitPoints, 0);
    }
}

TEST_F(NewBallTest, ABoltAtABrickDestroyedMeanwhileCostsNothing) {
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed);
        GameTestWorld::clearWorld();
        red.level = blue.level = 50;
        Brick* brick = addBrick(100, 300, 25, 14, BRICK_PLAIN);
        ASSERT_TRUE(fireBrickBlaster());
        if (freed) {
            deleteObject(brick);
            EXPECT_EQ(blasterTarget, nullptr);
        } else {
            brick->dead = 1; // destroyed in the bolt's own frame, still listed
        }
        updateBrickBlaster(0.8f);
        EXPECT_FLOAT_EQ(red.level, 50);
        EXPECT_FLOAT_EQ(blue.level, 50);
        EXPECT_EQ(findArc(3, nullptr), -1);
    }
    EXPECT_FALSE(fireBrickBlaster() && blasterTarget == nullptr);
}

TEST_F(NewBallTest, TheFirstClickStartsPlayAndReleasesTheBricksAndTheBat) {
    playStarted = 0;
    bricksReady = 0;
    Bat* bat = addBat(320);
    bat->startDelay = 3.1f;
    Brick* brick = addBrick(100, 300, 25, 14, BRICK_PLAIN);
    brick->startDelay = 0.4f;
    brick->popInTimer = 0.2f;
    brick->popInDuration = 0.5f;
    morphParticles.add(1, 1, 0, 0, 0xFFFFFF, 1, 0);
    actionTimer = 5;
    onActionButton();
    EXPECT_EQ(playStarted, 1);
    EXPECT_EQ(bricksReady, 1);
    EXPECT_EQ(newBallState, NEWBALL_IDLE); // the click only started play
    EXPECT_EQ(frontEnd.clicks, std::vector<int>{1});
    EXPECT_FLOAT_EQ(bat->startDelay, 0);
    EXPECT_FLOAT_EQ(brick->startDelay, 0);
    EXPECT_FLOAT_EQ(brick->popInTimer, 0);
    EXPECT_FLOAT_EQ(brick->popInDuration, 0);
    EXPECT_EQ(morphParticles.particles.count, 0);
}

} // namespace
