// The flying saucer.
#include "game/hud/FlyingSaucer.h"

FlyingSaucer* worldSaucer = nullptr;

FlyingSaucer::FlyingSaucer() {
    kind = OBJ_SAUCER;
}

// Will fly, stop at the left edge and trail sparks while flying; until the saucer's flight
// exists it stands still.
void FlyingSaucer::update(float) {}

// Will draw the animation at the saucer while it flies.
void FlyingSaucer::draw(int) {}

void FlyingSaucer::releaseGraphics() {
    animation.releaseGraphics();
}

void FlyingSaucer::restoreGraphics() {
    animation.restoreGraphics();
}
