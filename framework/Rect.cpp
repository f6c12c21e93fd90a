// Line clipping against a rectangle's edges, in integers.
#include "framework/Rect.h"

#include <cstdint>

void clipSegmentToRect(int& x1, int& y1, int& x2, int& y2, int left, int top, int right, int bottom) {
    // The line A*x + B*y + C = 0, in 64 bits so that the products cannot overflow.
    int64_t a = int64_t(y1) - y2;
    int64_t b = int64_t(x2) - x1;
    int64_t c = int64_t(x1) * y2 - int64_t(x2) * y1;
    if (a == 0) {
        // A horizontal line (or no line at all when b is 0 too): there is no x on the top or
        // bottom edge to divide out.
        if (b != 0) {
            x1 = left;
            x2 = right;
        }
        return;
    }
    // C++ integer division truncates toward zero.
    int64_t xTop = -(b * top + c) / a;
    int64_t xBottom = -(b * bottom + c) / a;
    auto withinX = [&](int64_t x) { return x >= left && x <= right; };
    int64_t firstX;
    int64_t firstY;
    if ((withinX(xTop) && withinX(xBottom)) || b == 0) {
        firstX = xTop;
        firstY = top;
    } else {
        int64_t yLeft = -(a * left + c) / b;
        if (yLeft >= top && yLeft <= bottom && withinX(xBottom)) {
            firstX = left;
            firstY = yLeft;
        } else {
            firstX = right;
            firstY = -(a * right + c) / b;
        }
    }
    x1 = static_cast<int>(firstX);
    y1 = static_cast<int>(firstY);
    x2 = static_cast<int>(xBottom);
    y2 = bottom;
}
