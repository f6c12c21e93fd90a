// Drawing one cached bitmap at a game object's position in the back buffer (screen row =
// renderHeight - y).
#include "game/world/ImageSprite.h"

#include "framework/String.h"
#include "framework/VirtualResolution.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

namespace {
// Places one bitmap borrowed from the image cache on screenBitmap, turning the object's y, which
// counts up, into a row that counts down. loadImage or copyFrom supplies the bitmap, sizes and
// hotspot that the draw calls then read. While startDelay is above zero, draw and drawAdditive
// show nothing; update runs it down. Without a bitmap each draw call returns at once.
const char* const STUB_IMAGE = "gui\\stub.bmp";

// Masked sprites are keyed by the colour of their own pixel (0, 0), read at every draw.
uint32_t colourKeyOf(const Bitmap& bitmap) {
    // The key is the raw 32-bit value, so repainting the corner pixel changes which pixels drop
    // out at the next draw.
    return bitmap.pixels != nullptr ? bitmap.pixels[0] : 0;
}
} // namespace

void ImageSprite::update(float dt) {
    if (startDelay > 0)
        startDelay -= dt;
}

void ImageSprite::draw(int alpha) {
    if (startDelay > 0 || bitmap == nullptr)
        return;
    const int left = static_cast<int>(x) - hotspotX;
    // With renderHeight 480, y 100 and hotspotY 16 the top row is 364, which puts the hotspot on
    // row 380, the screen row of y 100.
    const int top = renderHeight - hotspotY - static_cast<int>(y);
    if (masked)
        screenBitmap.blitAlphaKeyed(*bitmap, left, top, static_cast<uint32_t>(alpha), colourKeyOf(*bitmap));
    else
        screenBitmap.blitAlpha(*bitmap, left, top, static_cast<uint32_t>(alpha));
}

void ImageSprite::drawAdditive(int mode) {
    if (startDelay > 0 || bitmap == nullptr)
        return;
    // The masked flag plays no part here; mode alone selects how the pixels combine.
    screenBitmap.blitBlend(*bitmap, static_cast<int>(x) - hotspotX,
                           renderHeight - hotspotY - static_cast<int>(y), mode);
}

void ImageSprite::releaseGraphics() {}

void ImageSprite::restoreGraphics() {}

void ImageSprite::drawRegion(int sx, int sy, int w, int h) {
    if (bitmap == nullptr)
        return;
    const int left = static_cast<int>(x);
    const int top = renderHeight - static_cast<int>(y);
    if (masked)
        screenBitmap.blitKeyedRect(*bitmap, sx, sy, w, h, left, top, colourKeyOf(*bitmap));
    else
        screenBitmap.blitRect(*bitmap, sx, sy, w, h, left, top);
}

bool ImageSprite::loadImage(const char* name, bool isMasked) {
    // Set before the lookup, so the requested masking also applies to the stub.
    masked = isMasked ? 1 : 0;
    Bitmap* image = nullptr;
    if (name != nullptr && getImage(name, &image) && image != nullptr) {
        bitmap = image;
        imageWidth = image->width;
        imageHeight = image->height;
        width = static_cast<float>(imageWidth);
        height = static_cast<float>(imageHeight);
        // Halving rounds down: widths 32 and 33 both give 16.
        hotspotX = imageWidth >> 1;
        hotspotY = imageHeight >> 1;
        return true;
    }
    // Without even the stub the sprite shows nothing rather than an image it had before.
    Bitmap* stub = nullptr;
    getImage(STUB_IMAGE, &stub);
    bitmap = stub;
    return false;
}

bool ImageSprite::loadImage(const String& name, bool isMasked) {
    return loadImage(name.cStr(), isMasked);
}

void ImageSprite::copyFrom(const ImageSprite& other) {
    masked = other.masked;
    // Only the pointer is copied, so both sprites show the same cached pixels.
    bitmap = other.bitmap;
    width = other.width;
    height = other.height;
    imageWidth = other.imageWidth;
    imageHeight = other.imageHeight;
    hotspotX = other.hotspotX;
    hotspotY = other.hotspotY;
}
