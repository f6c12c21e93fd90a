// MaskSprite: a glyph kept as a mask and an image, drawn as (destination AND mask) OR image.
#pragma once

#include "graphics/Bitmap.h"
#include "graphics/GlyphSprite.h"

class MaskSprite : public GlyphSprite {
public:
    // Both Bitmaps take the rectangle's size: under key pixels the mask is white and the
    // image black, under the others the mask is black and the image the source colour.
    // False when a Bitmap cannot be created.
    bool build(const Bitmap* source, int x, int y, int w, int h) override;
    void draw(Bitmap& target, int x, int y, uint32_t alpha) override;

    Bitmap mask;
    Bitmap image;
};
