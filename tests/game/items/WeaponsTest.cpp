// Weapons and shots: firing from the pools and the empty-pool texts, the pickup rules, the
// run-out weapon, and shots against bricks of each kind, the cannon's blast rings and the
// saucer.
#include "LevelTestImages.h"
#include "PlayTestWorld.h"

#include "frontend/state/LanguageTable.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItemType.h"
#include "game/items/Shot.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fires the bat's weapons and steps the shots frame by frame against bricks and a saucer, then
// reads hit points, score, pools, messages and sounds. The fixture writes shot images of a known
// size, so a test can place a shot's top edge to the pixel. Tests of firing set the weapon
// directly with arm, while pickup tests go through equipWeapon and its rules. World y grows
// upward: shots leave above the bat and climb toward the top of the field at 398.
constexpr float FRAME = 1.0f / 60.0f;
// Brick types for createBrick. In these tests a destroyed plain brick scores 5 and a dirt brick
// 10, while metal starts with 100 hit points and loses one per hit.
constexpr int PLAIN = 7;
constexpr int DIRT = 32;
constexpr int METAL = 21;
constexpr int SHOT_WIDTH = 4;
constexpr int SHOT_HEIGHT = 12;

class WeaponsTest : public PlayTestWorld {
protected:
    WeaponsTest() {
        leveltest::cacheLevelImages(world);
        // A shot takes its height from its image, and the tests work out its edges from that
        // height, so these frames must be in place before anything fires.
        for (const char* name : {"bullet", "gluon", "laser"}) {
            for (int f = 0; f < 6; ++f)
                world.writeImage(
                    leveltest::frameName((std::string("effects\\") + name + "00.bmp").c_str(), f), SHOT_WIDTH,
                    SHOT_HEIGHT, 0x00FFFFFF);
        }
        for (int f = 0; f < 2; ++f)
            world.writeImage(leveltest::frameName("effects\\cannon shot00.bmp", f), SHOT_WIDTH, SHOT_HEIGHT,
                             0x00FFFFFF);
        languageTable.entries.clear();
        // The text names its index, so a test can tell which message was shown, such as "text 354"
        // for the empty zapper.
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String(("text " + std::to_string(n)).c_str()));
        gameSession.scoreMultiplier = 1;
        gameSession.showBonusMessages = 1;
        std::memset(gameSession.ammoPools, 0, sizeof gameSession.ammoPools);
        statusMessage[0] = '\0';
        score = new ScoreDisplay();
        insertObject(score);
        worldScore = score;
        bat = addBat(300);
        addBall(100, 300, 0, 260); // pool weapons equip only with a ball in play
    }
    ~WeaponsTest() override {
        worldScore = nullptr;
        languageTable.entries.clear();
    }

    // Collects the shots in list order, spent ones included, since a dead shot stays in the list
    // until something removes it.
    static std::vector<Shot*> shots() {
        std::vector<Shot*> all;
        for (GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_SHOT)
                all.push_back(static_cast<Shot*>(o));
        }
        return all;
    }
    // Runs every live shot for the frames.
    static void runShots(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The shots are collected anew each frame into a separate vector, so the walk does not
            // depend on the world list while updates run. Nothing is removed between frames, so
            // tests can still read a shot after it has died.
            for (Shot* shot : shots()) {
                if (!shot->dead)
                    shot->update(FRAME);
            }
        }
    }
    // Sets the weapon without the pickup rules. Pools are indexed from ITEM_ZAPPER, so the zapper
    // uses pool 0 and the laser pool 2; the cannon has no pool and its ammo argument is ignored.
    void arm(int weapon, int ammo) {
        bat->weapon = weapon;
        bat->weaponTimer = 60;
        if (weapon != ITEM_CANNON)
            gameSession.ammoPools[weapon - ITEM_ZAPPER] = static_cast<uint8_t>(ammo);
    }

    ScoreDisplay* score = nullptr;
    Bat* bat = nullptr;
};

