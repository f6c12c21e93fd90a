// Forwarders from the play code to the game application.
#include "frontend/state/FrontEndServices.h"

// Will hand the effect to the application's sound front end, which applies the player's
// sound settings; until the application offers it, effects are silent.
void playSoundEffect(const char*, int, int, bool, int) {}
