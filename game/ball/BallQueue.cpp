// The queue of this frame's balls.
#include "game/ball/BallQueue.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "game/world/GameObject.h"

DynArray<BallListEntry> ballDrawList;

void queueBallDraw(float t, GameObject* ball) {
    BallListEntry entry;
    entry.ball = ball;
    // At 30 frames per second or fewer a ball pushes no debris.
    if (currentFps > 30) {
        const int r = static_cast<int>(ball->width * 0.5f);
        entry.pushX = ball->vx * t * 0.7f;
        entry.pushY = ball->vy * t * -0.7f;
        entry.screenX = static_cast<int>(ball->x);
        entry.screenY = renderHeight - static_cast<int>(ball->y);
        entry.reachSquared = 2 * r * r;
    }
    ballDrawList.append(entry);
}
