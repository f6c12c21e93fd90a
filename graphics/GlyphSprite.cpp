// The base glyph sprite and the rectangle of a build.
#include "graphics/GlyphSprite.h"

#include "graphics/Bitmap.h"

#include <algorithm>

GlyphSprite::~GlyphSprite() = default;

bool GlyphSprite::build(const Bitmap*, int, int, int, int) {
    return false;
}

void GlyphSprite::draw(Bitmap&, int, int, uint32_t) {}

bool GlyphSprite::cut(const Bitmap* source, int x, int y, int w, int h, Cut& out) {
    if (source == nullptr || source->pixels == nullptr) {
        return false;
    }
    out.x = x;
    out.y = y;
    // A negative size becomes 0, as std::clamp below needs an upper bound no smaller than its
    // lower one.
    out.width = w == 0 ? source->width : std::max(w, 0);
    out.height = h == 0 ? source->height : std::max(h, 0);
    // In 64 bits: a corner far outside must not overflow the sums.
    const auto clampTo = [](int64_t v, int64_t lo, int64_t hi) {
        return static_cast<int>(std::clamp(v, lo, hi));
    };
    // With a source 100 wide and w 20, x = -5 gives columns 5 to 20 and x = 90 gives 0 to 10, the
    // end exclusive.
    out.column0 = clampTo(-static_cast<int64_t>(x), 0, out.width);
    out.row0 = clampTo(-static_cast<int64_t>(y), 0, out.height);
    // Starting from column0 leaves a rectangle wholly outside empty, not reversed.
    out.column1 = clampTo(static_cast<int64_t>(source->width) - x, out.column0, out.width);
    out.row1 = clampTo(static_cast<int64_t>(source->height) - y, out.row0, out.height);
    return true;
}

uint32_t GlyphSprite::Cut::at(const Bitmap& source, int column, int row) const {
    // Outside the cut part a negative sum would turn into a huge index.
    return source.pixels[static_cast<size_t>(y + row) * source.width + static_cast<size_t>(x + column)];
}
