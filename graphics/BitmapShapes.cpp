// Bitmap: midpoint circles and discs, the discs of the circle span table, ellipse outlines
// and quadrilaterals.
#include "graphics/Bitmap.h"

#include <cmath>

#include "graphics/BitmapKernels.h"
#include "graphics/MathTables.h"

using namespace bitmapkernels;

namespace {

// The eight symmetric points of an octant step (x, y) of a circle about (cx, cy), each
// distinct point once: the mirror images that coincide on an axis or a diagonal are left
// out.
template <class Plot> void plotOctants(int64_t cx, int64_t cy, int64_t x, int64_t y, Plot& plot) {
    plot(cx + x, cy + y);
    if (x != 0)
        plot(cx - x, cy + y);
    if (y != 0)
        plot(cx + x, cy - y);
    if (x != 0 && y != 0)
        plot(cx - x, cy - y);
    if (x != y) {
        plot(cx + y, cy + x);
        if (x != 0)
            plot(cx + y, cy - x);
        if (y != 0)
            plot(cx - y, cy + x);
        if (x != 0 && y != 0)
            plot(cx - y, cy - x);
    }
}

// The midpoint walk shared by circle and fillCircle: step(x, y, shrinking) for each x from 0
// while y >= x, shrinking telling that y is about to drop by one. 64-bit, so that no radius
// overflows the decision terms.
template <class Step> void midpointWalk(int r, Step&& step) {
    int64_t x = 0;
    int64_t y = r;
    int64_t e = 1 - int64_t(r);
    int64_t s = 5 - 2 * int64_t(r);
    while (y >= x) {
        step(x, y, e >= 0);
        if (e >= 0) {
            y -= 1;
            e += s;
            s += 4;
        } else {
            e += 2 * x + 3;
            s += 2;
        }
        x += 1;
    }
}

// One span of a disc through hLine (bounds clipping only): row y, columns x0 .. x1 inclusive.
void boundsSpan(Bitmap& b, int64_t y, int64_t x0, int64_t x1, uint32_t colour, uint32_t alpha) {
    b.hLine(clampToInt(y), clampToInt(x0), clampToInt(x1 + 1), colour, alpha);
}

// Radii whose half-widths no longer fit the span table's signed bytes.
constexpr int MAX_SPAN_RADIUS = 127;

// Walks the disc of radius r from the circle span table: row(y, x0, x1) for each of its 2r
// rows, columns x0 .. x1 inclusive. Nothing for r <= 0 or r > MAX_SPAN_RADIUS.
template <class Row> void forEachTableRow(int cx, int cy, int r, Row&& row) {
    if (r <= 0 || r > MAX_SPAN_RADIUS)
        return;
    const DynArray<int8_t>* left = nullptr;
    const DynArray<int8_t>* right = nullptr;
    if (!getCircleSpans(r, left, right))
        return;
    for (int i = 0; i < 2 * r; ++i)
        row(int64_t(cy) + i - r, int64_t(cx) + *left->at(i), int64_t(cx) + *right->at(i));
    releaseCircleSpans(r, left, right);
}

// True when the span table's disc of radius r (1 .. MAX_SPAN_RADIUS) lies inside the clip
// rectangle: rows cy - r .. cy + r - 1, columns cx - (r - 1) .. cx + r - 1.
bool tableDiscInsideClip(const Bitmap& b, int cx, int cy, int r) {
    return insideClip(b, int64_t(cx) - (r - 1), int64_t(cy) - r) &&
           insideClip(b, int64_t(cx) + (r - 1), int64_t(cy) + r - 1);
}

// The checkerboard of the half-tone discs: the pixels whose coordinates add up to an even
// number, fixed on the bitmap so that neighbouring discs line up.
bool onChecker(int64_t x, int64_t y) {
    return ((x + y) & 1) == 0;
}

} // namespace

void Bitmap::circle(int cx, int cy, int r, uint32_t colour, uint32_t alpha) {
    const uint32_t a = alpha & 0xFFu;
    if (a == 255 && r >= 0 && insideClip(*this, int64_t(cx) - r, int64_t(cy) - r) &&
        insideClip(*this, int64_t(cx) + r, int64_t(cy) + r)) {
        // The whole circle is visible: no test per point.
        auto write = [this, colour](int64_t x, int64_t y) { *pixelAt(*this, x, y) = colour; };
        midpointWalk(r, [&](int64_t x, int64_t y, bool) { plotOctants(cx, cy, x, y, write); });
        return;
    }
    auto plot = [this, colour, a](int64_t x, int64_t y) {
        if (insideClip(*this, x, y)) {
            uint32_t* p = pixelAt(*this, x, y);
            *p = paint(*p, colour, a);
        }
    };
    midpointWalk(r, [&](int64_t x, int64_t y, bool) { plotOctants(cx, cy, x, y, plot); });
}

void Bitmap::fillCircle(int cx, int cy, int r, uint32_t colour, uint32_t alpha) {
    // The rows cy +- x are drawn at every step, the rows cy +- y only as y leaves them, so
    // every row of the disc is drawn exactly once.
    midpointWalk(r, [&](int64_t x, int64_t y, bool shrinking) {
        boundsSpan(*this, cy - x, cx - y, cx + y, colour, alpha);
        if (x != 0)
            boundsSpan(*this, cy + x, cx - y, cx + y, colour, alpha);
        if (shrinking && y != x) {
            boundsSpan(*this, cy - y, cx - x, cx + x, colour, alpha);
            if (y != 0)
                boundsSpan(*this, cy + y, cx - x, cx + x, colour, alpha);
        }
    });
}

