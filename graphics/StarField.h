// StarField: the falling stars behind the playfield, a particle system whose stars respawn at
// the top when they leave the field.
#pragma once

#include "graphics/ParticleSystem.h"

class StarField : public ParticleSystem {
public:
    // Pixels per second of the slowest and the fastest star.
    float minSpeed = 2.0f;
    float maxSpeed = 25.0f;
};

// The play screen's star field.
extern StarField starField;
