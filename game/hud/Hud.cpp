// The HUD.
#include "game/hud/Hud.h"

// Will draw the LEDs, gauges, trophy, bottom line, shield glow and eye; until they exist the
// frame shows no instruments.
void drawHud(float) {}
