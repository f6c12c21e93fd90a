// The spark and drop renderers and the pixel explosions.
#include "graphics/ParticleEffects.h"

#include "framework/CrtRandom.h"
#include "framework/Vec2.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapKernels.h"
#include "graphics/MathTables.h"

#include <algorithm>
#include <cmath>

ParticleSystem debrisParticles;
ParticleSystem liquidParticles;

int plusParticleCap = 500;
int waveParticleCap = 1000;
int explodeParticleCap = 12000;

const int32_t* showBonusMessagesGate = nullptr;
const uint8_t* flyingParticlesGate = nullptr;

namespace {

// Drops particle 0 (the last one takes its place) while the system holds cap - 1 or more.
void removeDownToCap(ParticleSystem& system, int cap) {
    while (system.particles.count > 0 && system.particles.count >= cap - 1) {
        int first = 0;
        system.removeAt(first);
    }
}

// Blends the colour into the pixel when it lies on the target.
void blendPixel(Bitmap& target, int64_t x, int64_t y, uint32_t colour, uint32_t alpha) {
    if (x < 0 || y < 0 || x >= target.width || y >= target.height)
        return;
    uint32_t& pixel = target.pixels[y * target.width + x];
    pixel = bitmapkernels::blend(pixel, colour, alpha);
}

// Adds a new particle while the system holds fewer than cap; otherwise a random one starts
// over as it (no onAdd), so that a full system keeps its count.
void addOrReplace(ParticleSystem& system, int cap, float x, float y, float vx, float vy, uint32_t colour,
                  float life) {
    DynArray<Particle>& particles = system.particles;
    if (particles.count < cap) {
        system.add(x, y, vx, vy, colour, life, 0.0f);
        return;
    }
    if (particles.count == 0)
        return;
    Particle& reused = *particles.at(crtRand() % particles.count);
    reused.x = Fixed(x);
    reused.y = Fixed(y);
    reused.vx = Fixed(vx);
    reused.vy = Fixed(vy);
    reused.colour = colour;
    reused.age = Fixed();
    reused.life = Fixed(life);
}

} // namespace

void drawParticlesPlus(ParticleSystem& system, Bitmap& target) {
    removeDownToCap(system, plusParticleCap);
    if (target.pixels == nullptr)
        return;
    for (int i = 0; i < system.particles.count; ++i) {
        const Particle& p = *system.particles.at(i);
        const int64_t px = p.x.value >> 24;
        const int64_t py = p.y.value >> 24;
        // The whole part of age * 255 / life; a particle without a life divides to the limit.
        const int64_t spent = fixedDiv(fixedScale(p.age, 255.0f), p.life).value >> 24;
        const uint32_t alpha = static_cast<uint32_t>((255 - spent) & 0xFF);
        // Each of the five pixels is tested on its own, so a particle at the target's edge
        // draws the part of its sign that lies on it.
        blendPixel(target, px, py, p.colour, alpha);
        blendPixel(target, px + 1, py, p.colour, alpha);
        blendPixel(target, px - 1, py, p.colour, alpha);
        blendPixel(target, px, py + 1, p.colour, alpha);
        blendPixel(target, px, py - 1, p.colour, alpha);
    }
}

void drawParticlesWave(ParticleSystem& system, Bitmap& target) {
    removeDownToCap(system, waveParticleCap);
    if (target.pixels == nullptr)
        return;
    const int64_t width = target.width;
    const int64_t maxX = width - 2;
    const float rowEnd = static_cast<float>(target.height) - 1.0f;
    for (int i = 0; i < system.particles.count; ++i) {
        const Particle& p = *system.particles.at(i);
        const int64_t px = p.x.value >> 24;
        if (px <= 0 || px > maxX)
            continue;
        const float xf = p.x.toFloat();
        const float yf = p.y.toFloat();
        const float spent = fixedDiv(p.age, p.life).toFloat();
        const float amplitude = (1.0f - spent) * 5.0f;
        const float rowF = sinDegF(0.5f * xf * 57.29578f) * amplitude + yf;
        // The truncated row must lie in 1..height-2: tested before the conversion, which no
        // int could hold for a particle without a life.
        if (!(rowF >= 1.0f && rowF < rowEnd))
            continue;
        const int64_t row = static_cast<int>(rowF);
        uint32_t* pixel = target.pixels + row * width + px;
        *pixel = p.colour;
        pixel[1] = bitmapkernels::blend(pixel[1], p.colour, 128);
        pixel[-1] = bitmapkernels::blend(pixel[-1], p.colour, 128);
        pixel[width] = bitmapkernels::blend(pixel[width], p.colour, 128);
        pixel[-width] = bitmapkernels::blend(pixel[-width], p.colour, 128);
    }
}

