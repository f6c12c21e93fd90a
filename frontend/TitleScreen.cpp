// The title screen and, in its pause form, the option page over the frozen play screen; and
// the effects the title screen preloads while it waits for the player.
#include "frontend/GameApp.h"

#include "framework/Stopwatch.h"
#include "framework/VirtualResolution.h"
#include "frontend/AssetPreload.h"
#include "frontend/TitleBolts.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "graphics/gui/OptionsMenu.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <iterator>

namespace {

// Every effect of the game, in the order the title screen preloads them.
constexpr const char* PRELOADED_EFFECTS[] = {
    "quibbo explode.wav",
    "quibbo tehe.wav",
    "quibbo.wav",
    "ARC_WELD.wav",
    "ball_block.wav",
    "ball_crack.wav",
    "ball_electro.wav",
    "ball_glass.wav",
    "ball_glow.wav",
    "ball_light.wav",
    "ball_liquid.wav",
    "ball_metal.wav",
    "ball_metal2.wav",
    "BALL_PAD.WAV",
    "ball_wall.wav",
    "ball_wall2.wav",
    "ball_wall_electro2_3_06.WAV",
    "ball_wall_electro_3_05.WAV",
    "BellPickup3.wav",
    "BLOWUP.WAV",
    "brick blaster.wav",
    "DIGITALD.WAV",
    "electricity.wav",
    "FlyingSaucerSample.wav",
    "GAMEOVER.WAV",
    "leveldone.wav",
    "LevelOn.wav",
    "liquidflow.wav",
    "LOSEBALL.WAV",
    "MajorOpening.wav",
    "MENU.WAV",
    "MENU2.WAV",
    "MENU3.WAV",
    "MERGING.WAV",
    "Metalstep1.wav",
    "Metalstep1b.wav",
    "Pacdot5.wav",
    "Panel3.wav",
    "POWER1.WAV",
    "POWER2.WAV",
    "powerup1.wav",
    "powerup2.wav",
    "powerup3.wav",
    "Rubberwall.wav",
    "Slapthunder1.wav",
    "Slapthunder2.wav",
    "SquarePickup1.wav",
    "SquarePickup2.wav",
    "SquarePickup3.wav",
    "SquarePickup4.wav",
    "SquarePickup5.wav",
    "SquarePickup6.wav",
    "SquarePickup7.wav",
    "SquarePickup8.wav",
    "Switch1.wav",
    "Vap.wav",
    "Whitelaser3.wav",
    "zorp_off_BROKEN_M.WAV",
    "XurIncoming.wav",
    "Ziren.wav",
    "brick popup\\Mousetick1.wav",
    "brick popup\\Mousetick2.wav",
    "brick popup\\TingSine.wav",
    "brick popup\\Click1.wav",
    "brick popup\\Footpad1.wav",
};
// The image families the title screen preloads, in order: name prefix and frame count.
constexpr ImageFamily PRELOADED_FAMILIES[] = {
    {"objects\\saucer00", 16},  {"powerups\\ppu00", 30},      {"powerups\\ppd00", 30},
    {"powerups\\pbup00", 30},   {"powerups\\pbdown00", 30},   {"powerups\\pred00", 30},
    {"powerups\\pblue00", 30},  {"powerups\\ppbigger00", 30}, {"powerups\\ppsmaller00", 30},
    {"powerups\\pmball00", 30}, {"powerups\\prb00", 30},      {"powerups\\pauto00", 30},
    {"powerups\\pgonc00", 30},  {"powerups\\pgonb00", 30},    {"powerups\\pgona00", 30},
    {"balls\\ball00", 30},      {"effects\\elec", 6},         {"effects\\aspark5", 7},
    {"effects\\aspark", 7},     {"effects\\abrspark", 5},
};

// How long each title frame may spend preloading, in seconds.
constexpr double PRELOAD_BUDGET = 0.05;

// Where the image preload stands; it only moves forward, across frames and visits.
PreloadPosition titlePreload;

constexpr int PRELOADED_EFFECT_COUNT = static_cast<int>(std::size(PRELOADED_EFFECTS));
static_assert(PRELOADED_EFFECT_COUNT == 65);

} // namespace

bool GameApp::preloadSounds(bool allAtOnce) {
    if (!effectsOn || gameSession.effectsVolume == 0) {
        return false;
    }
    if (allAtOnce) {
        for (const char* effect : PRELOADED_EFFECTS) {
            playSound(effect, true, 0, false, 100);
        }
        return true;
    }
    if (preloadSoundIndex > PRELOADED_EFFECT_COUNT) {
        return false;
    }
    if (preloadSoundIndex < PRELOADED_EFFECT_COUNT) {
        playSound(PRELOADED_EFFECTS[preloadSoundIndex], true, 0, false, 100);
    }
    ++preloadSoundIndex;
    return true;
}

