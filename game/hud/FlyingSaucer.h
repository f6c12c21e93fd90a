// FlyingSaucer: the bonus target that now and then crosses the top of the playfield; one
// world object per level, inactive most of the time.
#pragma once

#include "game/world/AnimatedSprite.h"
#include "game/world/GameObject.h"

#include <cstdint>

class FlyingSaucer : public GameObject {
public:
    FlyingSaucer();
    ~FlyingSaucer() override = default;

    void update(float dt) override;
    void draw(int alpha) override;
    void releaseGraphics() override;
    void restoreGraphics() override;

    // The saucer is flying; an inactive saucer does nothing, draws nothing and is not hit.
    uint8_t flying = 0;
    float trailRemainder = 0;
    AnimatedSprite animation;
};

// The level's saucer, null when there is none.
extern FlyingSaucer* worldSaucer;
