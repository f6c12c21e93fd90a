// Particle effects over the particle systems: pixel explosions of bitmaps into debris.
#pragma once

#include "graphics/ParticleSystem.h"

class Bitmap;

// The pixel debris of exploded bitmaps and bonus texts.
extern ParticleSystem debrisParticles;
// The liquid drops of the play screen.
extern ParticleSystem liquidParticles;

// Draws each particle as a small plus sign fading with its age.
void drawParticlesPlus(ParticleSystem& system, Bitmap& target);
// Draws each particle as a pixel waving about its row while it ages.
void drawParticlesWave(ParticleSystem& system, Bitmap& target);

// Bursts the non-zero pixels of the bitmap's columns firstColumn..endColumn-1 and rows
// firstRow..endRow-1 (0 ends: the whole width / height) into the system around screen point
// (x, y): speeds in [minSpeed, maxSpeed] away from the centre (centreX, centreY; 0, 0 = the
// middle) times scale (0 = automatic), plus the drift (vx0, -vy0); jitter scatters the starts.
void explodeBitmap(ParticleSystem& system, const Bitmap& bitmap, float x, float y, float minSpeed, float maxSpeed,
                   float life, int jitter, float vx0, float vy0, int firstColumn, int firstRow, int endColumn,
                   int endRow, int centreX, int centreY, float scale, bool fromPoint);
