// The drifting background pictures: bouncing inside the playfield, skipped on slow frames.
#include "game/hud/BackgroundDrifter.h"

#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "graphics/ScreenBitmaps.h"

namespace {

// The playfield in screen pixels (right and bottom exclusive).
constexpr float FIELD_LEFT = 63;
constexpr float FIELD_TOP = 82;
constexpr float FIELD_RIGHT = 577;
constexpr float FIELD_BOTTOM = 448;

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
    if (x < FIELD_LEFT) {
        x = prevX = FIELD_LEFT;
        vx = -vx;
    }
    if (x + w >= FIELD_RIGHT) {
        x = prevX = FIELD_RIGHT - w;
        vx = -vx;
    }
    if (y < FIELD_TOP) {
        y = prevY = FIELD_TOP;
        vy = -vy;
    }
    if (y + h >= FIELD_BOTTOM) {
        y = prevY = FIELD_BOTTOM - h;
        vy = -vy;
    }
}

void BackgroundDrifter::draw(int) {
    if (!driftersShown())
        return;
    screenBitmap.blitBlend(picture, static_cast<int>(x), static_cast<int>(y), gameSession.backgroundMode);
}
