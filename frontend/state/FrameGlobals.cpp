// Front-end globals read by the play code.
#include "frontend/state/FrameGlobals.h"

float currentFps = 0.0f;
uint8_t partialFrame = 0;
int mouseX = 0;
int mouseY = 0;
