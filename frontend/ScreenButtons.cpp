// The play screen's level-end and game-over buttons.
#include "frontend/GameApp.h"

// Will place and draw the continue, retry and game-over buttons while a level is over; until
// the screen buttons exist, none are shown and the play screen's own mouse handling decides.
void GameApp::drawLevelEndButtons() {}
