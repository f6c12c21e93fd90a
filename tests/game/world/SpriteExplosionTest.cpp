// A sprite's current frame exploded toward a target area: the pixels start around the
// sprite's screen position (its y counted up from the bottom) and head for the area.
#include "GameTestWorld.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/SpriteExplosion.h"
#include "graphics/Bitmap.h"
#include "graphics/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t ONE = 1 << 24;

TEST(SpriteExplosion, TheCurrentFrameFliesFromTheSpritesScreenPosition) {
    GameTestWorld world;
    Bitmap first, second;
    ASSERT_TRUE(first.create(2, 2));
    first.fill(0x111111);
    ASSERT_TRUE(second.create(2, 2));
    second.fill(0);
    second.pixels[3] = 0x222222; // only the bottom-right pixel
    AnimatedSprite sprite;
    sprite.frames[0].bitmap = &first;
    sprite.frames[1].bitmap = &second;
    sprite.currentFrame = 1;
    sprite.x = 100.7f;
    sprite.y = 380.4f; // screen row 480 - 380.4 = 99.6, truncated to 99

    ParticleSystem system;
    crtSrand(2);
    // A one-pixel target: every pixel heads for (20, 30).
    explodeSpriteToTargets(system, sprite, 20, 30, 21, 31, 1000, 1000, 0);
    ASSERT_EQ(system.particles.count, 1);
    const Particle& p = *system.particles.at(0);
    EXPECT_EQ(p.colour, 0x222222u);
    EXPECT_EQ(p.x.value, 100 * ONE); // 100 - 2 / 2 + 1
    EXPECT_EQ(p.y.value, 99 * ONE);
    EXPECT_LT(p.vx.value, 0);
    EXPECT_LT(p.vy.value, 0);
    EXPECT_NEAR(p.x.toFloat() + p.vx.toFloat() * p.life.toFloat(), 20, 0.01);
    EXPECT_NEAR(p.y.toFloat() + p.vy.toFloat() * p.life.toFloat(), 30, 0.01);

    // A frame without a bitmap gives nothing.
    sprite.currentFrame = 2;
    explodeSpriteToTargets(system, sprite, 20, 30, 21, 31, 1000, 1000, 0);
    sprite.currentFrame = -1;
    explodeSpriteToTargets(system, sprite, 20, 30, 21, 31, 1000, 1000, 0);
    EXPECT_EQ(system.particles.count, 1);

    sprite.frames[0].bitmap = nullptr;
    sprite.frames[1].bitmap = nullptr;
}

} // namespace
