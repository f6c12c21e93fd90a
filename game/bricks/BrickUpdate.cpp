// What a brick does on its own every frame: waiting, popping in, animating, swinging, sliding,
// ghost fading, window opening and slot reels; and how it draws itself.
#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/Scoring.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "sound/GameSound.h"

#include <cmath>
#include <cstdio>

namespace {
// The brick area of the play field, design units.
constexpr float FIELD_LEFT = 63;
constexpr float FIELD_RIGHT = 577;
constexpr float FIELD_BOTTOM = 150;
constexpr float FIELD_TOP_MARGIN = 82; // below renderHeight

// One showing of the window in seconds, with the opening and closing frames included.
constexpr float WINDOW_OPEN_SECONDS = 3;

const char* const POP_SOUNDS[5] = {
    "brick popup\\Mousetick1.wav", "brick popup\\Mousetick2.wav", "brick popup\\TingSine.wav",
    "brick popup\\Click1.wav",     "brick popup\\Footpad1.wav",
};

// World y grows upwards, so the top limit is the larger y; draw turns it into screen rows with
// renderHeight - y.
float fieldTop() {
    return static_cast<float>(renderHeight) - FIELD_TOP_MARGIN;
}

// Some other brick's centre lies strictly inside (px - w, px + w) x (py - h, py + h).
bool isBlocked(const Brick& self, float px, float py) {
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o == &self || o->kind != OBJ_BRICK)
            continue;
        // The reach is self's own full size and the test is strict: at width 40 a neighbour 40
        // away leaves the place free, one 39 away blocks it if the rows overlap too.
        if (o->x > px - self.width && o->x < px + self.width && o->y > py - self.height &&
            o->y < py + self.height)
            return true;
    }
    return false;
}

// One axis of sliding: position and home on the axis, the size along it, the field limits.
struct SlideAxis {
    // A reference to the brick's x or y, so writing it moves the brick although the struct is
    // passed by value.
    float& position;
    float home;
    float size;
    float low;
    float high;
};

// Only chooses the direction in motionPhase: 0 not chosen yet, 1 towards the high limit, -1
// towards the low one. Brick::update adds the movement afterwards.
void slide(Brick& brick, SlideAxis axis, float speed, float dt, bool horizontal) {
    auto blockedAt = [&](float p) {
        return horizontal ? isBlocked(brick, p, brick.y) : isBlocked(brick, brick.x, p);
    };
    const float half = axis.size / 2;
    // Tries one step forward from home, then one step backward. If neither is free the phase stays
    // 0, the brick rests at home and the choice is made again on the next call.
    if (brick.motionPhase == 0) {
        const float forward = axis.home + speed * dt;
        const float backward = axis.home - speed * dt;
        axis.position = forward;
        if (!blockedAt(forward) && forward + half < axis.high) {
            brick.motionPhase = 1;
        } else {
            axis.position = backward;
            if (!blockedAt(backward) && backward - half > axis.low)
                brick.motionPhase = -1;
        }
        // Undoes the trial step, so that the slide starts exactly from home.
        brick.x = brick.homeX;
        brick.y = brick.homeY;
        return;
    }
    if (blockedAt(axis.position)) {
        brick.motionPhase = -brick.motionPhase;
        // Leaving here keeps a brick that is both blocked and at a limit from being turned twice,
        // which would cancel the turn.
        return;
    }
    // The comparison is strict, so a brick that clampToField left touching a limit turns back on
    // the next call.
    if (!(axis.position + half < axis.high) || !(axis.position - half > axis.low))
        brick.motionPhase = -brick.motionPhase;
}

// The slot bricks other than self have all stopped on self's frame; n counts them with self.
bool slotsMatch(const Brick& self, int& n) {
    // Starts at 1 for self, so a lone slot brick matches by itself. After a false result n holds a
    // partial count and must not be used.
    n = 1;
    const int frame = self.animation ? self.animation->currentFrame : 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o == &self || o->kind != OBJ_BRICK || o->subtype != BRICK_SLOT)
            continue;
        const Brick& other = static_cast<const Brick&>(*o);
        const int otherFrame = other.animation ? other.animation->currentFrame : 0;
        if (other.slotSpins != 0 || otherFrame != frame)
            return false;
        ++n;
    }
    return true;
}
} // namespace

