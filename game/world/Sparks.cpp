// Spark bursts.
#include "game/world/Sparks.h"

#include "framework/CrtRandom.h"
#include "framework/Fixed.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/Prototypes.h"
#include "game/world/WorldList.h"
#include "graphics/ParticleSystem.h"

#include <new>

// Turns one request into a burst of sparks scattered around a point. spawnSparks checks the
// session switch, caps the count and lets the style choose between particles kept in
// effectParticles and animations handed to the world list. Both routes scatter their sparks with
// crtRand, so the order of the draws decides where each one lands.
int effectCount = 0;

namespace {
// A random integer in [-spread, spread); no number is drawn for a spread of 0.
int randomOffset(int spread) {
    // A spread of 3 gives crtRand() % 6 - 3, that is -3 to 2. The test for 0 also prevents a
    // remainder by zero.
    return spread == 0 ? 0 : crtRand() % (2 * spread) - spread;
}

bool isPixelStyle(int style) {
    return style == 1 || style == 2 || style == 3 || style == 5 || style == 6 || style == 7;
}

void spawnPixelSparks(int count, int x, int y, int spreadX, int spreadY, int style, float vx, float vy,
                      float fps) {
    const uint32_t colour = style == 2 ? 0xFF0000u : style == 3 ? 0x0000FFu : 0xFFFFFFu;
    // At 20 frames per second a spark lives 0.2 s; a rate of 0 or below gets one second instead of
    // a division by zero.
    const float life = fps > 0 ? 4.0f / fps : 1.0f;
    DynArray<Particle>& particles = effectParticles.particles;
    for (int i = 0; i < count; ++i) {
        const int dx = randomOffset(spreadX);
        const int dy = randomOffset(spreadY);
        const float sx = static_cast<float>(x + dx);
        // Particles use screen rows, so y is flipped here and vy is negated below: with
        // renderHeight 480, y 100 and dy 5 the row is 385.
        const float sy = static_cast<float>(renderHeight - y + dy);
        if (particles.count < SPARK_LIMIT) {
            effectParticles.add(sx, sy, vx, -vy, colour, life, 0.0f);
            continue;
        }
        // Full: a random spark makes room by starting over as this one.
        Particle& reused = *particles.at(crtRand() % particles.count);
        reused.x = Fixed(sx);
        reused.y = Fixed(sy);
        reused.vx = Fixed(vx);
        reused.vy = Fixed(-vy);
        reused.colour = colour;
        reused.life = Fixed(life);
        // Without this the reused particle would carry its predecessor's age into the new life.
        reused.age = Fixed();
    }
}

void spawnEffectSparks(int count, int x, int y, int spreadX, int spreadY, int style, float vx, float vy,
                       float fps) {
    const AnimatedSprite& prototype = sparkPrototypes[style == 4 ? 0 : style == 8 ? 1 : 2];
    for (int i = 0; i < count; ++i) {
        // Tested before each spark, so a burst can stop partway; the sparks already inserted stay.
        if (effectCount > SPARK_LIMIT)
            return;
        AnimatedSprite* spark = new (std::nothrow) AnimatedSprite();
        if (spark == nullptr)
            return;
        // Counted only once it exists, so a failed allocation leaves the count right.
        ++effectCount;
        spark->kind = OBJ_EFFECT;
        // Must be set before insertObject, which finds the place in the list by layer.
        spark->layer = 500;
        spark->resetAnimation();
        spark->secondsPerFrame = prototype.secondsPerFrame;
        spark->frameCount = prototype.frameCount;
        spark->loopLimit = prototype.loopLimit;
        // frameCount is a float: 2.5 would copy frames 0, 1 and 2, and FRAME_SLOTS keeps the index
        // inside the array.
        for (int f = 0; f < AnimatedSprite::FRAME_SLOTS && static_cast<float>(f) < prototype.frameCount; ++f)
            spark->frames[f].copyFrom(prototype.frames[f]);
        spark->width = spark->frames[0].width;
        spark->height = spark->frames[0].height;
        // A rate of 0 or below keeps the prototype's, as 25 does: there is no such rate.
        if (fps != 25.0f && fps > 0)
            spark->secondsPerFrame = 1.0f / fps;
        // Scales the random number to 0 to 0.25 s, so the animations of one burst do not all start
        // together.
        spark->startPause = static_cast<float>(crtRand()) / static_cast<float>(CRT_RAND_MAX) * 0.25f;
        // dy is drawn before dx, the reverse of the pixel sparks; swapping them would change the
        // positions a given random sequence produces.
        const int dy = randomOffset(spreadY);
        const int dx = randomOffset(spreadX);
        spark->setPosition(static_cast<float>(x + dx), static_cast<float>(y + dy));
        spark->vx = vx;
        spark->vy = vy;
        // The list owns the spark from here on, so it goes in last, with its fields filled.
        insertObject(spark);
    }
}
} // namespace

void spawnSparks(int count, int x, int y, int spreadX, int spreadY, int style, float vx, float vy,
                 float fps) {
    // Leaves before any random number is drawn, so a switched-off burst does not advance the
    // crtRand sequence.
    if (!gameSession.sparkEffects)
        return;
    if (count > SPARK_LIMIT)
        count = SPARK_LIMIT;
    if (isPixelStyle(style))
        spawnPixelSparks(count, x, y, spreadX, spreadY, style, vx, vy, fps);
    else
        spawnEffectSparks(count, x, y, spreadX, spreadY, style, vx, vy, fps);
}
