// Pixel explosions.
#include "graphics/ParticleEffects.h"

ParticleSystem debrisParticles;
ParticleSystem liquidParticles;

// Will add one particle per opaque pixel, flying apart from the centre; until the particle
// renderers exist a burst adds nothing.
void explodeBitmap(ParticleSystem&, const Bitmap&, float, float, float, float, float, int, float, float, int, int, int,
                   int, int, int, float, bool) {}

// Will draw the sparks and the drops; until the particle renderers exist nothing is drawn.
void drawParticlesPlus(ParticleSystem&, Bitmap&) {}
void drawParticlesWave(ParticleSystem&, Bitmap&) {}
