// TextStyle: how a bitmap font draws its glyphs (mode, drop shadow, colours, texture), and
// the draw modes and flags of the text operations.
#pragma once

#include <cstdint>

class Bitmap;

// Draw modes. Unscoped: the style holds the mode as a plain word and any other value is
// legal (it draws nothing).
enum TextDrawMode : int32_t {
    TEXT_KEYED = 0,      // the cell is copied, 0xFF00FF transparent
    TEXT_SILHOUETTE = 1, // the blue channel is the coverage of the text colour
    TEXT_TEXTURED = 2,   // the blue channel is the coverage of a texture of the font image's size
    TEXT_OPAQUE = 3,     // the cell is copied as it is
};

// Flags of the drawing operations.
enum TextFlags : int32_t {
    TEXT_CENTRE = 1,  // x is the centre of the text
    TEXT_RIGHT = 2,   // x is the right edge of the text
    TEXT_MEASURE = 4, // nothing is drawn, only measured
};

// Seven fields, copied whole by callers that save and restore a font's style.
struct TextStyle {
    int32_t drawMode = TEXT_KEYED;
    // Non-zero: the shadow is drawn (a byte kept in a word).
    uint32_t shadow = 0;
    int32_t shadowDx = 1;
    int32_t shadowDy = 1;
    uint32_t shadowColour = 0;
    uint32_t textColour = 0xFFFFFF;
    const Bitmap* texture = nullptr;
};
