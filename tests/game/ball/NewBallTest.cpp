// New balls bought with energy through the action button, the cancel and refund, and the brick
// blaster's aim, paying tank and strike.
#include "PlayTestWorld.h"

#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/LightningArcs.h"
#include "game/ball/Steering.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItemType.h"
#include "game/play/LevelStart.h"
#include "graphics/Bitmap.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/StarField.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

// Presses the action button and steps the timed updates by hand, then checks what is left in the
// tanks, the ball and bolt states, the status line, the arcs and the recorded sounds. A press
// decides what happens, and updateNewBall or updateBrickBlaster carries a purchase or a bolt on by
// the seconds passed in, so a test gives 0.1 or 0.8 instead of waiting. Nearly everything involved
// is global, so the fixture sets it up before a test and clears it afterwards. Tests that put
// objects into the world in a loop empty it first on every turn, so that no case sees the objects
// of the one before.
class NewBallTest : public PlayTestWorld {
protected:
    NewBallTest() {
        languageTable.entries.clear();
        // Every text spells its own number, so a status line of "S365" tells which entry was
        // chosen. Entry 362 gets a format as well, since the seconds left to wait are printed into
        // it.
        for (int n = 0; n < 600; ++n)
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
    // The global tank pointers lead to members of this fixture, which are destroyed once this body
    // has run, so they are set to null here. Arcs and world objects go first, while both tanks
    // still exist.
    ~NewBallTest() override {
        removeArcs(-1, nullptr);
        GameTestWorld::clearWorld();
        newBallState = NEWBALL_IDLE;
        blasterTarget = nullptr;
        blasterTimer = 0;
        redTank = blueTank = nullptr;
        languageTable.entries.clear();
        starField.particles.clear();
        morphParticles.particles.clear();
    }

    // A score panel in the world showing the given bricks left.
    static ScoreDisplay* addScore(int bricksLeft) {
        // The panel is handed to the world list and not deleted by the tests themselves. The
        // blaster reads the number of bricks left from it, so this number need not agree with the
        // bricks really in the world.
        ScoreDisplay* score = new ScoreDisplay();
        score->bricksLeft = bricksLeft;
        insertObject(score);
        worldScore = score;
        return score;
    }

    // A ball requested and made: it hovers, waiting for its launch.
    void makePendingBall() {
        // 5 s is well past the 3 s pause between balls. The press only sets NEWBALL_CREATE; the
        // ball itself is made by the update after it. A failed assertion here ends this helper but
        // not the test that called it.
        actionTimer = 5;
        onActionButton();
        updateNewBall(0.1f);
        ASSERT_NE(newBall, nullptr);
    }

    EnergyTank red;
    EnergyTank blue;
};

TEST_F(NewBallTest, ARequestNeedsThePauseAndEnergyInBothTanks) {
    // The pause is 3 s, so 2.4 s after the last ball the line shows 3.0 - 2.4 = 0.6. With a cost
    // of 20, a tank holding exactly 20 is enough: 20 and 19 name only the blue tank (S365), 19 and
    // 20 only the red one (S364), and 0 and 10 give the text for both (S363).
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
    // Both tanks pay the full cost of 20: red goes from 30 to 10 and blue from 100 to 80. The 10
    // left in red would not buy another ball, which brings up S368.
    EXPECT_FLOAT_EQ(red.level, 10);
    EXPECT_FLOAT_EQ(blue.level, 80);
    EXPECT_STREQ(statusMessage, "S368");
    EXPECT_TRUE(frontEnd.played("Ziren.wav"));
    EXPECT_TRUE(frontEnd.played("electricity.wav"));

    // The hover time counts from the press, so the update that made the ball is part of it: 0.1 +
    // 13 x 0.1 = 1.4 s, still hovering. The next update reaches 1.5 s but only changes the state;
    // the one after that lets the ball go.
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
    // The arcs that hold a hovering ball have key 2, and none may be left once it drops.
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
    // Blue had paid down to 80, and 80 + 20 fills it to exactly 100, which is still accepted. Red
    // at 95 would have come to 115.
    EXPECT_FLOAT_EQ(blue.level, 100);
    EXPECT_STREQ(statusMessage, "S361");
    EXPECT_EQ(findArc(2, nullptr), -1);
    EXPECT_EQ(findObjectOfKind(OBJ_BALL), nullptr);
    // With no ball pending there is nothing to give back, so a second cancel reports false.
    EXPECT_FALSE(cancelNewBall());
}

TEST_F(NewBallTest, TheFullerTankPaysAndOnEqualLevelsTheHalfOfTheBrickDecides) {
    // The middle of the screen is x = 320. At 30 to 30 a brick at 500 is paid for by blue and one
    // at 100 by red. In the last two rows the brick lies on the other tank's side, which shows
    // that the level is compared before the position.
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
        // Called directly, the shot needs neither a score panel nor a ball in play; those
        // conditions belong to canUseBrickBlaster.
        ASSERT_TRUE(fireBrickBlaster());
        EXPECT_EQ(blasterTarget, brick);
        EXPECT_EQ(blasterUsesBlue, c.usesBlue);
        EXPECT_TRUE(fireBrickBlaster()); // a bolt under way
        // One step of 0.8 s is enough for the bolt to land. The 5 units are taken then, for
        // example 30 - 5 = 25, and the key-3 arc goes with it.
        updateBrickBlaster(0.8f);
        EXPECT_EQ(blasterTarget, nullptr);
        EXPECT_EQ(findArc(3, nullptr), -1);
        EXPECT_FLOAT_EQ(c.usesBlue ? blue.level : red.level, (c.usesBlue ? c.blueLevel : c.redLevel) - 5);
        EXPECT_EQ(brick->hitPoints, 0);
    }
}

