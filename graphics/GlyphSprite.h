// GlyphSprite: a cut-out of a colour-keyed image (a font glyph) pre-built into a form that is
// quick to draw. This base form holds nothing: it builds nothing and draws nothing.
#pragma once

#include <cstdint>

class Bitmap;

class GlyphSprite {
public:
    // The colour left out of the cut-out, the font image key.
    static constexpr uint32_t KEY_COLOUR = 0xFF00FF;

    GlyphSprite() = default;
    virtual ~GlyphSprite();
    GlyphSprite(const GlyphSprite&) = delete;
    GlyphSprite& operator=(const GlyphSprite&) = delete;

    // Cuts the rectangle (x, y, w, h) out of the source; a width or height of 0 means the
    // source's. Only the part inside the source is read; the rest counts as key colour. False
    // for a missing source or a source without pixels.
    virtual bool build(const Bitmap* source, int x, int y, int w, int h);
    // Draws the cut-out with its corner at (x, y). The alpha is not used by the pre-built
    // forms.
    virtual void draw(Bitmap& target, int x, int y, uint32_t alpha);

    // The rectangle of a build: its corner and size (zero sizes replaced by the source's),
    // and the part of it that lies inside the source, relative to the corner.
    struct Cut {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int column0 = 0;
        int row0 = 0;
        int column1 = 0;
        int row1 = 0;
        // The source pixel at (column, row) of the rectangle; only inside the cut part.
        uint32_t at(const Bitmap& source, int column, int row) const;
    };

protected:
    // False for a missing source or one without pixels.
    static bool cut(const Bitmap* source, int x, int y, int w, int h, Cut& out);
};
