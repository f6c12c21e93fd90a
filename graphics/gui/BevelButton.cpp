// The bevelled button.
#include "graphics/gui/BevelButton.h"

#include "framework/Rect.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"

namespace {

constexpr uint32_t FACE = 0x404040;
constexpr uint32_t LIGHT = 0x606060;
constexpr uint32_t DARK = 0x202020;
constexpr uint32_t HIGHLIGHT = 0x808080;
constexpr uint32_t OPAQUE = 255;
constexpr uint32_t HALF = 128;

} // namespace

// Works from the inside out, and the order matters: the corner pixels overwrite the ends of the
// edge lines, and the shade for a disabled button goes over everything else.
void drawBevelButton(Bitmap& target, BitmapFont* font, int x, int y, int width, int height, const char* label,
                     bool disabled) {
    const int right = x + width;
    const int bottom = y + height;
    target.fillRect(x + 2, y + 2, right - 2, bottom - 2, FACE, OPAQUE);
    target.hLine(y + 1, x + 1, right - 1, LIGHT, OPAQUE);
    target.vLine(x + 1, y + 1, bottom - 1, LIGHT, OPAQUE);
    target.hLine(bottom - 2, x + 1, right - 1, DARK, OPAQUE);
    target.vLine(right - 2, y + 1, bottom - 1, DARK, OPAQUE);
    // The light edges meet here and get a brighter pixel. The two corners where light meets dark
    // take the face colour, and the one where the dark edges meet is black.
    target.setPixel(x + 1, y + 1, HIGHLIGHT);
    target.setPixel(right - 2, y + 1, FACE);
    target.setPixel(x + 1, bottom - 2, FACE);
    target.setPixel(right - 2, bottom - 2, 0);
    target.frameRect(x, y, right, bottom, 0, OPAQUE);
    if (font != nullptr) {
        // Centres one text line vertically: a height of 20 and a line height of 12 put the text 4
        // pixels down. Without a font the button is drawn unlabelled.
        font->drawTextTo(&target, x + width / 2, y + (height - font->lineHeight()) / 2, TEXT_CENTRE, label);
    }
    // Black at alpha 128 covers the outline and the label too, so it has to come last.
    if (disabled) {
        target.fillRect(x, y, right, bottom, 0, HALF);
    }
}

void drawBevelButtonRect(Bitmap& target, BitmapFont* font, const Rect& rect, const char* label,
                         bool disabled) {
    drawBevelButton(target, font, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, label,
                    disabled);
}
