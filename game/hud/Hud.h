// The HUD: the instruments of the play screen's frame around the playfield (tank LEDs,
// ammunition gauges, the live trophy, the bottom line, the floor-shield glow, the eye).
#pragma once

#include <cstdint>

// Draws the frame's instruments; t is the play time step.
void drawHud(float t);

// The HUD's pulse: the phase runs 0..2 s in a loop on the play time step and the pulse is a
// triangle wave 0 -> 255 -> 0 over it (full power meters pulse with it).
extern float hudPulsePhase;
extern uint8_t hudPulse;
