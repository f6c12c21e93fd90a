// Power item effects: every type's effect on the bat, the balls, the tanks and the score with
// its streak; multiball's copies and their limit; energy against a full and a nearly full tank;
// random points; gems.
#include "LevelTestImages.h"
#include "PlayTestWorld.h"

#include "frontend/state/LanguageTable.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/items/ItemEffects.h"
#include "game/items/PowerItemType.h"
#include "game/items/Shot.h"

#include <cstring>
#include <string>

namespace {

// Catches items with a bat in a small play world and compares the bat, balls, tanks, ammunition
// pools, score, streaks and played sounds before and after. The fixture hangs a score display and
// two half-full tanks on the global pointers that the effects use, and clears those pointers when
// it ends. Each test goes through catchType, which hands a fresh item straight to the bat, so
// falling and collision play no part. State carries over from one catch to the next within a test,
// so the loops reset it or measure differences.
class ItemEffectsTest : public PlayTestWorld {
protected:
    ItemEffectsTest() {
        leveltest::cacheLevelImages(world);
        languageTable.entries.clear();
        // An entry's text holds its own index, so a message can be traced to its entry. Entry 360
        // becomes a real format because the random points test reads the number back out of the
        // message.
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String(("text " + std::to_string(n)).c_str()));
        *languageTable.entries.at(360) = String("%d points");
        GameSession& s = gameSession;
        s.scoreMultiplier = 1;
        s.showBonusMessages = 1;
        s.tankRefill = 10;
        std::memset(s.powerMeters, 0, sizeof s.powerMeters);
        std::memset(s.ammoPools, 0, sizeof s.ammoPools);
        statusMessage[0] = '\0';
        statusMessageTime = 0;
        // The world list and worldScore share this object with the fixture, which keeps a plain
        // pointer and does not delete it.
        score = new ScoreDisplay();
        insertObject(score);
        worldScore = score;
        // Half full leaves room for a refill of 10, to 60, without touching the limit of 100.
        red.level = red.shownLevel = 50;
        blue.level = blue.shownLevel = 50;
        redTank = &red;
        blueTank = &blue;
        bat = addBat(300);
    }
    ~ItemEffectsTest() override {
        // The tanks are members and are destroyed before the base class, so the globals must let
        // go of them here or they would dangle during the rest of the teardown.
        redTank = blueTank = nullptr;
        worldScore = nullptr;
        languageTable.entries.clear();
    }

    void catchType(int type) { bat->catchItem(*addItem(bat->x, bat->y, type)); }
    int points() const { return score->totalScore; }

    EnergyTank red;
    EnergyTank blue;
    ScoreDisplay* score = nullptr;
    Bat* bat = nullptr;
};

// What one caught item leaves behind; -1: as before.
struct Effect {
    int type;
    // A factor on the bat's normalSpeed, so 1.4 means 40 percent faster and 1 means unchanged.
    float speedFactor;
    float sizeTimer;
    // The loop starts each row at size 2, so 3 is one step larger and 1 one step smaller.
    int padSize;
    float floorShieldTimer;
    int weapon;
    float weaponTimer;
    float tractorTimer;
    float aimGuideTimer;
    int points;
    int powerStreak; // the streak afterwards: power items count on, point items reset it
    int pointStreak;
    const char* sound;
};

