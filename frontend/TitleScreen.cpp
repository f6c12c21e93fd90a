// The title screen and, in its pause form, the option page over the frozen play screen; and
// the effects the title screen preloads while it waits for the player.
#include "frontend/GameApp.h"

#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "graphics/TextStyle.h"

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

// The title art with its texts; the logo lightning, the image preload and the option page
// come with the menu tree and the title's lightning. The pause form draws the option page
// over the frozen play screen, which until then is left as it is.
void GameApp::drawTitleScreen(bool pauseForm) {
    if (pauseForm) {
        return;
    }
    preloadSounds(false);
    drawBackground();
    BitmapFont& font = fonts[1];
    const int lh1 = font.lineHeight();
    const int bottom = screenHeight - lh1 / 2 - lh1;
    font.drawText(screenWidth / 2, lh1 / 2, TEXT_CENTRE, languageTable.text(160).cStr());
    font.drawText(lh1 / 2, bottom, 0, "v2.1");
    font.drawText(screenWidth / 2, bottom, TEXT_CENTRE, languageTable.text(162).cStr());
}
