// The help page: the play screen pauses, the help document opens in the user's browser and
// the game window makes way for it.
#include "frontend/GameApp.h"

#include "framework/InputHelpers.h"
#include "framework/MessageBoxStyles.h"
#include "frontend/ShellOpen.h"
#include "frontend/state/LanguageTable.h"
#include "platform/MessageBox.h"

void GameApp::showHelp() {
    if (screen == SCREEN_PLAY) {
        setScreen(SCREEN_PAUSE);
    }
    if (shellOpen(gameWindow, "help.html", SW_SHOWNORMAL, true) <= 32) {
        MessageBoxA(gameWindow, languageTable.text(246).cStr(), languageTable.text(247).cStr(),
                    MB_STYLE_DEFAULT | MB_ICONHAND);
    }
    requestMinimize();
}
