// The play screen's key-down flags.
#include "game/play/KeyDownTable.h"

// Both functions check the range first, so code 256 never reaches the array.
uint8_t keyDownTable[256] = {};

bool isKeyDown(int vk) {
    return vk >= 0 && vk <= 255 && keyDownTable[vk] != 0;
}

void setKeyDown(int vk, bool down) {
    if (vk >= 0 && vk <= 255)
        keyDownTable[vk] = down ? 1 : 0;
}