void explodeBitmap(ParticleSystem& system, const Bitmap& bitmap, float x, float y, float minSpeed,
                   float maxSpeed, float life, int jitter, float vx0, float vy0, int firstColumn,
                   int firstRow, int endColumn, int endRow, int centreX, int centreY, float scale,
                   bool fromPoint) {
    if (showBonusMessagesGate != nullptr && *showBonusMessagesGate == 0)
        return;
    if (bitmap.pixels == nullptr)
        return;
    const int cb = endColumn == 0 ? bitmap.width : endColumn;
    const int rb = endRow == 0 ? bitmap.height : endRow;
    if (centreX == 0 && centreY == 0) {
        centreX = cb / 2;
        centreY = rb / 2;
    }
    if (scale == 0) {
        // A single pixel has no spread to scale by; it only drifts.
        const int spread = cb / 2 + rb / 2;
        scale = spread > 0 ? 1.0f / std::sqrt(static_cast<float>(spread)) : 0.0f;
    }
    // The pixels read lie on the bitmap, whatever ranges the caller gives.
    const int c0 = std::max(firstColumn, 0);
    const int r0 = std::max(firstRow, 0);
    const int c1 = std::min(cb, static_cast<int>(bitmap.width));
    const int r1 = std::min(rb, static_cast<int>(bitmap.height));
    const float left = x - static_cast<float>(cb) * 0.5f;
    const float top = y - static_cast<float>(rb) * 0.5f;
    for (int r = r0; r < r1; ++r) {
        float rowY = top + static_cast<float>(r);
        if (jitter != 0)
            rowY += static_cast<float>(crtRand() % (2 * jitter) - jitter);
        const float k = scale * static_cast<float>(r - centreY);
        const uint32_t* row = bitmap.pixels + static_cast<std::size_t>(r) * bitmap.width;
        for (int c = c0; c < c1; ++c) {
            const uint32_t colour = row[c];
            if (colour == 0)
                continue;
            const float speed = crtRandUniform(minSpeed, maxSpeed);
            const float vx = vx0 + scale * speed * static_cast<float>(c - centreX);
            const float vy = speed * k - vy0;
            float sx = x;
            float sy = y;
            if (!fromPoint) {
                sx = left + static_cast<float>(c);
                if (jitter != 0)
                    sx += static_cast<float>(crtRand() % (2 * jitter) - jitter);
                sy = rowY;
            }
            addOrReplace(system, explodeParticleCap, sx, sy, vx, vy, colour, life);
        }
    }
}

void explodeBitmapToTargets(ParticleSystem& system, const Bitmap& bitmap, int targetLeft, int targetTop,
                            int targetRight, int targetBottom, float centreX, float centreY, float minSpeed,
                            float maxSpeed, float jitter) {
    if (flyingParticlesGate != nullptr && *flyingParticlesGate == 0)
        return;
    const int width = bitmap.width;
    const int height = bitmap.height;
    const float left = centreX - static_cast<float>(width) * 0.5f;
    const float top = centreY - static_cast<float>(height) * 0.5f;
    for (int i = 0; i < height; ++i) {
        float rowY = top + static_cast<float>(i);
        if (jitter > 0)
            rowY += crtRandUniform(-jitter, jitter);
        for (int column = 0; column < width; ++column) {
            const uint32_t colour = bitmap.getPixel(column, i);
            if (colour == 0)
                continue;
            float sx = left + static_cast<float>(column);
            if (jitter > 0)
                sx += crtRandUniform(-jitter, jitter);
            const int tx = targetRight > targetLeft ? targetLeft + crtRand() % (targetRight - targetLeft) : 0;
            const int ty = targetBottom > targetTop ? targetTop + crtRand() % (targetBottom - targetTop) : 0;
            const float speed = crtRandUniform(minSpeed, maxSpeed);
            Vec2 heading(static_cast<float>(tx) - sx, static_cast<float>(ty) - rowY);
            const float distance = heading.normalize();
            // A pixel already on its target, or one without speed, stays where it is and ends
            // at once instead of dividing by zero.
            Vec2 velocity;
            float life = 0.0f;
            if (distance > 0 && speed != 0) {
                velocity = heading * speed;
                life = distance / speed;
            }
            addOrReplace(system, waveParticleCap, sx, rowY, velocity.x, velocity.y, colour, life);
        }
    }
}

int32_t countOpaquePixels(const Bitmap& bitmap) {
    int32_t count = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x)
            count += bitmap.getPixel(x, y) != 0 ? 1 : 0;
    }
    return count;
}

void blastParticles(float radiusSquared, float centreX, float centreY, float dx, float dy, float strength) {
    const Fixed pushX(dx * strength * 0.75f);
    const Fixed pushY(dy * strength * 0.75f);
    for (int i = 0; i < debrisParticles.particles.count; ++i) {
        Particle& p = *debrisParticles.particles.at(i);
        const float ox = static_cast<float>(p.x.value >> 24) - centreX;
        const float oy = static_cast<float>(p.y.value >> 24) - centreY;
        if (ox * ox + oy * oy < radiusSquared) {
            p.x.add(pushX);
            p.y.add(pushY);
        }
    }
}
