// New balls and the action button.
#include "game/ball/NewBall.h"

#include "game/bricks/Brick.h"
#include "game/play/LevelStart.h"

float actionTimer = 3.0f;
int newBallState = NEWBALL_IDLE;
Brick* blasterTarget = nullptr;
int blasterUsesBlue = 0;
float blasterTimer = 0.0f;

// Will start play, cancel and refund a pending ball, fire the weapon or the brick blaster,
// or request a new ball; until the new-ball machine exists the button does nothing.
void onActionButton() {}

// Will send the pad's pixels from random stars to their places; until the morph particles
// exist the bat simply appears.
void assembleBat(float) {}

// Will release the bricks and the bat and clear the intro's timers; until the new-ball
// machine exists only the start flags are set.
void startPlay() {
    playStarted = 1;
    bricksReady = 1;
}

// Will move a requested ball in and fire the blaster; until then nothing is pending.
void updateNewBall(float) {}
void updateBrickBlaster(float) {}