TEST_F(NewBallTest, ABoltAtABrickDestroyedMeanwhileCostsNothing) {
    // A target can be lost in two ways. A brick marked dead is still in the world list, so the
    // bolt has to notice the mark when it lands; a deleted brick must be dropped from
    // blasterTarget at once, or the landing bolt would read freed memory.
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
    // The world is empty by now. The shot may be refused, but it must not report success without a
    // target.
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
    // One particle stands for the unfinished assembly of the bat, so that its removal can be seen
    // below.
    morphParticles.add(1, 1, 0, 0, 0xFFFFFF, 1, 0);
    // The pause is over and both tanks are full, so this press would buy a ball if play had
    // already started.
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

// The action button does the first of: cancel the pending ball, fire the weapon, fire the
// blaster, ask for a ball; each case offers everything below its own step.
TEST_F(NewBallTest, TheActionButtonCancelsThenFiresThenBlastsThenRequests) {
    // The pending ball is set up before the panel and the weapon, because makePendingBall presses
    // the same button: with either of them in place, that press could fire instead of asking for a
    // ball. Six bricks left is one more than the blaster allows, which leaves only the request.
    struct Case {
        const char* does;
        bool pending, weapon, blaster;
    } cases[] = {
        {"cancel", true, true, true},
        {"weapon", false, true, true},
        {"blaster", false, false, true},
        {"request", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.does);
        GameTestWorld::clearWorld();
        removeArcs(-1, nullptr);
        newBallState = NEWBALL_IDLE;
        blasterTimer = 0;
        red.level = blue.level = 100;
        addBrick(100, 300, 25, 14, BRICK_PLAIN);
        Bat* bat = addBat(320);
        addBall(200, 200, 0, 100);
        if (c.pending)
            makePendingBall();
        addScore(c.blaster ? 1 : 6);
        if (c.weapon) {
            bat->weapon = ITEM_CANNON;
            bat->weaponTimer = 10;
        }
        frontEnd.clear();
        statusMessage[0] = 0;
        actionTimer = 5;
        onActionButton();
        const std::string does = c.does;
        EXPECT_EQ(std::string(statusMessage) == "S361", does == "cancel");
        EXPECT_EQ(frontEnd.played("Vap.wav"), does == "weapon");
        // Firing the cannon uses it up, so the weapon reads 0 afterwards; in the cancel case it
        // has to stay on the bat.
        EXPECT_EQ(bat->weapon, c.weapon && does != "weapon" ? ITEM_CANNON : 0);
        EXPECT_EQ(frontEnd.played("brick blaster.wav"), does == "blaster");
        EXPECT_EQ(blasterTimer > 0, does == "blaster");
        EXPECT_EQ(newBallState, does == "request" ? NEWBALL_CREATE : NEWBALL_IDLE);
    }
}

TEST_F(NewBallTest, TheBlasterNeedsFewBricksNoBallBeingMadeABallInPlayAndFiveEnergy) {
    // The first two rows sit on the limits: five bricks, and 5 units in just one tank. Each later
    // row breaks a single condition and keeps the others, so a wrong result points to that
    // condition.
    struct Case {
        const char* name;
        bool score;
        int bricksLeft;
        int state;
        bool ball;
        float redLevel, blueLevel;
        bool usable;
    } cases[] = {
        {"all met", true, 5, NEWBALL_IDLE, true, 5, 0, true},
        {"blue alone holds 5", true, 1, NEWBALL_IDLE, true, 0, 5, true},
        {"no score panel", false, 1, NEWBALL_IDLE, true, 50, 50, false},
        {"six bricks left", true, 6, NEWBALL_IDLE, true, 50, 50, false},
        {"a ball being made", true, 1, NEWBALL_HOVER, true, 50, 50, false},
        {"no ball in play", true, 1, NEWBALL_IDLE, false, 50, 50, false},
        {"both tanks below 5", true, 1, NEWBALL_IDLE, true, 4.9f, 4.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTestWorld::clearWorld();
        if (c.score)
            addScore(c.bricksLeft);
        if (c.ball)
            addBall(200, 200, 0, 100);
        newBallState = c.state;
        red.level = c.redLevel;
        blue.level = c.blueLevel;
        EXPECT_EQ(canUseBrickBlaster(), c.usable);
    }
    newBallState = NEWBALL_IDLE;
    addScore(1);
    addBall(200, 200, 0, 100);
    red.level = blue.level = 50;
    // Blue holds 50 and could pay alone, yet the blaster is refused as long as either tank is
    // absent.
    redTank = nullptr;
    EXPECT_FALSE(canUseBrickBlaster()) << "a tank missing";
}

// Once a ball can be bought again, a status line still telling the player to wait gives way
// to the ready line.
TEST_F(NewBallTest, TheReadyLineReplacesTheWaitingLine) {
    *languageTable.entries.at(366) = String("Wait 1.0 s");
    *languageTable.entries.at(367) = String("Ready");
    // "Wait 0.3 s" must be recognised although the table says "Wait 1.0 s", so the seconds may
    // differ, while "Wait!" shows that the same first word is not enough. Only the first row is
    // replaced: 2.95 + 0.1 = 3.05 s passes the pause, but 2.5 + 0.1 = 2.6 s does not.
    struct Case {
        const char* name;
        float before;
        float redLevel;
        const char* shown;
        const char* after;
    } cases[] = {
        {"ready", 2.95f, 100, "Wait 0.3 s", "Ready"},
        {"too early", 2.5f, 100, "Wait 0.3 s", "Wait 0.3 s"},
        {"a tank below the cost", 4.0f, 19, "Wait 0.3 s", "Wait 0.3 s"},
        {"another line", 4.0f, 100, "Wait!", "Wait!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actionTimer = c.before;
        red.level = c.redLevel;
        setStatusMessage(c.shown, 5);
        updateNewBall(0.1f);
        EXPECT_STREQ(statusMessage, c.after);
    }
}

// The first bought ball explains itself where it appears, and again when it drops; a ball
// bought while another is in play also explains the multiball.
TEST_F(NewBallTest, ABoughtBallShowsItsFirstTimeHints) {
    gameSession.hintsOn = 1;
    gameSession.currentPlayerName.clear(); // nobody to save
    for (bool another : {false, true}) {
        SCOPED_TRACE(another);
        GameTestWorld::clearWorld();
        // The hints are marked unseen again for the second turn, which would otherwise find them
        // already set.
        std::memset(gameSession.profile.hintsSeen, 0, sizeof gameSession.profile.hintsSeen);
        red.level = blue.level = 100;
        addBrick(100, 300, 25, 14, BRICK_PLAIN);
        if (another)
            addBall(200, 200, 0, 100);
        makePendingBall();
        // This points into the live profile, so the same pointer shows the marks made later, when
        // the ball drops.
        const uint8_t* seen = gameSession.profile.hintsSeen;
        EXPECT_EQ(seen[9], 1);
        EXPECT_EQ(seen[17], another ? 1 : 0);
        EXPECT_EQ(seen[0], 0);
        // Twenty steps are 2 s, more than the drop needs. The limit turns a ball that never drops
        // into a failed assertion instead of an endless loop.
        for (int i = 0; i < 20 && newBall != nullptr; ++i)
            updateNewBall(0.1f);
        ASSERT_EQ(newBall, nullptr);
        EXPECT_EQ(seen[0], 1);
    }
}

// The bat's pad pixels: each one a particle from a star of the field, in the star's colour,
// reaching its pixel's place on the screen in the pad's colour at the end of the duration.
TEST_F(NewBallTest, TheBatAssemblesFromTheStars) {
    // A 4 x 2 pad with three keyed pixels.
    Bitmap pad;
    ASSERT_TRUE(pad.create(4, 2));
    const uint32_t pixels[8] = {0, 0x101010, 0x202020, 0, 0x303030, 0x404040, 0, 0x505050};
    for (int i = 0; i < 8; ++i)
        pad.pixels[i] = pixels[i];
    Bat* bat = addBat(320);
    bat->padSprite.bitmap = &pad;
    const std::set<std::pair<int, int>> starsAt = {{100, 200}, {500, 300}};
    // Each star takes its own x as its colour, so comparing a particle's start colour with its x
    // proves that both came from the same star.
    for (const auto& [sx, sy] : starsAt)
        starField.add(static_cast<float>(sx), static_cast<float>(sy), 0, 0, static_cast<uint32_t>(sx), 1, 0);

    assembleBat(2.0f);
    ASSERT_EQ(morphParticles.particles.count, 5);
    std::set<std::pair<int, int>> reached;
    for (int i = 0; i < morphParticles.particles.count; ++i) {
        const FloatParticle& p = *morphParticles.particles.at(i);
        EXPECT_EQ(starsAt.count({static_cast<int>(p.x), static_cast<int>(p.y)}), 1u);
        EXPECT_EQ(p.startColour, static_cast<uint32_t>(p.x));
        EXPECT_FLOAT_EQ(p.life, 2.0f);
        // The pad's top-left pixel lands at (320 - 2, 480 - 50 - 1).
        const int col = static_cast<int>(std::lround(p.x + p.vx * p.life)) - 318;
        // Start plus velocity times life gives the place reached. From the star at (100, 200) to
        // pixel (1, 0), at (319, 429), the velocity is (109.5, 114.5) over 2 s, which gives column
        // 319 - 318 = 1 and row 0. Rounding matters because a sum just below a whole number would
        // be cut to the pixel before.
        const int row = static_cast<int>(std::lround(p.y + p.vy * p.life)) - 429;
        ASSERT_TRUE(col >= 0 && col < 4 && row >= 0 && row < 2) << col << ", " << row;
        EXPECT_EQ(static_cast<uint32_t>(p.endColour), pad.getPixel(col, row));
        reached.insert({col, row});
    }
    // Five different places for five particles: no pixel is filled twice and none is left out.
    EXPECT_EQ(reached.size(), 5u);

    // Past 1000 morph particles, random ones are taken over instead of adding more.
    morphParticles.particles.clear();
    // There is room for two more, so two of the five pixels add particles and three take over
    // existing ones. The old ones have a life of 9, which tells them from the new ones at 2. A
    // random pick may hit a new particle again, so the count lies between 2 and 5.
    for (int i = 0; i < 998; ++i)
        morphParticles.add(1, 1, 0, 0, 0xFFFFFF, 9, 0);
    assembleBat(2.0f);
    EXPECT_EQ(morphParticles.particles.count, 1000);
    int assembling = 0;
    for (int i = 0; i < morphParticles.particles.count; ++i)
        assembling += morphParticles.particles.at(i)->life == 2.0f ? 1 : 0;
    EXPECT_GE(assembling, 2);
    EXPECT_LE(assembling, 5);

    // Without a star there is nowhere to start from.
    morphParticles.particles.clear();
    starField.particles.clear();
    assembleBat(2.0f);
    EXPECT_EQ(morphParticles.particles.count, 0);
    // The pad is a local of this test and the bat outlives it in the world, so the pointer is
    // taken away before the pad is destroyed.
    bat->padSprite.bitmap = nullptr;
}

// The weapon clear of the last ball: only with exactly one ball in play.
TEST_F(NewBallTest, TheWeaponIsClearedOnlyWithExactlyOneBallInPlay) {
    Bat* bat = addBat(320);
    for (int balls : {0, 2, 1}) {
        SCOPED_TRACE(balls);
        GameTestWorld::clearWorld();
        // Clearing the world has removed the previous bat, so the pointer must be set anew before
        // it is used.
        bat = addBat(320);
        bat->weapon = ITEM_LASER;
        bat->weaponTimer = 30;
        for (int i = 0; i < balls; ++i)
            addBall(200 + 20 * i, 200, 0, 100);
        actionTimer = 2;
        EXPECT_EQ(clearWeaponWithOneBall(), balls == 1);
        EXPECT_EQ(bat->weapon, balls == 1 ? 0 : ITEM_LASER);
        EXPECT_FLOAT_EQ(bat->weaponTimer, balls == 1 ? 0 : 30);
        // Taking the weapon away does not restart the pause before the next ball.
        EXPECT_FLOAT_EQ(actionTimer, 2);
    }
}

} // namespace
