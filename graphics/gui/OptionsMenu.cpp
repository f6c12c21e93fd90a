// The option pages: the page choice and the change callback. The pages and their entries are
// added, drawn and edited with the menu tree.
#include "graphics/gui/OptionsMenu.h"

void OptionsMenu::setChangeCallback(OptionsChangeCallback callback, void* userData) {
    changeCallback = callback;
    changeUserData = userData;
}

int32_t OptionsMenu::selectCategory(int32_t page) {
    // Before the pages are added the page asked for is kept, so that the screens still know
    // which page they show.
    if (pageCount == 0) {
        currentCategory = page;
        return page;
    }
    if (page >= pageCount) {
        page = pageCount - 1;
    }
    if (page < 0) {
        page = 0;
    }
    currentCategory = page;
    return page;
}
