// The SDL -> Windows virtual-key table and the choice between key and system-key messages.
#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The keycode depends on the keyboard layout and the scancode names the physical position; a row
// gives both so that the table can show which of them decides.
struct KeyCase {
    const char* name;
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    uint16_t modifiers;
    // For letters and digits the Windows code equals the upper-case ASCII character, hence 'A' or
    // '1'; 0 means that no virtual key exists.
    int expected;
};

// Latin letters follow the layout: SDLK_a at the Q position gives 'A'. A keycode without a Latin
// meaning falls back on its position, so 0x0444 at the A position gives 'A' and 0xDF at the US
// minus gives VK_OEM_MINUS. The digit row goes by position too: an AZERTY ampersand there is '1'.
// Left and right modifier keys share one code. Num Lock matters for the keypad digits and point:
// keypad 0 is 0x60 with it and VK_INSERT without.
const KeyCase KEY_CASES[] = {
    {"letter a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 'A'},
    {"shifted letter", SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT, 'Z'},
    {"AZERTY a at the Q position", SDLK_a, SDL_SCANCODE_Q, KMOD_NONE, 'A'},
    {"AZERTY m at the US semicolon", SDLK_m, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 'M'},
    {"AZERTY comma at the US M", SDLK_COMMA, SDL_SCANCODE_M, KMOD_NONE, VK_OEM_COMMA},
    {"Cyrillic letter keeps its position", 0x0444, SDL_SCANCODE_A, KMOD_NONE, 'A'},
    {"digit 1", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, '1'},
    {"AZERTY ampersand on the digit row", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE, '1'},
    {"digit 0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, '0'},
    {"digit 9", SDLK_9, SDL_SCANCODE_9, KMOD_NONE, '9'},
    {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, VK_SHIFT},
    {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, VK_SHIFT},
    {"left control", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, VK_CONTROL},
    {"right control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, VK_CONTROL},
    {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, VK_MENU},
    {"right alt", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, VK_MENU},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 0x70},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, 0x79},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 0x7B},
    {"F13", SDLK_F13, SDL_SCANCODE_F13, KMOD_NONE, 0x7C},
    {"F24", SDLK_F24, SDL_SCANCODE_F24, KMOD_NONE, 0x87},
    {"keypad 0 with Num Lock", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 0x60},
    {"keypad 0 without Num Lock", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, VK_INSERT},
    {"keypad 9 with Num Lock", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NUM, 0x69},
    {"keypad 5 without Num Lock", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, VK_CLEAR},
    {"keypad point without Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, VK_DELETE},
    {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, VK_RETURN},
    {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, VK_ADD},
    {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 0x25},
    {"down arrow", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 0x28},
    {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 0x22},
    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, 0x2E},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 0x20},
    {"return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 0x0D},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x1B},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x08},
    {"caps lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, 0x14},
    {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, VK_OEM_1},
    {"grave", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_NONE, VK_OEM_3},
    {"German sharp s at the US minus", 0xDF, SDL_SCANCODE_MINUS, KMOD_NONE, VK_OEM_MINUS},
    {"non-US backslash", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE, VK_OEM_102},
    {"unknown key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE, 0},
};

TEST(VirtualKeys, TableOfKeys) {
    for (const KeyCase& c : KEY_CASES) {
        EXPECT_EQ(virtualKeyFromSdl(c.keycode, c.scancode, c.modifiers), c.expected) << c.name;
    }
}

// Pairs the press and release messages for one key under the same modifier state, since both have
// to fall on the same side of the key and system-key split.
struct MessageCase {
    const char* name;
    int virtualKey;
    uint16_t modifiers;
    UINT down;
    UINT up;
};

// Alt turns a key into a system key, but not when Ctrl is held as well or when KMOD_MODE marks
// AltGr, because those combinations type characters. F10 and Alt are system keys by themselves.
// The "Alt released" row matters because the modifier state may already be clear when Alt comes
// up, and the release must still be WM_SYSKEYUP.
const MessageCase MESSAGE_CASES[] = {
    {"plain letter", 'A', KMOD_NONE, WM_KEYDOWN, WM_KEYUP},
    {"F10 is a system key", VK_F10, KMOD_NONE, WM_SYSKEYDOWN, WM_SYSKEYUP},
    {"Alt+F4", VK_F4, KMOD_LALT, WM_SYSKEYDOWN, WM_SYSKEYUP},
    {"Alt alone", VK_MENU, KMOD_LALT, WM_SYSKEYDOWN, WM_SYSKEYUP},
    {"Alt released", VK_MENU, KMOD_NONE, WM_SYSKEYDOWN, WM_SYSKEYUP},
    {"Ctrl+Alt+E", 'E', KMOD_LCTRL | KMOD_LALT, WM_KEYDOWN, WM_KEYUP},
    {"AltGr+E", 'E', KMOD_MODE, WM_KEYDOWN, WM_KEYUP},
    {"Shift+F4", VK_F4, KMOD_LSHIFT, WM_KEYDOWN, WM_KEYUP},
};

// The first argument tells press from release; each row is tried both ways.
TEST(VirtualKeys, SystemKeyMessages) {
    for (const MessageCase& c : MESSAGE_CASES) {
        EXPECT_EQ(keyMessageFor(true, c.virtualKey, c.modifiers), c.down) << c.name;
        EXPECT_EQ(keyMessageFor(false, c.virtualKey, c.modifiers), c.up) << c.name;
    }
}

} // namespace