TEST_F(WeaponsTest, TheZapperFiresTwoShotsOrSaysItIsEmpty) {
    arm(ITEM_ZAPPER, 2);
    EXPECT_TRUE(bat->fireWeapon());
    const std::vector<Shot*> fired = shots();
    // Must stop the test on failure, as the loop below relies on both shots being there.
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(gameSession.ammoPools[0], 0);
    EXPECT_TRUE(frontEnd.played("Vap.wav"));
    for (Shot* shot : fired) {
        EXPECT_EQ(shot->subtype, ITEM_ZAPPER);
        EXPECT_EQ(shot->layer, 200);
        // One shot leaves on each side of the bat's centre, and the absolute value covers both.
        EXPECT_FLOAT_EQ(std::abs(shot->x - bat->x), 0.4f * bat->width);
        EXPECT_FLOAT_EQ(shot->y, bat->y + bat->height);
        EXPECT_FLOAT_EQ(shot->vy, 350);
    }

    // One round is less than the two a zapper volley costs. Nothing is fired and the round is
    // kept, yet the call still returns true; false is for a bat whose weapon is gone or out of
    // time.
    gameSession.ammoPools[0] = 1;
    EXPECT_TRUE(bat->fireWeapon());
    EXPECT_EQ(shots().size(), 2u);
    EXPECT_EQ(gameSession.ammoPools[0], 1);
    EXPECT_STREQ(statusMessage, "text 354");
    EXPECT_FLOAT_EQ(statusMessageTime, 10);
    EXPECT_TRUE(frontEnd.played("Panel3.wav"));
}

TEST_F(WeaponsTest, EachPoolWeaponSpendsItsCostWithItsSound) {
    struct Case {
        int weapon;
        int ammo;
        int left;
        const char* sound;
    } cases[] = {{ITEM_GLUON, 5, 0, "XurIncoming.wav"}, {ITEM_LASER, 45, 25, "Whitelaser3.wav"}};
    // The costs follow from the pools: the gluon takes 5 of 5, the laser 20 of 45. Each fires a
    // single shot, which gives the two counted after the loop.
    for (const Case& c : cases) {
        arm(c.weapon, c.ammo);
        EXPECT_TRUE(bat->fireWeapon());
        EXPECT_EQ(gameSession.ammoPools[c.weapon - ITEM_ZAPPER], c.left);
        EXPECT_TRUE(frontEnd.played(c.sound));
    }
    EXPECT_EQ(shots().size(), 2u);
    // One round short of the cost, as are the laser's 19 below, so the shot count stays at two.
    arm(ITEM_GLUON, 4);
    EXPECT_TRUE(bat->fireWeapon());
    EXPECT_STREQ(statusMessage, "text 355");
    arm(ITEM_LASER, 19);
    EXPECT_TRUE(bat->fireWeapon());
    EXPECT_STREQ(statusMessage, "text 356");
    EXPECT_EQ(shots().size(), 2u);
}

TEST_F(WeaponsTest, FiringAfterTheTimeRanOutClearsTheWeapon) {
    // A full pool leaves the expired timer as the only reason to refuse.
    arm(ITEM_LASER, 100);
    bat->weaponTimer = 0;
    EXPECT_FALSE(bat->fireWeapon());
    EXPECT_EQ(bat->weapon, 0);
    EXPECT_TRUE(shots().empty());
}

TEST_F(WeaponsTest, TheCannonHasOneShot) {
    bat->equipWeapon(ITEM_CANNON);
    EXPECT_FLOAT_EQ(bat->weaponTimer, 100);
    // Starts away from zero so that the reset by the shot can be seen.
    actionTimer = 3;
    EXPECT_TRUE(bat->fireWeapon());
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_EQ(bat->weapon, 0);
    EXPECT_FLOAT_EQ(bat->weaponTimer, 0);
    EXPECT_FLOAT_EQ(actionTimer, 0);
    EXPECT_FALSE(bat->fireWeapon());
}

