// The ending screen.
#include "game/hud/EndingScreen.h"

// Will animate and draw the ending screen; until it exists the frame shows nothing new.
void updateEndingScreen(float) {}