float Brick::swingPhase(float dt) {
    motionPhase += dt;
    if (motionPhase > 4)
        motionPhase = 0;
    const float p = motionPhase;
    if (p <= 0)
        return 0;
    if (p <= 1)
        return p;
    if (p <= 2)
        return 1 - (p - 1);
    if (p <= 3)
        return -(p - 2);
    return p - 4;
}

// Keeps the whole brick inside the field, not just its centre: a width of 40 limits x to 83..557.
void Brick::clampToField() {
    if (x + width / 2 > FIELD_RIGHT)
        x = FIELD_RIGHT - width / 2;
    if (x - width / 2 < FIELD_LEFT)
        x = FIELD_LEFT + width / 2;
    if (y + height / 2 > fieldTop())
        y = fieldTop() - height / 2;
    if (y - height / 2 < FIELD_BOTTOM)
        y = FIELD_BOTTOM + height / 2;
}

void Brick::slideX(float speed, float dt) {
    slide(*this, SlideAxis{x, homeX, width, FIELD_LEFT, FIELD_RIGHT}, speed, dt, true);
}

void Brick::slideY(float speed, float dt) {
    // Without elapsed time a brick touching a limit would turn around without having moved away.
    if (dt == 0)
        return;
    slide(*this, SlideAxis{y, homeY, height, FIELD_BOTTOM, fieldTop()}, speed, dt, false);
}

// stateTimer below 0 is the closed wait, 0 to 3 the showing. payWindowBonus reads the same timer,
// so a hit in the first second multiplies by 3, in the next by 2, then by 1.
void Brick::updateWindow(float dt) {
    stateTimer += dt;
    if (stateTimer <= 0 || !animation)
        return;
    const float last = animation->frameCount - 1;
    // The frames run at 15 per second. With 16 frames opening takes 1 second, the last frame holds
    // until 2, and at 2.5 the closing is back at frame 7.
    const float opening = last / 15;
    int frame;
    if (stateTimer < opening) {
        frame = static_cast<int>(std::floor(stateTimer * last / opening));
    } else if (stateTimer < WINDOW_OPEN_SECONDS - opening) {
        frame = static_cast<int>(last);
    } else if (stateTimer >= WINDOW_OPEN_SECONDS) {
        // Goes back to the closed wait: 5 seconds, lengthened by the random factor.
        stateTimer = -5.0f * (1.0f + crtRandUnit());
        frame = 0;
    } else {
        frame = static_cast<int>(last * (WINDOW_OPEN_SECONDS - stateTimer) / opening);
    }
    animation->currentFrame = frame;
}

// damageBrick starts the reel with 10 to 39 spins; one is used up per 0.1 seconds, at most one per
// call, and 0 means at rest.
void Brick::updateSlot(float dt) {
    if (slotSpins == 0)
        return;
    stateTimer -= dt;
    if (stateTimer >= 0)
        return;
    --slotSpins;
    if (animation)
        animation->nextFrame();
    if (slotSpins > 0) {
        stateTimer = 0.1f;
        return;
    }
    // Reached only in the call where this reel stops, so the last reel to stop makes the payout.
    // Three reels on the same frame give n = 3, which is both the multiplier and the amount added
    // to slotBonuses.
    int n = 0;
    if (!slotsMatch(*this, n))
        return;
    awardPoints(languageTable.text(337).cStr(), 1000, 0.7f, "SquarePickup1.wav", 1, n);
    gameSession.liveLevelRecord.slotBonuses =
        static_cast<uint16_t>(gameSession.liveLevelRecord.slotBonuses + n);
}

