// Spark bursts: pixel sparks in the spark particle system and effect animations in the
// world list, with their caps.
#include "GameTestWorld.h"

#include "framework/CrtRandom.h"
#include "frontend/state/GameSession.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/Prototypes.h"
#include "game/world/Sparks.h"
#include "game/world/WorldList.h"
#include "graphics/ImageLoader.h"
#include "graphics/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {
// The spark particle system, the effect prototypes and the random generator are globals that
// outlive a test. The fixture therefore empties the particles and seeds the generator before each
// test, and empties the particles again afterwards. The world member is built before the
// constructor body runs and destroyed after the destructor body.
class SparksTest : public testing::Test {
protected:
    SparksTest() {
        effectParticles.particles.clear();
        crtSrand(1);
    }
    ~SparksTest() override {
        effectParticles.particles.clear();
        // The last-but-one test switches spark effects off; left at 0, later tests in the program
        // would spawn nothing.
        gameSession.sparkEffects = 1;
    }

    // Counts by walking the list, so that effectCount can be checked against what is really linked
    // in.
    static int worldCount() {
        int n = 0;
        for (GameObject* o = worldHead; o != nullptr; o = o->next)
            ++n;
        return n;
    }

    GameTestWorld world;
};

float toFloat(const Fixed& f) {
    return f.toFloat();
}
} // namespace

TEST_F(SparksTest, PixelSparksWithoutSpreadStartAtThePoint) {
    spawnSparks(20, 100, 80, 0, 0, 2, 30, 40, 10);
    ASSERT_EQ(effectParticles.particles.count, 20);
    for (int i = 0; i < 20; ++i) {
        const Particle& p = *effectParticles.particles.at(i);
        EXPECT_FLOAT_EQ(toFloat(p.x), 100);
        EXPECT_FLOAT_EQ(toFloat(p.y), 400); // screen row: 480 - 80
        EXPECT_FLOAT_EQ(toFloat(p.vx), 30);
        // Particles keep screen coordinates, where y grows downward, so the upward speed of 40 is
        // stored negated, like the row above.
        EXPECT_FLOAT_EQ(toFloat(p.vy), -40);
        EXPECT_EQ(p.colour, 0xFF0000u);
        // A pixel spark lives for four frames at the given rate: 4 / 10 = 0.4 seconds.
        EXPECT_NEAR(toFloat(p.life), 0.4f, 1e-6);
        EXPECT_EQ(p.age.value, 0);
    }
}

TEST_F(SparksTest, PixelSparkColoursLivesAndSpread) {
    struct Case {
        int style;
        float fps;
        uint32_t colour;
        float life;
    };
    // Lives follow 4 / fps, as in 4 / 25 = 0.16 and 4 / 2 = 2; a rate of zero or below gives one
    // second. Styles 2 and 3 have their own colours, and the other styles here are white.
    const Case cases[] = {{1, 25, 0xFFFFFF, 0.16f}, {2, 0, 0xFF0000, 1},    {3, 4, 0x0000FF, 1},
                          {5, -1, 0xFFFFFF, 1},     {6, 8, 0xFFFFFF, 0.5f}, {7, 2, 0xFFFFFF, 2}};
    for (const Case& c : cases) {
        effectParticles.particles.clear();
        spawnSparks(200, 320, 240, 13, 7, c.style, 0, 0, c.fps);
        ASSERT_EQ(effectParticles.particles.count, 200) << c.style;
        std::set<int> columns;
        for (int i = 0; i < 200; ++i) {
            const Particle& p = *effectParticles.particles.at(i);
            EXPECT_EQ(p.colour, c.colour) << c.style;
            EXPECT_NEAR(toFloat(p.life), c.life, 1e-6) << c.style;
            const int dx = p.x.toInt() - 320;
            // Design y 240 is also screen row 480 - 240 = 240, so the flip leaves the centre where
            // it is. The range is half-open: offsets run from -7 up to, but not including, 7.
            const int dy = p.y.toInt() - 240;
            EXPECT_GE(dx, -13);
            EXPECT_LT(dx, 13);
            EXPECT_GE(dy, -7);
            EXPECT_LT(dy, 7);
            columns.insert(dx);
        }
        // A spread of 13 allows 26 columns; more than 10 different ones show that the sparks don't
        // bunch at the centre.
        EXPECT_GT(columns.size(), 10u) << c.style;
    }
}

