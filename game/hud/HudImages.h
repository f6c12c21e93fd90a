// The HUD's images and its watching eye, loaded by the track start: the tank LEDs, the
// power-meter-off image, the gem tank of the ammunition gauges and the falling items' glows.
#pragma once

#include "game/world/AnimatedSprite.h"

class Bitmap;

struct HudImages {
    // Each from the image cache (not owned); null when absent.
    Bitmap* ledOn = nullptr;
    Bitmap* ledOff = nullptr;
    Bitmap* meterOff = nullptr;
    Bitmap* gemTank = nullptr;
    Bitmap* goodItemHighlight = nullptr;
    Bitmap* badItemHighlight = nullptr;

    // Takes the six images from the image cache.
    void load();
    // Forgets all six.
    void clear();
};

extern HudImages hudImages;
// The eye that follows the ball while the aim guide runs; five frames, placed by the track
// start.
extern AnimatedSprite watchingEye;
