// A message-box queue set up for tests that queue boxes without the front end's start-up:
// a small synthetic font and no skins, so boxes are queued and laid out (frames draw nothing).
// Only for suites that link the graphics library.
#pragma once

#include "graphics/BitmapFont.h"
#include "graphics/gui/MessageBoxQueue.h"

namespace testsupport {

// A font of the 224 glyphs of codes 32..255, each `glyphWidth` pixels wide and `cellHeight`
// rows high, in one ink colour on black (the space is blank).
inline bool makeBlockFont(BitmapFont& font, int glyphWidth, int cellHeight, uint32_t ink) {
    const int width = BitmapFont::GLYPH_ROOM * (glyphWidth + 1) - 1;
    if (!font.image.create(width, cellHeight + 1)) {
        return false;
    }
    font.image.fill(0);
    for (int glyph = 0; glyph < BitmapFont::GLYPH_ROOM; ++glyph) {
        for (int c = 0; c < glyphWidth; ++c) {
            const int x = glyph * (glyphWidth + 1) + c;
            font.image.pixels[x] = BitmapFont::MARKER_COLOUR;
            for (int y = 1; y <= cellHeight && glyph != 0; ++y) {
                font.image.pixels[y * width + x] = ink;
            }
        }
    }
    return font.buildGlyphTable();
}

// Inits the queue with a shared block font (glyphs 4 x 8, line height 8).
inline bool initMessageBoxQueue(MessageBoxQueue& queue) {
    static BitmapFont font;
    if (font.image.pixels == nullptr && !makeBlockFont(font, 4, 8, 0xFFFFFF)) {
        return false;
    }
    return queue.init(&font, nullptr, nullptr, nullptr, nullptr, 80, 480, 8);
}

// Empties the queue and forgets its font and skins, as before init: for tests whose game
// application (which owns the font) or image cache is gone when they end.
inline void detachMessageBoxQueue(MessageBoxQueue& queue) {
    queue.clear();
    queue.font = nullptr;
    queue.frameSkin = queue.buttonSkin = queue.tabUp = queue.tabDown = nullptr;
}

} // namespace testsupport
