// Which keys are held on the play screen: one flag per Windows virtual-key code, set by the
// play screen's key handlers.
#pragma once

#include <cstdint>

extern uint8_t keyDownTable[256];

// Codes outside 0..255 read as not held.
bool isKeyDown(int vk);
// Codes outside 0..255 are not written.
void setKeyDown(int vk, bool down);
