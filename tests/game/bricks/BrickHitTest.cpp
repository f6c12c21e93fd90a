// Brick hits: the response of each BrickType to one hit, keys and doors, switches, sequences,
// windows, carried items, chain blasts, cannon blasts, fuses and the required-brick count.
#include "GameTestWorld.h"
#include "LevelTestImages.h"

#include "framework/CrtRandom.h"
#include "frontend/state/GameSession.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/items/PowerItem.h"
#include "game/items/PowerItemType.h"
#include "game/world/Prototypes.h"
#include "game/world/WorldList.h"
#include "graphics/FloatParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace leveltest;

namespace {

// Codes of the test bricks (32 x 16 images).
constexpr int PLAIN = 0;
constexpr int METAL = 21;
constexpr int LIQUID_RED = 30;
constexpr int DIRT = 32;
constexpr int GLOW = 37;
constexpr int EXPLOSIVE = 49;
constexpr int EXPLOSIVE_BIG = 51;
constexpr int GHOST = 53;
constexpr int SLOT = 64;
constexpr int WINDOW = 65;
constexpr int SEQUENCE = 66;
constexpr int KEY = 67;
// The two door types read the shared frame in opposite ways: A is open at frame 1, B at frame 0.
// One flip therefore opens one and closes the other.
constexpr int DOOR_A = 70;
constexpr int DOOR_B = 73;
constexpr int SWITCH_A = 76;
constexpr int SWITCH_B = 77;

// Fixture for hitting bricks directly with damageBrick, without a game loop. It loads the level
// images and item animations that bricks and their drops need, and resets the globals that the
// tests read back.
class BrickHitTest : public testing::Test {
protected:
    BrickHitTest() {
        cacheLevelImages(world);
        // A fixed seed makes the random parts, such as slot spins and fuse lengths, repeat from
        // run to run.
        crtSrand(1);
        // A destroyed brick can release an item, so each item type gets its animation here. The
        // prototypes are global, so they are reset before being loaded again.
        for (int t = 0; t < POWER_ITEM_TYPE_COUNT; ++t) {
            itemPrototypes[t].resetAnimation();
            loadItemAnimation(itemPrototypes[t], t, 4);
        }
        // The particle list is global, and the morph test checks every particle in it, so
        // leftovers from another test would spoil the check.
        morphParticles.particles.clear();
        gameSession.sparkEffects = 0;
        gameSession.itemMorph = 1;
        gameSession.liveLevelRecord.reset();
        playStarted = 1;
        // A hit that is accepted sets this timer to 0, so a nonzero start lets a test tell an
        // accepted hit from a refused one.
        noHitTimer = 5;
    }
    ~BrickHitTest() override {
        // Switch A takes a hit at its last frame and switch B at frame 0, so in a pair showing the
        // same frame the tests hit them in turn.
        morphParticles.particles.clear();
        gameSession.sparkEffects = 1;
    }

    // x and y give the brick's centre, with y pointing up. An item of -1 means that the brick
    // carries nothing.
    static Brick* brick(int code, float x = 200, float y = 300, int item = -1) {
        return createBrick(x, y, code, item);
    }
    static int frame(const Brick* b) { return b->animation ? b->animation->currentFrame : -1; }
    // Collects the items in list order, which the tests rely on, and includes any that are already
    // marked dead.
    static std::vector<const GameObject*> items() {
        std::vector<const GameObject*> found;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_ITEM)
                found.push_back(o);
        }
        return found;
    }
    // Runs the bricks' own updates (their delayed hits) by dt, without removing anything.
    static void updateBricks(float dt) {
        // The next pointer is read after the update. That works because a brick destroyed here is
        // only marked dead and stays linked in the list.
        for (GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_BRICK)
                o->update(dt);
        }
    }

    GameTestWorld world;
};

