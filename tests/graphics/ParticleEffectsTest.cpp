// The particle effects: sparks drawn as fading plus signs, drops on their shrinking wave, the
// explosions of a bitmap's pixels (apart from a centre, or to a target area) with their caps,
// random draws and switches, and the small helpers.
#include "graphics/ParticleEffects.h"

#include "framework/CrtRandom.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapKernels.h"
#include "graphics/MathTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int64_t ONE = 1 << 24;

using bitmapkernels::blend;

// A black 640x480 target and fresh caps and switches.
class ParticleEffectsTest : public ::testing::Test {
protected:
    ParticleEffectsTest() {
        initMathTables();
        EXPECT_TRUE(target.create(640, 480));
        target.fill(0);
        crtSrand(1);
    }
    ~ParticleEffectsTest() override {
        plusParticleCap = 500;
        waveParticleCap = 1000;
        explodeParticleCap = 12000;
        showBonusMessagesGate = nullptr;
        flyingParticlesGate = nullptr;
        debrisParticles.particles.clear();
    }

    uint32_t at(int x, int y) const { return target.pixels[y * 640 + x]; }
    int litPixels() const {
        int n = 0;
        for (int i = 0; i < 640 * 480; ++i)
            n += target.pixels[i] != 0 ? 1 : 0;
        return n;
    }
    // A bitmap whose pixels are the given values, row by row.
    static void make(Bitmap& b, int w, int h, const std::vector<uint32_t>& pixels) {
        ASSERT_TRUE(b.create(w, h));
        for (int i = 0; i < w * h; ++i)
            b.pixels[i] = pixels[static_cast<size_t>(i)];
    }

    Bitmap target;
    ParticleSystem system;
};

TEST_F(ParticleEffectsTest, PlusSignsBelowTheCap) {
    // 600 particles three pixels apart: the first pass removes down to 498.
    for (int i = 0; i < 600; ++i)
        system.add(static_cast<float>(2 + (i % 200) * 3), static_cast<float>(2 + (i / 200) * 3), 0, 0,
                   0xFFFFFF, 1, 0);
    drawParticlesPlus(system, target);
    ASSERT_EQ(system.particles.count, 498);
    EXPECT_EQ(litPixels(), 498 * 5);
    for (int i = 0; i < system.particles.count; ++i) {
        const Particle& p = *system.particles.at(i);
        const int x = p.x.toInt(), y = p.y.toInt();
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            ASSERT_EQ(at(x + dx, y + dy), blend(0, 0xFFFFFF, 255)) << i;
    }
}

TEST_F(ParticleEffectsTest, PlusSignsFadeOverTheLife) {
    struct Case {
        float age, life;
        uint32_t alpha;
    };
    const Case cases[] = {
        {0, 1, 255},     // fresh: full strength
        {0.5f, 1, 128},  // half its life
        {0.2f, 0.2f, 0}, // at its end
        {0, 0, 0},       // no life: the quotient saturates, whose low byte shows nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.age << " / " << c.life);
        target.fill(0x102030);
        system.particles.clear();
        system.add(100.5f, 200.5f, 0, 0, 0xF0E0D0, c.life, 0);
        system.particles.at(0)->age = Fixed(c.age);
        drawParticlesPlus(system, target);
        const uint32_t expected = blend(0x102030, 0xF0E0D0, c.alpha);
        EXPECT_EQ(at(100, 200), expected);
        EXPECT_EQ(at(101, 200), expected);
        EXPECT_EQ(at(99, 200), expected);
        EXPECT_EQ(at(100, 201), expected);
        EXPECT_EQ(at(100, 199), expected);
        EXPECT_EQ(at(102, 200), 0x102030u);
        EXPECT_EQ(at(101, 201), 0x102030u);
    }
}

