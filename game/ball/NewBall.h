// New balls, the action button and the bat's assembly at the start of play.
#pragma once

class Brick;

enum NewBallState : int {
    NEWBALL_IDLE = 0,
    NEWBALL_CREATE = 1,
    NEWBALL_HOVER = 2,
    NEWBALL_LAUNCH = 3,
};

// Seconds since the last new-ball request, weapon end or cannon shot.
extern float actionTimer;
// Where the new-ball machine stands.
extern int newBallState;
// The brick the blaster aims at (null none), which tank pays (1 blue, 0 red) and the seconds
// until its bolt strikes (0 idle).
extern Brick* blasterTarget;
extern int blasterUsesBlue;
extern float blasterTimer;

// The play screen's action button: starts play, cancels a pending ball, fires, or buys a ball.
void onActionButton();
// The bat's pad pixels fly in from the star field over the given seconds.
void assembleBat(float duration);

// Play begins: the bricks and bat are released.
void startPlay();
// The new-ball machine's and the brick blaster's frames, with the play time step.
void updateNewBall(float t);
void updateBrickBlaster(float t);
