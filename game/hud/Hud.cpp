// The HUD.
#include "game/hud/Hud.h"

float hudPulsePhase = 0;
uint8_t hudPulse = 0;

// Will draw the LEDs, gauges, trophy, bottom line, shield glow and eye and advance the pulse;
// until they exist the frame shows no instruments.
void drawHud(float) {}
