// Design coordinates are scaled to the render surface and flipped: screen row =
// renderHeight - scaleY(y).
#include "game/world/DebugDraw.h"

#include <utility>

#include "framework/VirtualResolution.h"
#include "graphics/Bitmap.h"
#include "graphics/ScreenBitmaps.h"

namespace {
// Scales first and flips afterwards, so a larger y gives a smaller row and y = 0 gives
// renderHeight, just below the last row.
int screenRow(int y) {
    return renderHeight - scaleY(y);
}
} // namespace

void debugFrameRect(int x0, int y0, int x1, int y1, uint32_t colour) {
    int left = scaleX(x0);
    int right = scaleX(x1);
    int top = screenRow(y0);
    int bottom = screenRow(y1);
    // Sorted after the conversion, because the flip reverses the order of the rows: the smaller y
    // becomes the bottom.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    screenBitmap.frameRect(left, top, right, bottom, colour, 255);
}

void debugLine(int x0, int y0, int x1, int y1, uint32_t colour) {
    screenBitmap.line(scaleX(x0), screenRow(y0), scaleX(x1), screenRow(y1), colour);
}
