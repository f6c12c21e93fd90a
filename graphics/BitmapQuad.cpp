// The quadrilateral fill and the rotated blits of Bitmap, all through the one scan converter.
#include "graphics/Bitmap.h"

#include <algorithm>

#include "graphics/BitmapKernels.h"
#include "graphics/QuadScan.h"
#include "graphics/TexturedSpan.h"
#include "graphics/TexturedSpanKernels.h"

using quadscan::ceilToInt;
using quadscan::Edge;
using quadscan::Vertex;

void Bitmap::fillQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour,
                      uint32_t alpha) {
    if ((alpha & 0xFFu) == 0 || pixels == nullptr)
        return;
    const Vertex vertices[4] = {
        {static_cast<float>(x0), static_cast<float>(y0)},
        {static_cast<float>(x1), static_cast<float>(y1)},
        {static_cast<float>(x2), static_cast<float>(y2)},
        {static_cast<float>(x3), static_cast<float>(y3)},
    };
    quadscan::scanQuad(vertices, 0, height, [&](int row, const Edge& left, const Edge& right) {
        const int first = ceilToInt(left.x);
        const int end = ceilToInt(right.x);
        if (end > first && end > 0 && first < width)
            hLine(row, std::max(first, 0), std::min(end, static_cast<int>(width)), colour, alpha);
    });
}

namespace {

// Scans the source's outline turned by (cosA, sinA) and scaled about the pivot, the pivot at
// (x, y), inside the destination's clip rectangle. fill(first, end, u, v, du, dv) gets each
// span with the texture position of its first pixel's centre and the step per pixel.
template <class FillFn>
void scanRotated(Bitmap& dst, const Bitmap& src, float x, float y, float px, float py, float cosA, float sinA,
                 float scale, FillFn&& fill) {
    if (dst.pixels == nullptr || src.pixels == nullptr)
        return;
    const float w = static_cast<float>(src.width);
    const float h = static_cast<float>(src.height);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const float dx = (corners[i][0] - px) * scale;
        const float dy = (corners[i][1] - py) * scale;
        // Half a pixel up and left: the scan's integer rows and columns then stand for the
        // destination pixels' centres, so every pixel samples the source where its centre
        // falls (an unturned image lands pixel for pixel).
        vertices[i].x = x + cosA * dx - sinA * dy - 0.5f;
        vertices[i].y = y + cosA * dy + sinA * dx - 0.5f;
        vertices[i].u = corners[i][0];
        vertices[i].v = corners[i][1];
    }
    quadscan::scanQuad(
        vertices, dst.clipTop, dst.clipBottom, [&](int row, const Edge& left, const Edge& right) {
            const float spanWidth = right.x - left.x;
            if (!(spanWidth > 0))
                return;
            const int first = std::max(ceilToInt(left.x), static_cast<int>(dst.clipLeft));
            const int end = std::min(ceilToInt(right.x), static_cast<int>(dst.clipRight));
            if (end <= first)
                return;
            const float du = (right.u - left.u) / spanWidth;
            const float dv = (right.v - left.v) / spanWidth;
            const float lead = static_cast<float>(first) - left.x;
            uint32_t* rowPixels = bitmapkernels::rowStart(dst, 0, row);
            fill(rowPixels + first, rowPixels + end, left.u + lead * du, left.v + lead * dv, du, dv);
        });
}

// A float position in the 15-bit fixed point of the bilinear filler, kept inside int32.
int32_t toFixed15(float value) {
    const double scaled = static_cast<double>(value) * 32768.0;
    return static_cast<int32_t>(std::clamp(scaled, -2147483647.0, 2147483647.0));
}

} // namespace

void Bitmap::blitRotated(const Bitmap& src, float x, float y, float px, float py, float cosA, float sinA,
                         float scale, uint32_t alpha) {
    if ((alpha & 0xFFu) == 0)
        return;
    scanRotated(*this, src, x, y, px, py, cosA, sinA, scale,
                [&](uint32_t* first, uint32_t* end, float u, float v, float du, float dv) {
                    texturedspan::nearestSpan<texturedspan::FloatPosition, true>(
                        src.pixels, src.width, src.height, first, end, u, v, du, dv, alpha);
                });
}

void Bitmap::blitRotatedBilinear(const Bitmap& src, float x, float y, float px, float py, float cosA,
                                 float sinA, float scale, uint32_t) {
    scanRotated(*this, src, x, y, px, py, cosA, sinA, scale,
                [&](uint32_t* first, uint32_t* end, float u, float v, float du, float dv) {
                    drawTexturedSpanBilinear15Keyed(src.pixels, src.width, src.height, first, end,
                                                    toFixed15(u), toFixed15(v), toFixed15(du), toFixed15(dv));
                });
}
