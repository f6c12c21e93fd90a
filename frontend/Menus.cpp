// The menu tree of the title and pause screens: building the option pages, the mouse over
// them and the commands their entries run.
#include "frontend/Menus.h"

#include "frontend/GameApp.h"

// Will build the option pages, the key names and the button images; until the menu tree
// exists there are no pages, which is no failure.
bool GameApp::buildMenus() {
    return true;
}

// Will select the row under the pointer and run it on a click; until the menu tree exists
// there are no rows to hit.
void GameApp::handleMenuMouse(int, int, bool) {}

// Will run the command of the changed entry; until the menu tree exists no entry changes.
void onMenuCommand(OptionsMenu*, void*, int, int, const String&, OptionsEntry*) {}
