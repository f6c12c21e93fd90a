// Speed of the play screen's background in one frame: the border picture, five tinted gas
// clouds and a thousand stars topped up, moved and drawn by drawBackgroundLayers, then the ten
// drifting pictures moved and blended in, all with the first level's images from the built
// data pack into the 640 x 480 back buffer. Measured against a budget of 0.3 ms per frame:
// backgrounds.frame/budget_300us.
#include <benchmark/benchmark.h>

#include "BuiltPackScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/CrtRandom.h"
#include "framework/FileSource.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "game/hud/BackgroundLayers.h"
#include "game/world/GameObject.h"
#include "game/world/Playfield.h"
#include "game/world/WorldList.h"
#include "graphics/GasParticleSystem.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/StarField.h"

namespace {

constexpr float FRAME = 1.0f / 85.0f;

template <typename System> void setField(System& system) {
    system.left = playfield::LEFT;
    system.top = playfield::TOP;
    system.right = playfield::RIGHT;
    system.bottom = playfield::BOTTOM;
}

// The background part of a level start, as the track start does it.
void setUp() {
    useBuiltPackAndBackBuffer();
    crtSrand(1);
    currentFps = 85;

    Bitmap* border = nullptr;
    if (!getImage("gui\\border.jpg", &border) || border == nullptr)
        fail("gui\\border.jpg is not in the data pack");
    border->fillRect(playfield::LEFT, playfield::TOP, playfield::RIGHT, playfield::BOTTOM, 0, 255);

    setField(starField);
    starField.particles.setCapacity(1000, false);
    setField(gasParticles);
    gasParticles.clipLeft = playfield::LEFT;
    gasParticles.clipTop = playfield::TOP;
    gasParticles.clipRight = playfield::RIGHT;
    gasParticles.clipBottom = playfield::BOTTOM;

    createBackgrounds(0);
    loadSpaceGas(0);
    if (gasParticles.images.count != 13)
        fail("the space-gas images are not in the data pack");
    int drifters = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next)
        drifters += o->kind == OBJ_BACKGROUND ? 1 : 0;
    if (drifters != 10)
        fail("no background drifters");
    // The first frame spreads the clouds and stars over the field.
    drawBackgroundLayers(FRAME, 1);
}

void frame() {
    drawBackgroundLayers(FRAME, 1);
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        o->update(FRAME);
        o->draw(255);
    }
}

void backgroundsFrame(benchmark::State& state) {
    static const bool ready = (setUp(), true);
    benchmark::DoNotOptimize(ready);
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(screenBitmap.pixels);
        benchmark::ClobberMemory();
    }
    state.counters["clouds"] = gasParticles.particles.count;
    state.counters["stars"] = starField.particles.count;
}

BENCHMARK(backgroundsFrame)->Name("backgrounds.frame/budget_300us")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
