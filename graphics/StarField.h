// StarField: the falling stars behind the playfield, a particle system whose stars respawn at
// the top when they leave the field or expire.
#pragma once

#include "graphics/ParticleSystem.h"

class Bitmap;

class StarField : public ParticleSystem {
public:
    // Spawns the replacement of a star that left the field or expired.
    void onRemove(Particle& particle) override;

    // Adds one star at (x, y) with a random brightness and the speed that goes with it.
    void addStar(float x, float y);
    // Plain: each star's pixel takes its colour. Otherwise its colour is added, and a bright
    // star also lights the pixel above it. Stars outside the target are not drawn.
    void draw(Bitmap& target, bool plain);

    // Pixels per second of the slowest and the fastest star.
    float minSpeed = 2.0f;
    float maxSpeed = 25.0f;

private:
    // Appends a star at (x, y) with a brightness drawn now.
    void appendStar(float x, float y);
};

// The play screen's star field.
extern StarField starField;
