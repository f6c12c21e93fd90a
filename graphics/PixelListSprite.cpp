// The pixel-list glyph sprite.
#include "graphics/PixelListSprite.h"

#include "graphics/Bitmap.h"

#include <algorithm>

// Turns a rectangle of a bitmap into two parallel lists, so that drawing visits only the pixels
// that are not key colour. draw replays what build left in the lists, and writes nothing while
// they are empty.
PixelListSprite::PixelListSprite() {
    positions.growBy = 6;
    colours.growBy = 6;
}

bool PixelListSprite::build(const Bitmap* source, int x, int y, int w, int h) {
    Cut c;
    // A failed cut returns before the lists are cleared, so the previous glyph stays drawable.
    if (!cut(source, x, y, w, h, c)) {
        return false;
    }
    positions.clear();
    colours.clear();
    maxColumn = minColumn = maxRow = minRow = 0;
    // Counting first lets both lists be sized before filling: 3 opaque pixels need 6 positions and
    // 3 colours.
    int opaque = 0;
    for (int row = c.row0; row < c.row1; ++row) {
        for (int column = c.column0; column < c.column1; ++column) {
            opaque += c.at(*source, column, row) != KEY_COLOUR ? 1 : 0;
        }
    }
    // Positions are kept in 16 bits.
    if (c.column1 > UINT16_MAX + 1 || c.row1 > UINT16_MAX + 1 || opaque > INT32_MAX / 2 ||
        !positions.setCapacity(2 * opaque, false) || !colours.setCapacity(opaque, false)) {
        // Unlike a failed cut, this leaves an empty glyph with a zero box.
        positions.clear();
        colours.clear();
        return false;
    }
    for (int row = c.row0; row < c.row1; ++row) {
        for (int column = c.column0; column < c.column1; ++column) {
            const uint32_t colour = c.at(*source, column, row);
            if (colour == KEY_COLOUR) {
                continue;
            }
            positions.append(static_cast<uint16_t>(column));
            positions.append(static_cast<uint16_t>(row));
            colours.append(colour);
        }
    }
    // The first pair seeds the box, since minima starting at 0 would never rise: (2, 5) and (4, 1)
    // give columns 2 to 4, rows 1 to 5.
    for (int i = 0; i < colours.count; ++i) {
        const int column = *positions.at(2 * i);
        const int row = *positions.at(2 * i + 1);
        maxColumn = i == 0 ? column : std::max(maxColumn, column);
        minColumn = i == 0 ? column : std::min(minColumn, column);
        maxRow = i == 0 ? row : std::max(maxRow, row);
        minRow = i == 0 ? row : std::min(minRow, row);
    }
    return true;
}

void PixelListSprite::draw(Bitmap& target, int x, int y, uint32_t) {
    for (int i = 0; i < colours.count; ++i) {
        // setPixel leaves out what lies outside the clip rectangle.
        target.setPixel(x + *positions.at(2 * i), y + *positions.at(2 * i + 1), *colours.at(i));
    }
}