TEST_F(SparksTest, PixelSparksAreCappedPerCallAndInTheSystem) {
    spawnSparks(1000, 10, 10, 0, 0, 1, 0, 0, 25);
    EXPECT_EQ(effectParticles.particles.count, 500);

    // Full: new sparks overwrite random old ones in place, their age starting again.
    for (int i = 0; i < effectParticles.particles.count; ++i)
        effectParticles.particles.at(i)->age = Fixed(3.0f);
    // Style 3 is blue while the old sparks are white, so colour tells the replaced ones from those
    // that must still have age 3.
    spawnSparks(50, 600, 400, 0, 0, 3, 0, 0, 25);
    EXPECT_EQ(effectParticles.particles.count, 500);
    int replaced = 0;
    for (int i = 0; i < effectParticles.particles.count; ++i) {
        const Particle& p = *effectParticles.particles.at(i);
        if (p.colour == 0x0000FF) {
            ++replaced;
            EXPECT_EQ(p.age.value, 0);
            EXPECT_FLOAT_EQ(toFloat(p.x), 600);
            EXPECT_FLOAT_EQ(toFloat(p.y), 80);
        } else {
            EXPECT_FLOAT_EQ(toFloat(p.age), 3.0f);
        }
    }
    // Fewer than 50 may be found, because two new sparks can land on the same slot and the later
    // one overwrites the earlier.
    EXPECT_GT(replaced, 30);
    EXPECT_LE(replaced, 50);
}

TEST_F(SparksTest, EffectAnimationsCopyTheirPrototype) {
    world.writeImage("effects\\testspark00.bmp", 6, 4, 0xFFFF00);
    world.writeImage("effects\\testspark01.bmp", 6, 4, 0xFFFF80);
    struct Case {
        int style;
        int prototype;
    };
    // Styles 4 and 8 have prototypes of their own; 0 and 9 both fall to prototype 2. With every
    // prototype reset first, only the expected one has two frames, so a copy of the wrong one
    // fails on frameCount.
    for (const Case c : {Case{4, 0}, Case{8, 1}, Case{0, 2}, Case{9, 2}}) {
        for (AnimatedSprite& p : sparkPrototypes)
            p.resetAnimation();
        sparkPrototypes[c.prototype].loadFrames("effects\\testspark00.bmp", 2, 25, 1, 0, true);
        spawnSparks(1, 50, 60, 0, 0, c.style, 5, -5, 25);
        ASSERT_NE(worldHead, nullptr) << c.style;
        auto* spark = static_cast<AnimatedSprite*>(worldHead);
        EXPECT_EQ(spark->kind, OBJ_EFFECT);
        EXPECT_EQ(spark->layer, 500);
        EXPECT_FLOAT_EQ(spark->frameCount, 2) << c.style;
        EXPECT_EQ(spark->loopLimit, 1);
        EXPECT_FLOAT_EQ(spark->secondsPerFrame, 1.0f / 25);
        EXPECT_EQ(spark->frames[1].bitmap, sparkPrototypes[c.prototype].frames[1].bitmap);
        EXPECT_EQ(spark->frames[0].masked, 1);
        EXPECT_FLOAT_EQ(spark->width, 6);
        EXPECT_FLOAT_EQ(spark->height, 4);
        EXPECT_FLOAT_EQ(spark->x, 50);
        EXPECT_FLOAT_EQ(spark->y, 60);
        EXPECT_FLOAT_EQ(spark->vx, 5);
        // Unlike a pixel spark, an effect stays in design coordinates, so its vertical speed keeps
        // its sign.
        EXPECT_FLOAT_EQ(spark->vy, -5);
        EXPECT_GE(spark->startPause, 0);
        EXPECT_LE(spark->startPause, 0.25f);
        EXPECT_EQ(effectCount, 1);
        // Deleting the spark must lower effectCount, and it leaves the list empty so that
        // worldHead is the new spark in the next case.
        deleteObject(spark);
        EXPECT_EQ(effectCount, 0);
    }
    for (AnimatedSprite& p : sparkPrototypes)
        p.resetAnimation();
}

