// The HUD's images.
#include "game/hud/HudImages.h"

#include "graphics/ImageLoader.h"

HudImages hudImages;
AnimatedSprite watchingEye;

namespace {

Bitmap* cachedImage(const char* name) {
    Bitmap* image = nullptr;
    // A failed lookup gives null whatever it left in the pointer; the HUD tests these pointers
    // before drawing.
    return getImage(name, &image) ? image : nullptr;
}

} // namespace

void HudImages::load() {
    ledOn = cachedImage("gui\\led on.bmp");
    ledOff = cachedImage("gui\\led off.bmp");
    meterOff = cachedImage("gui\\zorpoff.bmp");
    gemTank = cachedImage("gui\\gem tank.bmp");
    goodItemHighlight = cachedImage("gui\\good item highlight.bmp");
    badItemHighlight = cachedImage("gui\\bad item highlight.bmp");
}

// Only the pointers are reset: the bitmaps stay with the cache, and watchingEye is untouched.
void HudImages::clear() {
    *this = HudImages{};
}
