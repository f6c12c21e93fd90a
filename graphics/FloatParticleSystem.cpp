// The float particle container and the global morph system.
#include "graphics/FloatParticleSystem.h"

#include "graphics/Bitmap.h"
#include "graphics/BitmapKernels.h"
#include "graphics/ParticleTrim.h"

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
    const int count = particles.count;
    for (int i = 0; i < count; ++i)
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

void FloatParticleSystem::trim(int n) {
    particletrim::removeOldest<float>(
        *this, n, [](const FloatParticle& p) { return p.age; }, quickSortFloat,
        [](float a, float b) { return a > b; });
}

void quickSortFloat(float* keys, int* indices, int first, int last) {
    particletrim::quickSort(keys, indices, first, last, [](float a, float b) { return a < b; });
}

namespace {
// The blend weight (int)(age * 255 / life) & 0xFF. A particle without a life (or an age the
// int cannot hold) shows its end colour instead of converting an infinity.
uint32_t ageAlpha(float age, float life) {
    const float share = life != 0 ? age * 255.0f / life : 0.0f;
    if (life == 0 || !(share > -2147483648.0f && share < 2147483648.0f))
        return 255;
    return static_cast<uint32_t>(static_cast<int>(share)) & 0xFFu;
}

// A colour held as a float; a value no colour can have counts as black.
uint32_t colourFromFloat(float value) {
    return value >= 0.0f && value < 4294967296.0f ? static_cast<uint32_t>(value) : 0u;
}

// A float pixel coordinate truncated, or INT_MIN when no int holds it (it is then off target).
int truncatedPixel(float value) {
    return value > -2147483648.0f && value < 2147483648.0f ? static_cast<int>(value) : INT32_MIN;
}
} // namespace

void moveFloatParticles(FloatParticleSystem& system, float t) {
    const float g = system.gravity != 0 ? system.gravity * t : 0.0f;
    for (int i = 0; i < system.particles.count; ++i) {
        FloatParticle& p = *system.particles.at(i);
        p.vy += g;
        p.x += p.vx * t;
        p.y += p.vy * t;
        p.age += t;
        const int px = truncatedPixel(p.x);
        const int py = truncatedPixel(p.y);
        const bool outside = px < system.left || py < system.top || px >= system.right || py >= system.bottom;
        if (outside || p.age > p.life || system.isExpired(p, t)) {
            system.onRemove(p);
            system.particles.removeSwap(i);
        }
    }
}

void FloatParticleSystem::draw(Bitmap& target, int ox, int oy) {
    if (target.pixels == nullptr)
        return;
    const int64_t maxX = static_cast<int64_t>(target.width) - 2;
    const int64_t maxY = static_cast<int64_t>(target.height) - 2;
    for (int i = 0; i < particles.count; ++i) {
        const FloatParticle& p = *particles.at(i);
        const int64_t px = static_cast<int64_t>(truncatedPixel(p.x)) - ox;
        const int64_t py = static_cast<int64_t>(truncatedPixel(p.y)) - oy;
        if (px <= 0 || px > maxX || py <= 0 || py > maxY)
            continue;
        target.pixels[py * target.width + px] =
            bitmapkernels::blend(p.startColour, colourFromFloat(p.endColour), ageAlpha(p.age, p.life));
    }
}
