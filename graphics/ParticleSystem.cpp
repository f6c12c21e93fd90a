// The particle container and the play screen's spark system.
#include "graphics/ParticleSystem.h"

#include "graphics/ParticleTrim.h"

ParticleSystem effectParticles;

ParticleSystem::ParticleSystem() {
    particles.growBy = 128;
}

ParticleSystem::~ParticleSystem() {
    for (int i = 0; i < particles.count; ++i)
        ParticleSystem::onRemove(*particles.at(i));
}

void ParticleSystem::onAdd(Particle&) {
    trim(0);
}

void ParticleSystem::onRemove(Particle&) {}

bool ParticleSystem::isExpired(Particle&, float) {
    return false;
}

void ParticleSystem::destroy() {
    // Over the count at the start: a star field's onRemove appends a replacement each time.
    const int count = particles.count;
    for (int i = 0; i < count; ++i)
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

int ParticleSystem::removeAt(int& index) {
    onRemove(*particles.at(index));
    // onRemove may have appended (and moved the array): the slot is reached again by index.
    particles.removeSwap(index);
    return index;
}

void ParticleSystem::update(float dt, const Vec2& acceleration) {
    const Fixed step(dt);
    const bool hasGravity = gravity != 0;
    const Fixed g = hasGravity ? Fixed(gravity * dt) : Fixed();
    const bool accelerated = acceleration.x != 0 || acceleration.y != 0;
    const Fixed ax = accelerated ? Fixed(acceleration.x * dt) : Fixed();
    const Fixed ay = accelerated ? Fixed(acceleration.y * dt) : Fixed();

    // The pass covers the count at its start less its removals: a removed particle's slot is
    // run again with the particle moved into it (a star's replacement, in a star field), and
    // the particle that was last then waits for the next pass.
    int end = particles.count;
    for (int i = 0; i < end; ++i) {
        Particle& p = *particles.at(i);
        if (accelerated) {
            p.vx.add(ax);
            p.vy.add(ay);
        }
        if (hasGravity)
            p.vy.add(g);
        p.x.add(fixedMul(p.vx, step));
        p.y.add(fixedMul(p.vy, step));
        p.age.add(step);

        // Whole pixels in 64 bits, so that a position far outside cannot wrap into the bounds.
        const int64_t px = p.x.value >> 24;
        const int64_t py = p.y.value >> 24;
        const bool outside = px < left || py < top || px >= right || py >= bottom;
        if (outside || fixedGreater(p.age, p.life) || isExpired(p, dt)) {
            removeAt(i);
            --end;
        }
    }
}

void ParticleSystem::trim(int n) {
    particletrim::removeOldest<Fixed>(
        *this, n, [](const Particle& p) { return p.age; }, quickSortFixed, fixedGreater);
}

void quickSortFixed(Fixed* keys, int* indices, int first, int last) {
    particletrim::quickSort(keys, indices, first, last, fixedLess);
}
