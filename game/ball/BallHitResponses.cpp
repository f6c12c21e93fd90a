// The ball's hit responses: the bounce off bricks and the saucer with the brick's damage,
// sounds, points and streaks; the collision of two balls; the saucer's destruction.
#include "game/ball/BallHitResponses.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "game/ball/Ball.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/FlyingSaucer.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItem.h"
#include "game/items/PowerItemType.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/Sparks.h"
#include "game/world/WorldList.h"
#include "graphics/ParticleEffects.h"
#include "sound/GameSound.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Turns a contact found by the ball's sweep into its effects. The brick and saucer responses share
// bounce, which goes back to the contact, mirrors the velocity and spends the rest of the step;
// two balls trade velocities along the line between their centres instead. Brick damage comes
// before scoring, because points, counters and streaks depend on the hit points left. Electric
// balls are the exception throughout: they fly on without a bounce or exchange, yet still damage
// bricks and destroy the saucer. The session's streak counters and last brick code link one hit to
// the next.
constexpr float MIN_SPEED = 0.00001f;

// The fraction of this pass's path left after the contact point.
float remainingFraction(const Ball& ball, float nearest) {
    // Needs the positions as the sweep left them, since nearest is measured from prevX, prevY. A
    // path of length 10 touched after 4 leaves 0.6.
    const float dx = ball.x - ball.prevX;
    const float dy = ball.y - ball.prevY;
    const float length = std::sqrt(dx * dx + dy * dy);
    return length > 0 ? 1.0f - nearest / length : 0.0f;
}

// Back to the contact point, mirrored by the edge, then on with the rest of the motion.
void bounce(Ball& ball, float dt, float nearest, int edge) {
    // The fraction is taken before anything moves and used both ways. With vx 100, dt 0.1 and a
    // path from 100 to 110 touched at 104, f is 0.6: x goes back to 104, vx turns to -100 and x
    // ends at 98.
    const float f = remainingFraction(ball, nearest);
    ball.x -= f * ball.vx * dt;
    ball.y -= f * ball.vy * dt;
    if (edge == 0 || edge == 2)
        ball.vy = -ball.vy;
    else
        ball.vx = -ball.vx;
    // The deflection comes before the rest of the step, so that part already follows the new
    // direction.
    if (ball.mode == BALL_MAD)
        ball.randomDeflect();
    // The contact becomes the start of the path for the next sweep pass.
    ball.prevX = ball.x;
    ball.prevY = ball.y;
    ball.x += f * ball.vx * dt;
    ball.y += f * ball.vy * dt;
}

// The same-code streak: every tenth brick of one code in a row pays a chain bonus.
void countSameCode(Brick& brick) {
    GameSession& s = gameSession;
    if (brick.code == s.lastBrickCode) {
        payBonusStep(BONUS_SAME_CODE, ++s.sameCodeStreak, &brick);
    } else {
        // The brick that breaks a streak is itself the first of the new one.
        s.sameCodeStreak = 1;
    }
}

// A brick this ball destroyed: counted, streaked (not by electric balls, which shatter it
// instead) and remembered by its code.
void countDestroyedBrick(Ball& ball, Brick& brick) {
    ++gameSession.liveLevelRecord.brickHits;
    const bool electric = ball.mode == BALL_ELECTRIC;
    if (!electric) {
        onBrickHitStreaks(brick);
        countSameCode(brick);
    }
    // Must follow countSameCode, or every brick would match its own code. Electric balls record
    // the code too, though they leave the streak alone.
    gameSession.lastBrickCode = static_cast<uint16_t>(brick.code);
    if (electric)
        shatterBrick(&brick, 0.1f * ball.vx, 0.1f * ball.vy);
}

// The knock of an ordinary brick: electric balls crackle (only on a first touch), others
// knock.
void playKnock(const Ball& ball, const Brick& brick) {
    // respondToBrick has already returned for a repeated touch that leaves the brick standing, so
    // this test silences only a repeated touch that breaks it.
    if (ball.mode == BALL_ELECTRIC) {
        if (ball.lastHit != &brick)
            playSoundAt("ball_electro.wav", brick.x, false);
    } else {
        playSoundAt("ball_block.wav", brick.x, false);
    }
}

// Picks the sound by the brick's code, not its subtype; codes without a case share the plain metal
// sound.
const char* metalSound(int code) {
    switch (code) {
    case 21:
    case 27:
        return "Metalstep1b.wav";
    case 22:
    case 28:
    case 29:
        return "Metalstep1.wav";
    case 25:
    case 26:
        return "ball_metal2.wav";
    default:
        return "ball_metal.wav";
    }
}

} // namespace

void spawnGlassShards(const Brick& brick) {
    // Gives 4 to 9 shards. r is drawn once for the burst, so they all share one value between -80
    // and -150.
    const int count = 4 + crtRand() % 6;
    const float r = static_cast<float>(crtRand()) / 32767.0f;
    spawnSparks(count, static_cast<int>(brick.x), static_cast<int>(brick.y), 13, 7, 1, 0.0f,
                -80.0f - 70.0f * r, 25.0f);
}

