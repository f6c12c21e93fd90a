// One play frame's bonus-text step at the debris cap: updateBonusText with an empty queue over
// 12,000 debris particles spread over a 640x480 back buffer, four balls queued to push them.
// Measured against a budget of a quarter of the whole frame's 1 ms: scoring.bonus_text/budget_250us.
#include <benchmark/benchmark.h>

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "game/ball/BallQueue.h"
#include "game/hud/BonusMessage.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ScreenBitmaps.h"

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
constexpr int PARTICLES = 12000;
constexpr float FRAME = 1.0f / 60.0f;
// Long enough that no particle ends while the benchmark runs.
constexpr float LIFE = 1e6f;

float between(int low, int high) {
    return static_cast<float>(low) + crtRandUniform(0.0f, static_cast<float>(high - low - 1));
}

struct BonusTextFrame {
    BonusTextFrame() {
        crtSrand(1);
        renderWidth = SCREEN_W;
        renderHeight = SCREEN_H;
        screenBitmap.create(SCREEN_W, SCREEN_H);
        screenBitmap.fill(0x101018);
        // The pool as a level start sets it up (the whole screen in play).
        ParticleSystem& debris = debrisParticles;
        debris.particles.clear();
        debris.particles.setCapacity(PARTICLES, false);
        debris.left = 0;
        debris.top = 1;
        debris.right = SCREEN_W - 1;
        debris.bottom = SCREEN_H - 1;
        debris.gravity = 0;
        for (int i = 0; i < PARTICLES; ++i)
            debris.add(between(40, SCREEN_W - 40), between(40, SCREEN_H - 40), crtRandUniform(-15, 15),
                       crtRandUniform(-15, 15), 0xFFC040, LIFE, 0);
        // Four balls of 14 pixels in the middle of the screen.
        ballDrawList.clear();
        for (int b = 0; b < 4; ++b) {
            BallListEntry entry;
            entry.screenX = 160 + 100 * b;
            entry.screenY = 200 + 20 * b;
            entry.reachSquared = 2 * 7 * 7;
            ballDrawList.append(entry);
        }
        bonusQueue.clear();
    }

    // The time step and the pushes alternate their signs, so that every particle swings about
    // its start and the pool stays full for any number of runs.
    void run(float t) {
        for (int b = 0; b < ballDrawList.count; ++b) {
            ballDrawList.at(b)->pushX = t * 60.0f * 1.4f;
            ballDrawList.at(b)->pushY = t * 60.0f * -0.7f;
        }
        updateBonusText(t);
    }
};

void bonusText(benchmark::State& state) {
    BonusTextFrame frame;
    float t = FRAME;
    for (auto _ : state) {
        frame.run(t);
        t = -t;
        benchmark::DoNotOptimize(screenBitmap.pixels);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = debrisParticles.particles.count;
}

BENCHMARK(bonusText)->Name("scoring.bonus_text/budget_250us")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
