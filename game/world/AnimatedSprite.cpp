// Frame timing, drawing and frame loading of animated sprites.
#include "game/world/AnimatedSprite.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/GameSession.h"
#include "game/play/GameMode.h"
#include "game/items/PowerItemType.h"
#include "game/world/Sparks.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

#include <cmath>
#include <cstdio>
#include <string>

// Plays a cycle of images on a moving object. loadFrames fills the frame slots and sets the
// timing, update moves the sprite and derives currentFrame from the time within the cycle, and
// draw or drawAdditive shows that frame at the sprite's position. Until loadFrames has run,
// frameCount is 0 and the sprite moves without stepping. Reaching the loop limit only sets dead;
// the object is deleted elsewhere.
AnimatedSprite::AnimatedSprite() = default;

// kind must still be what it was when the effect was counted, or effectCount drifts.
AnimatedSprite::~AnimatedSprite() {
    if (kind == OBJ_EFFECT)
        --effectCount;
}

void AnimatedSprite::update(float dt) {
    // During the delay the sprite neither moves nor animates nor shows. The frame in which the
    // delay runs out is still skipped.
    if (startDelay > 0) {
        startDelay -= dt;
        return;
    }
    prevX = x;
    prevY = y;
    x += vx * dt;
    y += vy * dt;
    // The animation steps only at exactly 0. A negative startPause enters neither branch and holds
    // the frame for good while the sprite keeps moving.
    if (startPause == 0) {
        const float cycle = secondsPerFrame * frameCount;
        // An animation without frames (or without a rate) has no cycle to step through.
        if (!(cycle > 0))
            return;
        loopsDone += dt / cycle;
        timeInCycle = std::fmod(timeInCycle + dt, cycle);
        if (loopLimit != 0 && static_cast<float>(loopLimit) <= loopsDone)
            dead = 1;
        // Ten frames of 0.05 s make a cycle of 0.5 s; at 0.26 s the result is 0.26 / 0.5 * 10 =
        // 5.2, so frame 5.
        currentFrame = static_cast<int>(timeInCycle / cycle * frameCount);
    } else if (startPause > 0) {
        startPause -= dt;
        // Clamped because an overshoot below zero would freeze the animation forever.
        if (startPause < 0)
            startPause = 0;
    }
}

void AnimatedSprite::draw(int alpha) {
    if (startDelay > 0)
        return;
    if (kind == OBJ_ITEM && gameMode == MODE_PLAY) {
        showHint(3, subtype, static_cast<int>(x), static_cast<int>(static_cast<float>(renderHeight) - y),
                 true);
        // The glow is centred on the item and drawn before the frame, so it lies behind it.
        if (gameSession.itemHighlight) {
            const char* glowName =
                !isGoodItem(subtype) ? "gui\\bad item highlight.bmp" : "gui\\good item highlight.bmp";
            Bitmap* glow = nullptr;
            if (getImage(glowName, &glow) && glow != nullptr)
                screenBitmap.blitBlend(*glow, static_cast<int>(x) - glow->width / 2,
                                       renderHeight - static_cast<int>(y) - glow->height / 2, BLEND_ADD);
        }
    }
    if (currentFrame < 0 || currentFrame >= FRAME_SLOTS)
        return;
    ImageSprite& frame = frames[currentFrame];
    frame.setPosition(x, y);
    frame.draw(alpha);
}

void AnimatedSprite::drawAdditive(int mode) {
    if (startDelay > 0 || currentFrame < 0 || currentFrame >= FRAME_SLOTS)
        return;
    ImageSprite& frame = frames[currentFrame];
    frame.setPosition(x, y);
    frame.drawAdditive(mode);
}

void AnimatedSprite::releaseGraphics() {}

void AnimatedSprite::restoreGraphics() {}

int AnimatedSprite::loadFrames(const char* name, int count, float fps, int newLoopLimit, float newStartPause,
                               bool masked) {
    if (name == nullptr || count > MAX_FRAMES)
        return 0;
    std::string frameName(name);
    size_t digits = frameName.find("0000");
    if (digits != std::string::npos) {
        // Skips to the last two of the four zeros: frame 7 of "ball0000.bmp" is "ball0007.bmp".
        digits += 2;
    } else {
        digits = frameName.find("00");
        if (digits == std::string::npos)
            return 0;
    }
    loopLimit = newLoopLimit;
    startPause = newStartPause;
    secondsPerFrame = 1.0f / fps;
    frameCount = static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        char number[3];
        std::snprintf(number, sizeof number, "%02d", i);
        frameName[digits] = number[0];
        frameName[digits + 1] = number[1];
        // A missing frame holds the stub; the frames after it stay empty, also when this
        // sprite held frames from an earlier load (their images may since have been freed).
        if (!frames[i].loadImage(frameName.c_str(), masked)) {
            for (int j = i + 1; j < count; ++j) {
                frames[j].bitmap = nullptr;
                frames[j].imageWidth = frames[j].imageHeight = 0;
            }
            return i;
        }
    }
    // The box that overlaps uses comes from frame 0, whatever the size of the others.
    width = frames[0].width;
    height = frames[0].height;
    return count;
}

// Clears the timing but keeps the loaded images; with frameCount 0, update no longer steps until
// the next loadFrames.
void AnimatedSprite::resetAnimation() {
    currentFrame = 0;
    loopLimit = 0;
    loopsDone = 0;
    frameCount = 0;
    timeInCycle = 0;
    startPause = 0;
}

// Steps by hand, without time: with four frames, 3 goes to 0. A running update overwrites the
// result from timeInCycle.
void AnimatedSprite::nextFrame() {
    ++currentFrame;
    if (static_cast<float>(currentFrame) == frameCount)
        currentFrame = 0;
}