TEST_F(WeaponsTest, PickingUpAPoolWeaponEquipsItOrAddsAmmunition) {
    // With a single round left, the pickup goes into the pool as 50 rounds and the weapon stays
    // off.
    gameSession.ammoPools[0] = 1;
    bat->equipWeapon(ITEM_ZAPPER);
    EXPECT_EQ(bat->weapon, 0);
    EXPECT_EQ(gameSession.ammoPools[0], 51);
    EXPECT_STREQ(statusMessage, "text 357");

    statusMessage[0] = '\0';
    gameSession.ammoPools[0] = 30;
    // With 30 rounds in the pool the weapon itself is equipped. No ammunition is added, so no
    // message appears.
    bat->equipWeapon(ITEM_ZAPPER);
    EXPECT_EQ(bat->weapon, ITEM_ZAPPER);
    EXPECT_FLOAT_EQ(bat->weaponTimer, 60);
    EXPECT_EQ(gameSession.ammoPools[0], 30);
    EXPECT_STREQ(statusMessage, "");

    bat->weaponTimer = 12;
    // Picking up the weapon already held renews its time and adds 50 rounds, 30 to 80. The next
    // one would make 130 and is cut to 100.
    bat->equipWeapon(ITEM_ZAPPER);
    EXPECT_FLOAT_EQ(bat->weaponTimer, 60);
    EXPECT_EQ(gameSession.ammoPools[0], 80);
    bat->equipWeapon(ITEM_ZAPPER);
    EXPECT_EQ(gameSession.ammoPools[0], 100);
    EXPECT_STREQ(statusMessage, "text 357");

    // Another pool weapon takes over with its own pool untouched.
    gameSession.ammoPools[2] = 20;
    bat->equipWeapon(ITEM_LASER);
    EXPECT_EQ(bat->weapon, ITEM_LASER);
    EXPECT_EQ(gameSession.ammoPools[2], 20);
}

TEST_F(WeaponsTest, TheLaserFliesThroughSoftBricksAndTakesOneHitFromMetal) {
    // Centres 16 apart make the four bricks, each 16 high, touch, so the laser has to pass through
    // a solid column.
    std::vector<Brick*> column;
    for (int i = 0; i < 4; ++i)
        column.push_back(createBrick(300, 150 + 16 * i, i % 2 == 0 ? PLAIN : DIRT, -1));
    Brick* metal = createBrick(300, 260, METAL, -1);
    arm(ITEM_LASER, 20);
    // Has to stop the test when nothing was fired, because front() on an empty vector is
    // undefined.
    ASSERT_TRUE(bat->fireWeapon());
    Shot* laser = shots().front();
    EXPECT_FLOAT_EQ(laser->height, SHOT_HEIGHT);
    runShots(120);
    for (Brick* brick : column)
        EXPECT_EQ(brick->dead, 1);
    // Metal takes one hit in each frame the laser's top is inside it, and holds.
    EXPECT_EQ(metal->dead, 0);
    // Between one and four hits are allowed, since the number depends on how many frames find the
    // laser's top inside the brick.
    EXPECT_LT(metal->hitPoints, 100);
    EXPECT_GT(metal->hitPoints, 95);
    EXPECT_TRUE(frontEnd.played("ball_block.wav"));
    // It flew on to the top of the field.
    EXPECT_EQ(laser->dead, 1);
    // The laser stops with its top edge on 398, which puts its centre at 392.
    EXPECT_FLOAT_EQ(laser->y, 398 - laser->height / 2);
    EXPECT_FLOAT_EQ(laser->vy, 0);
    // Only the four destroyed bricks count as hits and score. The metal was damaged but held, so
    // it adds nothing to either.
    EXPECT_EQ(gameSession.liveLevelRecord.shotHits, 4);
    EXPECT_EQ(score->totalScore, 5 + 10 + 5 + 10 + 0);
}

TEST_F(WeaponsTest, ALaserFrameTakesOneHitPointFromMetal) {
    Brick* metal = createBrick(300, 100, METAL, -1);
    arm(ITEM_LASER, 20);
    ASSERT_TRUE(bat->fireWeapon());
    Shot* laser = shots().front();
    // Puts the top edge at row 100, the middle of the metal brick's box from 92 to 108, so one
    // frame of flight gives one hit.
    laser->y = 100 - laser->height / 2;
    runShots(1);
    EXPECT_EQ(metal->hitPoints, 99);
    EXPECT_EQ(laser->dead, 0);
    EXPECT_EQ(gameSession.liveLevelRecord.shotHits, 0);
}

TEST_F(WeaponsTest, TwoBricksUnderTheLasersTopGoInOneFrame) {
    Brick* plain = createBrick(300, 100, PLAIN, -1);
    // Overlaps the plain brick, so row 100 lies in both boxes, 92 to 108 and 94 to 110. The laser
    // must go on to the second brick after destroying the first.
    Brick* dirt = createBrick(304, 102, DIRT, -1);
    arm(ITEM_LASER, 20);
    ASSERT_TRUE(bat->fireWeapon());
    Shot* laser = shots().front();
    laser->y = 100 - laser->height / 2;
    runShots(1);
    EXPECT_EQ(plain->dead, 1);
    EXPECT_EQ(dirt->dead, 1);
    EXPECT_EQ(laser->dead, 0);
}

