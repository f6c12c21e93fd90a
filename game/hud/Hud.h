// The HUD: the instruments of the play screen's frame around the playfield (tank LEDs,
// ammunition gauges, the live trophy, the bottom line, the floor-shield glow, the eye).
#pragma once

#include <cstdint>

// Draws the frame's instruments, in this order: the floor-shield glow, the eye, the tank
// percents, the brick blaster's hint, the bottom line (pause help line, level timers, message
// or web address, level file name), the LEDs, then advances the pulse and draws the ammunition
// gauges and the live trophy. t is the play time step; nothing on a playfield-only frame.
void drawHud(float t);
// The watching eye, while the bat's aim guide runs: its frame looks towards the height of the
// world's first ball.
void drawWatchingEye();

// The maker's web address the bottom line shows while no message is up: the web server's host
// as the build sets it (the run-time override of the web services does not change it).
extern const char* const MAKER_WEB_ADDRESS;

// The HUD's pulse: the phase runs 0..2 s in a loop on the play time step and the pulse is a
// triangle wave 0 -> 255 -> 0 over it (full power meters pulse with it).
extern float hudPulsePhase;
extern uint8_t hudPulse;
