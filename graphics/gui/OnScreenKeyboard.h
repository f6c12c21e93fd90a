// OnScreenKeyboard: the hit test of a keyboard picture. The picture marks the key borders of
// each of its five rows in one marker line: a run of non-zero pixels ends a key, and every
// further zero pixel starts a new one.
#pragma once

#include <cstdint>

class Bitmap;

class OnScreenKeyboard {
public:
    static constexpr int BACKSPACE = 8;

    // The character of the key under the point (the keyboard's corner at x, y), BACKSPACE,
    // or -1 for none. The shift key toggles shifted and gives -1.
    int hitKey(int px, int py, const Bitmap* keyboard);

    uint8_t shifted = 0;
    int32_t x = 0;
    int32_t y = 0;
};
