// Bitmap: spans, Bresenham lines, rectangle outlines, single pixels and the neighbour passes
// (flood marking and outlines).
#include "graphics/Bitmap.h"

#include <cmath>
#include <cstdlib>

#include "graphics/BitmapKernels.h"

using namespace bitmapkernels;

// Paints the half-open run [x0, x1) of row y, cut to the bitmap's width: at width 100, x0 = -5 and
// x1 = 10 give columns 0 to 9. Reversed ends are not swapped and draw nothing.
void Bitmap::hLine(int y, int x0, int x1, uint32_t colour, uint32_t alpha) {
    // Bounds only: the clip rectangle is not consulted.
    if (y < 0 || y >= height || x1 < 0 || x0 >= width)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, static_cast<int>(width));
    // x1 = 0 gets past the bounds test above, so the run can still be empty; this test keeps a
    // count of zero or less from paintRow.
    if (x0 < x1)
        paintRow(rowStart(*this, x0, y), x1 - x0, colour, alpha & 0xFFu);
}

// Paints rows y0 up to, not including, y1, within the bitmap and not the clip rectangle. Stepping
// by width relies on the rows lying back to back without padding.
void Bitmap::vLine(int x, int y0, int y1, uint32_t colour, uint32_t alpha) {
    if (x < 0 || x >= width || y1 < 0 || y0 >= height)
        return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, static_cast<int>(height));
    const uint32_t a = alpha & 0xFFu;
    uint32_t* p = rowStart(*this, x, y0);
    for (int y = y0; y < y1; ++y, p += width)
        *p = paint(*p, colour, a);
}

namespace {

// The Bresenham walk of every line member: plot(x, y) for each point from the start point
// up to, not including, the end point. Nothing when the line's box, widened by the pixel
// each side that lineThick adds, misses the clip rectangle: far-away lines cost nothing.
template <class Plot> void walkLine(const Bitmap& b, int x0, int y0, int x1, int y1, Plot&& plot) {
    // clipRight and clipBottom are exclusive, so a line on column clipRight is still walked: its
    // thickened form reaches the visible column clipRight - 1. Only whole lines are rejected here;
    // plot must clip each point itself.
    if (std::max(x0, x1) < b.clipLeft - 1 || std::min(x0, x1) > b.clipRight ||
        std::max(y0, y1) < b.clipTop - 1 || std::min(y0, y1) > b.clipBottom)
        return;
    // 64 bits, because the difference of two ints, and twice that, can exceed the int range.
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const int sx = dx >= 0 ? 1 : -1;
    const int sy = dy >= 0 ? 1 : -1;
    const int64_t a = 2 * std::llabs(dx);
    const int64_t bb = 2 * std::llabs(dy);
    int x = x0;
    int y = y0;
    // Steps along the longer axis, with the error term doubled to stay whole. From (0, 0) to (4,
    // 2): a = 8, bb = 4 and e starts at 0, giving (0, 0), (1, 1), (2, 1), (3, 2). A tie moves
    // sideways at once, so the same line walked backwards can take other pixels. Equal lengths,
    // and a line of no length, go to the second branch.
    if (a > bb) {
        int64_t e = bb - a / 2;
        while (x != x1) {
            plot(x, y);
            if (e >= 0) {
                y += sy;
                e += bb - a;
            } else {
                e += bb;
            }
            x += sx;
        }
    } else {
        int64_t e = a - bb / 2;
        while (y != y1) {
            plot(x, y);
            y += sy;
            if (e >= 0) {
                x += sx;
                e += a - bb;
            } else {
                e += a;
            }
        }
    }
}

} // namespace

void Bitmap::line(int x0, int y0, int x1, int y1, uint32_t colour) {
    walkLine(*this, x0, y0, x1, y1, [this, colour](int x, int y) { setPixel(x, y, colour); });
}

void Bitmap::lineAdd(int x0, int y0, int x1, int y1, uint32_t colour) {
    walkLine(*this, x0, y0, x1, y1, [this, colour](int x, int y) { addPixel(x, y, colour); });
}

// The walk visits each point once, so a single line never blends the same pixel twice.
void Bitmap::lineBlend(int x0, int y0, int x1, int y1, uint32_t colour, uint32_t alpha) {
    walkLine(*this, x0, y0, x1, y1, [this, colour, alpha](int x, int y) { blendPixel(x, y, colour, alpha); });
}

