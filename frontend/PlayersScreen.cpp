// The players and packages screen.
#include "frontend/GameApp.h"

#include "frontend/state/GameSession.h"

// Will draw the players, the packages and their buttons, or take a click on them; until the
// players screen exists it shows its background only and a click does nothing.
void GameApp::playersScreen(bool click) {
    if (!click) {
        drawBackground();
    }
}

// Turning the editing off will also filter the edited name and rename the player with it.
void GameApp::setNameEditing(bool on) {
    if ((editingName != 0) == on)
        return;
    editingName = on ? 1 : 0;
    if (on) {
        nameEdit = gameSession.currentPlayerName;
    }
}
