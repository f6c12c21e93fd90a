// The keyboard as Windows virtual-key codes: the program's key bindings and stored files use
// those numbers, so every SDL key is turned into the code Windows would give it.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>

// The virtual key of an SDL key (keycode, scancode and modifier state as SDL reports them),
// or 0 for a key that has none. Letters follow the keyboard layout (by keycode); digits and
// every other key follow their position (by scancode), so the digit row gives '0'..'9' on
// any layout. Left and right modifiers share one code: Shift 0x10, Control 0x11, Alt 0x12.
int virtualKeyFromSdl(int32_t keycode, int32_t scancode, uint16_t modifiers);

// The message a key press or release becomes: WM_SYSKEYDOWN/UP for Alt combinations
// (Alt without Control), the Alt key itself and F10, else WM_KEYDOWN/UP. AltGr counts as
// Control+Alt, as on Windows, so characters typed with it are not system keys.
UINT keyMessageFor(bool down, int virtualKey, uint16_t modifiers);
