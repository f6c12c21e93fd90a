// The drifting background pictures: bouncing inside the playfield, skipped on slow frames.
#include "game/hud/BackgroundDrifter.h"

#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "game/world/Playfield.h"
#include "graphics/ScreenBitmaps.h"

namespace {

// Drifters cost a full-picture blend each; a machine that cannot keep 30 frames a second
// goes without them.
bool driftersShown() {
    return gameSession.backgroundDrifters != 0 && currentFps >= 30.0f;
}

} // namespace

BackgroundDrifter::BackgroundDrifter() {
    kind = OBJ_BACKGROUND;
    layer = 1;
}

void BackgroundDrifter::update(float dt) {
    if (!driftersShown())
        return;
    GameObject::update(dt);
    const float w = picture.width;
    const float h = picture.height;
    if (x < playfield::LEFT) {
        x = prevX = playfield::LEFT;
        vx = -vx;
    }
    if (x + w >= playfield::RIGHT) {
        x = prevX = playfield::RIGHT - w;
        vx = -vx;
    }
    if (y < playfield::TOP) {
        y = prevY = playfield::TOP;
        vy = -vy;
    }
    if (y + h >= playfield::BOTTOM) {
        y = prevY = playfield::BOTTOM - h;
        vy = -vy;
    }
}

void BackgroundDrifter::draw(int) {
    if (!driftersShown())
        return;
    screenBitmap.blitBlend(picture, static_cast<int>(x), static_cast<int>(y), gameSession.backgroundMode);
}
