// Play-screen key state.
#include "game/PlayKeys.h"

uint8_t launchHeld = 0;
float autoFireTimer = 0.0f;

uint8_t leftMouseHeld = 0;
uint8_t rightMouseHeld = 0;
