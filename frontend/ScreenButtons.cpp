// The play screen's level-end and game-over buttons.
#include "frontend/GameApp.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "graphics/ScreenBitmaps.h"

namespace {

constexpr int PAGE_GAME_OVER = 6;
constexpr int PAGE_LEVEL_CLEARED = 7;
constexpr int LARGE_IMAGE = 2;

} // namespace

void GameApp::addButton(int id, int x, int y, int imageIndex, const String& caption) {
    hotSpots.add(id, x * renderWidth / 640, y * renderHeight / 480, imageIndex, caption);
}

// Each set is built once when its page first shows; the play screen's mouse dispatch handles
// the clicks (25 and 27 the play action, 26 the retry).
void GameApp::drawLevelEndButtons() {
    if (gameSession.levelEndState == LEVEL_LOST) {
        if (hotSpots.page != PAGE_GAME_OVER) {
            hotSpots.page = PAGE_GAME_OVER;
            hotSpots.clearButtons(16);
            addButton(26, 80, 400, LARGE_IMAGE, languageTable.text(565));
            addButton(27, 420, 400, LARGE_IMAGE, languageTable.text(89));
        }
    } else if (gameSession.levelEndState == LEVEL_CLEARED) {
        if (hotSpots.page != PAGE_LEVEL_CLEARED) {
            hotSpots.page = PAGE_LEVEL_CLEARED;
            hotSpots.clearButtons(16);
            addButton(25, 250, 400, LARGE_IMAGE, languageTable.text(149));
        }
    } else {
        return;
    }
    hotSpots.draw(&screenBitmap, fonts[3], mouse.x, mouse.y);
}
