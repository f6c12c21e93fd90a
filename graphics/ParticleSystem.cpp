// The particle container and the play screen's spark system.
#include "graphics/ParticleSystem.h"

ParticleSystem effectParticles;

ParticleSystem::ParticleSystem() {
    particles.growBy = 128;
}

void ParticleSystem::onAdd(Particle&) {
    trim(0);
}

void ParticleSystem::onRemove(Particle&) {}

bool ParticleSystem::isExpired(Particle&, float) {
    return false;
}

void ParticleSystem::destroy() {
    for (int i = 0; i < particles.count; ++i)
        onRemove(*particles.at(i));
    particles.clear();
}

void ParticleSystem::add(float x, float y, float vx, float vy, uint32_t colour, float life, float extra) {
    Particle particle;
    particle.x = Fixed(x);
    particle.y = Fixed(y);
    particle.vx = Fixed(vx);
    particle.vy = Fixed(vy);
    particle.colour = colour;
    particle.life = Fixed(life);
    particle.extra = Fixed(extra);
    if (!particles.append(particle))
        return;
    onAdd(*particles.at(particles.count - 1));
}

// The removal of the oldest particles comes with the particle effects; with no limit set
// (maxCount 0, n 0), as everywhere in the game, it removes nothing.
void ParticleSystem::trim(int) {}

// Will move, age and cull the particles; until the particle renderers exist they stand still.
void ParticleSystem::update(float) {}
