// The integer rectangle (right and bottom exclusive) and the line clipping of the aim guide.
#pragma once

#include "framework/Vec2.h"

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    Rect() = default;
    // The rectangle moved by (dx, dy).
    Rect(int l, int t, int r, int b, int dx = 0, int dy = 0)
        : left(l + dx), top(t + dy), right(r + dx), bottom(b + dy) {}

    void offsetCopy(const Rect& source, int dx, int dy) {
        *this = Rect(source.left, source.top, source.right, source.bottom, dx, dy);
    }
    void offset(IntVec2 d) {
        left += d.x;
        right += d.x;
        top += d.y;
        bottom += d.y;
    }
    void assign(const Rect& source) { *this = source; }
    bool contains(IntVec2 p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    // Integer division truncates toward zero, as the callers expect.
    IntVec2 centre() const { return IntVec2((left + right) / 2, (top + bottom) / 2); }
};

// Replaces the segment by the piece of its line between two edges of the rectangle: the
// second end lies on the bottom edge, the first on the top, left or right edge. A horizontal
// line becomes its piece from the left to the right edge; two equal points stay as they are.
void clipSegmentToRect(int& x1, int& y1, int& x2, int& y2, int left, int top, int right, int bottom);