void showBrickShine(Brick& brick, float x, float y) {
    if (gameSession.brickSounds)
        playSoundAt(metalSound(brick.code), x, false);
    // The shine is decoration: if memory runs out it is left out and the hit goes on.
    AnimatedSprite* shine = new (std::nothrow) AnimatedSprite();
    if (shine == nullptr)
        return;
    shine->loadFrames("effects\\bmshine00.bmp", 5, 40.0f, 1, 0.0f, true);
    shine->layer = 499;
    shine->setPosition(x, y);
    // The sprite is handed to the world list; no pointer to it is kept here.
    insertObject(shine);
}

// Runs in a fixed order: bounce, damage, then sound and score by subtype. Branches that break
// share the scoring at the end, while those that return have done their own or pay nothing.
void Ball::respondToBrick(Brick& brick, float dt, float nearest, int edge, float, float) {
    const bool electric = mode == BALL_ELECTRIC;
    if (!electric)
        bounce(*this, dt, nearest, edge);
    if (brick.hitPoints > 0)
        damageBrick(&brick, false, 0, 0);
    // The step is already finished here, so this turn affects only later motion. It happens on
    // repeated touches too, as the early return comes after it.
    if (brick.subtype == BRICK_DEFLECTOR) {
        playSoundAt("ball_block.wav", x, false);
        randomDeflect();
    }
    // A brick touched again in consecutive passes or frames stays silent until it breaks.
    if (&brick == lastHit && brick.hitPoints > 0)
        return;

    // Read after damageBrick, so it tells whether the brick is gone now, not before the hit.
    const bool destroyed = brick.hitPoints <= 0;
    int points = 0;
    bool countsDestroyed = false;
    switch (brick.subtype) {
    // Metal pays only when it breaks: 150 points, and nothing for the hits before.
    case BRICK_METAL:
        showBrickShine(brick, brick.x, brick.y);
        points = destroyed ? 150 : 0;
        countsDestroyed = destroyed;
        break;
    case BRICK_DIRT:
        playSoundAt("ball_crack.wav", brick.x, false);
        points = destroyed ? 10 : 5;
        countsDestroyed = destroyed;
        break;
    case BRICK_GLASS:
        playSoundAt("ball_glass.wav", brick.x, false);
        spawnGlassShards(brick);
        points = destroyed ? 10 : 5;
        countsDestroyed = destroyed;
        break;
    case BRICK_LIQUID_RED:
    case BRICK_LIQUID_BLUE:
        playSoundAt("ball_liquid.wav", brick.x, false);
        points = destroyed ? 50 : 5;
        countsDestroyed = destroyed;
        break;
    case BRICK_GLOW:
        playKnock(*this, brick);
        points = destroyed ? 50 : 5;
        countsDestroyed = destroyed;
        break;
    case BRICK_LIGHT:
        playSoundAt("ball_light.wav", brick.x, false);
        scoreSpecialBrick(brick, 50, 5);
        return;
    case BRICK_BOUNCE_FAST:
    case BRICK_BOUNCE_SLOW:
        playSoundAt("Rubberwall.wav", brick.x, false);
        scoreSpecialBrick(brick, 50, 5);
        // With a base speed of 300 the ball runs at 360 or 240 for two seconds, starting with its
        // next step.
        setSpeedFactor(brick.subtype == BRICK_BOUNCE_FAST ? 1.2f : 0.8f, 2.0f);
        return;
    // These change the speed like the bricks above but pay no points and count for no streak.
    case BRICK_BOUNCE_FAST_METAL:
    case BRICK_BOUNCE_SLOW_METAL:
        playSoundAt("Rubberwall.wav", brick.x, false);
        setSpeedFactor(brick.subtype == BRICK_BOUNCE_FAST_METAL ? 1.2f : 0.8f, 2.0f);
        return;
    case BRICK_KEY:
        playSoundAt("Switch1.wav", brick.x, false);
        scoreSpecialBrick(brick, 5, 5);
        return;
    default:
        playKnock(*this, brick);
        points = 5;
        countsDestroyed = destroyed;
        break;
    }
    addScore(points);
    if (countsDestroyed)
        countDestroyedBrick(*this, brick);
}

// Counts the destroyed brick itself, so callers must return afterwards; falling through to the
// common scoring would count and pay it twice.
void Ball::scoreSpecialBrick(Brick& brick, int pointsDestroyed, int pointsKept) {
    int points = pointsKept;
    if (brick.hitPoints == 0) {
        countDestroyedBrick(*this, brick);
        points = pointsDestroyed;
    }
    addScore(points);
}

// The edge is ignored, as the direction of the exchange comes from the two centres. An electric
// ball crackles only on a first touch.
void Ball::respondToBall(Ball& other, float dt, float nearest, int, float, float) {
    if (!gameSession.ballsCollide)
        return;
    collideBall(dt, nearest, other);
    if (mode == BALL_ELECTRIC) {
        if (lastHit != &other)
            playSoundAt("ball_electro.wav", other.x, false);
    } else {
        playSoundAt("ball_wall.wav", other.x, false);
    }
}

