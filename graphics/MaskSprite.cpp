// The mask-and-image glyph sprite.
#include "graphics/MaskSprite.h"

namespace {

// ANDing a destination pixel with this keeps its 24 colour bits, and ORing the image's 0 adds
// nothing.
constexpr uint32_t KEEP = 0xFFFFFF;

} // namespace

bool MaskSprite::build(const Bitmap* source, int x, int y, int w, int h) {
    Cut c;
    if (!cut(source, x, y, w, h, c)) {
        return false;
    }
    // If either bitmap fails, both are released, so a mask never stays without its image.
    if (!mask.create(c.width, c.height) || !image.create(c.width, c.height)) {
        mask.release();
        image.release();
        return false;
    }
    // Pixels outside the cut's row and column range are never visited below and stay see-through.
    mask.fill(KEEP);
    image.fill(0);
    for (int row = c.row0; row < c.row1; ++row) {
        for (int column = c.column0; column < c.column1; ++column) {
            const uint32_t colour = c.at(*source, column, row);
            if (colour != KEY_COLOUR) {
                const size_t i = static_cast<size_t>(row) * c.width + static_cast<size_t>(column);
                mask.pixels[i] = 0;
                image.pixels[i] = colour;
            }
        }
    }
    return true;
}

// The alpha is ignored: a pixel is either kept or replaced outright.
void MaskSprite::draw(Bitmap& target, int x, int y, uint32_t) {
    target.blitMaskOr(image, mask, x, y);
}
