// The ball's movement, sweep passes, walls, speed upkeep, magnets, sparks and drawing.
#include "game/ball/Ball.h"

#include "framework/CrtRandom.h"
#include "framework/Fixed.h"
#include "framework/Vec2.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "game/ball/BallQueue.h"
#include "game/ball/Bat.h"
#include "game/ball/NewBall.h"
#include "game/bricks/Brick.h"
#include "game/hud/FlyingSaucer.h"
#include "game/play/ObjectHints.h"
#include "game/world/Sparks.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/MathTables.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ParticleSystem.h"
#include "graphics/ScreenBitmaps.h"
#include "sound/GameSound.h"

#include <algorithm>
#include <cmath>

// Carries a ball through one frame. update steps the position, settles the speed and mode timers,
// then repeats sweepPass, which finds the nearest object on the line from prevX, prevY to x, y and
// hands it to the response for its kind. A bounce rewrites both positions, so the following pass
// sweeps what is left of the motion. Each pass ends with the walls; magnets and sparks come after
// the last. World y runs upwards, so drawing uses renderHeight - y. The counter follows
// construction and destruction: a lost ball counts until it is destroyed.
int ballCount = 0;

namespace {

// Serves as a speed and, in update, as the smallest step along an axis that counts as movement.
constexpr float MIN_SPEED = 0.00001f;
constexpr float PI = 3.14159265f;
// Picks of transparent pixels in a row after which a frame is taken to have no opaque pixel.
constexpr int MAX_TRANSPARENT_PICKS = 1000;

// At a renderHeight of 480 the top wall lies at 480 - 82 = 398 and the bottom edge at 480 - 448 =
// 32. Both are worked out per call, so they follow renderHeight.
float wallTop() {
    return static_cast<float>(renderHeight) - WALL_TOP_MARGIN;
}

float wallBottom() {
    return static_cast<float>(renderHeight) - WALL_BOTTOM_MARGIN;
}

// Decides what can stop a ball before any geometry is looked at. The casts rely on kind matching
// the object's real class.
bool isSweepCandidate(const GameObject& o) {
    switch (o.kind) {
    case OBJ_BALL:
        return gameSession.ballsCollide != 0;
    case OBJ_BRICK:
        return o.dead == 0 && static_cast<const Brick&>(o).canTakeHit();
    case OBJ_BAT:
        return true;
    case OBJ_SAUCER:
        return static_cast<const FlyingSaucer&>(o).flying != 0;
    default:
        return false;
    }
}

// The sprite takes the ball's position; its previous position is where it was drawn last.
void drawAt(GameObject& sprite, const Ball& ball) {
    sprite.setPosition(ball.x, ball.y);
    sprite.draw(255);
}

} // namespace

Ball::Ball() {
    kind = OBJ_BALL;
    layer = 200;
    ++ballCount;
}

Ball::~Ball() {
    --ballCount;
    // Queue entries hold plain pointers, so those to this ball must go before it does. Walking
    // from the end keeps a removal from shifting entries not yet checked.
    for (int i = ballDrawList.count - 1; i >= 0; --i) {
        if (ballDrawList.at(i)->ball == this)
            ballDrawList.removeAt(i, 1);
    }
}

void Ball::loadSprites() {
    ballAnim.loadFrames("balls\\ball0000.bmp", 30, 30.0f, 0, 0.0f, true);
    electricAnim.loadFrames("effects\\elec00.bmp", 6, 20.0f, 0, 0.0f, true);
    madSprite.loadImage("balls\\madball.bmp", true);
    fastSprite.loadImage("balls\\ballfast.bmp", true);
    slowSprite.loadImage("balls\\ballslow.bmp", true);
    // The size comes from the first animation frame, so the frames must be loaded before this
    // point. Sweep, walls and magnets all depend on it.
    width = ballAnim.frames[0].width;
    height = ballAnim.frames[0].height;
    radius = width * 0.5f;
}

float Ball::speed() const {
    return std::sqrt(vx * vx + vy * vy);
}

// Callers make sure that the ball moves, as a zero vector has no direction to keep.
void Ball::scaleSpeedTo(float s) {
    Vec2 v(vx, vy);
    v.setLength(s);
    vx = v.x;
    vy = v.y;
}