void Ball::collideBall(float dt, float nearest, Ball& other) {
    if (mode == BALL_ELECTRIC || other.mode == BALL_ELECTRIC)
        return;
    const float f = remainingFraction(*this, nearest);
    // Both speeds are taken before the exchange changes them; keepSpeed needs them later.
    const float speedA = speed();
    const float speedB = other.speed();
    // Back to the contact point first, so the normal is that of the moment of touch. The other
    // ball is not moved.
    x -= f * vx * dt;
    y -= f * vy * dt;

    float nx = x - other.x;
    float ny = y - other.y;
    const float distance = std::sqrt(nx * nx + ny * ny);
    // Balls on the same centre have no normal between them: nothing is exchanged.
    if (distance > 0) {
        nx /= distance;
        ny /= distance;
        // The parts of the velocities along the normal are swapped, as between equal masses; the
        // sideways parts stay. Moving at 100 into a ball coming at -50, this one leaves at -50 and
        // the other at 100.
        const float a = vx * nx + vy * ny;
        const float b = other.vx * nx + other.vy * ny;
        vx += (b - a) * nx;
        vy += (b - a) * ny;
        other.vx += (a - b) * nx;
        other.vy += (a - b) * ny;

        // Each ball keeps its own former speed relative to the base, within 0.6..1.4 of it.
        const float base = gameSession.ballSpeed;
        auto keepSpeed = [base](Ball& ball, float former) {
            // With a base of 100, former speeds of 100 and 50 give factors of 1.0 and 0.5, the
            // latter raised to 0.6. The head-on pair above therefore ends at -100 and 60.
            const float factor = base > 0 ? std::clamp(former / base, 0.6f, 1.4f) : 1.0f;
            const float length = ball.speed();
            // A ball that the exchange has stopped has no direction to scale and stays at rest.
            if (length > MIN_SPEED) {
                const float scale = base * factor / length;
                ball.vx *= scale;
                ball.vy *= scale;
                // No timer is started, so the base speed returns through the clock in
                // Ball::update.
                ball.speedFactor = factor;
            }
        };
        keepSpeed(*this, speedA);
        keepSpeed(other, speedB);
        if (mode == BALL_MAD)
            randomDeflect();
        if (other.mode == BALL_MAD)
            other.randomDeflect();
    }
    // On a shared centre this simply completes the step with the old velocity.
    prevX = x;
    prevY = y;
    x += f * vx * dt;
    y += f * vy * dt;
}

void Ball::respondToSaucer(FlyingSaucer& saucer, float dt, float nearest, int edge, float crossX, float) {
    if (!saucer.flying)
        return;
    bounceOffSaucer(saucer.x, saucer.y, saucer.width, saucer.height, dt, nearest, edge, crossX, 0, 0);
    // Called after the bounce, so the debris takes a tenth of the new velocity, with y turned to
    // screen direction.
    destroySaucer(&saucer, false, 0.1f * vx, -0.1f * vy);
}

void Ball::bounceOffSaucer(float, float, float, float, float dt, float nearest, int edge, float, int, float) {
    // The steer flag is always 0 in the game: the saucer bounces like a brick.
    if (mode != BALL_ELECTRIC)
        bounce(*this, dt, nearest, edge);
}

// True only when this call ended the flight, so a second call cannot pay again. A quiet call skips
// item, effects and bonus but still ends the flight and its sound. The object itself is not
// deleted.
bool destroySaucer(FlyingSaucer* saucer, bool quiet, float debrisVx, float debrisVy) {
    if (saucer == nullptr || !saucer->flying)
        return false;
    if (!quiet) {
        const int sx = static_cast<int>(saucer->x);
        const int sy = static_cast<int>(saucer->y);
        spawnItem(ITEM_POINTS_500, sx, sy, nullptr);
        playSoundAt("BLOWUP.WAV", saucer->x, false);
        spawnSparks(10, sx, sy, static_cast<int>(saucer->width * 0.5f),
                    static_cast<int>(saucer->height * 0.5f), 0, 0.0f, 0.0f, 25.0f);
        if (const Bitmap* image = saucer->animation.currentBitmap()) {
            explodeBitmap(debrisParticles, *image, saucer->x, static_cast<float>(renderHeight) - saucer->y,
                          0.0f, 25.0f, 3.0f, 0, debrisVx, debrisVy, 0, 0, 0, 0, 0, 0, 0.0f, false);
        }
        // Four straight and four diagonal directions with 10 to 19 sparks each, so 80 to 152 in
        // all. The diagonals are faster, about 141 against 100.
        static const float bursts[8][2] = {{100, 0},   {-100, 0},   {0, 100},    {0, -100},
                                           {100, 100}, {-100, 100}, {100, -100}, {-100, -100}};
        for (const auto& v : bursts)
            spawnSparks(10 + crtRand() % 10, sx, sy, 16, 16, 1, v[0], v[1], 25.0f);
        payBonusStep(BONUS_SAUCER, 1, nullptr);
    }
    // With flying at 0 the sweep no longer takes the saucer as a target.
    saucer->flying = 0;
    stopSound("FlyingSaucerSample.wav");
    return true;
}
