// Play-screen key state.
#include "game/play/PlayKeys.h"

uint8_t launchHeld = 0;
float autoFireTimer = 0.0f;

uint8_t leftMouseHeld = 0;
uint8_t rightMouseHeld = 0;

// Will launch, steer and fire by the key bindings and run the console and developer keys;
// until the play screen takes keys, keys only reach the front end's own handling.
void onPlayKeyDown(int) {}
void onPlayKeyUp(int) {}
