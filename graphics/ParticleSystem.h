// Particles: points with a position, a velocity, a colour, an age and a life held in
// fixed point, kept by ParticleSystem in one contiguous array; and the game's spark system.
#pragma once

#include "framework/DynArray.h"
#include "framework/Fixed.h"

#include <cstdint>

struct Particle {
    Fixed x, y;   // pixels, y grows downward
    Fixed vx, vy; // pixels per second
    uint32_t colour = 0;
    Fixed age;  // seconds since the particle was added
    Fixed life; // seconds it may live
    Fixed extra;
    uint32_t flag = 0;
};

class ParticleSystem {
public:
    ParticleSystem();
    virtual ~ParticleSystem() = default;

    virtual void onAdd(Particle& particle);
    virtual void onRemove(Particle& particle);
    virtual bool isExpired(Particle& particle, float dt);
    virtual void destroy();

    // Appends a particle (age 0, flag 0) and calls onAdd on it; nothing is added when the
    // array cannot grow.
    void add(float x, float y, float vx, float vy, uint32_t colour, float life, float extra);
    // Keeps at most n particles (or maxCount when n is 0) by removing the oldest.
    void trim(int n);
    // Moves every particle by dt and removes those that leave the bounds or expire.
    void update(float dt);

    DynArray<Particle> particles;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    float gravity = 0.2f;
    int32_t maxCount = 0;
};

// The sparks of the play screen.
extern ParticleSystem effectParticles;
