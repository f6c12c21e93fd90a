// Front-end globals read by the play code.
#include "frontend/state/FrameGlobals.h"

float currentFps = 0.0f;
uint8_t partialFrame = 0;
