// The queue of this frame's balls.
#include "game/ball/BallQueue.h"

DynArray<BallListEntry> ballDrawList;

// Will also give each ball its push on the debris from its velocity and size when the frame
// rate allows; until then a ball is queued as at a low frame rate, pushing nothing.
void queueBallDraw(float, GameObject* ball) {
    BallListEntry entry;
    entry.ball = ball;
    ballDrawList.append(entry);
}
