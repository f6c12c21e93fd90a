// The ending screen.
#include "game/EndingScreen.h"

// Will animate and draw the ending screen; until it exists the frame shows nothing new.
void updateEndingScreen(float) {}
