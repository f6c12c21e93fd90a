// The ending screen.
#include "game/hud/EndingScreen.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/LanguageTable.h"
#include "game/hud/BonusMessage.h"
#include "game/play/LevelEnd.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ScreenBitmaps.h"

#include <initializer_list>

// Plays the ending as a timed run of text pages over a background with random fireworks. Each
// updateEndingScreen call draws the background, runs the firework and page timers, moves and draws
// the debris through updateBonusText, and puts the victory picture and page text on top. The
// timers and the page number are globals that carry the state from one call to the next. Reaching
// the leave page calls leaveGame and resets the page state for another run.
float fireworkTimer = 0;
float endingPageTimer = 8.0f;
int endingPage = 0;

namespace {

constexpr float FIRST_PAGE_SECONDS = 8.0f;
constexpr float PAGE_SECONDS = 7.0f;
// Pages 0 to 9 come before it, which takes about 8 + 9 * 7 = 71 seconds.
constexpr int LEAVE_PAGE = 10;
// The firework pixels fall while the ending runs; play keeps the debris weightless.
constexpr float FIREWORK_GRAVITY = 50.0f;

const char* const BURST_IMAGES[8] = {"bursts\\circle.bmp",  "bursts\\delta.bmp",   "bursts\\pentagon.bmp",
                                     "bursts\\hexagon.bmp", "bursts\\octagon.bmp", "bursts\\star1.bmp",
                                     "bursts\\star2.bmp",   "bursts\\ring.bmp"};

void drawBackground() {
    Bitmap* back = nullptr;
    if (getImage("panels\\end_back.jpg", &back)) {
        screenBitmap.blit(*back, 0, 0);
    }
}

void launchFirework() {
    const int width = renderWidth;
    const int height = renderHeight;
    // Sets the wait for the next launch: a random draw of 0.5 gives 1.25 seconds.
    fireworkTimer = crtRandUnit() * 1.5f + 0.5f;
    const int image = crtRand() % 8;
    // The size checks avoid a modulo by zero when a dimension is 0.
    const int x = width > 0 ? crtRand() % width : 0;
    const int y = height > 0 ? crtRand() % height : 0;
    Bitmap* burst = nullptr;
    // A missing burst picture costs only the pixels; the thunder below still plays.
    if (getImage(BURST_IMAGES[image], &burst)) {
        explodeBitmap(debrisParticles, *burst, static_cast<float>(x), static_cast<float>(y), 0, 20, 1.5f, 2,
                      0, 0, 0, 0, 0, 0, 0, 0, 0, false);
    }
    const char* thunder = crtRand() % 2 == 0 ? "Slapthunder1.wav" : "Slapthunder2.wav";
    // Pans the sound towards the burst: at a width of 640, x = 0 gives -100 and the centre gives
    // 0.
    const int pan = static_cast<int>(static_cast<float>(x - width / 2) * 0.3125f);
    playSoundEffect(thunder, pan, 0, false, 100);
}

void drawVictoryPicture() {
    Bitmap* picture = nullptr;
    if (getImage("gui\\you_win.bmp", &picture)) {
        screenBitmap.blitKeyed(*picture, 50, (screenBitmap.height - picture->height) / 2, 0);
    }
}

// Draws the lines from y downwards, 20 pixels apart.
void drawLines(std::initializer_list<int> strings, int y) {
    for (int n : strings) {
        drawScreenText(1, languageTable.text(n).cStr(), scaleX(320), y, 0);
        y -= 20;
    }
}

void drawPage(int page) {
    const int top = scaleY(300);
    switch (page) {
    case 1:
        drawLines({469}, top);
        // Starting 40 below the heading leaves one line of 20 empty between them.
        drawLines({250, 470, 471, 472}, top - 40);
        break;
    case 2:
        drawLines({473, 474, 475, 476}, top);
        break;
    case 3:
        drawLines({477, 478, 476}, top);
        break;
    case 4:
        drawLines({479, 476}, top);
        break;
    case 5:
        drawLines({480}, top);
        break;
    case 6:
        drawLines({481, 482, 483}, top);
        break;
    case 7:
        drawLines({484, 485}, top);
        break;
    // Covers pages 0, 8 and 9; the leave page returns before drawPage is called.
    default:
        drawLines({467, 468}, top);
        break;
    }
}

} // namespace

void updateEndingScreen(float dt) {
    drawBackground();
    if (fireworkTimer < 0) {
        launchFirework();
    } else {
        fireworkTimer -= dt;
    }
    endingPageTimer -= dt;
    // The timer is set afresh rather than added to, so a long frame turns at most one page and the
    // equality test for the leave page cannot be skipped.
    if (endingPageTimer <= 0) {
        endingPageTimer = PAGE_SECONDS;
        endingPage += 1;
    }
    // The debris system is shared with the bonus texts, so gravity is raised only around the step
    // that reads it and then put back to 0.
    debrisParticles.gravity = FIREWORK_GRAVITY;
    updateBonusText(dt);
    debrisParticles.gravity = 0;
    drawVictoryPicture();
    if (endingPage == LEAVE_PAGE) {
        leaveGame();
        endingPage = 0;
        endingPageTimer = FIRST_PAGE_SECONDS;
        return;
    }
    drawPage(endingPage);
}
