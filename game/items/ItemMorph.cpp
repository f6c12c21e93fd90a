// The brick-to-item pixel morph.
#include "game/items/ItemMorph.h"

#include "framework/CrtRandom.h"
#include "graphics/Bitmap.h"
#include "graphics/FloatParticleSystem.h"

#include <cstdlib>

namespace {
struct Pixel {
    int col;
    int row;
};

uint32_t pixelAt(const Bitmap& image, Pixel p) {
    return image.pixels[p.row * image.width + p.col];
}

// The range of rows (or columns) of the target paired with row i of the source at scale d;
// false when none is.
bool pairedRange(int i, float d, int targetSize, int& first, int& last) {
    first = i == 0 ? 0 : static_cast<int>(static_cast<float>(i - 1) * d) + 1;
    last = static_cast<int>(static_cast<float>(i) * d);
    if (last < first)
        last = first;
    if (last >= targetSize)
        last = targetSize - 1;
    return first <= last;
}

// Walks from p toward the image's centre in integer steps and takes the first pixel that is
// not 0; at the centre's column (a flat line) or row (a steep one) without one, a random pixel.
Pixel nearestOpaqueTowardCentre(const Bitmap& image, Pixel p) {
    const int cx = image.width / 2;
    const int cy = image.height / 2;
    const int dx = std::abs(cx - p.col);
    const int dy = std::abs(cy - p.row);
    const int sx = p.col < cx ? 1 : -1;
    const int sy = p.row < cy ? 1 : -1;
    int col = p.col;
    int row = p.row;
    if (dx >= dy) {
        int error = dx / 2;
        while (col != cx) {
            col += sx;
            error -= dy;
            if (error < 0) {
                row += sy;
                error += dx;
            }
            if (pixelAt(image, {col, row}) != 0)
                return {col, row};
        }
    } else {
        int error = dy / 2;
        while (row != cy) {
            row += sy;
            error -= dx;
            if (error < 0) {
                col += sx;
                error += dy;
            }
            if (pixelAt(image, {col, row}) != 0)
                return {col, row};
        }
    }
    const int randomCol = crtRand() % image.width;
    const int randomRow = crtRand() % image.height;
    return {randomCol, randomRow};
}

Pixel endpointOf(const Bitmap& image, Pixel p) {
    return pixelAt(image, p) != 0 ? p : nearestOpaqueTowardCentre(image, p);
}
} // namespace

void morphBrickIntoItem(FloatParticleSystem& system, int x, int y, int sourceDx, int sourceDy, int targetDx,
                        int targetDy, const Bitmap* source, const Bitmap* target, float seconds) {
    if (source == nullptr || source->pixels == nullptr || source->width == 0 || source->height == 0)
        return;
    // An empty target has no pixel to fly to (and no random one to fall back on).
    if (target == nullptr || target->pixels == nullptr || target->width == 0 || target->height == 0)
        return;
    if (!(seconds > 0))
        return;
    const Bitmap& s = *source;
    const Bitmap& t = *target;
    const float rowScale = static_cast<float>(t.height) / static_cast<float>(s.height);
    const float colScale = static_cast<float>(t.width) / static_cast<float>(s.width);
    for (int row = 0; row < s.height; ++row) {
        int firstRow, lastRow;
        if (!pairedRange(row, rowScale, t.height, firstRow, lastRow))
            continue;
        for (int targetRow = firstRow; targetRow <= lastRow; ++targetRow) {
            for (int col = 0; col < s.width; ++col) {
                int firstCol, lastCol;
                if (!pairedRange(col, colScale, t.width, firstCol, lastCol))
                    continue;
                for (int targetCol = firstCol; targetCol <= lastCol; ++targetCol) {
                    const Pixel from{col, row};
                    const Pixel to{targetCol, targetRow};
                    if (pixelAt(s, from) == 0 && pixelAt(t, to) == 0)
                        continue;
                    const Pixel end = endpointOf(t, to);
                    const Pixel start = endpointOf(s, from);
                    const float startX = static_cast<float>(x + sourceDx + start.col);
                    const float startY = static_cast<float>(y + sourceDy + start.row);
                    const float endX = static_cast<float>(x + targetDx + end.col);
                    const float endY = static_cast<float>(y + targetDy + end.row);
                    system.add(startX, startY, (endX - startX) / seconds, (endY - startY) / seconds,
                               pixelAt(s, start), seconds, static_cast<float>(pixelAt(t, end)));
                }
            }
        }
    }
}
