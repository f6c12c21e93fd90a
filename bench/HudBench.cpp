// Speed of the play screen's instruments in one frame: drawHud (floor-shield glow, eye, tank
// percents, bottom line with the timers, LEDs, pulse, three gauges, live trophy), the five
// power meters, the score panel and both tanks, with the images and fonts of the built data
// pack into the 640 x 480 back buffer. Measured against a tenth of the frame's 1 ms:
// hud.frame/budget_100us.
#include <benchmark/benchmark.h>

#include "BuiltPackScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/FileSource.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/Bat.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/Hud.h"
#include "game/hud/HudImages.h"
#include "game/hud/PowerMeters.h"
#include "game/hud/ScoreDisplay.h"
#include "game/play/GameMode.h"
#include "graphics/BitmapFont.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

namespace {

constexpr float FRAME = 1.0f / 85.0f;

// The game's four fonts drawing into the back buffer, as the game application answers the
// play code.
class FontServices : public FrontEndServices {
public:
    FontServices() {
        const char* const files[4] = {
            "fonts\\BreakawayCapsSSK 24.bmp", "fonts\\Trebuchet MS 14 bold outlined.bmp",
            "fonts\\Arial Black 34 bold outlined.bmp", "fonts\\Trebuchet MS 12 bold.bmp"};
        for (int i = 0; i < 4; ++i) {
            Bitmap* image = nullptr;
            if (!getImage(files[i], &image) || image == nullptr || !fonts[i].image.copyFrom(*image) ||
                !fonts[i].buildGlyphTable())
                fail("a font is not in the data pack");
            fonts[i].setTarget(&screenBitmap);
        }
    }
    void showTitleScreen() override {}
    void showPauseScreen() override {}
    bool isPauseScreen() override { return false; }
    int drawText(int font, const char* text, int x, int y, int flags) override {
        return fonts[font].drawText(x, y, flags, text);
    }
    int fontLineHeight(int font) override { return fonts[font].lineHeight(); }
    int screenHeight() override { return 480; }
    void playSound(const char*, int, bool, int) override {}
    void playClickSound(int) override {}
    void preloadAllSounds() override {}

private:
    BitmapFont fonts[4];
};

EnergyTank* makeTank(const char* image, int x, float level) {
    auto* tank = new EnergyTank();
    if (!tank->tankImage.loadImage(image, true))
        fail("a tank picture is not in the data pack");
    tank->x = static_cast<float>(x);
    tank->y = 229;
    tank->level = tank->shownLevel = level;
    return tank;
}

// What the track start and a running level leave for the instruments.
void setUp() {
    useBuiltPackAndBackBuffer();
    if (languageTable.load("languages\\English.txt") != 0)
        fail("no English language file");
    static FontServices services;
    installFrontEndServices(&services);

    hudImages.load();
    if (hudImages.ledOn == nullptr || hudImages.gemTank == nullptr || hudImages.meterOff == nullptr)
        fail("the HUD images are not in the data pack");
    watchingEye.loadFrames("gui\\eye00.bmp", 5, 1.0f, 0, 0, true);
    watchingEye.setPosition(static_cast<float>(scaleX(14)), static_cast<float>(scaleY(renderHeight - 311)));
    if (!getImage("gui\\border bottom.jpg"))
        fail("the floor-shield strip is not in the data pack");

    // The busiest instruments: the shield and the aim guide on, the timers shown, every
    // meter and pool part-filled.
    Bat* bat = new Bat();
    bat->floorShieldTimer = 1.0f;
    bat->aimGuideTimer = 5.0f;
    worldBat = bat;
    redTank = makeTank("gui\\tankRed.bmp", 9, 73.4f);
    blueTank = makeTank("gui\\tankBlue.bmp", 611, 48.0f);
    worldScore = new ScoreDisplay();
    worldScore->x = 320;
    worldScore->y = 440;
    worldScore->totalScore = 123456;
    worldScore->bricksLeft = 42;
    GameSession& s = gameSession;
    gameMode = MODE_PLAY;
    s.autoPause = 1;
    s.levelFileName = String("level01.lvl");
    s.ammoPools[0] = 30;
    s.ammoPools[1] = 60;
    s.ammoPools[2] = 90;
    const uint8_t meters[5] = {10, 3, 2, 4, 15};
    for (int m = 0; m < 5; ++m)
        s.powerMeters[m] = meters[m];
    s.liveLevelRecord.levelTimeTenths = 1234;
}

void frame() {
    drawPowerMeters();
    drawHud(FRAME);
    worldScore->draw(255);
    redTank->draw(255);
    blueTank->draw(255);
}

void hudFrame(benchmark::State& state) {
    static const bool ready = (setUp(), true);
    benchmark::DoNotOptimize(ready);
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(screenBitmap.pixels);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(hudFrame)->Name("hud.frame/budget_100us")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
