// The HUD: the instruments of the play screen's frame, drawn once per frame after the power
// meters; nothing of it on a playfield-only frame.
#include "game/hud/Hud.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/Bat.h"
#include "game/ball/NewBall.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/HudImages.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/hud/Trophy.h"
#include "game/items/Weapons.h"
#include "game/play/GameMode.h"
#include "game/play/PlayStep.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "graphics/gui/MessageBoxQueue.h"

#include <cstdio>

#ifndef QUIB_WEB_HOST_DEFAULT
#define QUIB_WEB_HOST_DEFAULT "www.corvane512.com"
#endif

const char* const MAKER_WEB_ADDRESS = QUIB_WEB_HOST_DEFAULT;
float hudPulsePhase = 0;
uint8_t hudPulse = 0;

namespace {

// Font kinds of the play code's texts.
constexpr int FONT_LARGE = 1;
constexpr int FONT_SMALL = 2;
// The texts' baseline above the bottom, and the bottom line's left and right margins.
constexpr int BASELINE = 4;
constexpr int MARGIN_X = 60;

constexpr float GLOW_FADE_SECONDS = 2.0f;
constexpr float PULSE_LOOP_SECONDS = 2.0f;
constexpr float BALL_READY_SECONDS = 3.0f;
constexpr float BLASTER_TEXT_SECONDS = 5.0f;

// The ammunition gauges: the first one's top-left corner, the step to the next, the height.
constexpr int GAUGE_X = 607;
constexpr int GAUGE_Y = 375;
constexpr int GAUGE_STEP = 11;
constexpr int GAUGE_HEIGHT = 80;
constexpr uint32_t GAUGE_COLOURS[WEAPON_POOL_COUNT] = {0x00C800, 0x00C8C8, 0xC800C8};

const char* text(int n) {
    return languageTable.text(n).cStr();
}

// The floor shield's strip under the field, fading out over the shield's last two seconds.
void drawFloorShieldGlow() {
    if (worldBat == nullptr || worldBat->floorShieldTimer <= 0)
        return;
    Bitmap* glow = nullptr;
    if (!getImage("gui\\border bottom.jpg", &glow) || glow == nullptr)
        return;
    const float left = worldBat->floorShieldTimer;
    const int alpha = left < GLOW_FADE_SECONDS ? static_cast<int>(left * 127.5f) : 255;
    screenBitmap.blitAlpha(*glow, scaleX(35), scaleY(446), static_cast<uint32_t>(alpha));
}

void drawTankPercents() {
    char percent[16];
    if (redTank != nullptr) {
        std::snprintf(percent, sizeof percent, "%.0f%%", static_cast<double>(redTank->shownLevel));
        drawScreenText(FONT_SMALL, percent, scaleX(4), scaleY(BASELINE), 0);
    }
    if (blueTank != nullptr) {
        std::snprintf(percent, sizeof percent, "%.0f%%", static_cast<double>(blueTank->shownLevel));
        drawScreenText(FONT_SMALL, percent, renderWidth - scaleX(4), scaleY(BASELINE), TEXT_RIGHT);
    }
}

// The brick blaster's explanation and its message line, while the blaster may fire.
void offerBrickBlaster() {
    if (!canUseBrickBlaster())
        return;
    showHint(0, 18, scaleX(MARGIN_X), renderHeight - scaleY(BASELINE), true);
    if (statusMessage[0] == '\0')
        setStatusMessage(text(573), BLASTER_TEXT_SECONDS);
}

// The level time, the level score and the multiball bonus time: the long line on a screen
// 640 wide or more, else the short one when no message is showing. True when the short one was
// drawn.
bool drawLevelTimers() {
    const LevelRecord& record = gameSession.liveLevelRecord;
    const int levelScore = worldScore != nullptr ? worldScore->levelScore : 0;
    char line[256];
    if (renderWidth >= 640) {
        std::snprintf(line, sizeof line, text(241), record.levelTimeTenths * 0.1, levelScore,
                      static_cast<double>(multiballBonusTimer));
        drawScreenText(FONT_SMALL, line, renderWidth / 2, scaleY(BASELINE), TEXT_CENTRE);
        return false;
    }
    if (statusMessageTime > 0 && statusMessage[0] != '\0')
        return false;
    std::snprintf(line, sizeof line, text(242), static_cast<int>(record.levelTimeTenths / 10), levelScore,
                  static_cast<int>(multiballBonusTimer));
    drawScreenText(FONT_SMALL, line, scaleX(MARGIN_X), scaleY(BASELINE), 0);
    return true;
}

void drawBottomLine() {
    if (isPauseScreen() && editorMessageBoxQueue.count() == 0) {
        drawScreenText(FONT_LARGE, text(333), scaleX(320), scaleY(BASELINE), TEXT_CENTRE);
        return;
    }
    bool shortTimers = false;
    if (gameMode == MODE_PLAY && gameSession.autoPause != 0)
        shortTimers = drawLevelTimers();
    if (statusMessageTime > 0 && statusMessage[0] != '\0') {
        drawScreenText(FONT_SMALL, statusMessage, scaleX(MARGIN_X), scaleY(BASELINE), 0);
    } else {
        statusMessageTime = 0;
        statusMessage[0] = '\0';
        if (!shortTimers)
            drawScreenText(FONT_SMALL, MAKER_WEB_ADDRESS, scaleX(MARGIN_X), scaleY(BASELINE), 0);
    }
    drawScreenText(FONT_SMALL, gameSession.levelFileName.cStr(), renderWidth - scaleX(MARGIN_X),
                   scaleY(BASELINE), TEXT_RIGHT);
}

bool tankHoldsBallCost(const EnergyTank* tank) {
    return tank != nullptr && tank->level >= static_cast<float>(gameSession.newBallCost);
}

void drawLed(bool on, int x, int y) {
    screenBitmap.blitKeyed(on ? *hudImages.ledOn : *hudImages.ledOff, scaleX(x), scaleY(y), 0);
}

// Each tank's LED says whether it can pay a new ball; the third one whether a ball can be
// bought now.
void drawLeds() {
    if (hudImages.ledOn == nullptr || hudImages.ledOff == nullptr)
        return;
    const bool red = tankHoldsBallCost(redTank);
    const bool blue = tankHoldsBallCost(blueTank);
    drawLed(red, 11, 277);
    drawLed(blue, 621, 277);
    drawLed(red && blue && actionTimer > BALL_READY_SECONDS, 621, 308);
}

void advancePulse(float t) {
    hudPulsePhase += t;
    if (hudPulsePhase > PULSE_LOOP_SECONDS)
        hudPulsePhase = 0;
    hudPulse = static_cast<uint8_t>(hudPulsePhase < 1 ? static_cast<int>(hudPulsePhase * 255)
                                                      : static_cast<int>(255 - (hudPulsePhase - 1) * 255));
}

// The zapper's, gluon's and laser's pools: the tube, the fill and a dark tick per shot.
void drawAmmoGauges() {
    if (hudImages.gemTank == nullptr)
        return;
    for (int pool = 0; pool < WEAPON_POOL_COUNT; ++pool) {
        const int x = GAUGE_X + pool * GAUGE_STEP;
        screenBitmap.blit(*hudImages.gemTank, scaleX(x), scaleY(GAUGE_Y));
        const int fill = gameSession.ammoPools[pool] * GAUGE_HEIGHT / 100;
        screenBitmap.fillRectBlend(scaleX(x + 1), scaleY(GAUGE_Y + GAUGE_HEIGHT - fill + 1), scaleX(x + 7),
                                   scaleY(GAUGE_Y + GAUGE_HEIGHT - 1), GAUGE_COLOURS[pool], BLEND_ADD);
        // The k-th tick is computed, not summed up, so that no rounding adds one at the bottom.
        const double step = WEAPON_SHOT_COST[pool] * GAUGE_HEIGHT * 0.01;
        for (int k = 1; k * step < GAUGE_HEIGHT; ++k)
            screenBitmap.blendPixel(scaleX(x + 1), scaleY(GAUGE_Y + static_cast<int>(k * step)), 0, 128);
    }
}

// The trophy the level would earn now.
void drawLiveTrophy() {
    static const char* const IMAGES[] = {"gui\\trophy small gold.bmp", "gui\\trophy small silver.bmp",
                                         "gui\\trophy small bronze.bmp"};
    const int grade = trophyGrade(gameSession.liveLevelRecord);
    Bitmap* trophy = nullptr;
    if (getImage(IMAGES[grade - TROPHY_GOLD], &trophy) && trophy != nullptr)
        screenBitmap.blitKeyed(*trophy, scaleX(10), scaleY(410), 0);
}

} // namespace

void drawWatchingEye() {
    if (partialFrame != 0 || worldBat == nullptr || worldBat->aimGuideTimer <= 0)
        return;
    const GameObject* ball = worldHead;
    while (ball != nullptr && ball->kind != OBJ_BALL)
        ball = ball->next;
    const int h = renderHeight;
    int frame = 2;
    if (ball != nullptr) {
        const float y = ball->y;
        if (y > static_cast<float>(4 * h / 5))
            frame = 0;
        else if (y > static_cast<float>(3 * h / 5))
            frame = 1;
        else if (y > static_cast<float>(2 * h / 5))
            frame = 2;
        else if (y > static_cast<float>(h / 5))
            frame = 3;
    }
    ImageSprite& sprite = watchingEye.frames[frame];
    sprite.setPosition(watchingEye.x, watchingEye.y);
    sprite.draw(255);
}

void drawHud(float t) {
    if (partialFrame != 0)
        return;
    drawFloorShieldGlow();
    drawWatchingEye();
    drawTankPercents();
    offerBrickBlaster();
    drawBottomLine();
    drawLeds();
    advancePulse(t);
    drawAmmoGauges();
    drawLiveTrophy();
}
