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

// The play screen's key-down and key-up handling (launch, steering, the console and the
// developer keys), called by the front end for every key off the title and pause screens,
// also in the editor (which reads its keys from the key-down table). Both answer false.
bool onPlayKeyDown(int virtualKey);
bool onPlayKeyUp(int virtualKey);
