// New balls, the action button and the bat's assembly at the start of play.
#pragma once

class Ball;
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
// The bat's pad pixels fly in from random stars of the star field to their places over the
// given seconds, as morph particles turning into the pad's colours; past 1000 morph particles
// random ones are reused. Nothing without a star.
void assembleBat(float duration);
// Clears the bat's weapon (the new-ball clock left alone) when exactly one ball is in play;
// true then, also without a bat.
bool clearWeaponWithOneBall();

// Play begins: the bricks and bat are released.
void startPlay();
// The new-ball machine's and the brick blaster's frames, with the play time step.
void updateNewBall(float t);
void updateBrickBlaster(float t);

// Cancels the pending ball and refunds both tanks; false when no ball is pending.
bool cancelNewBall();
// The lightning of a ball being made: the tractor beam's arcs removed, then bolts from both
// tanks (and from the bat when new balls come at the bat) to the ball.
void drawNewBallBolts(Ball* ball);

// Whether the brick blaster may fire: a few bricks left, no ball being made, a ball in play
// and a tank holding its cost.
bool canUseBrickBlaster();
// Aims a bolt at the first brick that must be destroyed and can take a hit now; true also
// while a bolt is under way, false when there is nothing to aim at.
bool fireBrickBlaster();