void Ball::setSpeedFactor(float factor, float seconds) {
    if (speed() <= MIN_SPEED)
        return;
    // The factor applies to the base speed, not the present one, so repeated calls do not build
    // up: with a base of 300, 1.2 gives 360 however often it is set.
    scaleSpeedTo(gameSession.ballSpeed * factor);
    if (factor != 1.0f)
        speedFactorTimer = seconds;
    speedFactor = factor;
}

void Ball::addVelocity(float dvx, float dvy) {
    float s = speed();
    vx += dvx;
    vy += dvy;
    // A push that exactly cancels the motion leaves the ball at rest, since no direction remains
    // for the old speed.
    if (speed() != 0.0f)
        scaleSpeedTo(s);
}

void Ball::setDirection(float dx, float dy) {
    if (dx == 0.0f && dy == 0.0f)
        dy = 1.0f;
    float s = speed();
    Vec2 d(dx, dy);
    d.normalize();
    vx = d.x * s;
    vy = d.y * s;
}

void Ball::randomDeflect() {
    float s = speed();
    float theta;
    // Avoids dividing by a vy near zero: a ball heading right counts as 0 degrees, otherwise 90 is
    // taken.
    if (std::fabs(vy) < 0.0001f) {
        theta = vx > 0.0f ? 0.0f : PI / 2.0f;
    } else {
        // Dividing vx by vy, not vy by vx, swaps the two components, and taking off PI for a
        // leftward ball keeps their signs. A velocity of (3, 4) gives about 36.9 degrees; with r
        // at 0.5 the result is about (4, 3).
        theta = std::atan(vx / vy);
        if (vx < 0.0f)
            theta -= PI;
    }
    float r = static_cast<float>(crtRand()) / 32767.0f;
    float degrees = ((theta - PI / 8.0f) + r * PI / 4.0f) * 57.29578f;
    vx = s * cosDegF(degrees);
    vy = s * sinDegF(degrees);
}

void Ball::onWallBounce() {
    // Restarts the trail: update emits while the timer is below 0.3 seconds and lowers the rate by
    // 800 per second, which makes about 84 sparks at small time steps.
    sparkTimer = 0;
    sparkRate = 400;
    int style = crtRand() % 5;
    spawnSparks(10, static_cast<int>(x), static_cast<int>(y), 10, 10, style, 0.0f, 0.0f, 25.0f);
    playSoundAt(mode == BALL_ELECTRIC ? "ball_wall_electro_3_05.WAV" : "ball_wall.wav", x, false);
    // The deflection works on the incoming velocity; keepInsideWalls mirrors the result
    // afterwards.
    if (mode == BALL_MAD)
        randomDeflect();
    ++gameSession.liveLevelRecord.wallBounces;
    gameSession.hitsSinceWall = 0;
}

void Ball::shatterBall() {
    if (const Bitmap* frame = ballAnim.currentBitmap())
        explodeBitmap(debrisParticles, *frame, x, static_cast<float>(renderHeight) - y, 1.0f, 0.0f, 25.0f, 3,
                      0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f, false);
}

void Ball::emitSparks() {
    sparksOwed = std::min(sparksOwed, static_cast<float>(MAX_BALL_SPARKS));
    const Bitmap* frame = ballAnim.currentBitmap();
    if (frame == nullptr || frame->pixels == nullptr || frame->width == 0 || frame->height == 0) {
        sparksOwed = 0;
        return;
    }
    DynArray<Particle>& particles = effectParticles.particles;
    int transparentPicks = 0;
    // A fraction still buys a whole spark and the debt goes below zero: 2.5 owed gives three
    // sparks and leaves -0.5, which the next frame's share first has to fill.
    while (sparksOwed > 0) {
        int column = crtRand() % frame->width;
        int row = crtRand() % frame->height;
        uint32_t colour = frame->pixels[row * frame->width + column];
        if (colour == 0) {
            // A frame without an opaque pixel would never pay its sparks.
            if (++transparentPicks >= MAX_TRANSPARENT_PICKS) {
                sparksOwed = 0;
                return;
            }
            continue;
        }
        transparentPicks = 0;
        float sx = x - width * 0.5f + static_cast<float>(column);
        // Image row 0 is the bottom one: with renderHeight 480, y 100 and height 16 it lands on
        // screen row 388, and row 15 on 373. Screen rows grow downwards, hence the negated vy
        // below.
        float sy = static_cast<float>(renderHeight) - (y - height * 0.5f) - static_cast<float>(row);
        // At the cap a random existing particle is overwritten, so the list stops growing while
        // the ball still trails sparks.
        if (particles.count >= MAX_BALL_SPARKS) {
            Particle& reused = *particles.at(crtRand() % particles.count);
            reused.x = Fixed(sx);
            reused.y = Fixed(sy);
            reused.vx = Fixed(0.1f * vx);
            reused.vy = Fixed(-0.1f * vy);
            reused.colour = colour;
            reused.age = Fixed();
            reused.life = Fixed(0.2f);
        } else {
            effectParticles.add(sx, sy, 0.1f * vx, -0.1f * vy, colour, 0.2f, 0.0f);
        }
        sparksOwed -= 1.0f;
    }
}

