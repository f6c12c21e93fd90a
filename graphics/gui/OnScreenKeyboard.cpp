// The on-screen keyboard's hit test.
#include "graphics/gui/OnScreenKeyboard.h"

#include "graphics/Bitmap.h"

namespace {

constexpr int ROW_HEIGHT = 17;
constexpr int ROWS = 5;
constexpr int MARKER_LINE[ROWS] = {1, 18, 34, 50, 66};

// The characters of each row by key, unshifted and shifted.
constexpr const char* KEYS[ROWS][2] = {
    {" 1234567890-=", " !@#$%^&*()_+"}, {" qwertyuiop[]", " QWERTYUIOP{}"}, {" asdfghjkl;'", " ASDFGHJKL:\""},
    {" zxcvbnm,./", " ZXCVBNM<>?"},     {"  `\\     ", "  ~|     "},
};
// The keys of each row that give characters.
constexpr int FIRST_KEY[ROWS] = {1, 1, 1, 1, 2};
constexpr int LAST_KEY[ROWS] = {12, 12, 11, 10, 4};

constexpr int SHIFT_ROW = 2;
constexpr int SHIFT_KEY = 0;
constexpr int BACKSPACE_ROW = 0;
constexpr int BACKSPACE_KEY = 13;

// The index of the key of the marker line that holds column a.
int keyAt(const Bitmap& keyboard, int line, int a) {
    int key = 0;
    int border = 0;
    for (;;) {
        int next = border + 1;
        while (next < keyboard.width && keyboard.getPixel(next, line) != 0) {
            ++next;
        }
        if (a < next || next >= keyboard.width) {
            return key;
        }
        border = next;
        ++key;
    }
}

} // namespace

int OnScreenKeyboard::hitKey(int px, int py, const Bitmap* keyboard) {
    if (keyboard == nullptr) {
        return -1;
    }
    const int a = px - x;
    const int b = py - y;
    if (a < 0 || b < 0 || a >= keyboard->width || b >= keyboard->height) {
        return -1;
    }
    const int row = b / ROW_HEIGHT;
    if (row >= ROWS) {
        return -1;
    }
    const int key = keyAt(*keyboard, MARKER_LINE[row], a);
    if (row == SHIFT_ROW && key == SHIFT_KEY) {
        shifted = shifted != 0 ? 0 : 1;
        return -1;
    }
    if (row == BACKSPACE_ROW && key == BACKSPACE_KEY) {
        return BACKSPACE;
    }
    if (key < FIRST_KEY[row] || key > LAST_KEY[row]) {
        return -1;
    }
    return static_cast<unsigned char>(KEYS[row][shifted != 0 ? 1 : 0][key]);
}