TEST_F(BrickHitTest, OneHitByType) {
    struct Case {
        const char* what;
        int code;
        int startFrame; // -1: as built
        int hitPoints;  // after the hit
        bool dead;
        int frameAfter; // -1: not checked
        bool accepted;  // noHitTimer reset
    };
    // Each row is one hit on a fresh brick. Metal goes from 100 to 99 and dirt from 2 to 1, while
    // slots, keys and switches keep their single point even when the hit is accepted. A refused
    // hit changes neither the points nor the frame.
    const Case cases[] = {
        {"plain dies", PLAIN, -1, 0, true, -1, true},
        {"metal loses one of 100", METAL, -1, 99, false, -1, true},
        {"dirt shows its crack", DIRT, -1, 1, false, 1, true},
        {"glow shows its damage", GLOW, -1, 5, false, 1, true},
        {"slot spins, takes no damage", SLOT, 0, 1, false, 0, true},
        {"door A closed refuses", DOOR_A, 0, 1, false, 0, false},
        {"door A open dies", DOOR_A, 1, 0, true, -1, true},
        {"door B at frame 0 dies", DOOR_B, 0, 0, true, -1, true},
        {"door B at frame 1 refuses", DOOR_B, 1, 1, false, 1, false},
        {"switch A at frame 0 does nothing", SWITCH_A, 0, 1, false, 0, false},
        {"switch A at its last frame flips", SWITCH_A, 1, 1, false, 0, true},
        {"switch B at frame 0 flips", SWITCH_B, 0, 1, false, 1, true},
        {"key flips, takes no damage", KEY, 0, 1, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys and switches flip other bricks in the world, so each row starts with an empty one.
        GameTestWorld::clearWorld();
        Brick* b = brick(c.code);
        if (c.startFrame >= 0)
            b->animation->currentFrame = c.startFrame;
        // Set again for each row, because an accepted hit in the row before left it at 0.
        noHitTimer = 5;
        damageBrick(b, false, 0, 0);
        EXPECT_EQ(b->hitPoints, c.hitPoints);
        EXPECT_EQ(b->dead != 0, c.dead);
        if (c.frameAfter >= 0) {
            EXPECT_EQ(frame(b), c.frameAfter);
        }
        EXPECT_EQ(noHitTimer == 0, c.accepted);
        // The number of spins is random, so only its range from 10 to 39 is checked.
        if (c.code == SLOT) {
            EXPECT_GE(b->slotSpins, 10);
            EXPECT_LE(b->slotSpins, 39);
        }
    }
}

TEST_F(BrickHitTest, DeadOrSpentBricksIgnoreHitsAndGhostsOnlyWhenSolid) {
    Brick* dead = brick(DIRT);
    dead->dead = 1;
    damageBrick(dead, false, 0, 0);
    EXPECT_EQ(dead->hitPoints, 2);
    // Still the value from the constructor: a hit on a dead brick is dropped before it can touch
    // the timer.
    EXPECT_EQ(noHitTimer, 5);

    Brick* key = brick(KEY, 100);
    // Not marked dead, but with no points left: the hit must not flip the key, so its frame stays
    // at 0.
    key->hitPoints = 0;
    damageBrick(key, false, 0, 0);
    EXPECT_EQ(frame(key), 0);

    Brick* ghost = brick(GHOST, 300);
    // Exactly at the period the ghost is still not solid. Only a timer beyond it, here by 0.5,
    // lets hits through.
    ghost->stateTimer = ghost->ghostPeriod; // fading: not solid
    damageBrick(ghost, false, 0, 0);
    EXPECT_EQ(ghost->dead, 0);
    EXPECT_FALSE(ghost->canTakeHit());
    ghost->stateTimer = ghost->ghostPeriod + 0.5f;
    EXPECT_TRUE(ghost->canTakeHit());
    damageBrick(ghost, false, 0, 0);
    EXPECT_EQ(ghost->dead, 1);
}

TEST_F(BrickHitTest, AKeyOpensItsDoorsAndIsNeverDestroyed) {
    Brick* key = brick(KEY, 100);
    Brick* doorA = brick(DOOR_A, 150);
    // Both doors start at frame 0, which means closed for A but open for B.
    Brick* doorB = brick(DOOR_B, 250);
    damageBrick(doorA, false, 0, 0);
    EXPECT_EQ(doorA->dead, 0) << "closed";
    for (int i = 0; i < 5; ++i)
        damageBrick(key, false, 0, 0);
    // The key's one point survives all five hits, so it can go on working its doors for as long as
    // the level lasts.
    EXPECT_EQ(key->hitPoints, 1);
    EXPECT_EQ(key->dead, 0);
    EXPECT_EQ(frame(doorA), 1); // five flips of two frames
    EXPECT_EQ(frame(doorB), 1);
    damageBrick(doorB, false, 0, 0);
    EXPECT_EQ(doorB->dead, 0) << "door B closes when door A opens";
    damageBrick(doorA, false, 0, 0);
    EXPECT_EQ(doorA->dead, 1);
}

TEST_F(BrickHitTest, SwitchesFlipTogetherAndSurvive) {
    Brick* a = brick(SWITCH_A, 100);
    Brick* b = brick(SWITCH_B, 200);
    // B accepts the hit at frame 0 and moves both switches to frame 1. That is A's last frame, so
    // the next hit, on A, is accepted too and takes both back to 0.
    damageBrick(b, false, 0, 0);
    EXPECT_EQ(frame(a), 1);
    EXPECT_EQ(frame(b), 1);
    damageBrick(a, false, 0, 0);
    EXPECT_EQ(frame(a), 0);
    EXPECT_EQ(frame(b), 0);
    EXPECT_EQ(a->dead + b->dead, 0);
    EXPECT_EQ(a->hitPoints + b->hitPoints, 2);
}

TEST_F(BrickHitTest, SequenceBricksFallInOrderSkippingTheDead) {
    Brick* first = brick(SEQUENCE, 100);
    Brick* second = brick(SEQUENCE, 150);
    Brick* third = brick(SEQUENCE, 200);
    // Numbers are given in order of creation, starting at 1, and they fix the order in which the
    // bricks may fall.
    ASSERT_EQ(first->sequenceNumber, 1);
    ASSERT_EQ(third->sequenceNumber, 3);
    // Out of turn: the third brick survives but goes to frame 1. That does not spoil it, as it
    // falls normally once the first two are dead.
    damageBrick(third, false, 0, 0);
    EXPECT_EQ(third->dead, 0);
    EXPECT_EQ(frame(third), 1);
    damageBrick(first, false, 0, 0);
    EXPECT_EQ(first->dead, 1);
    // The first is dead but still in the list this frame: the second is next all the same.
    damageBrick(second, false, 0, 0);
    EXPECT_EQ(second->dead, 1);
    damageBrick(third, false, 0, 0);
    EXPECT_EQ(third->dead, 1);
}

TEST_F(BrickHitTest, WindowsPayOnlyWhenOpen) {
    struct Case {
        int frame;
        float timer;
        int mascotHits;
        int quickHits;
    };
    // At frame 0 the window is closed and pays nothing. The open rows each count a mascot hit;
    // those with the timer at 0.5 and 1.5 count as quick too, the one at 2.5 no longer does.
    const Case cases[] = {{0, 0.5f, 0, 0}, {1, 0.5f, 1, 1}, {3, 1.5f, 1, 1}, {5, 2.5f, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        GameTestWorld::clearWorld();
        // The counts are compared as absolute numbers, so the record must start from zero in each
        // row.
        gameSession.liveLevelRecord.reset();
        Brick* window = brick(WINDOW, 200, 300, ITEM_MULTIBALL);
        window->animation->currentFrame = c.frame;
        window->stateTimer = c.timer;
        damageBrick(window, false, 0, 0);
        EXPECT_EQ(window->dead, 1);
        EXPECT_EQ(gameSession.liveLevelRecord.mascotBrickHits, c.mascotHits);
        EXPECT_EQ(gameSession.liveLevelRecord.quickMascotHits, c.quickHits);
        // The carried item morphs out of a window that did not burst.
        ASSERT_EQ(items().size(), 1u);
        EXPECT_EQ(items()[0]->subtype, ITEM_MULTIBALL);
        // A positive start delay marks an item that waits for its morph. Only the closed window at
        // frame 0 gives one; an open window releases its item at once.
        EXPECT_EQ(items()[0]->startDelay > 0, c.frame == 0);
    }
}

TEST_F(BrickHitTest, CarriedItemsMorphUnlessTheBrickBurst) {
    Brick* liquid = brick(LIQUID_RED, 100, 300, ITEM_LASER);
    // The liquid brick yields two items, its own red energy and the laser it carries. Only the
    // carried one is delayed by a morph.
    damageBrick(liquid, true, 0, 0);
    std::vector<const GameObject*> found = items();
    ASSERT_EQ(found.size(), 2u);
    // Newer objects of a layer come first: the carried item, then the energy.
    EXPECT_EQ(found[0]->subtype, ITEM_LASER);
    EXPECT_GT(found[0]->startDelay, 0) << "morphs out of the brick";
    EXPECT_EQ(found[1]->subtype, ITEM_RED_ENERGY);
    EXPECT_EQ(found[1]->startDelay, 0);

    GameTestWorld::clearWorld();
    // The same call as for the liquid brick, but a plain brick bursts, so there is nothing for the
    // item to morph from and its delay is 0.
    Brick* plain = brick(PLAIN, 100, 300, ITEM_GLUON);
    damageBrick(plain, true, 0, 0); // bursts into debris: the item appears at once
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0]->startDelay, 0);
}

