// The screen buttons' list: building, drawing and finding the button under a point.
#include "frontend/HotSpotList.h"

#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"
#include "graphics/TextStyle.h"

namespace {

// Looks an image up by index and gives null outside the list. Callers lean on that: place and
// imageHeight turn null into a size of 0, and the drawing methods leave the button out.
const Bitmap* buttonImage(const DynArray<Bitmap*>& images, int index) {
    if (index < 0 || index >= images.count)
        return nullptr;
    return *images.at(index);
}

} // namespace

HotSpotList::HotSpotList() {
    images.growBy = 1;
    buttons.growBy = 1;
}

HotSpotList::~HotSpotList() {
    clearButtons(1);
}

void HotSpotList::clearButtons(int growStep) {
    buttons.clear();
    buttons.growBy = growStep;
}

// All four edges are exclusive: a button with left 10 and right 110 is hit from x 11 to 109, and
// one without an image, having no area, is never hit. Where buttons overlap, the one added first
// wins.
int HotSpotList::hitTest(int x, int y) const {
    for (int i = 0; i < buttons.count; ++i) {
        const HotSpot& b = *buttons.at(i);
        if (b.enabled && b.left < x && x < b.right && b.top < y && y < b.bottom) {
            return b.id;
        }
    }
    return -1;
}

void HotSpot::set(int newId, int x, int y, int newImageIndex, const String& newCaption) {
    id = newId;
    left = right = x;
    top = bottom = y;
    imageIndex = newImageIndex;
    caption = newCaption;
    enabled = 1;
}

// The button is placed before it is appended because the list keeps its own copy. The images must
// already be loaded, since the size is taken here and does not follow later changes to the image
// list.
void HotSpotList::add(int id, int x, int y, int imageIndex, const String& caption) {
    HotSpot button;
    button.set(id, x, y, imageIndex, caption);
    place(button);
    buttons.append(button);
}

void HotSpotList::setCaption(int id, const String& caption) {
    for (int i = 0; i < buttons.count; ++i) {
        if (buttons.at(i)->id == id) {
            buttons.at(i)->caption = caption;
            return;
        }
    }
}

void HotSpotList::setEnabled(int id, bool flag) {
    for (int i = 0; i < buttons.count; ++i) {
        if (buttons.at(i)->id == id) {
            buttons.at(i)->enabled = flag ? 1 : 0;
            return;
        }
    }
}

void HotSpotList::place(HotSpot& button) const {
    const Bitmap* image = buttonImage(images, button.imageIndex);
    button.right = button.left + (image != nullptr ? image->width : 0);
    button.bottom = button.top + (image != nullptr ? image->height : 0);
}

int HotSpotList::imageHeight(int imageIndex) const {
    const Bitmap* image = buttonImage(images, imageIndex);
    return image != nullptr ? image->height : 0;
}

void HotSpotList::drawButton(Bitmap* target, int imageIndex, BitmapFont& font, int x, int y,
                             const char* caption) const {
    const Bitmap* image = buttonImage(images, imageIndex);
    if (image == nullptr)
        return;
    target->blitKeyed(*image, x, y, 0xFF00FF);
    // With an image 40 high, a line gap of 4 and a line height of 20, the caption starts 12 pixels
    // below the top.
    font.drawTextTo(target, x + image->width / 2,
                    y + (image->height + font.lineGap() - font.lineHeight()) / 2, TEXT_CENTRE, caption);
}

void HotSpotList::draw(Bitmap* target, BitmapFont& font, int mouseX, int mouseY) const {
    font.style.textColour = 0;
    font.style.shadowColour = 0xC8C8C8;
    for (int i = 0; i < buttons.count; ++i) {
        const HotSpot& b = *buttons.at(i);
        if (buttonImage(images, b.imageIndex) == nullptr)
            continue;
        drawButton(target, b.imageIndex, font, b.left, b.top, b.caption.cStr());
        // The same strict bounds as in hitTest, so the frames light up where a click would count.
        if (b.enabled && b.left < mouseX && mouseX < b.right && b.top < mouseY && mouseY < b.bottom) {
            // The frames fade inwards: the outermost, 1 pixel inside the edge, is the strongest.
            const uint32_t alphas[3] = {185, 115, 45};
            for (int inset = 1; inset <= 3; ++inset) {
                target->frameRect(b.left + inset, b.top + inset, b.right - inset, b.bottom - inset, 0x7FDEE8,
                                  alphas[inset - 1]);
            }
        }
        // The veil goes on last, so it dims the caption too, and it leaves a 1 pixel rim of the
        // image uncovered.
        if (!b.enabled) {
            target->fillRect(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, 0, 64);
        }
    }
    // The font belongs to the caller, so its style is put back for whatever text is drawn with it
    // next.
    font.style.textColour = 0xFFFFFF;
    font.style.shadow = 1;
    font.style.shadowColour = 0;
}
