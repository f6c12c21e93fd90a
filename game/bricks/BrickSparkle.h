// Brick sparkle: now and then a random plain brick glints with the first spark animation.
#pragma once

// Seconds until the next glint; 0 at program start.
extern float sparkleTimer;

// Runs the timer by the real frame time dt and, when it runs out, lets a random plain brick
// glint. Nothing runs below 30 frames per second or while the game is paused.
void sparkleBricks(float dt);