bool Ball::segmentIntersect(float ex0, float ey0, float ex1, float ey1, float px0, float py0, float px1,
                            float py1, float& outX, float& outY) {
    const float rx = ex1 - ex0;
    const float ry = ey1 - ey0;
    const float sx = px1 - px0;
    const float sy = py1 - py0;
    // The cross product of the two directions; it is also zero when either segment has no length.
    const float denominator = rx * sy - ry * sx;
    if (denominator == 0.0f)
        return false;
    const float qx = px0 - ex0;
    const float qy = py0 - ey0;
    // For the edge (0, 0)-(10, 0) and the path (5, -5)-(5, 5) the denominator is 100, t and u are
    // both 0.5 and the crossing is (5, 0).
    const float t = (qx * sy - qy * sx) / denominator; // along the edge
    const float u = (qx * ry - qy * rx) / denominator; // along the path
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    outX = ex0 + t * rx;
    outY = ey0 + t * ry;
    return true;
}

void Ball::update(float dt) {
    prevX = x;
    prevY = y;
    x += vx * dt;
    y += vy * dt;
    ballAnim.update(dt);

    if (speedFactorTimer > 0) {
        speedFactorTimer -= dt;
    } else if (speedFactorTimer < 0) {
        // Below zero the timer has just run out: the base speed returns and the timer becomes
        // exactly 0, which lets the two-second clock run. That clock restores the base speed as
        // well, and so ends a factor set without a timer, as after a ball collision.
        if (speedFactor != 1.0f && speed() > MIN_SPEED) {
            scaleSpeedTo(gameSession.ballSpeed);
            speedFactor = 1.0f;
        }
        speedFactorTimer = 0;
    } else {
        renormTimer += dt;
        if (renormTimer > 2.0f) {
            renormTimer -= 2.0f;
            if (speed() > MIN_SPEED) {
                scaleSpeedTo(gameSession.ballSpeed);
                speedFactor = 1.0f;
            }
        }
    }

    // Whoever sets a mode must also set modeTimer, or the next update puts the ball back to
    // normal.
    if (modeTimer > 0)
        modeTimer -= dt;
    else
        mode = BALL_NORMAL;

    // Without movement there is no path to sweep; walls, magnets and sparks are skipped too.
    if (std::fabs(x - prevX) < MIN_SPEED && std::fabs(y - prevY) < MIN_SPEED)
        return;

    // The limit bounds the work when a ball keeps finding contacts, such as between two close
    // bricks.
    for (int pass = 0; pass < MAX_SWEEP_PASSES; ++pass) {
        if (!sweepPass(dt))
            break;
    }

    // Magnets change only the velocity, so their pull shows in the next frame's step.
    applyMagnets(dt);

    if (sparkTimer < 0.3f) {
        sparkTimer += dt;
        sparksOwed += dt * sparkRate;
        emitSparks();
        if (sparkRate > 0)
            sparkRate -= 800.0f * dt;
    }
    if (mode == BALL_ELECTRIC)
        electricAnim.update(dt);
}

