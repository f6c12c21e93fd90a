// GasParticleSystem: the space-gas clouds behind the bricks, one float particle per cloud,
// with a second rectangle that clips their drawing.
#pragma once

#include "graphics/FloatParticleSystem.h"

#include <cstdint>

class GasParticleSystem : public FloatParticleSystem {
public:
    // The clip rectangle of the drawing (right and bottom exclusive).
    int32_t clipLeft = 0;
    int32_t clipTop = 0;
    int32_t clipRight = 0;
    int32_t clipBottom = 0;
};

// The play screen's space gas.
extern GasParticleSystem gasParticles;