TEST_F(BrickHitTest, ABrickDestroyedBeforeItsDamagedFrameIsDrawnMorphsFromItsCentre) {
    // Every hit within one frame: the damaged frame's sprite was never drawn, so it has no
    // position of its own; the morph still starts on the brick (32 x 16 at screen 200, 180).
    Brick* dirt = brick(DIRT, 200, 300, ITEM_LASER);
    ASSERT_NE(dirt->animation, nullptr);
    ASSERT_GT(dirt->hitPoints, 1);
    // Dirt has two points, so the second hit destroys it. The limit of ten keeps the loop finite
    // if hits should ever stop counting.
    for (int hits = 0; hits < 10 && !dirt->dead; ++hits)
        damageBrick(dirt, false, 0, 0);
    ASSERT_EQ(dirt->dead, 1);
    ASSERT_GT(frame(dirt), 0);
    ASSERT_EQ(items().size(), 1u);
    ASSERT_GT(morphParticles.particles.count, 0);
    // World y 300 is screen y 480 - 300 = 180. The 32 x 16 image around (200, 180) covers x from
    // 200 - 16 = 184 to 215 and y from 180 - 8 = 172 to 187, and every particle must lie inside
    // it.
    for (int i = 0; i < morphParticles.particles.count; ++i) {
        const FloatParticle& p = *morphParticles.particles.at(i);
        ASSERT_GE(p.x, 184) << i;
        ASSERT_LE(p.x, 215) << i;
        ASSERT_GE(p.y, 172) << i;
        ASSERT_LE(p.y, 187) << i;
    }
}

