// BackgroundDrifter: a scaled, darkened copy of the level's background picture that drifts
// over the playfield and bounces off its edges, blended in with the session's background mode.
// Unlike other objects its position is the picture's top-left corner in screen rows (y down).
#pragma once

#include "game/world/GameObject.h"
#include "graphics/Bitmap.h"

class BackgroundDrifter : public GameObject {
public:
    BackgroundDrifter();
    ~BackgroundDrifter() override = default;

    // Moves by the velocity and bounces inside the playfield; the previous position follows
    // the corrected one. Only with the drifters setting on and at 30 frames per second or more.
    void update(float dt) override;
    // Blends the picture into the back buffer with the background mode, on the same terms.
    void draw(int alpha) override;

    // Owned; empty when the picture could not be loaded or scaled, and then nothing is drawn.
    Bitmap picture;
};
