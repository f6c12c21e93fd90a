// One play frame's particle work at the caps, into a 640x480 back buffer: the sparks moved and
// drawn as plus signs, the drops moved at half speed and drawn on their wave, the star field
// moved and drawn plainly, and the morph particles moved and drawn. Measured against a budget
// of a quarter of the whole frame's 1 ms: particles.frame/budget_250us.
#include <benchmark/benchmark.h>

#include "framework/CrtRandom.h"
#include "framework/Vec2.h"
#include "graphics/Bitmap.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/MathTables.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ParticleSystem.h"
#include "graphics/StarField.h"

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
// The playfield, where the stars and the morph particles live.
constexpr int FIELD_LEFT = 63, FIELD_TOP = 82, FIELD_RIGHT = 577, FIELD_BOTTOM = 448;
constexpr float FRAME = 1.0f / 60.0f;
// Long enough that no particle ends while the benchmark runs.
constexpr float LIFE = 1e6f;

template <typename System> void setBounds(System& system, int left, int top, int right, int bottom) {
    system.left = left;
    system.top = top;
    system.right = right;
    system.bottom = bottom;
}

float between(int low, int high) {
    return static_cast<float>(low) + crtRandUniform(0.0f, static_cast<float>(high - low - 1));
}

struct ParticleFrame {
    Bitmap screen;
    ParticleSystem sparks;
    ParticleSystem drops;
    StarField stars;
    MorphParticleSystem morph;

    ParticleFrame() {
        initMathTables();
        crtSrand(1);
        screen.create(SCREEN_W, SCREEN_H);
        screen.fill(0x101018);
        // The pools as a level start sets them up (the whole screen in play).
        setBounds(sparks, 2, 3, SCREEN_W - 3, SCREEN_H - 3);
        setBounds(drops, 1, 1, SCREEN_W - 1, SCREEN_H - 1);
        setBounds(stars, FIELD_LEFT, FIELD_TOP, FIELD_RIGHT, FIELD_BOTTOM);
        setBounds(morph, FIELD_LEFT, FIELD_TOP, FIELD_RIGHT, FIELD_BOTTOM);
        // One below the caps, the most the renderers keep.
        for (int i = 0; i < plusParticleCap - 1; ++i)
            sparks.add(between(50, 590), between(50, 430), crtRandUniform(-30, 30), crtRandUniform(-30, 30),
                       0xFFC040, LIFE, 0);
        for (int i = 0; i < waveParticleCap - 1; ++i)
            drops.add(between(50, 590), between(50, 430), crtRandUniform(-40, 40), crtRandUniform(-40, 40),
                      0x2080FF, LIFE, 0);
        for (int i = 0; i < 1000; ++i)
            stars.addStar(between(FIELD_LEFT, FIELD_RIGHT), between(FIELD_TOP + 40, FIELD_BOTTOM - 40));
        for (int i = 0; i < 2000; ++i)
            morph.add(between(FIELD_LEFT + 40, FIELD_RIGHT - 40), between(FIELD_TOP + 40, FIELD_BOTTOM - 40),
                      crtRandUniform(-50, 50), crtRandUniform(-50, 50), 0x808080, LIFE, 16777215.0f);
        for (int i = 0; i < stars.particles.count; ++i)
            stars.particles.at(i)->life = Fixed(LIFE);
    }

    // The particle steps of one play frame. The time step alternates its sign so that every
    // particle swings about its start and the counts stay at the caps for any number of runs.
    void run(float t) {
        moveFloatParticles(morph, t);
        sparks.update(t, Vec2());
        drawParticlesPlus(sparks, screen);
        drops.update(t * 0.5f, Vec2());
        drawParticlesWave(drops, screen);
        morph.draw(screen, 0, 0);
        stars.update(t, Vec2());
        stars.draw(screen, true);
    }
};

void particlesFrame(benchmark::State& state) {
    ParticleFrame frame;
    float t = FRAME;
    for (auto _ : state) {
        frame.run(t);
        t = -t;
        benchmark::DoNotOptimize(frame.screen.pixels);
        benchmark::ClobberMemory();
    }
    state.counters["sparks"] = frame.sparks.particles.count;
    state.counters["drops"] = frame.drops.particles.count;
    state.counters["stars"] = frame.stars.particles.count;
    state.counters["morph"] = frame.morph.particles.count;
}

BENCHMARK(particlesFrame)->Name("particles.frame/budget_250us")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
