// Brick construction, applying a brick code, and the brick globals.
#include "game/bricks/Brick.h"

#include "framework/CrtRandom.h"
#include "game/ball/NewBall.h"
#include "game/bricks/BrickCodeTable.h"
#include "game/world/WorldList.h"

#include <algorithm>
#include <new>

// Builds bricks from their codes and defines the globals shared by brick code. createBrick sets
// the position, applies the code and then inserts the brick; setCode looks up the table row and
// passes it to setStatic or setAnimated. From then on graphics calls and currentSprite go to the
// animation if there is one, otherwise to the plain sprite.
uint8_t playStarted = 0;
int brickPopSoundIndex = 0;
ImageSprite brickScratchSprite;
float noHitTimer = 0;

namespace {
// The shortest ghost period: a period of 0 would divide the fade by zero.
constexpr float MIN_GHOST_PERIOD = 0.1f;

int countSequenceBricks(const Brick* except) {
    int n = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        // The excepted brick is skipped in case it is already listed when its code is applied.
        if (o != except && o->kind == OBJ_BRICK && o->subtype == BRICK_SEQUENCE)
            ++n;
    }
    return n;
}
} // namespace

Brick::Brick() {
    kind = OBJ_BRICK;
    layer = 100;
}

// A freed brick must never be taken for another object later made at the same address.
void Brick::clearTimers(Brick* brick) {
    brick->startDelay = 0;
    brick->popInTimer = 0;
    brick->popInDuration = 0;
}

Brick::~Brick() {
    // updateBrickBlaster reads this pointer later, so it must not outlive the brick.
    if (blasterTarget == this)
        blasterTarget = nullptr;
}

void Brick::releaseGraphics() {
    if (animation)
        animation->releaseGraphics();
    else
        sprite.releaseGraphics();
}

void Brick::restoreGraphics() {
    if (animation)
        animation->restoreGraphics();
    else
        sprite.restoreGraphics();
}

void Brick::setStatic(const char* name, bool keyed, int hits, int type) {
    subtype = type;
    sprite.loadImage(name, keyed);
    hitPoints = hits;
}

void Brick::setAnimated(const char* name, int frames, float fps, int hits, bool runsByTime, int type) {
    subtype = type;
    // If memory runs out, animation stays null: the brick keeps its type and hit points and falls
    // back to the plain sprite.
    animation.reset(new (std::nothrow) AnimatedSprite());
    if (animation && frames < AnimatedSprite::FRAME_SLOTS)
        animation->loadFrames(name, frames, fps, 0, 1.0f, true);
    hitPoints = hits;
    animateContinuously = runsByTime ? 1 : 0;
    if (type == BRICK_SLOT && animation && frames > 0)
        animation->currentFrame = crtRand() % frames;
    // Starts between -5 and -10, so windows made together do not run in step; a draw of 0.4 gives
    // -7.
    if (type == BRICK_WINDOW)
        stateTimer = -5.0f * (1.0f + crtRandUnit());
}

void Brick::setCode(int newCode) {
    code = newCode;
    const BrickCodeRow& row = brickCodeRow(newCode);
    if (row.frames == 0) {
        setStatic(row.image, row.keyed, row.hits, row.type);
        width = sprite.width;
        height = sprite.height;
    } else {
        setAnimated(row.image, row.frames, static_cast<float>(row.fps), row.hits, row.runsByTime, row.type);
        if (animation) {
            width = animation->frames[0].width;
            height = animation->frames[0].height;
        }
    }
    // Taken from the current position, which is why it has to be set before the code.
    homeX = x;
    homeY = y;
    motionPhase = 0;
    if (subtype == BRICK_GHOST)
        resetGhostTimer(true);
    // With two sequence bricks already listed, this one becomes number 3.
    if (newCode == 66)
        sequenceNumber = static_cast<uint16_t>(1 + countSequenceBricks(this));
}

void Brick::resetGhostTimer(bool fromStart) {
    float period;
    // Codes 54 and 55 have fixed periods; the others draw one, 0 to 6 s at the start and 3 to 6 s
    // later. A draw of 0.5 gives 3.0 s first and 4.5 s afterwards.
    if (code == 54)
        period = 3.0f;
    else if (code == 55)
        period = 7.0f;
    else if (fromStart)
        period = crtRandUnit() * 6.0f;
    else
        period = (crtRandUnit() + 1.0f) * 3.0f;
    ghostPeriod = std::max(period, MIN_GHOST_PERIOD);
    stateTimer = 2.0f * ghostPeriod;
}

ImageSprite& Brick::currentSprite() {
    // A frame index outside the slots falls back to the plain sprite instead of reading past the
    // array.
    if (animation && animation->currentFrame >= 0 && animation->currentFrame < AnimatedSprite::FRAME_SLOTS)
        return animation->frames[animation->currentFrame];
    return sprite;
}

Brick* createBrick(float x, float y, int code, int item) {
    Brick* brick = new (std::nothrow) Brick();
    if (brick == nullptr)
        return nullptr;
    brick->setPosition(x, y);
    brick->setCode(code);
    insertObject(brick);
    brick->carriedItem = item;
    return brick;
}

bool canCarryItem(int code) {
    return code < 21 || (code >= 32 && code <= 45) || (code >= 53 && code <= 55) ||
           (code >= 60 && code <= 63) || (code >= 70 && code <= 75);
}

bool mustBeDestroyed(int type) {
    switch (type) {
    case BRICK_METAL:
    case BRICK_BOUNCE_FAST_METAL:
    case BRICK_BOUNCE_SLOW_METAL:
    case BRICK_SLOT:
    case BRICK_KEY:
    case BRICK_SWITCH_A:
    case BRICK_SWITCH_B:
        return false;
    // A new type counts as required unless it is listed above, and the blaster may then aim at it.
    default:
        return true;
    }
}
