// The SDL -> Windows virtual-key table.
#include "platform/VirtualKeys.h"

#include <SDL.h>

namespace {

// Handles the keypad keys whose code depends on Num Lock. It returns 0 for the rest; the keypad
// operators and Enter are found later by otherKey.
int keypadKey(SDL_Scancode sc, bool numLock) {
    // Indexed by the keypad digit, so entry 7 is VK_HOME.
    static constexpr int NAVIGATION[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                           VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
    int digit = -1;
    if (sc == SDL_SCANCODE_KP_0) {
        digit = 0;
    } else if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        // SDL places keypad 0 after keypad 9, so 0 is tested on its own and 1 to 9 are computed as
        // a run.
        digit = sc - SDL_SCANCODE_KP_1 + 1;
    }
    if (digit >= 0) {
        // Keypad 7 gives 0x60 + 7 = 0x67 with Num Lock on and VK_HOME with it off.
        return numLock ? VK_NUMPAD0 + digit : NAVIGATION[digit];
    }
    if (sc == SDL_SCANCODE_KP_PERIOD) {
        return numLock ? VK_DECIMAL : VK_DELETE;
    }
    return 0;
}

// Punctuation by its US-layout position.
int punctuationKey(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_SEMICOLON:
        return VK_OEM_1;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
        return VK_OEM_2;
    case SDL_SCANCODE_GRAVE:
        return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET:
        return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH:
        return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE:
        return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return VK_OEM_102;
    // Shares VK_OEM_5 with the US backslash position, so key bindings cannot tell the two apart.
    case SDL_SCANCODE_NONUSHASH:
        return VK_OEM_5;
    default:
        return 0;
    }
}

// Punctuation by the character a letter-position key types on layouts such as AZERTY.
int punctuationKeyForCharacter(int32_t keycode) {
    // A character not listed gives 0, and virtualKeyFromSdl returns that as its final answer
    // without trying the key's position.
    switch (keycode) {
    case ';':
        return VK_OEM_1;
    case '=':
        return VK_OEM_PLUS;
    case ',':
        return VK_OEM_COMMA;
    case '-':
        return VK_OEM_MINUS;
    case '.':
        return VK_OEM_PERIOD;
    case '/':
        return VK_OEM_2;
    case '`':
        return VK_OEM_3;
    case '[':
        return VK_OEM_4;
    case '\\':
        return VK_OEM_5;
    case ']':
        return VK_OEM_6;
    case '\'':
        return VK_OEM_7;
    default:
        return 0;
    }
}

// The last lookup in the chain: 0 from here means the key has no virtual key, and translateKey
// then posts no message.
int otherKey(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VK_MENU;
    case SDL_SCANCODE_LGUI:
        return VK_LWIN;
    case SDL_SCANCODE_RGUI:
        return VK_RWIN;
    case SDL_SCANCODE_APPLICATION:
        return VK_APPS;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    // Keypad Enter gives the same code as the main Enter key, and the lParam built by translateKey
    // does not distinguish them either.
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_CAPSLOCK:
        return VK_CAPITAL;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK:
        return VK_SCROLL;
    case SDL_SCANCODE_PAUSE:
        return VK_PAUSE;
    case SDL_SCANCODE_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDL_SCANCODE_INSERT:
        return VK_INSERT;
    case SDL_SCANCODE_DELETE:
        return VK_DELETE;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_PAGEUP:
        return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_NEXT;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
        return VK_ADD;
    case SDL_SCANCODE_KP_MINUS:
        return VK_SUBTRACT;
    case SDL_SCANCODE_KP_DIVIDE:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

} // namespace

int virtualKeyFromSdl(int32_t keycode, int32_t scancode, uint16_t modifiers) {
    // Letters come first so that the layout wins over the position: the key at the US Q position
    // types 'a' on AZERTY and gives 'A' (0x41).
    if (keycode >= 'a' && keycode <= 'z') {
        return keycode - 'a' + 'A';
    }
    auto sc = static_cast<SDL_Scancode>(scancode);
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // A letter position that types something else: punctuation by what it types, and
        // layouts without Latin letters (keycodes beyond ASCII) keep the position's letter.
        if (keycode >= 0x80 && !(keycode & SDLK_SCANCODE_MASK)) {
            // On a Russian layout the key at position A reports U+0444, which is beyond ASCII, and
            // so gives 'A'. The mask test keeps out keycodes that SDL derives from a scancode
            // instead of a character.
            return 'A' + (sc - SDL_SCANCODE_A);
        }
        // On AZERTY the key at the US M position types a comma and gives VK_OEM_COMMA.
        return punctuationKeyForCharacter(keycode);
    }
    // SDL orders the digit row 1 to 9 and then 0, the reverse of ASCII at that end, so 0 needs its
    // own test below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        return '1' + (sc - SDL_SCANCODE_1);
    }
    if (sc == SDL_SCANCODE_0) {
        return '0';
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        return VK_F1 + (sc - SDL_SCANCODE_F1);
    }
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) {
        // F13 to F24 are a separate run of scancodes in SDL but follow F12 directly in Windows:
        // F24 gives 0x70 + 12 + 11 = 0x87.
        return VK_F1 + 12 + (sc - SDL_SCANCODE_F13);
    }
    // No virtual key has the value 0, so 0 can mean "not mine, try the next lookup".
    if (int vk = keypadKey(sc, (modifiers & KMOD_NUM) != 0)) {
        return vk;
    }
    if (int vk = punctuationKey(sc)) {
        return vk;
    }
    return otherKey(sc);
}

UINT keyMessageFor(bool down, int virtualKey, uint16_t modifiers) {
    bool controlHeld = (modifiers & (KMOD_CTRL | KMOD_MODE)) != 0;
    bool altHeld = (modifiers & KMOD_ALT) != 0;
    // Alt+F4 is a system key, Control+Alt+F4 is not, and F10 is one even with Control held.
    // Testing VK_MENU itself keeps the release of Alt a system key when the modifiers no longer
    // contain Alt.
    bool system = virtualKey == VK_F10 || ((altHeld || virtualKey == VK_MENU) && !controlHeld);
    if (system) {
        return down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    return down ? WM_KEYDOWN : WM_KEYUP;
}
