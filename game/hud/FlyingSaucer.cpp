// The flying saucer.
#include "game/hud/FlyingSaucer.h"

#include "framework/VirtualResolution.h"
#include "game/world/Playfield.h"
#include "game/world/Sparks.h"
#include "sound/GameSound.h"

namespace {
constexpr float SPARKS_PER_SECOND = 250.0f;
constexpr int SPARK_STYLE = 1;
constexpr float SPARK_FPS = 10.0f;
} // namespace

FlyingSaucer* worldSaucer = nullptr;

FlyingSaucer::FlyingSaucer() {
    kind = OBJ_SAUCER;
}

void FlyingSaucer::update(float dt) {
    if (!flying)
        return;
    animation.update(dt);
    GameObject::update(dt);
    // It stops once its left half reaches the field's left edge, not when it leaves the screen.
    if (static_cast<float>(scaleX(playfield::LEFT)) + width / 2 > x) {
        flying = 0;
        stopSound("FlyingSaucerSample.wav");
    }
    // The trail, also on the stopping frame: about 250 sparks a second a quarter width behind
    // the centre, drifting backwards at half the saucer's speed.
    const float n = dt * SPARKS_PER_SECOND + trailRemainder;
    const int k = static_cast<int>(n);
    trailRemainder = n - static_cast<float>(k);
    spawnSparks(k, static_cast<int>(x + width / 4), static_cast<int>(y), static_cast<int>(width / 4),
                static_cast<int>(height / 2), SPARK_STYLE, -vx / 2, 0, SPARK_FPS);
}

void FlyingSaucer::draw(int) {
    if (!flying)
        return;
    animation.setPosition(x, y);
    animation.draw(255);
}

void FlyingSaucer::releaseGraphics() {
    animation.releaseGraphics();
}

void FlyingSaucer::restoreGraphics() {
    animation.restoreGraphics();
}