bool Ball::sweepPass(float dt) {
    // The rectangle around the whole step, ball size included, drops distant objects before the
    // four edge tests.
    const float boxLeft = std::min(prevX, x) - width * 0.5f;
    const float boxRight = std::max(prevX, x) + width * 0.5f;
    const float boxBottom = std::min(prevY, y) - height * 0.5f;
    const float boxTop = std::max(prevY, y) + height * 0.5f;

    float nearest = 99999.0f;
    GameObject* hit = nullptr;
    int hitEdge = 0;
    float hitX = 0;
    float hitY = 0;
    bool passFlag = false;

    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o == this || !isSweepCandidate(*o))
            continue;
        const float left = o->x - o->width * 0.5f;
        const float right = o->x + o->width * 0.5f;
        const float bottom = o->y - o->height * 0.5f;
        const float top = o->y + o->height * 0.5f;
        if (right < boxLeft || left > boxRight || top < boxBottom || bottom > boxTop)
            continue;
        // Growing the box by the radius lets the ball's centre be swept as a point: a left side at
        // 80 and a radius of 8 put the edge at 72. The corners stay square.
        const float gl = left - radius;
        const float gr = right + radius;
        const float gb = bottom - radius;
        const float gt = top + radius;
        const float edges[4][4] = {{gl, gb, gr, gb}, {gr, gb, gr, gt}, {gl, gt, gr, gt}, {gl, gb, gl, gt}};
        int edge = -1;
        float best = 0;
        float cx = 0;
        float cy = 0;
        for (int e = 0; e < 4; ++e) {
            float ix = 0;
            float iy = 0;
            if (!segmentIntersect(edges[e][0], edges[e][1], edges[e][2], edges[e][3], prevX, prevY, x, y, ix,
                                  iy))
                continue;
            float d2 = (ix - prevX) * (ix - prevX) + (iy - prevY) * (iy - prevY);
            // At a corner two edges can be equally near; the one listed first wins, so bottom
            // beats left.
            if (edge < 0 || d2 < best) {
                edge = e;
                best = d2;
                cx = ix;
                cy = iy;
            }
        }
        // An edge counts only when the ball moves into it.
        bool counts = (edge == 0 && prevY < y) || (edge == 1 && prevX > x) || (edge == 2 && prevY > y) ||
                      (edge == 3 && prevX < x);
        // A ball leaving an object crosses its edge outwards, and one that has just bounced starts
        // on the edge; neither is a new hit. An object with no crossing also ends here.
        if (!counts) {
            passFlag = false;
            continue;
        }
        passFlag = true;
        float d = std::sqrt(best);
        if (d < nearest) {
            nearest = d;
            hit = o;
            hitEdge = edge;
            hitX = cx;
            hitY = cy;
        }
    }

    if (hit != nullptr) {
        // The response runs after the walk, as it may insert objects into the world list, such as
        // the shine of a metal brick.
        switch (hit->kind) {
        case OBJ_BALL:
            respondToBall(static_cast<Ball&>(*hit), dt, nearest, hitEdge, hitX, hitY);
            break;
        case OBJ_BRICK:
            respondToBrick(static_cast<Brick&>(*hit), dt, nearest, hitEdge, hitX, hitY);
            break;
        case OBJ_BAT:
            static_cast<Bat&>(*hit).bounceBall(*this, false, true);
            break;
        case OBJ_SAUCER:
            respondToSaucer(static_cast<FlyingSaucer&>(*hit), dt, nearest, hitEdge, hitX, hitY);
            break;
        default:
            break;
        }
    }
    // Set after the response, which compares the old value with its object to recognise a repeated
    // touch.
    lastHit = hit;

    keepInsideWalls();
    if (dead)
        return false; // lost: nothing left to sweep

    // Nudge a nearly horizontal path so that the ball cannot run along the walls for ever.
    const float s = speed();
    const float a = 0.1f * s;
    // Applies when the vertical part is under a tenth of the speed. At speed 100, (99.9, 5)
    // becomes (89.9, 15) and is scaled back to about (98.6, 16.5). A ball at rest has a = 0 and is
    // left alone.
    if (-a < vy && vy < a) {
        if (vy > 0) {
            vy += a;
            vx -= a;
        } else {
            vy -= a;
            vx += a;
        }
        scaleSpeedTo(s);
    }
    return passFlag;
}

void Ball::keepInsideWalls() {
    const float halfW = width * 0.5f;
    const float halfH = height * 0.5f;
    if (x < WALL_LEFT + halfW) {
        // Both positions move to the wall, so the next pass starts there and this test no longer
        // holds.
        x = prevX = WALL_LEFT + halfW;
        onWallBounce();
        vx = -vx;
    }
    if (x > WALL_RIGHT - halfW) {
        x = prevX = WALL_RIGHT - halfW;
        onWallBounce();
        vx = -vx;
    }
    if (y > wallTop() - halfH) {
        y = prevY = wallTop() - halfH;
        onWallBounce();
        vy = -vy;
    }
    if (y < wallBottom() + halfH) {
        if (gameSession.floorShieldOn || gameSession.autoBounce) {
            y = prevY = wallBottom() + halfH;
            onWallBounce();
            vy = -vy;
        } else {
            loseBall();
        }
    }
}