// The stages run strictly in order: start delay, pop-in, waiting for play, then normal behaviour.
// A fuse set on a brick that is still waiting does not burn down until then.
void Brick::update(float dt) {
    if (startDelay > 0) {
        startDelay -= dt;
        return;
    }
    if (popInTimer > 0) {
        popInTimer -= dt;
        // Runs once per pop-in, as the timer is then used up. An index outside the table plays
        // nothing.
        if (popInTimer <= 0 && brickPopSoundIndex >= 0 && brickPopSoundIndex < 5)
            playSoundAt(POP_SOUNDS[brickPopSoundIndex], x, false);
        return;
    }
    if (!playStarted)
        return;
    if (animation && animateContinuously)
        animation->update(dt);
    // Above 0 the brick is armed. The delayed hit passes the same tests as a direct one, so a
    // ghost or a door may refuse it, and the fuse is spent all the same.
    if (pendingHitDelay > 0) {
        pendingHitDelay -= dt;
        if (pendingHitDelay <= 0) {
            damageBrick(this, true, 0, 0);
            pendingHitDelay = 0;
        }
    }
    switch (subtype) {
    case BRICK_SWING_X:
        // Computed from home rather than added up, so the swing cannot drift; it reaches one brick
        // width to either side.
        x = homeX + swingPhase(dt) * width;
        clampToField();
        break;
    case BRICK_SWING_X_REVERSED:
        x = homeX - swingPhase(dt) * width;
        clampToField();
        break;
    case BRICK_SWING_Y:
        y = homeY + swingPhase(dt) * height;
        clampToField();
        break;
    case BRICK_SWING_Y_REVERSED:
        y = homeY - swingPhase(dt) * height;
        clampToField();
        break;
    case BRICK_SLIDE_X:
        // The direction must be settled before the move: the first call puts the brick at home,
        // and a phase of 0 makes the next line add nothing.
        slideX(2 * width, dt);
        x += 2 * width * motionPhase * dt;
        clampToField();
        break;
    case BRICK_SLIDE_Y:
        // The vertical speed also follows the width: two widths per second.
        slideY(2 * width, dt);
        y += 2 * width * motionPhase * dt;
        clampToField();
        break;
    case BRICK_GHOST:
        stateTimer -= dt;
        if (stateTimer < 0)
            resetGhostTimer(false);
        break;
    case BRICK_SLOT:
        updateSlot(dt);
        break;
    case BRICK_WINDOW:
        updateWindow(dt);
        break;
    default:
        break;
    }
}

// The A types take hits only on their last frame and the B types only on frame 0, so with two
// frames one hit on a key or switch swaps which of them can be hit. Without an animation both
// values are 0 and nothing is refused.
bool Brick::refusesHitsByFrame() const {
    const int frame = animation ? animation->currentFrame : 0;
    const int last = animation ? static_cast<int>(animation->frameCount) - 1 : 0;
    switch (subtype) {
    case BRICK_DOOR_A:
    case BRICK_SWITCH_A:
        return frame != last;
    case BRICK_DOOR_B:
    case BRICK_SWITCH_B:
        return frame != 0;
    default:
        return false;
    }
}

void Brick::draw(int alpha) {
    if (startDelay > 0)
        return;
    if (popInTimer > 0) {
        // Grows from 0 to 1 around the centre: 0.35 left of 0.7 seconds draws the brick at half
        // size.
        const float s = popInDuration > 0 ? 1 - popInTimer / popInDuration : 1;
        const int left = static_cast<int>(x - s * width / 2);
        const int right = static_cast<int>(x + s * width / 2);
        const int top = renderHeight - static_cast<int>(y + s * height / 2);
        const int bottom = renderHeight - static_cast<int>(y - s * height / 2);
        const uint32_t a = static_cast<uint32_t>(alpha);
        if (sprite.bitmap != nullptr)
            screenBitmap.blitScaled(*sprite.bitmap, left, top, right - left, bottom - top, 0x000000, a, true);
        if (animation) {
            const ImageSprite& frame = currentSprite();
            if (frame.bitmap != nullptr)
                screenBitmap.blitScaled(*frame.bitmap, left, top, right - left, bottom - top, 0x000000, a,
                                        true);
        }
        return;
    }
    // Over the last ghostPeriod the brick fades out and in again, replacing the alpha passed in.
    // With a period of 2, timer 2 gives 255, 1.5 gives 127, 1 gives 0 and 0.5 gives 128.
    // canTakeHit refuses hits over the same span.
    if (subtype == BRICK_GHOST && stateTimer <= ghostPeriod) {
        const float half = ghostPeriod / 2;
        const int fade = stateTimer > half ? static_cast<int>((stateTimer - half) / half * 255)
                                           : 255 - static_cast<int>(stateTimer / half * 255);
        alpha = fade < 0 ? 0 : fade > 255 ? 255 : fade;
    }
    ImageSprite& shown = currentSprite();
    shown.setPosition(x, y);
    shown.draw(alpha);
    // Marks a brick whose next hit would release its item; one that refuses hits at the moment
    // stays unmarked.
    if (carriedItem != -1 && hitPoints == 1 && !dead && !refusesHitsByFrame()) {
        brickScratchSprite.setPosition(x, y);
        brickScratchSprite.draw(alpha);
    }
    if (subtype == BRICK_SEQUENCE) {
        char number[8];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(sequenceNumber));
        drawScreenText(2, number, static_cast<int>(x), static_cast<int>(y - height / 2 + 1), TEXT_CENTRE);
    }
}
