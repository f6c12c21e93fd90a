// Play-screen keys: the launch control's held state and the auto-fire clock.
#pragma once

#include <cstdint>

// The launch control is held (auto-fire).
extern uint8_t launchHeld;
// Seconds since the last automatic shot.
extern float autoFireTimer;

// The mouse buttons held on the play screen.
extern uint8_t leftMouseHeld;
extern uint8_t rightMouseHeld;
