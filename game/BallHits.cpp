// The ball's hit responses: bouncing off bricks with their damage, sounds, points and streaks,
// ball-ball collisions, and the saucer's bounce and destruction.
#include "game/Ball.h"

// Will bounce the ball off the brick, damage it and pay its sound, points and streaks; until
// the responses exist the ball passes through bricks untouched.
void Ball::respondToBrick(Brick&, float, float, int, float, float) {}

// Will exchange the two balls' normal velocities when balls collide; until then they pass
// through each other.
void Ball::respondToBall(Ball&, float, float, int, float, float) {}

// Will bounce the ball off the saucer and destroy it for its bonus; until then the ball flies
// through it.
void Ball::respondToSaucer(FlyingSaucer&, float, float, int, float, float) {}