TEST_F(ParticleEffectsTest, PlusSignsAtAndBeyondTheEdgeDrawOnlyWhatLiesOnTheTarget) {
    struct Case {
        float x, y;
        int lit;
    };
    const Case cases[] = {
        {0, 100, 4},   {639, 100, 4}, {100, 0, 4},       {100, 479, 4},   {0, 0, 3},
        {639, 479, 3}, {-1, 100, 1},  {640, 100, 1},     {100, -1, 1},    {100, 480, 1},
        {-2, 100, 0},  {641, 100, 0}, {-1e6f, -1e6f, 0}, {1e9f, 1e9f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        target.fill(0);
        system.particles.clear();
        system.add(c.x, c.y, 0, 0, 0xFFFFFF, 1, 0);
        drawParticlesPlus(system, target);
        EXPECT_EQ(litPixels(), c.lit);
    }
}

TEST_F(ParticleEffectsTest, WaveShrinksOntoTheRowOverTheLife) {
    // x = pi: the wave's angle is a quarter turn, so the particle is at the top of its wave.
    const float x = 3.14159f;
    const float y = 100.5f;
    struct Case {
        float age;
        int row;
    };
    const float sine = sinDegF(0.5f * x * 57.29578f);
    const Case cases[] = {
        {0, static_cast<int>(sine * 5.0f + y)},    // up to 5 pixels off its row
        {0.5f, static_cast<int>(sine * 2.5f + y)}, // half way
        {1, 100},                                  // on its row at the end
    };
    EXPECT_EQ(cases[0].row, 105);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        target.fill(0x000010);
        system.particles.clear();
        system.add(x, y, 0, 0, 0x00FF00, 1, 0);
        system.particles.at(0)->age = Fixed(c.age);
        drawParticlesWave(system, target);
        EXPECT_EQ(at(3, c.row), 0x00FF00u);
        const uint32_t half = blend(0x000010, 0x00FF00, 128);
        EXPECT_EQ(at(4, c.row), half);
        EXPECT_EQ(at(2, c.row), half);
        EXPECT_EQ(at(3, c.row + 1), half);
        EXPECT_EQ(at(3, c.row - 1), half);
        EXPECT_EQ(at(4, c.row + 1), 0x000010u);
    }
}

TEST_F(ParticleEffectsTest, WaveLeavesTheBorderAndKeepsBelowItsCap) {
    struct Case {
        float x, y, life;
        bool drawn;
    };
    // At x = 0 and multiples of 2 pi the wave is on its row.
    const Case cases[] = {
        {0, 100, 1, false},
        {12.566371f, 0.5f, 1e9f, false},
        {638, 100, 1e9f, true},
        {639, 100, 1e9f, false},
        {12.566371f, 1, 1e9f, true},
        {12.566371f, 478, 1e9f, true},
        {12.566371f, 479, 1e9f, false},
        {100, 100, 0, false}, // no life: the wave's row lies far away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        target.fill(0);
        system.particles.clear();
        system.add(c.x, c.y, 0, 0, 0xFFFFFF, c.life, 0);
        drawParticlesWave(system, target);
        EXPECT_EQ(litPixels() > 0, c.drawn);
    }
    system.particles.clear();
    for (int i = 0; i < 1200; ++i)
        system.add(50, 50, 0, 0, 1, 1, 0);
    drawParticlesWave(system, target);
    EXPECT_EQ(system.particles.count, 998);
}

TEST_F(ParticleEffectsTest, ExplodeBitmapBurstsEachPixelAwayFromTheCentre) {
    Bitmap image;
    make(image, 2, 2, {0x11, 0x22, 0x33, 0x44});
    crtSrand(5);
    explodeBitmap(system, image, 100, 50, 10, 20, 3, 0, 4, 6, 0, 0, 0, 0, 0, 0, 0, false);
    ASSERT_EQ(system.particles.count, 4);
    crtSrand(5);
    const float s = 1.0f / std::sqrt(2.0f); // 1 / sqrt(width / 2 + height / 2)
    for (int i = 0; i < 4; ++i) {
        const int c = i % 2, r = i / 2;
        const float speed = crtRandUniform(10, 20);
        const Particle& p = *system.particles.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(p.colour, static_cast<uint32_t>(0x11 * (i + 1)));
        EXPECT_EQ(p.x.value, (99 + c) * ONE);
        EXPECT_EQ(p.y.value, (49 + r) * ONE);
        EXPECT_EQ(p.vx.value, Fixed(4 + s * speed * static_cast<float>(c - 1)).value);
        EXPECT_EQ(p.vy.value, Fixed(speed * (s * static_cast<float>(r - 1)) - 6).value);
        EXPECT_EQ(p.life.value, 3 * ONE);
        EXPECT_EQ(p.age.value, 0);
    }
}

