// The ball draw queue: the balls of the current frame, drawn after all particles, arcs and
// other objects so that they stay on top, each with its push on the bonus-text debris.
#pragma once

#include "framework/DynArray.h"

class GameObject;

struct BallListEntry {
    GameObject* ball = nullptr; // not owned
    float pushX = 0;            // screen pixels per frame
    float pushY = 0;            // screen pixels per frame, y down
    int screenX = 0;
    int screenY = 0;
    int reachSquared = 0;
};

// Emptied by the object pass at the start of every frame.
extern DynArray<BallListEntry> ballDrawList;

// Queues a ball that is still alive, with the play time step t; above 30 frames per second
// with its push on the debris (0.7 of its movement this step) around its centre.
void queueBallDraw(float t, GameObject* ball);