TEST_F(ItemEffectsTest, EachTypeChangesItsOwnPartAndCountsInItsStreak) {
    const Effect table[] = {
        {ITEM_BAT_FASTER, 1.4f, 15, 2, 0, 0, 0, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_BAT_SLOWER, 0.7f, 15, 2, 0, 0, 0, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_PAD_LARGE, 1, 15, 3, 0, 0, 0, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_PAD_SMALL, 1, 15, 1, 0, 0, 0, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_FLOOR_SHIELD, 1, 0, 2, 20, 0, 0, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_POINTS_100, 1, 0, 2, 0, 0, 0, 0, 0, 100, 0, 1, "powerup1.wav"},
        {ITEM_POINTS_200, 1, 0, 2, 0, 0, 0, 0, 0, 200, 0, 1, "powerup2.wav"},
        {ITEM_POINTS_500, 1, 0, 2, 0, 0, 0, 0, 0, 500, 0, 1, "powerup3.wav"},
        {ITEM_ZAPPER, 1, 0, 2, 0, ITEM_ZAPPER, 60, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_GLUON, 1, 0, 2, 0, ITEM_GLUON, 60, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_LASER, 1, 0, 2, 0, ITEM_LASER, 60, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_CANNON, 1, 0, 2, 0, ITEM_CANNON, 100, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_TNT, 1, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0, "POWER1.WAV"},
        {ITEM_PREDICTION, 1, 0, 2, 0, 0, 0, 0, 30, 0, 1, 0, "POWER1.WAV"},
        {ITEM_TRACTOR, 1, 0, 2, 0, 0, 0, 30, 0, 0, 1, 0, "POWER1.WAV"},
    };
    // The zapper, gluon and laser rows need a ball in play, or the bat would not equip their
    // weapons.
    addBall(200, 200, 0, 100);
    for (const Effect& e : table) {
        SCOPED_TRACE(e.type);
        // Each row starts from a neutral bat. Without this the 1.4 speed of the first row, or a
        // timer still set by an earlier one, would show up in the rows after it.
        bat->speed = bat->normalSpeed;
        bat->sizeTimer = bat->floorShieldTimer = bat->weaponTimer = bat->tractorTimer = bat->aimGuideTimer =
            0;
        bat->padSize = 2;
        bat->weapon = 0;
        // memset fills bytes, which suits pools of one byte each. A pool of 30 lets a weapon equip
        // with its ammunition unchanged, while a nearly empty pool would be topped up instead and
        // the weapon left off.
        std::memset(gameSession.ammoPools, 30, sizeof gameSession.ammoPools);
        gameSession.pointItemStreak = gameSession.powerItemStreak = 0;
        const int before = points();
        // Most rows expect the same sound, so one left from the row before would let a silent item
        // pass.
        frontEnd.clear();
        catchType(e.type);
        EXPECT_FLOAT_EQ(bat->speed, bat->normalSpeed * e.speedFactor);
        EXPECT_FLOAT_EQ(bat->sizeTimer, e.sizeTimer);
        EXPECT_EQ(bat->padSize, e.padSize);
        EXPECT_FLOAT_EQ(bat->floorShieldTimer, e.floorShieldTimer);
        EXPECT_EQ(bat->weapon, e.weapon);
        EXPECT_FLOAT_EQ(bat->weaponTimer, e.weaponTimer);
        EXPECT_FLOAT_EQ(bat->tractorTimer, e.tractorTimer);
        EXPECT_FLOAT_EQ(bat->aimGuideTimer, e.aimGuideTimer);
        // The score keeps growing through the table, so only the difference belongs to this row.
        EXPECT_EQ(points() - before, e.points);
        EXPECT_EQ(gameSession.powerItemStreak, static_cast<uint32_t>(e.powerStreak));
        EXPECT_EQ(gameSession.pointItemStreak, static_cast<uint32_t>(e.pointStreak));
        EXPECT_TRUE(frontEnd.played(e.sound));
        for (int pool = 0; pool < 3; ++pool)
            EXPECT_EQ(gameSession.ammoPools[pool], 30) << "no pool changes when a weapon equips";
    }
    // The floor shield row switches this on. The resets in the loop clear only the shield's timer,
    // so the flag still stands after the later rows.
    EXPECT_EQ(gameSession.floorShieldOn, 1);
}

TEST_F(ItemEffectsTest, TntArmsEveryBrickWithinASecond) {
    Brick* a = createBrick(200, 300, 7, -1);
    Brick* b = createBrick(240, 300, 7, -1);
    catchType(ITEM_TNT);
    // Only the range is checked, so the bricks may go off at different moments within the second.
    for (Brick* brick : {a, b}) {
        EXPECT_GE(brick->pendingHitDelay, 0.0f);
        EXPECT_LE(brick->pendingHitDelay, 1.0f);
    }
}

