// SpanSprite: a glyph kept as its horizontal runs of opaque pixels.
#pragma once

#include "framework/DynArray.h"
#include "graphics/GlyphSprite.h"

class SpanSprite : public GlyphSprite {
public:
    // Every maximal run of a row that is not key colour becomes one run.
    bool build(const Bitmap* source, int x, int y, int w, int h) override;
    // Copies each run's pixels; pixels outside the target's clip rectangle are left out.
    void draw(Bitmap& target, int x, int y, uint32_t alpha) override;

    // The number of runs, then per run its column and row (relative to the rectangle's
    // corner) and its length, followed by its pixels.
    DynArray<uint32_t> words;
};
