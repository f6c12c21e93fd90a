// Brick sparkle.
#include "game/bricks/BrickSparkle.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "game/bricks/Brick.h"
#include "game/world/Sparks.h"
#include "game/world/WorldList.h"

float sparkleTimer = 0;

namespace {

bool isPlainBrick(const GameObject* o) {
    return o->kind == OBJ_BRICK && o->subtype == BRICK_PLAIN;
}

} // namespace

void sparkleBricks(float dt) {
    if (currentFps < 30 || gameSession.gamePaused != 0)
        return;
    sparkleTimer -= dt;
    if (sparkleTimer >= 0)
        return;
    int plain = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next)
        plain += isPlainBrick(o) ? 1 : 0;
    // With no plain brick the timer stays run out and the count is made again next frame.
    if (plain == 0)
        return;
    int k = crtRand() % plain;
    const GameObject* brick = worldHead;
    for (; brick != nullptr; brick = brick->next) {
        if (isPlainBrick(brick) && k-- == 0)
            break;
    }
    // Few bricks left glint less often.
    sparkleTimer = crtRandUnit() * 3 + (plain < 5 ? 2.0f : 0.0f);
    spawnSparks(1, static_cast<int>(brick->x - static_cast<float>(scaleX(2))),
                static_cast<int>(brick->y + static_cast<float>(scaleY(5))), 0, 0, 4, 0, 0, 20);
}
