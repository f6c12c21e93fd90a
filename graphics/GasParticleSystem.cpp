// The space-gas particles. The clouds' images, tinting and drawing come with the background
// layers; until then the system holds no clouds and only its rectangles are set.
#include "graphics/GasParticleSystem.h"

GasParticleSystem gasParticles;
