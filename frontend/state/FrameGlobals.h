// Front-end globals the play code reads: what the screen frame measured.
#pragma once

#include <cstdint>

// Frames per second measured by the screen frame; 0 until it has measured.
extern float currentFps;
// Set for a play-screen frame on which the play step need not redraw outside the play field.
extern uint8_t partialFrame;
// The position of the last mouse event, client pixels.
extern int mouseX;
extern int mouseY;