TEST_F(ItemEffectsTest, BallItemsReachEveryBallAndLeaveAWaitingBallsRestingSpeed) {
    Ball* moving = addBall(200, 200, 0, 260);
    Ball* waiting = addBall(300, 70, 0, 0);
    catchType(ITEM_BALL_FASTER);
    EXPECT_NEAR(speedOf(*moving), 260 * 1.4f, 0.01f);
    EXPECT_FLOAT_EQ(moving->speedFactorTimer, 10);
    EXPECT_FLOAT_EQ(speedOf(*waiting), 0);
    catchType(ITEM_BALL_SLOWER);
    // The slower item replaces the faster one's factor and does not multiply with it: 260 * 0.6 =
    // 156, where stacking both would give 260 * 1.4 * 0.6 = 218.4.
    EXPECT_NEAR(speedOf(*moving), 260 * 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(moving->speedFactor, 0.6f);
    catchType(ITEM_MAD_BALL);
    // Unlike the speed items, a mode item shows on a ball that is not moving.
    EXPECT_EQ(waiting->mode, BALL_MAD);
    EXPECT_FLOAT_EQ(waiting->modeTimer, 15);
    catchType(ITEM_ELECTRIC_BALL);
    EXPECT_EQ(moving->mode, BALL_ELECTRIC);
    EXPECT_FLOAT_EQ(moving->modeTimer, 5);
    EXPECT_EQ(gameSession.powerItemStreak, 4u);
}

TEST_F(ItemEffectsTest, MultiballCopiesEachBallOnceReversedAtTheBaseSpeed) {
    Ball* fast = addBall(200, 200, 0, 0);
    // A 3-4-5 triangle gives an exact speed: the parts are 218.4 and 291.2, the length 364, which
    // is 260 * 1.4 and so agrees with the speedFactor set below.
    fast->vx = 3 * 260 * 1.4f / 5;
    fast->vy = 4 * 260 * 1.4f / 5;
    fast->speedFactor = 1.4f;
    Ball* resting = addBall(300, 70, 0, 0);
    catchType(ITEM_MULTIBALL);
    // Two balls become four, so a copy made during the pass is not copied again.
    ASSERT_EQ(ballCount, 4);
    int copies = 0;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_BALL || o == fast || o == resting)
            continue;
        auto& copy = static_cast<Ball&>(*o);
        ++copies;
        EXPECT_EQ(copy.paid, 0);
        // The copy drops the original's speed factor: 364 / 1.4 = 260.
        EXPECT_NEAR(speedOf(copy), 260, 0.01f);
        EXPECT_FLOAT_EQ(copy.speedFactor, 1.0f);
        // A copy starts at its original's place, so x tells whose copy it is. The fast ball's copy
        // flies exactly backwards, at -156 and -208.
        if (copy.x == fast->x) {
            EXPECT_NEAR(copy.vx, -260 * 0.6f, 0.01f);
            EXPECT_NEAR(copy.vy, -260 * 0.8f, 0.01f);
        } else {
            // The resting ball's copy takes a random direction into the upper right.
            EXPECT_GE(copy.vx, 0);
            EXPECT_GE(copy.vy, 0);
        }
    }
    EXPECT_EQ(copies, 2);
}

TEST_F(ItemEffectsTest, MultiballStopsAtTheBallLimit) {
    for (int i = 0; i < 20; ++i)
        addBall(100 + 10 * i, 200, 0, 260);
    // Twenty balls could at most double to 40, and the count has to end at exactly MAX_BALLS. The
    // second catch starts at the limit and may add nothing.
    catchType(ITEM_MULTIBALL);
    EXPECT_EQ(ballCount, MAX_BALLS);
    catchType(ITEM_MULTIBALL);
    EXPECT_EQ(ballCount, MAX_BALLS);
}

