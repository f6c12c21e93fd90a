// The HUD: the instruments of the play screen's frame around the playfield (tank LEDs,
// ammunition gauges, the live trophy, the bottom line, the floor-shield glow, the eye).
#pragma once

// Draws the frame's instruments; t is the play time step.
void drawHud(float t);
