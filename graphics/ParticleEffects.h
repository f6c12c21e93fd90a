// Particle effects over the particle systems: the renderers of sparks and drops, and the
// explosions that turn the non-black pixels of a bitmap into particles.
#pragma once

#include "graphics/ParticleSystem.h"

#include <cstdint>

class Bitmap;

// The pixel debris of exploded bitmaps and bonus texts.
extern ParticleSystem debrisParticles;
// The liquid drops of the play screen.
extern ParticleSystem liquidParticles;

// The most particles drawParticlesPlus keeps (less one), drawParticlesWave and
// explodeBitmapToTargets keep, and explodeBitmap adds.
extern int plusParticleCap;
extern int waveParticleCap;
extern int explodeParticleCap;

// The settings that switch the explosions on: explodeBitmap runs while *showBonusMessagesGate
// is non-zero, explodeBitmapToTargets while *flyingParticlesGate is. The game points them at
// its settings; null counts as on.
extern const int32_t* showBonusMessagesGate;
extern const uint8_t* flyingParticlesGate;

// Draws each particle as a plus sign of five pixels, fading from full strength to nothing
// over its life. Old particles are dropped first so that fewer than the cap remain.
void drawParticlesPlus(ParticleSystem& system, Bitmap& target);
// Draws each particle as a pixel (with its four neighbours half blended) on a sine wave about
// its row whose amplitude shrinks from 5 pixels to none over its life.
void drawParticlesWave(ParticleSystem& system, Bitmap& target);

// Bursts the non-zero pixels of the bitmap's columns firstColumn..endColumn-1 and rows
// firstRow..endRow-1 (0 ends: the whole width / height) into the system around screen point
// (x, y): speeds in [minSpeed, maxSpeed] away from the centre (centreX, centreY; 0, 0 = the
// middle) times scale (0 = automatic), plus the drift (vx0, -vy0); jitter scatters the starts.
// With fromPoint every particle starts at (x, y). Past the cap a random particle is replaced.
void explodeBitmap(ParticleSystem& system, const Bitmap& bitmap, float x, float y, float minSpeed,
                   float maxSpeed, float life, int jitter, float vx0, float vy0, int firstColumn,
                   int firstRow, int endColumn, int endRow, int centreX, int centreY, float scale,
                   bool fromPoint);
// Sends the non-zero pixels of the bitmap, centred at (centreX, centreY), each to a random
// point of the target rectangle (right and bottom exclusive) at a speed in [minSpeed,
// maxSpeed], with a life that ends on arrival; jitter scatters the starts.
void explodeBitmapToTargets(ParticleSystem& system, const Bitmap& bitmap, int targetLeft, int targetTop,
                            int targetRight, int targetBottom, float centreX, float centreY, float minSpeed,
                            float maxSpeed, float jitter);
// The number of non-zero pixels of the bitmap.
int32_t countOpaquePixels(const Bitmap& bitmap);
// Pushes every debris particle whose pixel lies within the radius of (centreX, centreY) by
// (dx, dy) * strength * 0.75 pixels.
void blastParticles(float radiusSquared, float centreX, float centreY, float dx, float dy, float strength);
