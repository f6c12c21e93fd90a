// Keys of every screen, the key-map page and "controls.dat".
#include "frontend/GameApp.h"

#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "game/play/GameMode.h"

namespace {

int key(int action) {
    return keyBindings.actionKey(action);
}

} // namespace

// The help and full-screen keys and the back and minimise keys of the screens that exist; the
// screenshots, music keys, the option rows, the players screen's keys and the key-map page
// come with the rest of the key handling.
void GameApp::handleKey(int virtualKey) {
    if (virtualKey == key(14)) {
        showHelp();
        return;
    }
    if (virtualKey == key(13)) {
        gameSession.fullScreen = gameSession.fullScreen ? 0 : 1;
        return;
    }
    switch (screen) {
    case SCREEN_TITLE:
    case SCREEN_PAUSE:
        if (virtualKey == key(8)) {
            const int page = optionsMenu.currentCategory;
            if (page == 0) {
                quitGame();
            } else if (page == 5) {
                setScreen(SCREEN_PLAY);
            } else if (page == 1 || page == 6) {
                optionsMenu.selectCategory(screen == SCREEN_TITLE ? 0 : 5);
            }
            if (!quitting) {
                playSound("MENU.WAV", false, 0, false, 100);
            }
        }
        break;
    case SCREEN_PLAY:
        if (virtualKey == key(8) || virtualKey == key(10)) {
            if (virtualKey == key(8)) {
                setScreen(gameMode == MODE_EDITOR ? SCREEN_TITLE : SCREEN_PAUSE);
            } else {
                requestMinimize();
            }
            if (!quitting) {
                playSound("MENU.WAV", false, 0, false, 100);
            }
        }
        break;
    case SCREEN_INFO:
        setScreen(SCREEN_TITLE);
        break;
    default:
        break;
    }
}

// Will draw the key-map page and take its clicks; until the key handling exists the page is
// never shown (remapActive stays 0).
void GameApp::keyMapScreen(bool) {}

// Will load or save "controls.dat" in the data folder through the key bindings' own file
// layout; until the bindings can be moved through a stream, the defaults are used and
// nothing is written.
bool GameApp::loadSaveKeyBindings(bool) {
    return false;
}