TEST_F(WeaponsTest, AGluonShotDestroysDirtAndStops) {
    Brick* dirt = createBrick(300, 150, DIRT, -1);
    Brick* behind = createBrick(300, 200, PLAIN, -1);
    arm(ITEM_GLUON, 5);
    ASSERT_TRUE(bat->fireWeapon());
    runShots(60);
    EXPECT_EQ(dirt->dead, 1);
    // The shot ends at the first brick it destroys, so the one behind is never reached.
    EXPECT_EQ(behind->dead, 0);
    EXPECT_EQ(gameSession.liveLevelRecord.shotHits, 1);
    EXPECT_EQ(score->totalScore, 10);
}

TEST_F(WeaponsTest, AShotTouchingOnlyWithItsLowerPartMisses) {
    Brick* brick = createBrick(300, 150, PLAIN, -1);
    arm(ITEM_GLUON, 5);
    ASSERT_TRUE(bat->fireWeapon());
    Shot* shot = shots().front();
    // Without speed the shot stays exactly where each step puts it, and the update only tests for
    // contact.
    shot->vy = 0;
    // The brick's box runs from row 142 to 158; the shot's bottom inside, its top above.
    shot->y = 160 - shot->height / 2;
    ASSERT_LT(shot->y - shot->height / 2, 158);
    runShots(1);
    EXPECT_EQ(brick->dead, 0);
    EXPECT_EQ(shot->dead, 0);
    // The top edge now lies exactly on the box's upper edge at 158, which counts as inside. Two
    // rows higher, at 160, it missed although its bottom at 148 was inside.
    shot->y = 158 - shot->height / 2;
    runShots(1);
    EXPECT_EQ(brick->dead, 1);
    EXPECT_EQ(shot->dead, 1);
}

TEST_F(WeaponsTest, TheCannonsBlastHitsInThreeRings) {
    // The centres of the metal bricks lie 20, 40, 80 and 120 from this one, which puts one in each
    // ring and the last beyond the blast.
    Brick* target = createBrick(300, 200, PLAIN, -1);
    Brick* near = createBrick(320, 200, METAL, -1);   // within 30: three hits
    Brick* middle = createBrick(300, 240, METAL, -1); // within 50: two
    Brick* far = createBrick(300, 280, METAL, -1);    // within 100: one
    Brick* outside = createBrick(420, 200, METAL, -1);
    bat->equipWeapon(ITEM_CANNON);
    ASSERT_TRUE(bat->fireWeapon());
    Shot* shot = shots().front();
    shot->x = 300;
    // Raises the top edge to row 201, inside the target's box from 192 to 208, so the shot goes
    // off in the next frame.
    shot->y = 200 - shot->height / 2 + 1;
    runShots(1);
    EXPECT_EQ(shot->dead, 1);
    EXPECT_EQ(target->dead, 1);
    EXPECT_EQ(near->hitPoints, 97);
    EXPECT_EQ(middle->hitPoints, 98);
    EXPECT_EQ(far->hitPoints, 99);
    EXPECT_EQ(outside->hitPoints, 100);
    // Only the destroyed target counts; metal that the blast merely damages does not.
    EXPECT_EQ(gameSession.liveLevelRecord.shotHits, 1);
}

TEST_F(WeaponsTest, AShotDestroysTheSaucer) {
    FlyingSaucer* saucer = addFlyingSaucer(300, 150);
    arm(ITEM_ZAPPER, 2);
    bat->x = 300 + 0.4f * bat->width; // the left shot flies up the saucer's middle
    ASSERT_TRUE(bat->fireWeapon());
    runShots(60);
    EXPECT_EQ(saucer->flying, 0);
    int dead = 0;
    // A shot that reaches the top of the field also dies, but near row 392. The limit of 200
    // leaves only the one stopped at the saucer.
    for (Shot* shot : shots())
        dead += shot->dead == 1 && shot->y < 200 ? 1 : 0;
    EXPECT_EQ(dead, 1);
}

} // namespace