TEST_F(BrickHitTest, AnExplosionRipplesOutwardAStepAtATime) {
    // 32 x 16 bricks in a row: the reach of 1.5 sizes is 48 units across.
    Brick* left = brick(PLAIN, 68);
    Brick* centre = brick(EXPLOSIVE, 100);
    Brick* next = brick(EXPLOSIVE, 132);
    Brick* far = brick(PLAIN, 164);
    Brick* above = brick(PLAIN, 100, 330); // 30 above: outside the 24 of 1.5 heights
    damageBrick(centre, false, 0, 0);
    EXPECT_EQ(centre->dead, 1);
    EXPECT_FLOAT_EQ(left->pendingHitDelay, 0.1f);
    EXPECT_FLOAT_EQ(next->pendingHitDelay, 0.1f);
    EXPECT_EQ(far->pendingHitDelay, 0);
    EXPECT_EQ(above->pendingHitDelay, 0);
    // The blast only arms its neighbours with a delay of 0.1; the hit itself comes later, from
    // their own updates.
    EXPECT_EQ(left->dead + next->dead, 0);

    // Two steps of 0.06 make 0.12, just past the delay of 0.1: the first step leaves 0.04 and the
    // second delivers the hit.
    updateBricks(0.06f);
    updateBricks(0.06f);
    EXPECT_EQ(left->dead, 1);
    EXPECT_EQ(next->dead, 1);
    EXPECT_EQ(far->dead, 0);
    // The far brick is armed in the middle of a list walk, and its place in the list decides
    // whether that same walk already shortens its delay. Hence the test asks only for a positive
    // value.
    EXPECT_GT(far->pendingHitDelay, 0) << "armed by the second explosion";
    updateBricks(0.06f);
    updateBricks(0.06f);
    EXPECT_EQ(far->dead, 1);
    EXPECT_EQ(above->dead, 0);
}