// Stamps a 3 x 3 block on each point of the walk. The blocks overlap, which does no harm because
// the write is opaque; a blended version would darken or lighten the overlaps repeatedly.
void Bitmap::lineThick(int x0, int y0, int x1, int y1, uint32_t colour) {
    walkLine(*this, x0, y0, x1, y1, [this, colour](int x, int y) {
        for (int64_t j = int64_t(y) - 1; j <= int64_t(y) + 1; ++j) {
            int64_t left = int64_t(x) - 1;
            int64_t right = int64_t(x) + 1;
            // clipSpan works on inclusive ends, hence the + 1 on the end pointer of the fill.
            if (clipSpan(*this, j, left, right))
                std::fill(pixelAt(*this, left, j), pixelAt(*this, right, j) + 1, colour);
        }
    });
}

// xy holds count pairs. Each segment leaves out its end point and the next one starts there, so an
// open polyline leaves its very last point unpainted, while the closing segment paints it.
void Bitmap::polyline(const int* xy, int count, uint32_t colour, bool closed) {
    if (xy == nullptr || count < 2)
        return;
    for (int i = 1; i < count; ++i)
        line(xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1], colour);
    if (closed)
        line(xy[2 * count - 2], xy[2 * count - 1], xy[0], xy[1], colour);
}

// x1 and y1 are exclusive: (2, 3) to (6, 8) paints rows 3 and 7 over columns 2 to 5, then columns
// 2 and 5 over rows 4 to 6. The sides skip the corner rows so that translucent corners are not
// painted twice.
void Bitmap::frameRect(int x0, int y0, int x1, int y1, uint32_t colour, uint32_t alpha) {
    if (x0 >= width || y0 >= height || x1 <= 0 || y1 <= 0)
        return;
    hLine(y0, x0, x1, colour, alpha);
    hLine(y1 - 1, x0, x1, colour, alpha);
    vLine(x0, y0 + 1, y1 - 1, colour, alpha);
    vLine(x1 - 1, y0 + 1, y1 - 1, colour, alpha);
}

// Flips all 32 bits of each pixel, the top byte included, so a second call with the same rectangle
// restores the image.
void Bitmap::invertRect(int x, int y, int w, int h) {
    int x1 = clampToInt(int64_t(x) + w);
    int y1 = clampToInt(int64_t(y) + h);
    if (!clipFillRect(*this, x, y, x1, y1))
        return;
    uint32_t* row = rowStart(*this, x, y);
    for (int j = y; j < y1; ++j, row += width)
        for (uint32_t* p = row; p != row + (x1 - x); ++p)
            *p = ~*p;
}

void Bitmap::blendPixel(int x, int y, uint32_t colour, uint32_t alpha) {
    if (insideClip(*this, x, y)) {
        uint32_t* p = pixelAt(*this, x, y);
        *p = paint(*p, colour, alpha & 0xFFu);
    }
}

void Bitmap::blendPixelAlways(int x, int y, uint32_t colour, uint32_t alpha) {
    if (insideClip(*this, x, y)) {
        uint32_t* p = pixelAt(*this, x, y);
        *p = blend(*p, colour, alpha & 0xFFu);
    }
}

void Bitmap::setPixel(int x, int y, uint32_t colour) {
    if (insideClip(*this, x, y))
        *pixelAt(*this, x, y) = colour;
}

void Bitmap::invertPixel(int x, int y) {
    if (insideClip(*this, x, y)) {
        uint32_t* p = pixelAt(*this, x, y);
        *p = ~*p;
    }
}

