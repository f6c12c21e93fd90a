// Brick hits and blasts. The blast loops walk the world list while their hits spawn items and
// effects and recurse into further blasts: during a walk objects are only inserted, never
// removed (a destroyed brick only gets its dead flag), so every walk stays valid.
#include "game/bricks/BrickHit.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "game/bricks/Brick.h"
#include "game/items/PowerItem.h"
#include "game/items/PowerItemType.h"
#include "game/hud/Scoring.h"
#include "game/world/WorldList.h"
#include "graphics/ParticleEffects.h"
#include "sound/GameSound.h"

namespace {

bool isBrick(const GameObject* o) {
    return o->kind == OBJ_BRICK;
}

void advanceFrame(Brick& brick) {
    if (brick.animation)
        brick.animation->nextFrame();
}

int frameOf(const Brick& brick) {
    return brick.animation ? brick.animation->currentFrame : 0;
}

// Every brick of the two types flips to its next frame (keys with their doors, the switches).
void advanceFramesOfTypes(int first, int last) {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (isBrick(o) && o->subtype >= first && o->subtype <= last)
            advanceFrame(static_cast<Brick&>(*o));
    }
}

// The sequence brick that may be destroyed now: the last live one in list order, which is the
// oldest and so has the lowest number (newer objects are inserted first). Bricks already
// destroyed this frame are skipped, so that they cannot hold up the sequence.
const Brick* nextSequenceBrick() {
    const Brick* found = nullptr;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (isBrick(o) && o->subtype == BRICK_SEQUENCE && !o->dead)
            found = static_cast<const Brick*>(o);
    }
    return found;
}

void payWindowBonus(Brick& brick) {
    const int multiplier = 3 - static_cast<int>(brick.stateTimer);
    awardPoints("Quib", 1000, 0.7f, "SquarePickup1.wav", 1, multiplier);
    LevelRecord& record = gameSession.liveLevelRecord;
    ++record.mascotBrickHits;
    if (multiplier > 1)
        ++record.quickMascotHits;
    playSoundAt("quibbo explode.wav", brick.x, false);
}

// Step 10 of the hit: the destroyed brick's own effect; true when it burst into debris.
bool destroyBrick(Brick& brick, bool withDebris, float pushX, float pushY) {
    brick.dead = 1;
    switch (brick.subtype) {
    case BRICK_LIQUID_RED:
    case BRICK_LIQUID_BLUE:
        spawnItem(brick.subtype == BRICK_LIQUID_RED ? ITEM_RED_ENERGY : ITEM_BLUE_ENERGY,
                  static_cast<int>(brick.x), static_cast<int>(brick.y), nullptr);
        return false;
    case BRICK_WINDOW:
        if (frameOf(brick) <= 0)
            return false; // a closed window dies quietly
        payWindowBonus(brick);
        shatterBrick(&brick, 0, 0);
        return true;
    case BRICK_EXPLOSIVE:
        chainBlast(&brick, 1.5f, 0.1f);
        if (brick.code == 51 || brick.code == 52)
            chainBlast(&brick, 2.5f, 0.1f);
        shatterBrick(&brick, pushX, pushY);
        return true;
    default:
        if (!withDebris)
            return false;
        shatterBrick(&brick, pushX, pushY);
        return true;
    }
}

} // namespace

bool Brick::canTakeHit() const {
    if (subtype == BRICK_GHOST)
        return stateTimer > ghostPeriod;
    return !refusesHitsByFrame();
}

