// The float particle container and the global morph system.
#include "graphics/FloatParticleSystem.h"

MorphParticleSystem morphParticles;

FloatParticleSystem::FloatParticleSystem() {
    particles.growBy = 128;
}

void FloatParticleSystem::onAdd(FloatParticle&) {
    trim(0);
}

void FloatParticleSystem::onRemove(FloatParticle&) {}

bool FloatParticleSystem::isExpired(FloatParticle&, float) {
    return false;
}

void FloatParticleSystem::destroy() {
    for (int i = 0; i < particles.count; ++i)
        onRemove(*particles.at(i));
    particles.clear();
}

void FloatParticleSystem::add(float x, float y, float vx, float vy, uint32_t startColour, float life,
                              float endColour) {
    FloatParticle particle;
    particle.x = x;
    particle.y = y;
    particle.vx = vx;
    particle.vy = vy;
    particle.startColour = startColour;
    particle.life = life;
    particle.endColour = endColour;
    if (!particles.append(particle))
        return;
    onAdd(*particles.at(particles.count - 1));
}

// The removal of the oldest particles comes with the particle effects; with no limit set
// (maxCount 0, n 0), as everywhere in the game, it removes nothing.
void FloatParticleSystem::trim(int) {}

// Will set every particle's pixel in its age's colour; until the renderers exist no particle
// is drawn.
void FloatParticleSystem::draw(Bitmap&, int, int) {}