TEST_F(ItemEffectsTest, EnergyFillsItsTankOrPaysForAFullOne) {
    struct Case {
        int type;
        float before;
        float after;
        int points;
    };
    const Case cases[] = {
        {ITEM_RED_ENERGY, 50, 60, 0},
        {ITEM_BLUE_ENERGY, 50, 60, 0},
        // A refill that would pass 100 is refused: the tank keeps its level.
        {ITEM_RED_ENERGY, 95, 95, 0},
        {ITEM_RED_ENERGY, 100, 100, 400},
        {ITEM_BLUE_ENERGY, 100, 100, 400},
    };
    gameSession.scoreMultiplier = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EnergyTank& tank = c.type == ITEM_RED_ENERGY ? red : blue;
        tank.level = c.before;
        // A copy by value, taken before the catch, to compare the live counters with afterwards.
        const LevelRecord record = gameSession.liveLevelRecord;
        const int before = points();
        const uint32_t streak = gameSession.powerItemStreak;
        frontEnd.clear();
        catchType(c.type);
        EXPECT_FLOAT_EQ(tank.level, c.after);
        EXPECT_EQ(points() - before, c.points);
        // The full tank's bonus sounds when its message shows.
        EXPECT_EQ(frontEnd.played("liquidflow.wav"), c.points == 0);
        EXPECT_TRUE(frontEnd.played("POWER1.WAV"));
        // The streak is not reset between the cases, and it grows even when the refill is refused.
        EXPECT_EQ(gameSession.powerItemStreak, streak + 1);
        // The item counters move only when a full tank pays. The refused refill at 95 pays nothing
        // and is not counted, and the other tank's counter stays put.
        const int full = c.points > 0 ? 1 : 0;
        EXPECT_EQ(gameSession.liveLevelRecord.redTankItems,
                  record.redTankItems + (c.type == ITEM_RED_ENERGY ? full : 0));
        EXPECT_EQ(gameSession.liveLevelRecord.blueTankItems,
                  record.blueTankItems + (c.type == ITEM_BLUE_ENERGY ? full : 0));
    }
}

TEST_F(ItemEffectsTest, RandomPointsShowTheAmountBeforeTheMultiplier) {
    gameSession.scoreMultiplier = 3;
    for (int i = 0; i < 8; ++i) {
        gameSession.pointItemStreak = 0; // no streak bonus takes the line over
        const int before = points();
        catchType(ITEM_RANDOM_POINTS);
        int shown = 0;
        // sscanf returns 1 only if a number was read, so any other message stops the test here.
        ASSERT_EQ(std::sscanf(statusMessage, "%d points", &shown), 1) << statusMessage;
        EXPECT_EQ(shown % 50, 0);
        EXPECT_GE(shown, 50);
        EXPECT_LE(shown, 300);
        // The message shows the plain amount while the score gets it multiplied: a shown 150 adds
        // 450.
        EXPECT_EQ(points() - before, 3 * shown);
        EXPECT_FLOAT_EQ(statusMessageTime, 10);
    }
    // The sounds are not cleared in the loop, so all eight catches add up.
    EXPECT_EQ(frontEnd.playCount("powerup1.wav"), 8);
}

TEST_F(ItemEffectsTest, GemsCountAsPowerItemsQuietlyAndRefillTheirPool) {
    gameSession.ammoPools[0] = 10;
    // A gem adds 5 rounds up to a limit of 100: the zapper's pool goes from 10 to 15, and the
    // laser's 98 would reach 103 but stops at 100.
    gameSession.ammoPools[2] = 98;
    gameSession.powerItemStreak = 2;
    catchType(ITEM_ZAPPER_GEM);
    catchType(ITEM_LASER_GEM);
    EXPECT_EQ(gameSession.ammoPools[0], 15);
    EXPECT_EQ(gameSession.ammoPools[2], 100);
    EXPECT_EQ(gameSession.powerItemStreak, 4u);
    EXPECT_FALSE(frontEnd.played("POWER1.WAV"));
    EXPECT_EQ(frontEnd.playCount("BellPickup3.wav"), 2);
}

} // namespace