void damageBrick(Brick* brick, bool withDebris, float pushX, float pushY) {
    if (brick == nullptr || brick->hitPoints <= 0)
        return;
    if (brick->subtype == BRICK_KEY) {
        advanceFramesOfTypes(BRICK_KEY, BRICK_DOOR_B);
        noHitTimer = 0;
        return;
    }
    if (brick->dead || !brick->canTakeHit())
        return;
    noHitTimer = 0;
    switch (brick->subtype) {
    case BRICK_SWITCH_A:
    case BRICK_SWITCH_B:
        advanceFramesOfTypes(BRICK_SWITCH_A, BRICK_SWITCH_B);
        return;
    case BRICK_SLOT:
        brick->slotSpins = static_cast<uint8_t>(crtRand() % 30 + 10);
        return;
    case BRICK_SEQUENCE:
        if (nextSequenceBrick() != brick) {
            advanceFrame(*brick);
            return;
        }
        break;
    default:
        break;
    }
    brick->hitPoints -= 1;
    if (brick->hitPoints > 0) {
        // Bricks whose frames show their damage (dirt, glass, light, glow, two-hit explosives).
        if (brick->animation && !brick->animateContinuously)
            advanceFrame(*brick);
        return;
    }
    const bool burst = destroyBrick(*brick, withDebris, pushX, pushY);
    if (brick->carriedItem != -1) {
        spawnItem(brick->carriedItem, static_cast<int>(brick->x), static_cast<int>(brick->y),
                  burst ? nullptr : &brick->currentSprite());
    }
}

void shatterBrick(Brick* brick, float pushX, float pushY) {
    const Bitmap* image = brick->currentSprite().bitmap;
    if (image != nullptr) {
        explodeBitmap(debrisParticles, *image, static_cast<float>(static_cast<int>(brick->x)),
                      static_cast<float>(static_cast<int>(static_cast<float>(renderHeight) - brick->y)), 0.0f,
                      25.0f, 3.0f, 0, pushX, pushY, 0, 0, 0, 0, 0, 0, 0.0f, false);
    }
    playSoundAt("BLOWUP.WAV", brick->x, false);
}

void chainBlast(Brick* brick, float scale, float delay) {
    const float reachX = scale * brick->width;
    const float reachY = scale * brick->height;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o == brick || !isBrick(o))
            continue;
        Brick& other = static_cast<Brick&>(*o);
        if (!(other.x > brick->x - reachX && other.x < brick->x + reachX && other.y > brick->y - reachY &&
              other.y < brick->y + reachY))
            continue;
        if (other.subtype == BRICK_EXPLOSIVE || other.pendingHitDelay <= 0)
            other.pendingHitDelay = delay;
        else
            damageBrick(&other, true, 0, 0); // already armed: hit now, the armed hit still fires
    }
}

void blastBricks(float x, float y, float radius, float delay) {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (!isBrick(o))
            continue;
        Brick& brick = static_cast<Brick&>(*o);
        const float dx = brick.x - x;
        const float dy = brick.y - y;
        if (!(dx * dx + dy * dy < radius * radius))
            continue;
        if (brick.subtype == BRICK_EXPLOSIVE)
            brick.pendingHitDelay = delay;
        else if (brick.pendingHitDelay <= 0 && delay != 0)
            brick.pendingHitDelay = delay;
        else
            damageBrick(&brick, true, 0, 0);
    }
}

void setBrickFuses(float minSeconds, float maxSeconds) {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (isBrick(o)) {
            const float r = static_cast<float>(crtRand()) / 32767.0f;
            static_cast<Brick&>(*o).pendingHitDelay = minSeconds + r * (maxSeconds - minSeconds);
        }
    }
}

int countRequiredBricks() {
    int n = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (isBrick(o) && mustBeDestroyed(o->subtype))
            ++n;
    }
    return n;
}

bool allBricksShown() {
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (isBrick(o) && (o->startDelay > 0 || static_cast<const Brick*>(o)->popInTimer > 0))
            return false;
    }
    return true;
}

void hitAllBricks() {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (isBrick(o))
            damageBrick(static_cast<Brick*>(o), false, 0, 0);
    }
}

void markAllBricksDead() {
    markKindDead(OBJ_BRICK);
}

void markKindDead(int kind) {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == kind)
            o->dead = 1;
    }
}

int countPlainBricks() {
    int n = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (isBrick(o) && o->subtype == BRICK_PLAIN)
            ++n;
    }
    return n;
}

int countBalls() {
    int n = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BALL)
            ++n;
    }
    return n;
}

void advanceSequenceNumber(Brick* brick) {
    if (brick != nullptr && brick->subtype == BRICK_SEQUENCE)
        ++brick->sequenceNumber;
}
