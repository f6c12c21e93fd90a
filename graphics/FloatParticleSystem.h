// Float particles: a lighter particle container with float fields, used by the space-gas and
// morph effects; the owner moves the particles. One global morph system carries the brick-to-
// item pixel morphs and the bat assembly.
#pragma once

#include "framework/DynArray.h"

#include <cstdint>

class Bitmap;

struct FloatParticle {
    float x = 0, y = 0;   // pixels, y grows downward
    float vx = 0, vy = 0; // pixels per second
    uint32_t startColour = 0;
    float age = 0;
    float life = 0;
    float endColour = 0; // a 0x00RRGGBB value held as a number
    uint32_t userWord = 0;
};

class FloatParticleSystem {
public:
    FloatParticleSystem();
    virtual ~FloatParticleSystem() = default;

    // trim(0).
    virtual void onAdd(FloatParticle& particle);
    // Nothing; a subclass may react to a particle's removal.
    virtual void onRemove(FloatParticle& particle);
    // False; a subclass may end particles by its own rule.
    virtual bool isExpired(FloatParticle& particle, float dt);
    // onRemove on every particle, then the array is freed.
    virtual void destroy();

    // Appends a particle (age 0, userWord 0) and calls onAdd on it; nothing is added when the
    // array cannot grow.
    void add(float x, float y, float vx, float vy, uint32_t startColour, float life, float endColour);
    // Removes the oldest particles until at most n remain (maxCount when n is 0; nothing
    // when both are 0).
    void trim(int n);
    // Sets each particle's pixel, offset by (-ox, -oy), to its start colour blended toward its
    // end colour by the share of its life spent; the outermost rows and columns of the target
    // are left alone.
    void draw(Bitmap& target, int ox, int oy);

    DynArray<FloatParticle> particles;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    float gravity = 0.2f;
    int32_t maxCount = 0;
};

// The owner's movement rule (the morph particles and the space gas): gravity * t added to
// each vertical speed, then motion and age by the step t, then the removal (onRemove) of
// particles whose truncated position left the bounds, that outlived their life or that
// isExpired ends; the last particle takes the slot and is run again.
void moveFloatParticles(FloatParticleSystem& system, float t);

// Sorts keys[first..last] ascending with the parallel indices (the selection of trim).
void quickSortFloat(float* keys, int* indices, int first, int last);

class MorphParticleSystem : public FloatParticleSystem {};

// The morph particles: pixels flying from a brick into its item, and the bat assembly.
extern MorphParticleSystem morphParticles;
