// Spans, circles and discs of Bitmap.
#include "graphics/Bitmap.h"

#include <algorithm>

#include "graphics/BitmapKernels.h"

using namespace bitmapkernels;

void Bitmap::hLine(int y, int x0, int x1, uint32_t colour, uint32_t alpha) {
    if (pixels == nullptr || y < 0 || y >= height || x1 < 0 || x0 >= width)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, static_cast<int>(width));
    if (x1 <= x0)
        return;
    uint32_t* row = rowStart(*this, x0, y);
    const uint32_t a = alpha & 0xFFu;
    if (a == 255)
        std::fill_n(row, x1 - x0, colour);
    else
        transformRow<USE_SIMD>(row, x1 - x0, WithColour<AlphaOp>(AlphaOp(a), colour));
}

// Will plot the midpoint circle's points inside the clip rectangle; until the raster
// primitives exist nothing is drawn.
void Bitmap::circle(int, int, int, uint32_t, uint32_t) {}

// Will fill the disc row by row with spans; until the raster primitives exist nothing is drawn.
void Bitmap::fillCircle(int, int, int, uint32_t, uint32_t) {}