namespace {

// The current option page's rows, tooltip and selection bar, in both forms. L is the line of
// the tooltip and of the title's bottom texts.
void drawOptionPage(GameApp& app, BitmapFont& menuFont, bool pauseForm, int L) {
    BitmapFont& font1 = app.fonts[1];
    Bitmap& target = screenBitmap;
    const OptionsMenu& menu = app.optionsMenu;
    const int page = menu.currentCategory;
    const int n = page >= 0 && page < menu.categories.count ? menu.categories.at(page)->entries.count : 0;
    const int lh = menuFont.lineHeight();
    const int lh1 = font1.lineHeight();
    const int top = app.menuOffset + 2 * lh + app.screenHeight / 2 - (n * lh) / 2;
    const int b = lh / 2;
    const int left = app.menuMargin;
    const int right = app.screenWidth - app.menuMargin;
    if (pauseForm) {
        target.fillRect(left - b, top - b, right + b, top + n * lh + b, 0, 128);
        target.frameRect(left - b, top - b, right + b, top + n * lh + b, 0xFFFFFF, 128);
    }
    const int arrowWidth = menuFont.textWidth(" < ");
    for (int i = 0; i < n; ++i) {
        const int y = top + i * lh;
        if (i == menu.currentEntry) {
            const char* tooltip = menu.entryTooltip(page, i);
            if (tooltip != nullptr && tooltip[0] != '\0') {
                if (pauseForm) {
                    target.fillRect(0, L, app.screenWidth, L + lh1, 0, 255);
                }
                font1.drawText(app.screenWidth / 2, L, TEXT_CENTRE, tooltip);
            }
            const int g = font1.lineGap();
            target.fillRect(left - b + 1, y + g / 2, right + b - 1 - g / 2, y + lh, 0xFFFFFF, 128);
        }
        const char* caption = menu.entryCaption(page, i);
        if (caption != nullptr) {
            if (menu.isAdjustable(page, i)) {
                menuFont.drawText(left + arrowWidth, y, 0, caption);
            } else {
                menuFont.drawText(app.screenWidth / 2, y, TEXT_CENTRE, caption);
            }
        }
        const char* value = menu.entryValueText(page, i);
        if (value != nullptr && value[0] != '\0') {
            menuFont.drawText(right - arrowWidth, y, TEXT_RIGHT, value);
        }
        const int kind = menu.entryKind(page, i);
        if (kind == OPT_INT || kind == OPT_FLOAT || kind == OPT_CHOICE) {
            menuFont.drawText(left, y, 0, " <");
            menuFont.drawText(right, y, TEXT_RIGHT, "> ");
        }
    }
}

// The bolts over both halves of the logo, the second half's art between them, and the hum
// while the pointer pulls at them. The hum keeps the volume it started with.
void drawLogoLightning(GameApp& app) {
    // 40 pixels at 640x480.
    const int radius = static_cast<int>(static_cast<float>(renderWidth + renderHeight) * 0.035714287f);
    const Vec2 pointer(static_cast<float>(app.mouse.x), static_cast<float>(app.mouse.y));
    const int attracted = updateLogoBoltSet(titleBoltsGreen, pointer, radius, app.frameTime) +
                          updateLogoBoltSet(titleBoltsCyan, pointer, radius, app.frameTime);
    drawLogoBoltSet(titleBoltsGreen, screenBitmap);
    Bitmap* image = nullptr;
    if (getImage("gui\\qv imposter.bmp", &image)) {
        screenBitmap.blitKeyed(*image, renderWidth * 22 / 640, renderHeight * 116 / 480, 0);
    }
    drawLogoBoltSet(titleBoltsCyan, screenBitmap);
    if (attracted > 0 && humPlaying == 0) {
        app.playSound("ARC_WELD2.wav", false, 0, true, std::min(attracted, 5) * 10 + 10);
        humPlaying = 1;
    } else if (attracted == 0 && humPlaying != 0) {
        soundManager.stopEffect("sounds\\ARC_WELD2.wav");
        humPlaying = 0;
    }
}

} // namespace

// Images first, then effects, until the frame's budget is used up (one load may overrun it).
// A frame that fails to load ends its family.
void GameApp::preloadTitleAssets() {
    Stopwatch watch;
    watch.start();
    preloadImageFamilies(PRELOADED_FAMILIES, titlePreload, watch, PRELOAD_BUDGET);
    while (watch.elapsed() < PRELOAD_BUDGET && preloadSounds(false)) {
    }
}

// The title art with its texts and the option page; the pause form draws only the option page
// over the frozen play screen. Both switch the button list to their own (empty) set.
void GameApp::drawTitleScreen(bool pauseForm) {
    BitmapFont& menuFont = fonts[languageTable.languageName == "English" ? 0 : 1];
    BitmapFont& font1 = fonts[1];
    const int lh1 = font1.lineHeight();
    const int L = pauseForm ? screenHeight - lh1 : screenHeight - lh1 / 2 - lh1;
    if (!pauseForm) {
        preloadTitleAssets();
        drawBackground();
        drawLogoLightning(*this);
        Bitmap* image = nullptr;
        if (getImage("gui\\atom.bmp", &image)) {
            screenBitmap.blitBlend(*image, screenWidth - image->width - lh1 / 2,
                                   screenHeight - image->height - lh1 / 2, BLEND_ADD);
        }
        font1.drawText(screenWidth / 2, lh1 / 2, TEXT_CENTRE, languageTable.text(160).cStr());
        font1.drawText(lh1 / 2, L, 0, "v2.1");
        if (optionsMenu.currentEntry < 0) {
            font1.drawText(screenWidth / 2, L, TEXT_CENTRE, languageTable.text(162).cStr());
        }
    }
    drawOptionPage(*this, menuFont, pauseForm, L);
    const int buttonPage = pauseForm ? 4 : 3;
    if (hotSpots.page != buttonPage) {
        hotSpots.page = buttonPage;
        hotSpots.clearButtons(16);
    }
    hotSpots.draw(&screenBitmap, fonts[3], mouse.x, mouse.y);
}
