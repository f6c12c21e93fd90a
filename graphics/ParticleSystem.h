// Particles: points with a position, a velocity, a colour, an age and a life held in
// fixed point, kept by ParticleSystem in one contiguous array; and the game's spark system.
#pragma once

#include "framework/DynArray.h"
#include "framework/Fixed.h"
#include "framework/Vec2.h"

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
    // Runs the base onRemove (nothing) on every particle: a star field being destroyed spawns
    // no replacements.
    virtual ~ParticleSystem();

    // trim(0).
    virtual void onAdd(Particle& particle);
    // Nothing; a subclass may react to a particle's removal.
    virtual void onRemove(Particle& particle);
    // False; a subclass may end particles by its own rule.
    virtual bool isExpired(Particle& particle, float dt);
    // onRemove on every particle, then the array is freed.
    virtual void destroy();

    // Appends a particle (age 0, flag 0) and calls onAdd on it; nothing is added when the
    // array cannot grow.
    void add(float x, float y, float vx, float vy, uint32_t colour, float life, float extra);
    // onRemove on the particle at index, then the last particle takes its slot; index steps
    // back by one so that the caller's loop visits the slot again. Returns the new index.
    int removeAt(int& index);
    // Moves every particle by dt seconds under the acceleration and gravity (pixels per second
    // per second), then removes those that left the bounds, outlived their life or expired.
    void update(float dt, const Vec2& acceleration);
    // Removes the oldest particles until at most n remain (maxCount when n is 0; nothing
    // when both are 0).
    void trim(int n);

    DynArray<Particle> particles;
    int32_t left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    float gravity = 0.2f;
    int32_t maxCount = 0;
};

// Sorts keys[first..last] ascending with the parallel indices (the selection of trim).
void quickSortFixed(Fixed* keys, int* indices, int first, int last);

// The sparks of the play screen.
extern ParticleSystem effectParticles;
