// The screen buttons' list: emptying it and finding the button under a point.
#include "frontend/HotSpotList.h"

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

int HotSpotList::hitTest(int x, int y) const {
    for (int i = 0; i < buttons.count; ++i) {
        const HotSpot& b = *buttons.at(i);
        if (b.enabled && b.left < x && x < b.right && b.top < y && y < b.bottom) {
            return b.id;
        }
    }
    return -1;
}