TEST_F(ParticleEffectsTest, ExplodeBitmapRangesJitterAndFromPoint) {
    Bitmap image;
    make(image, 3, 2, {1, 0, 2, 3, 4, 0});
    // Ranges beyond the bitmap read only its pixels; the positions keep the given ends.
    explodeBitmap(system, image, 100, 50, 0, 0, 1, 0, 0, 0, -5, -5, 40, 30, 1, 1, 1, false);
    ASSERT_EQ(system.particles.count, 4);
    EXPECT_EQ(system.particles.at(0)->x.value, (100 - 20 + 0) * ONE);
    EXPECT_EQ(system.particles.at(0)->y.value, (50 - 15 + 0) * ONE);

    // A column and row range of its own.
    system.particles.clear();
    explodeBitmap(system, image, 100, 50, 0, 0, 1, 0, 0, 0, 1, 1, 3, 2, 0, 0, 0, false);
    ASSERT_EQ(system.particles.count, 1);
    EXPECT_EQ(system.particles.at(0)->colour, 4u);

    // From the point: every particle starts at (x, y). With jitter the draws go row jitter,
    // then per pixel the speed and (when not from the point) the x jitter.
    system.particles.clear();
    crtSrand(8);
    explodeBitmap(system, image, 100, 50, 0, 10, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, true);
    ASSERT_EQ(system.particles.count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(system.particles.at(i)->x.value, 100 * ONE);
        EXPECT_EQ(system.particles.at(i)->y.value, 50 * ONE);
    }
    system.particles.clear();
    crtSrand(8);
    explodeBitmap(system, image, 100, 50, 0, 10, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
    crtSrand(8);
    const int rowJitter = crtRand() % 6 - 3;
    crtRand(); // the first pixel's speed
    const int xJitter = crtRand() % 6 - 3;
    EXPECT_EQ(system.particles.at(0)->x.value, Fixed(100 - 1.5f + static_cast<float>(xJitter)).value);
    EXPECT_EQ(system.particles.at(0)->y.value, Fixed(50 - 1.0f + static_cast<float>(rowJitter)).value);
}

TEST_F(ParticleEffectsTest, ExplodeBitmapSwitchAndCap) {
    Bitmap image;
    make(image, 2, 2, {1, 1, 1, 1});
    const int32_t off = 0, on = 1;
    showBonusMessagesGate = &off;
    explodeBitmap(system, image, 100, 50, 0, 25, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(system.particles.count, 0);
    showBonusMessagesGate = &on;
    explodeBitmap(system, image, 100, 50, 0, 25, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(system.particles.count, 4);

    // A full system: each pixel starts a random particle over.
    explodeParticleCap = 6;
    for (int i = 0; i < 2; ++i)
        system.add(300, 300, 1, 1, 0xAB, 9, 0);
    for (int i = 0; i < 6; ++i)
        system.particles.at(i)->age = Fixed(1.0f);
    explodeBitmap(system, image, 100, 50, 0, 25, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(system.particles.count, 6);
    int restarted = 0;
    for (int i = 0; i < 6; ++i)
        restarted += system.particles.at(i)->age.value == 0 ? 1 : 0;
    EXPECT_GE(restarted, 1);
}

TEST_F(ParticleEffectsTest, ExplodeBitmapToTargetsArrivesAtTheEndOfItsLife) {
    Bitmap image;
    make(image, 3, 2, {0, 5, 0, 6, 0, 7});
    crtSrand(21);
    explodeBitmapToTargets(system, image, 600, 100, 620, 300, 50.0f, 40.0f, 1000, 2000, 2.0f);
    ASSERT_EQ(system.particles.count, 3);
    // The draws: the row jitter once per row, then per pixel the x jitter, target x, target y
    // and speed.
    crtSrand(21);
    const float row0 = 39.0f + crtRandUniform(-2, 2);
    const float x0 = 49.5f + crtRandUniform(-2, 2);
    const int tx = 600 + crtRand() % 20;
    const int ty = 100 + crtRand() % 200;
    const float speed = crtRandUniform(1000, 2000);
    const Particle& p = *system.particles.at(0);
    EXPECT_EQ(p.colour, 5u);
    EXPECT_EQ(p.x.value, Fixed(x0).value);
    EXPECT_EQ(p.y.value, Fixed(row0).value);
    const float distance = std::hypot(static_cast<float>(tx) - x0, static_cast<float>(ty) - row0);
    EXPECT_NEAR(p.life.toFloat(), distance / speed, 1e-5);
    EXPECT_NEAR(p.x.toFloat() + p.vx.toFloat() * p.life.toFloat(), static_cast<float>(tx), 0.05);
    EXPECT_NEAR(p.y.toFloat() + p.vy.toFloat() * p.life.toFloat(), static_cast<float>(ty), 0.05);
    for (int i = 0; i < 3; ++i) {
        const Particle& q = *system.particles.at(i);
        EXPECT_NEAR(std::hypot(q.vx.toFloat(), q.vy.toFloat()), 1500, 501);
    }
}

TEST_F(ParticleEffectsTest, ExplodeBitmapToTargetsOnTheStartOrWithoutSpeedRestsWithoutALife) {
    Bitmap image;
    make(image, 1, 1, {9});
    struct Case {
        int left, top, right, bottom;
        float minSpeed, maxSpeed;
    };
    const Case cases[] = {
        {10, 20, 11, 21, 1000, 2000}, // the only target point is the start
        {300, 300, 400, 400, 0, 0},   // no speed
        {0, 0, 0, 0, 1000, 2000},     // empty ranges give the point (0, 0), which is the start here
    };
    const float centres[][2] = {{10.5f, 20.5f}, {10.5f, 20.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        system.particles.clear();
        explodeBitmapToTargets(system, image, c.left, c.top, c.right, c.bottom, centres[i][0], centres[i][1],
                               c.minSpeed, c.maxSpeed, 0);
        ASSERT_EQ(system.particles.count, 1);
        const Particle& p = *system.particles.at(0);
        EXPECT_EQ(p.vx.value, 0);
        EXPECT_EQ(p.vy.value, 0);
        EXPECT_EQ(p.life.value, 0);
    }
}

TEST_F(ParticleEffectsTest, ExplodeBitmapToTargetsSwitchAndCap) {
    Bitmap image;
    make(image, 2, 2, {1, 2, 3, 4});
    const uint8_t off = 0;
    flyingParticlesGate = &off;
    explodeBitmapToTargets(system, image, 0, 0, 10, 10, 50, 50, 100, 200, 0);
    EXPECT_EQ(system.particles.count, 0);
    flyingParticlesGate = nullptr;
    for (int i = 0; i < 1000; ++i)
        system.add(300, 300, 0, 0, 0xAB, 9, 0);
    explodeBitmapToTargets(system, image, 0, 0, 10, 10, 50, 50, 100, 200, 0);
    EXPECT_EQ(system.particles.count, 1000);
    int replaced = 0;
    for (int i = 0; i < 1000; ++i)
        replaced += system.particles.at(i)->colour != 0xAB ? 1 : 0;
    EXPECT_GE(replaced, 1);
    EXPECT_LE(replaced, 4);
}

TEST_F(ParticleEffectsTest, CountOpaquePixelsReadsInsideTheClip) {
    Bitmap image;
    make(image, 3, 3, {0, 1, 0, 2, 3, 0, 0, 0, 4});
    EXPECT_EQ(countOpaquePixels(image), 4);
    image.setClip(0, 0, 2, 2);
    EXPECT_EQ(countOpaquePixels(image), 3);
    Bitmap empty;
    EXPECT_EQ(countOpaquePixels(empty), 0);
}

TEST_F(ParticleEffectsTest, BlastPushesTheDebrisWithinTheRadius) {
    debrisParticles.particles.clear();
    debrisParticles.add(105, 100, 0, 0, 1, 1, 0); // 5 px away
    debrisParticles.add(110, 100, 0, 0, 2, 1, 0); // on the radius: not closer
    blastParticles(100, 100, 100, 4, -2, 2);
    EXPECT_EQ(debrisParticles.particles.at(0)->x.value, 111 * ONE);
    EXPECT_EQ(debrisParticles.particles.at(0)->y.value, 97 * ONE);
    EXPECT_EQ(debrisParticles.particles.at(1)->x.value, 110 * ONE);
}

} // namespace