void Ball::loseBall() {
    // The ball is only marked here; sweepPass sees the flag and ends the passes.
    dead = 1;
    playSoundAt("LOSEBALL.WAV", -1.0f, false);
    gameSession.hitsSinceWall = 0;
    gameSession.hitsSinceBat = 0;
    gameSession.pointItemStreak = 0;
    gameSession.powerItemStreak = 0;
    gameSession.ballLost = 1;
    if (clearWeaponWithOneBall())
        showHintAtObject(0, 1, *this, true);
}

void Ball::applyMagnets(float dt) {
    const float range = scaleLength(width * 5.0f);
    const float k = 5000.0f * dt;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_BRICK || (o->subtype != BRICK_REPEL && o->subtype != BRICK_ATTRACT))
            continue;
        const float dx = x - o->x;
        const float dy = y - o->y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (!(d < range))
            continue;
        const bool attract = o->subtype == BRICK_ATTRACT;
        // At distance 0 there is no direction to push in.
        if (d > 0.0f) {
            // Full strength at the centre, none at the rim: with range 100, distance 50 and dt
            // 0.02, k is 100 and f is 50. An attracting brick pulls with three times that, and
            // addVelocity turns the ball without speeding it up.
            float f = (1.0f - d / range) * k;
            float px = dx / d * f;
            float py = dy / d * f;
            if (attract) {
                px *= -3.0f;
                py *= -3.0f;
            }
            addVelocity(px, py);
        }
        const uint32_t colour = attract ? 0xFF0000u : 0x0000FFu;
        const int cx = static_cast<int>(o->x);
        const int cy = renderHeight - static_cast<int>(o->y);
        // The field is drawn during the update, once for each ball in range; a low frame rate gets
        // the outline instead of the filled disc.
        if (currentFps < 30.0f)
            screenBitmap.circle(cx, cy, static_cast<int>(range), colour, 200);
        else
            screenBitmap.fillCircle(cx, cy, static_cast<int>(range), colour, 64);
    }
}

void Ball::draw(int) {
    // Four circles shifted by one pixel make a thicker ring, drawn first so that the sprites lie
    // over it.
    if (gameSession.outlineBallAndBat) {
        const int r = static_cast<int>(std::ceil(width * 0.5f)) + 1;
        const int sx = static_cast<int>(x);
        const int sy = renderHeight - static_cast<int>(y);
        screenBitmap.circle(sx, sy, r, 0xFFFFFF, 255);
        screenBitmap.circle(sx - 1, sy, r, 0xFFFFFF, 255);
        screenBitmap.circle(sx, sy + 1, r, 0xFFFFFF, 255);
        screenBitmap.circle(sx - 1, sy + 1, r, 0xFFFFFF, 255);
    }
    drawAt(ballAnim, *this);
    if (mode == BALL_MAD)
        drawAt(madSprite, *this);
    else if (mode == BALL_ELECTRIC)
        drawAt(electricAnim, *this);
    const float v2 = vx * vx + vy * vy;
    const float b2 = gameSession.ballSpeed * gameSession.ballSpeed;
    // The squares of 0.9 and 1.1 spare a root: with a base of 300, the slow sprite shows below 270
    // and the fast one above 330. A resting ball gets neither.
    if (v2 > 0.0f && v2 < 0.81f * b2)
        drawAt(slowSprite, *this);
    else if (v2 > 1.21f * b2)
        drawAt(fastSprite, *this);
}

// The ball owns these sprites and passes the call on; one added here needs its line in
// restoreGraphics too.
void Ball::releaseGraphics() {
    madSprite.releaseGraphics();
    slowSprite.releaseGraphics();
    fastSprite.releaseGraphics();
    ballAnim.releaseGraphics();
    electricAnim.releaseGraphics();
}

void Ball::restoreGraphics() {
    madSprite.restoreGraphics();
    slowSprite.restoreGraphics();
    fastSprite.restoreGraphics();
    ballAnim.restoreGraphics();
    electricAnim.restoreGraphics();
}
