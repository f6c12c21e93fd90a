// PixelListSprite: a glyph kept as the list of its opaque pixels with their colours.
#pragma once

#include "framework/DynArray.h"
#include "graphics/GlyphSprite.h"

class PixelListSprite : public GlyphSprite {
public:
    PixelListSprite();

    // Every pixel that is not key colour adds its position (relative to the rectangle's
    // corner) and colour; false when the lists cannot be sized.
    bool build(const Bitmap* source, int x, int y, int w, int h) override;
    // Writes each colour; pixels outside the target's clip rectangle are left out.
    void draw(Bitmap& target, int x, int y, uint32_t alpha) override;

    // Column, row pairs.
    DynArray<uint16_t> positions;
    DynArray<uint32_t> colours;
    // The bounding box of the pairs (all 0 while there are none).
    int32_t maxColumn = 0;
    int32_t minColumn = 0;
    int32_t maxRow = 0;
    int32_t minRow = 0;
};
