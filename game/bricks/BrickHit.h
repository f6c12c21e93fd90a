// Brick hits: the one hit every damaging thing (ball, shot, cannon, exploding brick, brick
// blaster, fuse, console) applies to a brick, by its BrickType; the debris burst, the blasts,
// the fuses and the brick counts that decide when a level is cleared.
#pragma once

class Brick;

// One hit to the brick. withDebris: a destroyed ordinary brick bursts into debris with its
// sound; pushX, pushY: a velocity (pixels per second) added to every debris particle.
void damageBrick(Brick* brick, bool withDebris, float pushX, float pushY);
// The debris burst of a destroyed brick, with its sound.
void shatterBrick(Brick* brick, float pushX, float pushY);
// Hits or arms every brick whose centre lies strictly inside the circle (the cannon shot).
void blastBricks(float x, float y, float radius, float delay);
// Hits or arms every other brick whose centre lies strictly inside the box of scale whole
// sizes around the exploding brick's centre.
void chainBlast(Brick* brick, float scale, float delay);
// Every brick's pending hit is set to a random delay in minSeconds..maxSeconds.
void setBrickFuses(float minSeconds, float maxSeconds);
// Bricks that must be destroyed to clear the level; the level is cleared at 0.
int countRequiredBricks();

// Operations of the same family kept for the developer's tools.
// No brick has a start delay or a pop-in left.
bool allBricksShown();
// Every brick takes one hit without debris.
void hitAllBricks();
void markAllBricksDead();
void markKindDead(int kind);
int countPlainBricks();
int countBalls();
// The sequence number of a sequence brick goes up by one.
void advanceSequenceNumber(Brick* brick);