TEST_F(SparksTest, EffectRateOtherThan25ReplacesThePrototypes) {
    sparkPrototypes[0].secondsPerFrame = 1.0f / 25;
    sparkPrototypes[0].frameCount = 7;
    // The rate of 20 applies to its own burst only: the case after it, with rate 0, is back at
    // 1/25.
    for (auto [fps, expected] :
         {std::pair{25.0f, 1.0f / 25}, std::pair{20.0f, 1.0f / 20}, std::pair{0.0f, 1.0f / 25}}) {
        spawnSparks(1, 0, 0, 0, 0, 4, 0, 0, fps);
        auto* spark = static_cast<AnimatedSprite*>(worldHead);
        EXPECT_FLOAT_EQ(spark->secondsPerFrame, expected) << fps;
        deleteObject(spark);
    }
    sparkPrototypes[0].resetAnimation();
}

TEST_F(SparksTest, EffectAnimationsAreCapped) {
    spawnSparks(1000, 320, 240, 20, 20, 0, 0, 0, 25);
    EXPECT_EQ(worldCount(), 500);
    EXPECT_EQ(effectCount, 500);
    // Bursts stop once more than 500 effects are alive.
    spawnSparks(10, 320, 240, 20, 20, 0, 0, 0, 25);
    // At exactly 500 the limit isn't yet passed, so one of the ten gets in; at 501 the next burst
    // adds none.
    EXPECT_EQ(effectCount, 501);
    spawnSparks(10, 320, 240, 20, 20, 0, 0, 0, 25);
    EXPECT_EQ(effectCount, 501);
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        ASSERT_GE(o->x, 300);
        ASSERT_LT(o->x, 340);
        ASSERT_GE(o->y, 220);
        ASSERT_LT(o->y, 260);
    }
    // Clearing the world has to bring the counter down too, or the cap would hold back bursts in
    // later tests.
    GameTestWorld::clearWorld();
    EXPECT_EQ(effectCount, 0);
}

TEST_F(SparksTest, NothingWhileSparkEffectsAreOff) {
    gameSession.sparkEffects = 0;
    // Style 1 makes pixel sparks and style 4 effect animations, so both kinds are covered.
    spawnSparks(10, 0, 0, 0, 0, 1, 0, 0, 25);
    spawnSparks(10, 0, 0, 0, 0, 4, 0, 0, 25);
    EXPECT_EQ(effectParticles.particles.count, 0);
    EXPECT_EQ(worldHead, nullptr);
}

// A burst draws its random numbers in a fixed order: for effects the pause, then dy, then dx.
TEST_F(SparksTest, EffectRandomDrawOrder) {
    crtSrand(1);
    spawnSparks(1, 100, 100, 10, 20, 4, 0, 0, 25);
    auto* spark = static_cast<AnimatedSprite*>(worldHead);
    // After seed 1 the draws are 41, 18467, 6334.
    EXPECT_FLOAT_EQ(spark->startPause, 41.0f / 32767 * 0.25f);
    // 18467 % 40 = 27, less 20 gives y 107; below, 6334 % 20 = 14, less 10 gives x 104. Drawing dx
    // before dy would give x 97 and y 94 instead.
    EXPECT_FLOAT_EQ(spark->y, 100 + 18467 % 40 - 20);
    EXPECT_FLOAT_EQ(spark->x, 100 + 6334 % 20 - 10);
}
