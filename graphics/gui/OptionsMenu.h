// OptionsMenu: the option pages of the title and pause screens, a list of pages (categories)
// of entries, with a callback that hears about every change.
#pragma once

#include "framework/String.h"

#include <cstdint>

class OptionsMenu;
struct OptionsEntry;

// (menu, user data, key, category, category title, entry).
using OptionsChangeCallback = void (*)(OptionsMenu* menu, void* userData, int key, int category,
                                       const String& categoryTitle, OptionsEntry* entry);

class OptionsMenu {
public:
    // Stores the callback and its user data.
    void setChangeCallback(OptionsChangeCallback callback, void* userData);
    // Shows the page (clamped to the pages there are; kept as asked while there are none);
    // returns it.
    int32_t selectCategory(int32_t page);
    // The number of pages.
    int32_t categoryCount() const { return pageCount; }

    // The page shown.
    int32_t currentCategory = 0;
    OptionsChangeCallback changeCallback = nullptr;
    void* changeUserData = nullptr;

private:
    // Pages are added with the menu tree; none exist yet.
    int32_t pageCount = 0;
};
