// HotSpotList: the current screen's image buttons (a caption on one of three button images),
// hit-tested by position, and which screen's set the list holds.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"

#include <cstdint>

class Bitmap;
class BitmapFont;

struct HotSpot {
    int32_t id = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t imageIndex = 0;
    String caption;
    uint8_t enabled = 1;

    // Fills the record, enabled and not yet placed (right and bottom at x and y).
    void set(int newId, int x, int y, int newImageIndex, const String& newCaption);
};

class HotSpotList {
public:
    HotSpotList();
    ~HotSpotList();
    HotSpotList(const HotSpotList&) = delete;
    HotSpotList& operator=(const HotSpotList&) = delete;

    // Frees the buttons and sets their grow step (16 after a rebuild).
    void clearButtons(int growStep);
    // Appends an enabled button at pixel position (x, y), sized to its image.
    void add(int id, int x, int y, int imageIndex, const String& caption);
    // right and bottom from left and top and the size of the button's image.
    void place(HotSpot& button) const;
    // The image's height, 0 for an index outside the list.
    int imageHeight(int imageIndex) const;
    // The image keyed with 0xFF00FF at (x, y) and the caption centred on it in the font, at
    // (x + width/2, y + (height + line gap - line height)/2); nothing for an image outside
    // the list.
    void drawButton(Bitmap* target, int imageIndex, BitmapFont& font, int x, int y,
                    const char* caption) const;
    // Every button: its image, its caption, the hover frames under the mouse, the veil when
    // disabled. The font's colours are the buttons' while drawing and white text after.
    void draw(Bitmap* target, BitmapFont& font, int mouseX, int mouseY) const;
    // Change the first button with that id; nothing when there is none.
    void setCaption(int id, const String& caption);
    void setEnabled(int id, bool flag);
    // The id of the first enabled button strictly containing (x, y); -1 when none.
    int hitTest(int x, int y) const;

    // Button images, owned by the image cache.
    DynArray<Bitmap*> images;
    DynArray<HotSpot> buttons;
    // Which screen's set the list holds (0 none).
    int32_t page = 0;
};