TEST_F(BrickHitTest, BigExplosivesHitTheNearArmedBricksAtOnce) {
    Brick* big = brick(EXPLOSIVE_BIG, 100);
    // Metal, with its 100 points, survives the blast, so an immediate hit shows as 99 instead of a
    // dead brick.
    Brick* near = brick(METAL, 132);
    Brick* outer = brick(PLAIN, 164); // 64 away: inside 2.5 widths (80) only
    damageBrick(big, false, 0, 0);
    EXPECT_EQ(near->hitPoints, 99) << "armed by the first pass, hit by the second";
    // The immediate hit does not disarm the brick: its delay is still running after the blast.
    EXPECT_FLOAT_EQ(near->pendingHitDelay, 0.1f);
    EXPECT_EQ(outer->dead, 0);
    EXPECT_FLOAT_EQ(outer->pendingHitDelay, 0.1f);
}

TEST_F(BrickHitTest, CannonBlasts) {
    Brick* explosive = brick(EXPLOSIVE, 200);
    Brick* plain = brick(PLAIN, 232);
    Brick* armed = brick(METAL, 168);
    armed->pendingHitDelay = 0.3f;
    Brick* outside = brick(PLAIN, 300);
    // Radius 50 and no delay. The plain brick 32 away dies at once, the one 100 away is out of
    // reach, and the explosive at the very centre is neither hit nor armed.
    blastBricks(200, 300, 50, 0);
    EXPECT_EQ(explosive->dead, 0);
    EXPECT_EQ(explosive->pendingHitDelay, 0);
    EXPECT_EQ(plain->dead, 1);
    EXPECT_EQ(armed->hitPoints, 99);
    EXPECT_EQ(outside->dead, 0);

    GameTestWorld::clearWorld();
    // Clearing the world removes the old bricks, so the pointers must be set anew before they are
    // used again.
    explosive = brick(EXPLOSIVE, 200);
    plain = brick(PLAIN, 232);
    armed = brick(METAL, 168);
    armed->pendingHitDelay = 0.3f;
    // With a delay the blast arms the bricks instead of hitting them, and this time the explosive
    // is included.
    blastBricks(200, 300, 50, 0.25f);
    EXPECT_FLOAT_EQ(explosive->pendingHitDelay, 0.25f);
    EXPECT_FLOAT_EQ(plain->pendingHitDelay, 0.25f);
    EXPECT_EQ(plain->dead, 0);
    EXPECT_EQ(armed->hitPoints, 99) << "a brick already armed is hit at once";
}

TEST_F(BrickHitTest, FusesAndCounts) {
    brick(PLAIN, 100);
    brick(METAL, 140);
    brick(SLOT, 180);
    brick(KEY, 220);
    brick(SWITCH_A, 260);
    brick(59, 300); // bouncing metal
    brick(DOOR_A, 340);
    // Of the seven bricks above only two are required to clear the level, and only one counts as
    // plain.
    EXPECT_EQ(countRequiredBricks(), 2);
    EXPECT_EQ(countPlainBricks(), 1);
    // Every brick gets a delay between 0 and 1, including those that are not required for clearing
    // the level.
    setBrickFuses(0, 1);
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        // The cast is unchecked and holds only because this world contains nothing but bricks.
        // Adding an item or a ball to the test would need a check of the kind first.
        const float delay = static_cast<const Brick*>(o)->pendingHitDelay;
        EXPECT_GE(delay, 0);
        EXPECT_LE(delay, 1);
    }

    GameTestWorld::clearWorld();
    brick(METAL, 100);
    brick(METAL, 140);
    EXPECT_EQ(countRequiredBricks(), 0) << "a level of metal only is cleared at once";
}

} // namespace
