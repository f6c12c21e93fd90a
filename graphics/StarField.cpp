// The star field: its respawn rule, adding stars and drawing them.
#include "graphics/StarField.h"

#include "framework/CrtRandom.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapKernels.h"

StarField starField;

void StarField::appendStar(float x, float y) {
    // One star in five is bright (128..254); the rest are dim (50..127).
    const int brightness = crtRand() % 100 < 20 ? 128 + crtRand() % 127 : 50 + crtRand() % 78;
    const float speed =
        minSpeed + static_cast<float>(brightness) * 0.005235602f * (maxSpeed - minSpeed); // 1/191
    // A field without height, or a star that cannot fall, gets no life rather than a
    // division by zero.
    const float life = speed > 0 ? static_cast<float>(bottom - top) / speed : 0.0f;
    add(x, y, 0.0f, speed, static_cast<uint32_t>(brightness) * 0x010101u, life, 0.0f);
}

void StarField::onRemove(Particle& particle) {
    // The star is read before the append, which may move the array that holds it.
    const Fixed oldY = particle.y;
    int64_t y = oldY.value >> 24;
    const int64_t height = static_cast<int64_t>(bottom) - top;
    if (y >= bottom && height > 0) {
        // A star that fell out of the bottom comes back as far below the top as it fell.
        y -= ((y - bottom) / height + 1) * height;
    } else {
        y = top;
    }
    const int x = left == right ? 0 : left + crtRand() % (right - left);
    appendStar(static_cast<float>(x), static_cast<float>(y));
}

void StarField::addStar(float x, float y) {
    appendStar(x, y);
}

void StarField::draw(Bitmap& target, bool plain) {
    if (target.pixels == nullptr)
        return;
    const int64_t width = target.width;
    const int64_t height = target.height;
    for (int i = 0; i < particles.count; ++i) {
        const Particle& star = *particles.at(i);
        const int64_t px = star.x.value >> 24;
        const int64_t py = star.y.value >> 24;
        if (px < 0 || py < 0 || px >= width || py >= height)
            continue;
        uint32_t* pixel = target.pixels + py * width + px;
        if (plain) {
            *pixel = star.colour;
            continue;
        }
        *pixel = bitmapkernels::addSaturated(*pixel, star.colour);
        if (((star.colour >> 8) & 0xFFu) > 0x82u && py > 0)
            pixel[-width] = bitmapkernels::addSaturated(pixel[-width], star.colour);
    }
}
