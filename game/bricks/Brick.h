// Brick: the game object a level places by its brick code. The code gives its look, hit points
// and BrickType; the type decides how it moves, fades, opens or spins on its own and how it
// answers a hit.
#pragma once

#include "game/world/AnimatedSprite.h"
#include "game/world/GameObject.h"
#include "game/world/ImageSprite.h"

#include <cstdint>
#include <memory>

// The subtype of a brick.
enum BrickType : int {
    BRICK_PLAIN = 0,
    BRICK_METAL = 1,
    BRICK_DIRT = 2,
    BRICK_GLASS = 3,
    BRICK_LIQUID_RED = 4,
    BRICK_LIQUID_BLUE = 5,
    BRICK_GLOW = 6,
    BRICK_LIGHT = 7,
    BRICK_SWING_X = 8,
    BRICK_SWING_Y = 9,
    BRICK_SWING_X_REVERSED = 10,
    BRICK_SWING_Y_REVERSED = 11,
    BRICK_SLIDE_X = 12,
    BRICK_SLIDE_Y = 13,
    BRICK_EXPLOSIVE = 14,
    BRICK_GHOST = 15,
    BRICK_DEFLECTOR = 16,
    BRICK_REPEL = 17,
    BRICK_ATTRACT = 18,
    BRICK_BOUNCE_FAST = 19,
    BRICK_BOUNCE_SLOW = 20,
    BRICK_BOUNCE_FAST_METAL = 21,
    BRICK_BOUNCE_SLOW_METAL = 22,
    BRICK_SLOT = 23,
    BRICK_WINDOW = 24,
    BRICK_KEY = 25,
    BRICK_DOOR_A = 26,
    BRICK_DOOR_B = 27,
    BRICK_SWITCH_A = 28,
    BRICK_SWITCH_B = 29,
    BRICK_SEQUENCE = 30,
};

class Brick : public GameObject {
public:
    Brick();
    ~Brick() override;

    void update(float dt) override;
    void draw(int alpha) override;
    void releaseGraphics() override;
    void restoreGraphics() override;

    // Applies the code's table row. The caller sets the position first and inserts the brick
    // into the world list afterwards; a sequence brick is numbered after the sequence bricks
    // already in the list.
    void setCode(int newCode);
    void setStatic(const char* name, bool keyed, int hits, int type);
    void setAnimated(const char* name, int frames, float fps, int hits, bool runsByTime, int type);
    // A new ghost period P, and the countdown from 2P.
    void resetGhostTimer(bool fromStart);
    // The animation's current frame when there is an animation, else the embedded sprite.
    ImageSprite& currentSprite();
    // Whether the brick accepts a hit now: a ghost only while solid, doors and switches only at
    // their open frame, every other type always.
    bool canTakeHit() const;
    // The start delay, pop-in timer and pop-in time become 0: the brick stands at once.
    static void clearTimers(Brick* brick);

    // The steps of update by type.
    float swingPhase(float dt);
    void clampToField();
    void slideX(float speed, float dt);
    void slideY(float speed, float dt);
    void updateWindow(float dt);
    void updateSlot(float dt);

    // Above 0 the brick takes one hit when it runs out (blasts and fuses).
    float pendingHitDelay = 0;
    uint16_t sequenceNumber = 1;
    // The grow-in at level start.
    float popInTimer = 0;
    float popInDuration = 0;
    // The PowerItemType released when the brick is destroyed, -1 for none.
    int carriedItem = -1;
    int code = 0;
    int hitPoints = 0;
    // Reel steps left of a spinning slot brick.
    uint8_t slotSpins = 0;
    // Set: the animation runs by time; clear: its frames change only through hits and timers.
    uint8_t animateContinuously = 1;
    ImageSprite sprite;
    // Null for a brick with a static image.
    std::unique_ptr<AnimatedSprite> animation;
    // Where the brick was set up: the centre of swinging and the reference of sliding.
    float homeX = 0;
    float homeY = 0;
    // The swing phase (0..4 s) of swinging bricks, the slide direction (-1, 0, +1) of sliding
    // ones.
    float motionPhase = 0;
    // The ghost countdown, the window timer or the slot's step timer by type.
    float stateTimer = 0;
    // P of a ghost brick.
    float ghostPeriod = 0;

private:
    // True for a door or switch whose frame is the one in which it refuses hits.
    bool refusesHitsByFrame() const;
};

// Bricks move, animate and count their timers down only while set. Building a level's bricks
// clears it; the start of play sets it.
extern uint8_t playStarted;
// The pop-in sound of the current level, 0..4; any other value plays none.
extern int brickPopSoundIndex;
// The item marker "gui\brick star.bmp", moved to each marked brick when drawing.
extern ImageSprite brickScratchSprite;
// Seconds since a brick last accepted a hit; every accepted hit sets it to 0.
extern float noHitTimer;

// A new brick at (x, y) with the code, inserted into the world list, carrying item; null when
// out of memory.
Brick* createBrick(float x, float y, int code, int item);
// The codes to which a level's power items are dealt.
bool canCarryItem(int code);
// False for the types that need not be destroyed to clear a level.
bool mustBeDestroyed(int type);
