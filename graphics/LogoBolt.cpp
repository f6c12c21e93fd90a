// Placing a logo bolt on the edges of its mask and finding where its line crosses the logo.
#include "graphics/LogoBolt.h"

#include "graphics/Bitmap.h"
#include "graphics/LogoBoltSet.h"
#include "graphics/RandRange.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

LogoBolt::LogoBolt() {
    bolt.setDepth(5);
}

namespace {

// Mask edges: 0 bottom (y = H), 1 top (y = 0), 2 right (x = W), 3 left (x = 0).
enum MaskEdge { EDGE_BOTTOM = 0, EDGE_TOP = 1, EDGE_RIGHT = 2, EDGE_LEFT = 3 };

// A random point on the edge and its drift along it at a random speed of the set's range,
// either way.
void placeOnEdge(const LogoBoltSet& set, int edge, int w, int h, Vec2& point, Vec2& drift) {
    const bool horizontal = edge == EDGE_BOTTOM || edge == EDGE_TOP;
    const int along = horizontal ? randRange(0, w) : randRange(0, h);
    float v = crtRandUniform(static_cast<float>(set.minSpeed), static_cast<float>(set.maxSpeed));
    if (randRange(0, 2) == 1)
        v = -v;
    switch (edge) {
    case EDGE_BOTTOM:
        point = Vec2(static_cast<float>(along), static_cast<float>(h));
        break;
    case EDGE_TOP:
        point = Vec2(static_cast<float>(along), 0.0f);
        break;
    case EDGE_RIGHT:
        point = Vec2(static_cast<float>(w), static_cast<float>(along));
        break;
    default:
        point = Vec2(0.0f, static_cast<float>(along));
        break;
    }
    drift = horizontal ? Vec2(v, 0.0f) : Vec2(0.0f, v);
}

} // namespace

void placeLogoBolt(const LogoBoltSet& set, LogoBolt& bolt) {
    const int w = set.mask != nullptr ? set.mask->width : 0;
    const int h = set.mask != nullptr ? set.mask->height : 0;
    const int a = crtRand() % 4;
    int b = crtRand() % 4;
    while (b == a)
        b = crtRand() % 4;
    placeOnEdge(set, a, w, h, bolt.start, bolt.startDrift);
    placeOnEdge(set, b, w, h, bolt.end, bolt.endDrift);
    // Ends on opposite edges slide the same way, so that the bolt keeps crossing the logo.
    const bool topAndBottom = (a == EDGE_BOTTOM || a == EDGE_TOP) && (b == EDGE_BOTTOM || b == EDGE_TOP);
    const bool leftAndRight = (a == EDGE_RIGHT || a == EDGE_LEFT) && (b == EDGE_RIGHT || b == EDGE_LEFT);
    if (topAndBottom)
        bolt.endDrift.x = std::copysign(bolt.endDrift.x, bolt.startDrift.x);
    if (leftAndRight)
        bolt.endDrift.y = std::copysign(bolt.endDrift.y, bolt.startDrift.y);

    scanOpaqueSpan(set, bolt);

    LightningBolt& lightning = bolt.bolt;
    lightning.setBitmap(set.stamp);
    const Vec2 at(static_cast<float>(set.x), static_cast<float>(set.y));
    lightning.setEndpoints(
        at + Vec2(static_cast<float>(bolt.firstOpaque.x), static_cast<float>(bolt.firstOpaque.y)),
        at + Vec2(static_cast<float>(bolt.nextClear.x), static_cast<float>(bolt.nextClear.y)), true);
    lightning.setDepth(set.depth);
    lightning.setSpacing(set.spacing);
}

void scanOpaqueSpan(const LogoBoltSet& set, LogoBolt& bolt) {
    bolt.firstOpaque = IntVec2(0, 0);
    bolt.nextClear = IntVec2(0, 0);
    if (set.mask == nullptr || set.mask->pixels == nullptr)
        return;
    const Bitmap& mask = *set.mask;
    const int w = mask.width;
    const int h = mask.height;

    int x = static_cast<int>(bolt.start.x);
    int y = static_cast<int>(bolt.start.y);
    const int dx = std::abs(static_cast<int>(bolt.end.x) - x);
    const int dy = std::abs(static_cast<int>(bolt.end.y) - y);
    const int sx = static_cast<int>(bolt.end.x) < x ? -1 : 1;
    const int sy = static_cast<int>(bolt.end.y) < y ? -1 : 1;
    // Bresenham: one step along the major axis per pixel (the y axis when both differences
    // are equal), the other axis stepping when the error runs out.
    const bool xMajor = dx > dy;
    const int steps = xMajor ? dx : dy;
    int error = steps / 2;
    bool inside = false;
    for (int i = 0; i < steps; ++i) {
        if (0 < x && x < w && 0 < y && y < h) {
            const bool opaque =
                mask.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] != 0;
            if (!inside && opaque) {
                bolt.firstOpaque = IntVec2(x, y);
                inside = true;
            } else if (inside && !opaque) {
                bolt.nextClear = IntVec2(x, y);
                return;
            }
        }
        if (xMajor) {
            x += sx;
            error -= dy;
            if (error < 0) {
                y += sy;
                error += dx;
            }
        } else {
            y += sy;
            error -= dx;
            if (error < 0) {
                x += sx;
                error += dy;
            }
        }
    }
}
