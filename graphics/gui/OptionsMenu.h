// OptionsMenu: the model behind the option pages of the title and pause screens. A list of
// pages (categories) of entries, each bound to a game variable or leading to another page; it
// keeps the page shown and the selected entry, steps bound variables with wrap-around, keeps
// each entry's value text and reports every change through one callback. It draws nothing.
#pragma once

#include "framework/Allocation.h"
#include "framework/DynArray.h"
#include "framework/String.h"

#include <cstdint>

class OptionsMenu;

enum OptionsEntryType : int32_t {
    OPT_LABEL = 0, // text only, not adjustable
    OPT_BOOL = 1,
    OPT_INT = 2,
    OPT_FLOAT = 3,
    OPT_CHOICE = 4,
    OPT_JUMP = 5, // leads to a page
};

// Allocated with new, which gives null when memory runs out.
struct OptionsEntry : FallibleNew {
    OptionsEntry() { choices.growBy = 1; }

    String name;      // caption
    String help;      // tooltip
    String valueText; // the value as shown, rebuilt from the variable
    // printf format of OPT_INT (one int argument) and OPT_FLOAT (one double argument).
    String format;
    // Names of the values of OPT_CHOICE, the first for minValue.
    DynArray<String> choices;
    uint8_t targetCategory = 0; // page of OPT_JUMP
    // Not owned: a byte for OPT_BOOL, an int32_t for OPT_INT and OPT_CHOICE, a float for
    // OPT_FLOAT; unused by OPT_LABEL and OPT_JUMP.
    void* variable = nullptr;
    // Whole-number kinds use them truncated toward zero.
    float minValue = 0;
    float maxValue = 0;
    float step = 0;
    int32_t type = OPT_LABEL;
};

struct OptionsCategory {
    OptionsCategory() { entries.growBy = 1; }

    String name;
    String title;
    // Owned by the menu: OptionsMenu::clear and removeEntry delete them.
    DynArray<OptionsEntry*> entries;
};

// (menu, user data, key, category, category title, entry); runs after the change.
using OptionsChangeCallback = void (*)(OptionsMenu* menu, void* userData, int key, int category,
                                       const String& categoryTitle, OptionsEntry* entry);

class OptionsMenu {
public:
    OptionsMenu();
    ~OptionsMenu();
    OptionsMenu(const OptionsMenu&) = delete;
    OptionsMenu& operator=(const OptionsMenu&) = delete;

    // Deletes every entry and page and resets the on/off texts; the page and entry indices
    // stay as they are.
    void clear();
    // Stores both texts and rebuilds the value text of every entry of every page.
    void setOnOffLabels(const String& on, const String& off);
    void setChangeCallback(OptionsChangeCallback callback, void* data);
    // Appends a page with no entries (nothing when memory runs out).
    void addCategory(const String& name, const String& title);
    // Appends an entry to the last page and builds its value text; false when there is no page
    // or memory runs out. OPT_CHOICE copies (int)(max - min + 1) names from choiceNames (which
    // may end early with a null).
    bool addEntry(const char* name, const char* help, int target, int type, void* variable, float min,
                  float max, float step, const char* format, const char* const* choiceNames);
    // The same, at position 0..count of the page; false for a page or position out of range.
    bool insertEntry(int page, int position, const char* name, const char* help, int target, int type,
                     void* variable, float min, float max, float step, const char* format,
                     const char* const* choiceNames);
    // Deletes the entry, later entries move up; false for indices out of range.
    bool removeEntry(int page, int entry);

    // The entry's caption, tooltip or value text; null when either index is out of range.
    const char* entryCaption(int page, int entry) const;
    const char* entryTooltip(int page, int entry) const;
    const char* entryValueText(int page, int entry) const;
    // The entry's type; OPT_LABEL when either index is out of range.
    int32_t entryKind(int page, int entry) const;
    // True for the kinds that step a variable; false out of range.
    bool isAdjustable(int page, int entry) const;
    // True when the current page's name equals the text.
    bool isCurrentCategory(const char* name) const;

    // Shows the page, clamped to the pages there are, with no entry selected and its value
    // texts rebuilt; returns it. Without pages nothing changes and the current page is returned.
    int32_t selectCategory(int32_t page);
    // Clamps the current page; selects the entry, or none when it is out of range.
    void selectEntry(int32_t entry);
    // Down: 0, 1, ..., last, none, 0, ...
    void selectNext();
    // Up: from none or the first entry to the last, otherwise one back.
    void selectPrevious();
    // Steps the selected entry (down when key is the decrease key), rebuilds its text and, when
    // an entry is still selected, calls the callback. A jump leaves none selected: no callback.
    void changeSelected(int key, int decreaseKey);
    // One step of the entry's variable with wrap-around to the opposite end, or the jump.
    void stepEntry(int page, int entry, bool up);
    void refreshEntryText(int page, int entry);
    // The selected entry's text rebuilt; the page and entry clamped; the callback called for
    // the selected entry with the key.
    void refreshSelected();
    void clampSelection();
    void notifySelected(int key);

    // The number of pages.
    int32_t categoryCount() const { return categories.count; }

    DynArray<OptionsCategory> categories;
    int32_t currentCategory = 0;
    int32_t currentEntry = -1; // -1: none
    OptionsChangeCallback onChange = nullptr;
    void* userData = nullptr;
    String onText;
    String offText;

private:
    // The entry, or null for indices out of range.
    OptionsEntry* findEntry(int page, int entry) const;
    // The current page clamped to the pages there are; false (nothing changed) without pages.
    bool clampCategory();
    // Rebuilds every value text of the page.
    void refreshCategory(int page);
    // The page's entry count; 0 for a page out of range.
    int entryCount(int page) const;
};
