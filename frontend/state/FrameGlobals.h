// Front-end globals the play code reads: what the screen frame measured.
#pragma once

// Frames per second measured by the screen frame; 0 until it has measured.
extern float currentFps;
