// The two-state image button.
#include "graphics/gui/ImageButton.h"

#include "graphics/Bitmap.h"

// Chooses the picture anew at each call; a null choice does not fall back to the other.
void ImageButton::draw(Bitmap& target, const Bitmap* image, const Bitmap* pressedImage) const {
    const Bitmap* shown = pressed != 0 ? pressedImage : image;
    if (shown != nullptr) {
        target.blit(*shown, x, y);
    }
}
