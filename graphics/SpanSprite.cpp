// The run-length glyph sprite.
#include "graphics/SpanSprite.h"

#include "graphics/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls visit(column, row, length) for every maximal run of the cut part that is not key
// colour.
template <typename Visit> void forEachRun(const Bitmap& source, const GlyphSprite::Cut& c, Visit visit) {
    // Runs end with their row, so pixels that touch across two rows are reported separately. An
    // empty cut makes no visit at all.
    for (int row = c.row0; row < c.row1; ++row) {
        int column = c.column0;
        while (column < c.column1) {
            if (c.at(source, column, row) == GlyphSprite::KEY_COLOUR) {
                ++column;
                continue;
            }
            const int start = column;
            // Stops at a key pixel or at the cut's right edge. A row of key, A, B, key, C starting
            // at column 0 gives the visits (1, row, 2) and (4, row, 1).
            while (column < c.column1 && c.at(source, column, row) != GlyphSprite::KEY_COLOUR) {
                ++column;
            }
            visit(start, row, column - start);
        }
    }
}

} // namespace

bool SpanSprite::build(const Bitmap* source, int x, int y, int w, int h) {
    Cut c;
    if (!cut(source, x, y, w, h, c)) {
        return false;
    }
    // Measured first, so the array is sized once.
    size_t size = 1;
    // One word for the run count, then three header words and the pixels per run: runs of 2 and 1
    // pixels need 1 + 5 + 4 = 10 words.
    forEachRun(*source, c, [&](int, int, int length) { size += 3 + static_cast<size_t>(length); });
    // The array is sized with an int, so a larger total is refused before the cast. Clearing on
    // failure leaves a count of 0, which draw takes as nothing to draw.
    if (size > static_cast<size_t>(INT32_MAX) || !words.setSize(static_cast<int>(size), false)) {
        words.clear();
        return false;
    }
    uint32_t* out = words.items;
    // A reference into the array, so the count is filled in while the runs are written behind it.
    // A glyph of key colour alone keeps the single word 0 and still succeeds.
    uint32_t& runs = *out++;
    runs = 0;
    forEachRun(*source, c, [&](int column, int row, int length) {
        *out++ = static_cast<uint32_t>(column);
        *out++ = static_cast<uint32_t>(row);
        *out++ = static_cast<uint32_t>(length);
        for (int i = column; i < column + length; ++i) {
            *out++ = c.at(*source, i, row);
        }
        ++runs;
    });
    return true;
}

void SpanSprite::draw(Bitmap& target, int x, int y, uint32_t) {
    if (words.count == 0 || target.pixels == nullptr) {
        return;
    }
    int left = 0, top = 0, right = 0, bottom = 0;
    target.getClip(left, top, right, bottom);
    const uint32_t* in = words.items;
    const uint32_t runs = *in++;
    for (uint32_t r = 0; r < runs; ++r) {
        // Widened to 64 bits so that a position far outside the target cannot overflow.
        const int64_t column = x + static_cast<int64_t>(in[0]);
        const int64_t row = y + static_cast<int64_t>(in[1]);
        const int64_t length = in[2];
        const uint32_t* runPixels = in + 3;
        in += 3 + length;
        // The read position has already moved past this run's pixels, so skipping here still lands
        // on the next header.
        if (row < top || row >= bottom) {
            continue;
        }
        // For a run at column 5 of length 10 and a clip of 8 to 12, from is 8 and to is 12: four
        // pixels are copied, starting at the run's fourth.
        const int64_t from = std::max<int64_t>(column, left);
        const int64_t to = std::min<int64_t>(column + length, right);
        if (from < to) {
            std::memcpy(target.pixels + static_cast<size_t>(row) * target.width + static_cast<size_t>(from),
                        runPixels + (from - column), static_cast<size_t>(to - from) * sizeof(uint32_t));
        }
    }
}
