// New balls, the action button and the brick blaster.
#include "game/ball/NewBall.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/ball/LightningArcs.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelStart.h"
#include "game/play/ObjectHints.h"
#include "game/play/PlayStep.h"
#include "game/world/Sparks.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/StarField.h"
#include "sound/GameSound.h"

#include <cstdio>
#include <cstring>
#include <new>

// Drives the purchase of a ball, the brick blaster and the bat's assembly from pixels. A press
// enters at onActionButton, which offers it to each possible use in turn and ends at
// requestNewBall; that only sets NEWBALL_CREATE, and later updateNewBall calls create the ball,
// shake it in place and launch it. The request sets actionTimer to 0, so one clock serves both the
// pause between requests and the hover time. The blaster runs beside this on its own timer:
// fireBrickBlaster picks the target and the paying tank, and updateBrickBlaster strikes and
// charges once the bolt's time is up.
float actionTimer = 3.0f;
int newBallState = NEWBALL_IDLE;
Brick* blasterTarget = nullptr;
int blasterUsesBlue = 0;
float blasterTimer = 0.0f;

namespace {

// Compared with a strict >, so the starting value 3.0 of actionTimer is not yet enough: a positive
// time step has to pass before the first ball can be bought.
constexpr float REQUEST_PAUSE = 3.0f;
// Counted on actionTimer, so it runs from the request and not from the ball's creation.
constexpr float HOVER_TIME = 1.5f;
// Taken from one tank only, and only when the bolt strikes.
constexpr float BLASTER_COST = 5.0f;
// The bat's assembly adds morph particles only up to this many, then reuses random ones.
constexpr int MORPH_PARTICLE_CAP = 1000;

const char* text(int n) {
    return languageTable.text(n).cStr();
}

// Every message of the new-ball machine comes with the same panel sound.
void tellPlayer(const char* line, float seconds) {
    setStatusMessage(line, seconds);
    playSoundAt("Panel3.wav", -1, false);
}

// The charge, the refund and the tests all read the cost anew, so newBallCost must not change
// while a ball is pending, or the refund differs from the charge.
float ballCost() {
    return static_cast<float>(gameSession.newBallCost);
}

// A missing tank counts as empty, so a request without tanks ends in a message. A level equal to
// the amount is enough.
bool tankHolds(const EnergyTank* tank, float amount) {
    return tank != nullptr && tank->level >= amount;
}

void addToTank(EnergyTank* tank, float amount) {
    if (tank != nullptr)
        tank->setLevel(tank->level + amount);
}

Vec2 redTankPoint() {
    return Vec2(static_cast<float>(scaleX(53)), static_cast<float>(scaleY(355)));
}
Vec2 blueTankPoint() {
    return Vec2(static_cast<float>(scaleX(586)), static_cast<float>(scaleY(355)));
}

// The object's place on the screen (y down), where an arc end attached to it starts.
Vec2 screenPlace(const GameObject& obj) {
    const IntVec2 p = hintAnchor(obj);
    return Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

// Takes nothing from the tanks: the cost is charged in createNewBall, one update later.
void requestNewBall() {
    const float cost = ballCost();
    const bool redOk = tankHolds(redTank, cost);
    const bool blueOk = tankHolds(blueTank, cost);
    if (redOk && blueOk) {
        if (actionTimer > REQUEST_PAUSE) {
            actionTimer = 0;
            newBallState = NEWBALL_CREATE;
            return;
        }
        char line[96];
        // The language text is itself the format string, so text 362 must take exactly one double.
        // Pressed 1.2 s after the last reset, it receives 3.0 - 1.2 = 1.8.
        std::snprintf(line, sizeof line, text(362), static_cast<double>(REQUEST_PAUSE - actionTimer));
        tellPlayer(line, 5);
    } else if (!redOk && !blueOk) {
        tellPlayer(text(363), 15);
    } else if (!redOk) {
        tellPlayer(text(364), 15);
    } else {
        tellPlayer(text(365), 15);
    }
}

void continueAfterLevel() {
    // Cleared before the level changes, so a second press does not continue again unless the timer
    // has been set anew.
    gameSession.levelOverTimer = 0;
    if (!leaveOrLoadNextLevel())
        endGame();
}

void createNewBall() {
    Ball* ball = new (std::nothrow) Ball();
    // Nothing has been charged yet and the state is still NEWBALL_CREATE, so the next update
    // simply tries again.
    if (ball == nullptr)
        return;
    ball->paid = 1;
    ball->loadSprites();
    ball->vx = ball->vy = 0;
    // The remainder 0 to 5 less 3 gives an offset of -3 to 2 pixels.
    const int jitterX = crtRand() % 6 - 3;
    const int jitterY = crtRand() % 6 - 3;
    ball->x = ball->prevX = static_cast<float>(scaleX(320) + jitterX);
    ball->y = ball->prevY = static_cast<float>(scaleY(140) + jitterY);
    insertObject(ball);
    newBall = ball;
    const float cost = ballCost();
    addToTank(redTank, -cost);
    addToTank(blueTank, -cost);
    // Tested after paying, so this warns that the tanks cannot buy a further ball. With a cost of
    // 20, a level of 35 drops to 15 and brings the warning.
    if (!tankHolds(redTank, cost) || !tankHolds(blueTank, cost)) {
        playSoundAt("Ziren.wav", -1, false);
        setStatusMessage(text(368), 15);
    }
    showHintAtObject(0, 9, *ball, true);
    if (ballCount > 1)
        showHintAtObject(0, 17, *ball, true);
    // The ball has to be in the world list by now, because an arc end follows its object only
    // while the object is listed.
    drawNewBallBolts(ball);
    playSoundAt("electricity.wav", -1, false);
    newBallState = NEWBALL_HOVER;
}

void hoverNewBall() {
    // Dividing by 32767, the largest value of the C runtime's rand, gives 0 to 1, so each offset
    // below lies between -3 and 3.
    const float a = static_cast<float>(crtRand()) / 32767.0f;
    const float b = static_cast<float>(crtRand()) / 32767.0f;
    const bool atBat = gameSession.newBallAtBat && worldBat != nullptr;
    const float centre = atBat ? worldBat->x : static_cast<float>(scaleX(320));
    // The place is computed from the centre on each step, so the shaking does not add up, and a
    // ball served at the bat moves along with it.
    newBall->x = centre + 6 * a - 3;
    newBall->y = static_cast<float>(scaleY(135)) + 6 * b - 3;
    // Only the state changes here; the launch waits for the next updateNewBall, which leaves the
    // ball one more frame in place.
    if (actionTimer > HOVER_TIME) {
        newBallState = NEWBALL_LAUNCH;
        spawnSparks(15, static_cast<int>(newBall->x), static_cast<int>(newBall->y), 10, 10, 0, 0.0f, 0.0f,
                    25.0f);
    }
}

void launchNewBall() {
    Ball* ball = static_cast<Ball*>(newBall);
    showHintAtObject(0, 0, *ball, true);
    ball->vx = 0;
    // World y grows upwards, so a negative speed sends the ball down the screen.
    ball->vy = -60;
    ball->setSpeedFactor(1.0f, 10.0f);
    playSoundAt("POWER2.WAV", -1, false);
    // From here the ball is in play: cancelNewBall acts only on a non-null newBall, so a launched
    // ball can no longer be refunded.
    newBall = nullptr;
    newBallState = NEWBALL_IDLE;
    removeArcs(2, nullptr);
    // The attempt is counted with the first ball served on this record; later balls raise
    // ballsServed alone.
    LevelRecord& live = gameSession.liveLevelRecord;
    if (live.ballsServed == 0)
        ++live.attempts;
    ++live.ballsServed;
}

// A brick the blaster may aim at now.
bool isBlasterTarget(const Brick& brick) {
    return brick.kind == OBJ_BRICK && mustBeDestroyed(brick.subtype) && !brick.dead && brick.canTakeHit();
}

} // namespace

bool cancelNewBall() {
    if (newBall == nullptr)
        return false;
    removeArcs(2, nullptr);
    deleteObject(newBall);
    newBallState = NEWBALL_IDLE;
    newBall = nullptr;
    // createNewBall charges in the same call that sets newBall, so a pending ball has been paid
    // for. actionTimer is left running, so the pause still counts from the cancelled request.
    const float cost = ballCost();
    addToTank(redTank, cost);
    addToTank(blueTank, cost);
    stopSound("electricity.wav");
    tellPlayer(text(361), 15);
    return true;
}

void onActionButton() {
    if (!playStarted) {
        startPlay();
        playClickSound(1);
        return;
    }
    GameSession& session = gameSession;
    // While required bricks remain, the first use that returns true consumes the press. The order
    // matters: a pending ball is cancelled before the weapon can fire, and a ball is bought only
    // when nothing else wanted the press.
    if (countRequiredBricks() > 0) {
        if (session.levelOverTimer > 0) {
            session.levelOverTimer = 0;
            leaveGame();
            return;
        }
        if (cancelNewBall())
            return;
        if (worldBat != nullptr && worldBat->fireWeapon())
            return;
        // fireBrickBlaster also returns true while its bolt is on the way, so an impatient second
        // press does not buy a ball.
        if (canUseBrickBlaster() && fireBrickBlaster())
            return;
        requestNewBall();
        return;
    }
    if (session.levelOverTimer > 0)
        continueAfterLevel();
}

void updateNewBall(float t) {
    if (t <= 0)
        return;
    actionTimer += t;
    const float cost = ballCost();
    // Only the first five characters are compared, so the shown message is replaced whatever
    // follows them.
    if (actionTimer > REQUEST_PAUSE && tankHolds(redTank, cost) && tankHolds(blueTank, cost) &&
        std::strncmp(statusMessage, text(366), 5) == 0) {
        setStatusMessage(text(367), 5);
    }
    // At most one state runs per call, so creation, hovering and launch fall into separate frames
    // even when the time step is long.
    if (newBallState == NEWBALL_CREATE) {
        createNewBall();
    } else if (newBallState == NEWBALL_HOVER && newBall != nullptr) {
        hoverNewBall();
    } else if (newBallState == NEWBALL_LAUNCH && newBall != nullptr) {
        launchNewBall();
    }
}

void drawNewBallBolts(Ball* ball) {
    // Done before the null test, so a call with no ball still removes the beam.
    removeArcs(1, nullptr);
    if (ball == nullptr)
        return;
    const Vec2 at = screenPlace(*ball);
    const Vec2 none;
    createArc("gui\\bolt red.bmp", redTankPoint(), at, nullptr, ball, none, none, 2, 4.0f, 5);
    createArc("gui\\bolt blue.bmp", blueTankPoint(), at, nullptr, ball, none, none, 2, 4.0f, 5);
    if (gameSession.newBallAtBat && worldBat != nullptr) {
        const Vec2 bat = screenPlace(*worldBat);
        const float w = worldBat->width;
        for (int k = 0; k <= 3; ++k) {
            // Spreads four starting points evenly from edge to edge: a bat 60 wide gives -30, -10,
            // 10 and 30.
            const Vec2 offset(-w / 2 + k * w / 3, 0);
            createArc("gui\\bolt cyan small.bmp", Vec2(bat.x + offset.x, bat.y), at, worldBat, ball, offset,
                      none, 2, 2.0f, 5);
        }
    }
    for (int k = 0; k < 3; ++k) {
        createArc("gui\\bolt red small.bmp", redTankPoint(), at, nullptr, ball, none, none, 2, 2.0f, 5);
        createArc("gui\\bolt blue small.bmp", blueTankPoint(), at, nullptr, ball, none, none, 2, 2.0f, 5);
    }
}

bool canUseBrickBlaster() {
    if (worldScore == nullptr || redTank == nullptr || blueTank == nullptr)
        return false;
    return worldScore->bricksLeft <= 5 && newBallState == NEWBALL_IDLE && ballCount > 0 &&
           (redTank->level >= BLASTER_COST || blueTank->level >= BLASTER_COST);
}

bool fireBrickBlaster() {
    if (blasterTimer > 0)
        return true;
    Brick* target = nullptr;
    // Takes the first match in list order, not the nearest brick.
    for (GameObject* obj = worldHead; obj != nullptr; obj = obj->next) {
        if (obj->kind == OBJ_BRICK && isBlasterTarget(*static_cast<Brick*>(obj))) {
            target = static_cast<Brick*>(obj);
            break;
        }
    }
    if (target == nullptr || redTank == nullptr || blueTank == nullptr)
        return false;
    blasterTarget = target;
    blasterTimer = 0.7f;
    const bool rightHalf = target->x >= static_cast<float>(scaleX(320));
    // The fuller tank pays, so one tank holding the cost is enough: red 3 and blue 8 leaves blue
    // at 3. At equal levels the target's side decides, blue for the right half and red for the
    // left.
    if (blueTank->level > redTank->level)
        blasterUsesBlue = 1;
    else if (blueTank->level == redTank->level)
        blasterUsesBlue = rightHalf && blueTank->level > 4 ? 1 : 0;
    else
        blasterUsesBlue = 0;
    const Vec2 none;
    createArc(blasterUsesBlue ? "gui\\bolt blue small.bmp" : "gui\\bolt red small.bmp",
              blasterUsesBlue ? blueTankPoint() : redTankPoint(), screenPlace(*target), nullptr, target, none,
              none, 3, 2.0f, 5);
    playSoundAt("brick blaster.wav", -1, false);
    return true;
}

void updateBrickBlaster(float t) {
    if (blasterTimer == 0)
        return;
    blasterTimer -= t;
    if (blasterTimer > 0)
        return;
    // Must be exactly 0, the value tested as idle above; a negative rest would run the strike
    // again on the next frame.
    blasterTimer = 0;
    removeArcs(3, nullptr);
    // A target destroyed meanwhile, even one still listed in its last frame, costs nothing.
    if (blasterTarget == nullptr || !isObjectAlive(blasterTarget) || blasterTarget->dead) {
        blasterTarget = nullptr;
        blasterUsesBlue = 0;
        return;
    }
    // Hits that do no damage count too, so a brick that refuses them cannot hold the loop.
    for (int i = 0; i < 100 && blasterTarget->hitPoints > 0; ++i) {
        damageBrick(blasterTarget, true, 0.0f, 0.0f);
    }
    EnergyTank* tank = blasterUsesBlue ? blueTank : redTank;
    addToTank(tank, -BLASTER_COST);
    blasterTarget = nullptr;
    blasterUsesBlue = 0;
}

void assembleBat(float duration) {
    // Written as a negated comparison so that NaN is refused along with 0 and negative times; the
    // duration is a divisor below.
    if (worldBat == nullptr || !(duration > 0))
        return;
    const Bitmap* pad = worldBat->padSprite.bitmap;
    // Without a star there is nowhere for a pixel to start from.
    const int stars = starField.particles.count;
    if (pad == nullptr || pad->pixels == nullptr || stars == 0)
        return;
    const float left = worldBat->x - static_cast<float>(pad->width / 2);
    // Turns the bat's upward world y into the downward screen y of the particles.
    const float top = static_cast<float>(renderHeight) - worldBat->y - static_cast<float>(pad->height / 2);
    DynArray<FloatParticle>& particles = morphParticles.particles;
    for (int row = 0; row < pad->height; ++row) {
        for (int col = 0; col < pad->width; ++col) {
            const uint32_t colour = pad->pixels[row * pad->width + col];
            // Pixels of value 0 get no particle.
            if (colour == 0)
                continue;
            const Particle& star = *starField.particles.at(crtRand() % stars);
            FloatParticle p;
            p.x = star.x.toFloat();
            p.y = star.y.toFloat();
            // The speed covers the distance in exactly the particle's life: from 100 to 400 in 2 s
            // is 150 per second.
            p.vx = (left + static_cast<float>(col) - p.x) / duration;
            p.vy = (top + static_cast<float>(row) - p.y) / duration;
            p.startColour = star.colour;
            p.life = duration;
            // A float holds whole numbers exactly up to 2^24, so a 24-bit colour survives the
            // conversion.
            p.endColour = static_cast<float>(colour);
            // A pad with more coloured pixels than the cap ends up with gaps; picking random
            // victims scatters them instead of losing the last rows.
            if (particles.count >= MORPH_PARTICLE_CAP)
                *particles.at(crtRand() % particles.count) = p;
            else
                morphParticles.add(p.x, p.y, p.vx, p.vy, p.startColour, p.life, p.endColour);
        }
    }
}

bool clearWeaponWithOneBall() {
    if (ballCount != 1)
        return false;
    if (worldBat != nullptr)
        worldBat->clearWeapon(false);
    return true;
}

// May be called in the middle of the level's intro: pixels still in flight, the sound and the
// remaining delays of bat and bricks are all cut short here.
void startPlay() {
    playStarted = 1;
    bricksReady = 1;
    morphParticles.particles.clear();
    stopSound("LevelOn.wav");
    if (worldBat != nullptr)
        worldBat->startDelay = 0;
    for (GameObject* obj = worldHead; obj != nullptr; obj = obj->next) {
        if (obj->kind == OBJ_BRICK)
            Brick::clearTimers(static_cast<Brick*>(obj));
    }
}
