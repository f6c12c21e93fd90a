// Speed of the play screen's lightning in one frame: four arcs of about 300 pixels (depth 5,
// stamps 2 pixels apart with the game's own "gui\bolt green small.bmp" from the built data
// pack), each from a falling item to the bat, moved, updated and drawn into the 640 x 480 back
// buffer by the play step's arc pass. Measured against a budget of 0.1 ms per frame.
#include <benchmark/benchmark.h>

#include "BuiltPackScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/CrtRandom.h"
#include "framework/FileSource.h"
#include "framework/VirtualResolution.h"
#include "game/ball/LightningArcs.h"
#include "game/world/GameObject.h"
#include "game/world/WorldList.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

namespace {

constexpr const char* STAMP = "gui\\bolt green small.bmp";
constexpr float ARC_LENGTH = 300.0f;
constexpr float BAT_X = 320.0f;
constexpr float BAT_Y = 50.0f;
constexpr float BAT_HALF = 33.0f;

void setUp() {
    useBuiltPackAndBackBuffer();
    if (!getImage(STAMP))
        fail("the arc stamp is not in the data pack");
    crtSrand(1);

    GameObject* bat = new GameObject();
    bat->x = BAT_X;
    bat->y = BAT_Y;
    insertObject(bat);
    // Two items on each side of the bat, each ARC_LENGTH from the bat's end on its side.
    for (const float dx : {-220.0f, -120.0f, 120.0f, 220.0f}) {
        const float side = dx < 0 ? -BAT_HALF : BAT_HALF;
        GameObject* item = new GameObject();
        item->kind = OBJ_ITEM;
        item->x = BAT_X + dx;
        const float across = dx - side;
        item->y = BAT_Y + std::sqrt(ARC_LENGTH * ARC_LENGTH - across * across);
        insertObject(item);
        const float h = static_cast<float>(renderHeight);
        if (createArc(STAMP, Vec2(item->x, h - item->y), Vec2(BAT_X + side, h - BAT_Y), item, bat, Vec2(0, 0),
                      Vec2(side, 0), 1, 2.0f, 5) < 0) {
            std::fprintf(stderr, "no arc\n");
            std::exit(1);
        }
    }
}

void BM_LightningFrame(benchmark::State& state) {
    static const bool ready = (setUp(), true);
    benchmark::DoNotOptimize(ready);
    for (auto _ : state) {
        updateArcs(1.0f / 85.0f);
        benchmark::DoNotOptimize(screenBitmap.pixels);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_LightningFrame)->Name("lightning.frame/budget_100us");

} // namespace

BENCHMARK_MAIN();
