// AnimatedSprite: a game object that plays a cycle of up to 31 ImageSprite frames, optionally
// a fixed number of times, after which it marks itself dead.
#pragma once

#include "game/world/GameObject.h"
#include "game/world/ImageSprite.h"

class AnimatedSprite : public GameObject {
public:
    static constexpr int FRAME_SLOTS = 32;
    // loadFrames refuses counts above this.
    static constexpr int MAX_FRAMES = 31;

    AnimatedSprite();
    // An effect animation leaves the count of live effects.
    ~AnimatedSprite() override;

    void update(float dt) override;
    // A falling item in play first offers its first-time hint and its glow; then the current
    // frame is drawn at the sprite's position.
    void draw(int alpha) override;
    void drawAdditive(int mode) override;
    void releaseGraphics() override;
    void restoreGraphics() override;

    // Loads count frames named by replacing the last two digits of the name's "0000" (or
    // else its "00") with the frame number ("%02d"). A missing frame gets "gui\stub.bmp" and
    // ends the loading there; count >= 32 or a name without the digits changes nothing.
    // Returns the number of frames that loaded before a missing one (0 when nothing changed).
    int loadFrames(const char* name, int count, float fps, int newLoopLimit, float newStartPause,
                   bool masked);
    void resetAnimation();
    void nextFrame();
    // The bitmap of the frame shown; null when there is none.
    const Bitmap* currentBitmap() const {
        return currentFrame >= 0 && currentFrame < FRAME_SLOTS ? frames[currentFrame].bitmap : nullptr;
    }

    ImageSprite frames[FRAME_SLOTS];
    int currentFrame = 0;
    int loopLimit = 0; // complete cycles before the sprite dies; 0 = endless
    float loopsDone = 0;
    float frameCount = 0;
    float secondsPerFrame = 0;
    float timeInCycle = 0;
    float startPause = 0; // seconds the animation stands still (the sprite still moves)
};