void Bitmap::plotSubPixel(float x, float y, uint32_t colour) {
    // Positions beyond the int range (and NaN) lie outside every bitmap.
    constexpr float LIMIT = 2147483520.0f; // the largest float below 2^31
    // Written as a negated range test because every comparison with NaN is false; this also keeps
    // the casts to int below defined.
    if (!(x >= -LIMIT && x <= LIMIT && y >= -LIMIT && y <= LIMIT))
        return;
    const float fx0 = std::floor(x);
    const float fy0 = std::floor(y);
    const float fx = x - fx0;
    const float fy = y - fy0;
    const int px = static_cast<int>(fx0);
    const int py = static_cast<int>(fy0);
    // A position within a hundredth above a whole pixel is written opaquely to that one pixel
    // instead of being spread over four.
    if (fx < 0.01f && fy < 0.01f) {
        setPixel(px, py, colour);
        return;
    }
    // Bilinear coverage of the four pixels, times 255 and truncated.
    const auto weight = [](float w) { return static_cast<uint32_t>(w * 255.0f); };
    const int64_t qx = int64_t(px) + 1;
    const int64_t qy = int64_t(py) + 1;
    // At (10.25, 5.5) the weights are 95, 31, 95 and 31. Truncation makes them add up to 252 here,
    // not 255.
    const struct {
        int64_t x, y;
        uint32_t w;
    } corners[4] = {{px, py, weight((1 - fx) * (1 - fy))},
                    {qx, py, weight(fx * (1 - fy))},
                    {px, qy, weight((1 - fx) * fy)},
                    {qx, qy, weight(fx * fy)}};
    for (const auto& c : corners) {
        if (insideClip(*this, c.x, c.y)) {
            uint32_t* p = pixelAt(*this, c.x, c.y);
            *p = blend(*p, colour, c.w);
        }
    }
}

// Compares whole 32-bit pixels, so one that differs from key in its top byte alone is left as it
// is.
void Bitmap::replaceColour(uint32_t key, uint32_t value) {
    uint32_t* row = rowStart(*this, clipLeft, clipTop);
    for (int y = clipTop; y < clipBottom; ++y, row += width)
        std::replace(row, row + (clipRight - clipLeft), key, value);
}

namespace {

// key -> value for the eight neighbours of (x, y) that lie inside the clip rectangle.
void markNeighbours(Bitmap& b, int x, int y, uint32_t key, uint32_t value) {
    for (int64_t j = int64_t(y) - 1; j <= int64_t(y) + 1; ++j) {
        for (int64_t i = int64_t(x) - 1; i <= int64_t(x) + 1; ++i) {
            if ((i == x && j == y) || !insideClip(b, i, j))
                continue;
            uint32_t* p = pixelAt(b, i, j);
            if (*p == key)
                *p = value;
        }
    }
}

} // namespace

// A single step, not a recursive fill: only the eight neighbours are marked, and only if (x, y)
// itself holds match.
void Bitmap::floodFillFrom(int x, int y, uint32_t match, uint32_t key, uint32_t value) {
    if (insideClip(*this, x, y) && *pixelAt(*this, x, y) == match)
        markNeighbours(*this, x, y, key, value);
}

// One pass over the clip rectangle, border before interior. With value equal to match, marks made
// ahead of the scan spread further in the same call, but those made behind it do not, so winding
// areas can need repeated calls.
void Bitmap::floodFillBorder(uint32_t match, uint32_t key, uint32_t value) {
    if (clipLeft >= clipRight || clipTop >= clipBottom)
        return;
    const int l = clipLeft, t = clipTop, r = clipRight - 1, b = clipBottom - 1;
    floodFillFrom(l, t, match, key, value);
    floodFillFrom(r, t, match, key, value);
    floodFillFrom(l, b, match, key, value);
    floodFillFrom(r, b, match, key, value);
    for (int x = l; x <= r; ++x) {
        floodFillFrom(x, t, match, key, value);
        floodFillFrom(x, b, match, key, value);
    }
    for (int y = t + 1; y < b; ++y) {
        floodFillFrom(l, y, match, key, value);
        floodFillFrom(r, y, match, key, value);
    }
    // The interior in reading order, in place: a pixel marked with a value equal to match
    // carries the marking on to the pixels after it.
    for (int y = t + 1; y < b; ++y)
        for (int x = l + 1; x < r; ++x)
            floodFillFrom(x, y, match, key, value);
}

// Turns each a pixel touching a pixel of neither colour into b. Fresh b pixels are not sources, so
// the in-place scan cannot thicken the outline; a later call with another b treats them as part of
// the shape and adds a ring around them.
void Bitmap::outlinePass(uint32_t a, uint32_t b) {
    for (int y = clipTop; y < clipBottom; ++y) {
        for (int x = clipLeft; x < clipRight; ++x) {
            const uint32_t p = *pixelAt(*this, x, y);
            if (p != a && p != b)
                markNeighbours(*this, x, y, a, b);
        }
    }
}
