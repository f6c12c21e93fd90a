// PixelFont: the glyph rows (3 bits each, top row first) and the text drawing.
#include "tools/contentpreview/PixelFont.h"

#include "graphics/Bitmap.h"

#include <cctype>

namespace preview {
namespace {

// Bit value 4 is the left column, 2 the middle and 1 the right. 'L' is {4, 4, 4, 4, 7}: four rows
// with only the left pixel set, then a full bottom row.
struct Glyph {
    char code;
    uint8_t rows[5];
};

constexpr Glyph GLYPHS[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {' ', {0, 0, 0, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}},
    {'\\', {4, 4, 2, 1, 1}}, {'/', {1, 1, 2, 4, 4}}, {'\'', {2, 2, 0, 0, 0}}, {':', {0, 2, 0, 2, 0}},
    {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}},
};
constexpr uint8_t UNKNOWN[5] = {7, 5, 5, 5, 7};

const uint8_t* rowsOf(char c) {
    // toupper is undefined for negative values other than EOF, so a char above 0x7F has to pass
    // through unsigned char first.
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : GLYPHS)
        if (g.code == up)
            return g.rows;
    return UNKNOWN;
}

} // namespace

void drawPixelText(Bitmap& target, int x, int y, std::string_view text, uint32_t colour) {
    for (char c : text) {
        const uint8_t* rows = rowsOf(c);
        for (int r = 0; r < GLYPH_HEIGHT; ++r)
            for (int b = 0; b < 3; ++b)
                if (rows[r] & (4 >> b)) {
                    const int px = x + b, py = y + r;
                    // Clipping is done per pixel, so a glyph that straddles an edge still shows
                    // the part inside.
                    if (px >= 0 && py >= 0 && px < target.width && py < target.height)
                        target.pixels[py * target.width + px] = colour;
                }
        // x is the by-value parameter reused as the pen position: three glyph columns plus one
        // empty column.
        x += GLYPH_ADVANCE;
    }
}

int pixelTextWidth(std::string_view text) {
    // The empty column after the last glyph is not counted: three characters take 3 * 4 - 1 = 11
    // pixels. Without the empty case the result would be -1.
    return text.empty() ? 0 : static_cast<int>(text.size()) * GLYPH_ADVANCE - 1;
}

} // namespace preview
