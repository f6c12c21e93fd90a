// The rotated draw through a square work image.
#include "graphics/RotatedDraw.h"

#include "graphics/Bitmap.h"
#include "graphics/MathTables.h"

// Turns the image in a temporary square first, so that the blend mode is applied once, by
// blitBlend, to the finished result.
void drawRotated(Bitmap& destination, const Bitmap& image, int x, int y, int angle, int blendMode,
                 float scale) {
    if (image.pixels == nullptr)
        return;
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    // A 30 by 40 image gives side 50; 10 by 10 gives 14, cut from 14.14.
    const int side = static_cast<int>(sqrtFloat(w * w + h * h));
    Bitmap work;
    if (!work.create(side, side))
        return;
    work.clear();
    const float centre = static_cast<float>(side) * 0.5f;
    work.blitRotated(image, centre, centre, w * 0.5f, h * 0.5f, cosDeg(angle), sinDeg(angle), scale, 255);
    destination.blitBlend(work, x - side / 2, y - side / 2, blendMode);
}
