// Pause help and the debug overlay.
#include "game/play/PauseHelp.h"

// Will open a tooltip box for what the mouse rests on; until then pausing explains nothing.
void drawPauseHelp() {}

// Will draw the overlay when it is switched on; until then nothing is drawn.
void drawDebugStatistics() {}
