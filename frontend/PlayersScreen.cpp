// The players and packages screen.
#include "frontend/GameApp.h"

// Will draw the players, the packages and their buttons, or take a click on them; until the
// players screen exists it shows its background only and a click does nothing.
void GameApp::playersScreen(bool click) {
    if (!click) {
        drawBackground();
    }
}
