// ImageSprite: a game object that shows one bitmap of the image cache, centred on its
// position by its hotspot, optionally colour-keyed by the bitmap's own top-left pixel.
#pragma once

#include "game/world/GameObject.h"

class Bitmap;
class String;

class ImageSprite : public GameObject {
public:
    ImageSprite() = default;
    ~ImageSprite() override = default;

    // Counts the start delay down; an ImageSprite never moves by itself.
    void update(float dt) override;
    void draw(int alpha) override;
    void drawAdditive(int mode) override;
    void releaseGraphics() override;
    void restoreGraphics() override;
    // Copies the source rectangle with its top-left corner at the sprite's position (no
    // hotspot); keyed when masked, opaque otherwise.
    virtual void drawRegion(int sx, int sy, int w, int h);

    // Fetches the named image from the image cache and takes its size; the hotspot becomes
    // its centre. A missing image gives "gui\stub.bmp" instead, leaves the sizes alone and
    // returns false.
    bool loadImage(const char* name, bool isMasked);
    bool loadImage(const String& name, bool isMasked);
    // Takes the other sprite's image, sizes and hotspot; position, kind and timers stay.
    void copyFrom(const ImageSprite& other);

    int imageWidth = 0;
    int imageHeight = 0;
    int hotspotX = 0;
    int hotspotY = 0;
    Bitmap* bitmap = nullptr; // owned by the image cache
    uint8_t masked = 0;
};
