// ImageButton: a button drawn from one of two pictures, pressed or not.
#pragma once

#include <cstdint>

class Bitmap;

class ImageButton {
public:
    // The pressed picture when pressed is set, else the other, at (x, y); a null picture
    // draws nothing.
    void draw(Bitmap& target, const Bitmap* image, const Bitmap* pressedImage) const;

    uint8_t pressed = 1;
    int32_t x = 0;
    int32_t y = 0;
    // The button's size, kept for its owner.
    int32_t width = 0;
    int32_t height = 0;
};