void Bitmap::circleBlend(int cx, int cy, int r, uint32_t colour, uint32_t alpha) {
    const uint32_t a = alpha & 0xFFu;
    auto plot = [this, colour, a](int64_t x, int64_t y) {
        if (insideClip(*this, x, y)) {
            uint32_t* p = pixelAt(*this, x, y);
            *p = paint(*p, colour, a);
        }
    };
    int64_t x = 0;
    int64_t y = r;
    int64_t d = 3 - 2 * int64_t(r);
    while (y >= x) {
        plotOctants(cx, cy, x, y, plot);
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            d += 4 * (x - y) + 10;
            y -= 1;
        }
        x += 1;
    }
}

void Bitmap::drawCircle(int cx, int cy, int r, uint32_t colour, uint32_t flags) {
    if ((flags & 0x80u) != 0) {
        fillCircle(cx, cy, r, colour, 255);
        return;
    }
    const uint32_t level = flags & 0xFFu; // at most 127 here
    if (level == 0)
        return;
    const uint32_t weight = level * 255 / 127;
    forEachTableRow(cx, cy, r, [&](int64_t y, int64_t x0, int64_t x1) {
        if (!clipSpan(*this, y, x0, x1))
            return;
        for (int64_t x = x0 + (onChecker(x0, y) ? 0 : 1); x <= x1; x += 2) {
            uint32_t* p = pixelAt(*this, x, y);
            *p = blend(*p, colour, weight);
        }
    });
}

void Bitmap::fillCircleBlended(const Bitmap& source, int cx, int cy, int r, uint32_t colour, uint32_t alpha) {
    const uint32_t a = alpha & 0xFFu;
    forEachTableRow(cx, cy, r, [&](int64_t y, int64_t x0, int64_t x1) {
        if (!clipSpan(*this, y, x0, x1))
            return;
        for (int64_t x = x0; x <= x1; ++x) {
            uint32_t* p = pixelAt(*this, x, y);
            if (onChecker(x, y))
                *p = paint(*p, colour, a);
            else if (x < source.width && y < source.height)
                *p = paint(*p, source.pixels[static_cast<std::size_t>(y) * source.width + x], a);
        }
    });
}

void Bitmap::fillCircleSpans(int cx, int cy, int r, uint32_t colour) {
    if (r <= 0 || r > MAX_SPAN_RADIUS)
        return;
    if (tableDiscInsideClip(*this, cx, cy, r)) {
        forEachTableRow(cx, cy, r, [&](int64_t y, int64_t x0, int64_t x1) {
            for (uint32_t* p = pixelAt(*this, x0, y); p <= pixelAt(*this, x1, y); ++p)
                *p = addSaturated(*p, colour);
        });
        return;
    }
    forEachTableRow(cx, cy, r,
                    [&](int64_t y, int64_t x0, int64_t x1) { boundsSpan(*this, y, x0, x1, colour, 255); });
}

namespace {

// The outline of a round shape from horizontal spans between the half-widths of
// successive rows: for each row offset i = 0 .. ry, on rows cy - i and cy + i, the columns
// from the smaller to the larger of halfWidth(i) and halfWidth(i - 1), longer by extra at
// the outer end, on both sides of cx. Only inside the clip rectangle.
template <class HalfWidth>
void roundShape(Bitmap& b, int cx, int cy, int rx, int ry, uint32_t colour, int extra,
                HalfWidth&& halfWidth) {
    // ry = 0 would divide by zero: there is no shape to outline.
    if (rx < 0 || ry <= 0)
        return;
    auto span = [&](int64_t y, int64_t x0, int64_t x1) {
        if (clipSpan(b, y, x0, x1))
            std::fill(pixelAt(b, x0, y), pixelAt(b, x1, y) + 1, colour);
    };
    int64_t previous = halfWidth(0);
    for (int64_t i = 0; i <= ry; ++i) {
        const int64_t h = halfWidth(i);
        const int64_t inner = std::min(h, previous);
        const int64_t outer = std::max(h, previous) + extra;
        for (int64_t y : {int64_t(cy) - i, int64_t(cy) + i}) {
            span(y, int64_t(cx) + inner, int64_t(cx) + outer);
            span(y, int64_t(cx) - outer, int64_t(cx) - inner);
            if (i == 0)
                break;
        }
        previous = h;
    }
}

} // namespace

void Bitmap::fillRoundShape(int cx, int cy, int rx, int ry, uint32_t colour) {
    const double r2 = double(ry) * ry;
    roundShape(*this, cx, cy, rx, ry, colour, 0, [&](int64_t i) {
        return static_cast<int64_t>(rx * std::sqrt(std::max(0.0, r2 - double(i) * i)) / ry);
    });
}

void Bitmap::fillRoundShapeFlared(int cx, int cy, int rx, int ry, uint32_t colour) {
    const double r2 = double(ry) * ry;
    roundShape(*this, cx, cy, rx, ry, colour, 3,
               [&](int64_t i) { return static_cast<int64_t>(rx * std::sqrt(r2 + double(i) * i) / ry); });
}
