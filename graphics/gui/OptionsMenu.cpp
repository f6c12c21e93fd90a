// The option pages: building pages and entries, selecting and stepping entries, and the
// value texts. Every index from outside is tested, also the current page, which can lie past
// the end when a rebuilt menu has fewer pages than before.
#include "graphics/gui/OptionsMenu.h"

#include <cstdio>

namespace {

// Fits every value format of the game's menus ("%.0f" of the largest float is 39 digits).
constexpr int VALUE_TEXT_SIZE = 64;

// With three items, 5 becomes 2 and -1 becomes 0. A count of 0 also gives 0, which is no valid
// index, so callers make sure there is at least one item.
int clampIndex(int index, int count) {
    if (index >= count) {
        index = count - 1;
    }
    return index < 0 ? 0 : index;
}

} // namespace

OptionsMenu::OptionsMenu() : onText("ON"), offText("OFF") {
    categories.growBy = 1;
}

OptionsMenu::~OptionsMenu() {
    clear();
}

// The pages hold bare pointers, so the entries are deleted before the pages go. The current page
// and entry and the callback keep their values, which is why the selection is clamped again later.
// The labels return to their defaults, so translated ones must be set again after a clear.
void OptionsMenu::clear() {
    for (int p = 0; p < categories.count; ++p) {
        DynArray<OptionsEntry*>& entries = categories.at(p)->entries;
        for (int e = 0; e < entries.count; ++e) {
            delete *entries.at(e);
        }
        entries.clear();
    }
    categories.clear();
    onText = String("ON");
    offText = String("OFF");
}

void OptionsMenu::setOnOffLabels(const String& on, const String& off) {
    onText = on;
    offText = off;
    // Switches hold a copy of the label in their value text, so every page has to be refreshed to
    // show the new words.
    for (int p = 0; p < categories.count; ++p) {
        refreshCategory(p);
    }
}

void OptionsMenu::setChangeCallback(OptionsChangeCallback callback, void* data) {
    onChange = callback;
    userData = data;
}

void OptionsMenu::addCategory(const String& name, const String& title) {
    OptionsCategory category;
    category.name = name;
    category.title = title;
    categories.append(category);
}

// Appends to the page added last, so a menu is built as one addCategory followed by its entries.
bool OptionsMenu::addEntry(const char* name, const char* help, int target, int type, void* variable,
                           float min, float max, float step, const char* format,
                           const char* const* choiceNames) {
    if (categories.count == 0) {
        return false;
    }
    const int page = categories.count - 1;
    return insertEntry(page, entryCount(page), name, help, target, type, variable, min, max, step, format,
                       choiceNames);
}

// The position may equal the entry count, which appends. The variable is kept as a pointer and
// read and written later according to type: uint8_t for OPT_BOOL, int32_t for OPT_INT and
// OPT_CHOICE, float for OPT_FLOAT. It must therefore outlive the entry.
bool OptionsMenu::insertEntry(int page, int position, const char* name, const char* help, int target,
                              int type, void* variable, float min, float max, float step, const char* format,
                              const char* const* choiceNames) {
    if (page < 0 || page >= categories.count || position < 0 || position > entryCount(page)) {
        return false;
    }
    OptionsEntry* entry = new OptionsEntry;
    if (entry == nullptr) {
        return false;
    }
    entry->name = String(name);
    entry->help = String(help);
    // Goes to snprintf as the format, so it must hold one conversion that fits the type: an int
    // for OPT_INT, a double for OPT_FLOAT.
    entry->format = String(format);
    entry->targetCategory = static_cast<uint8_t>(target);
    entry->type = type;
    entry->variable = variable;
    entry->minValue = min;
    entry->maxValue = max;
    entry->step = step;
    if (type == OPT_CHOICE && choiceNames != nullptr) {
        // A range wider than any list of names is refused rather than converted.
        const float span = max - min + 1;
        // One name per value: a range of 0 to 3 reads four names, fewer if a null pointer ends the
        // list earlier. A NaN span fails both tests and reads none.
        const int names = span >= 1 && span <= 256 ? static_cast<int>(span) : 0;
        for (int i = 0; i < names && choiceNames[i] != nullptr; ++i) {
            entry->choices.append(String(choiceNames[i]));
        }
    }
    DynArray<OptionsEntry*>& entries = categories.at(page)->entries;
    // Growing the array comes first, so a failure leaves the page as it was. The loop then moves
    // the later entries up: adding X at 1 to A, B, C goes through A, B, C, X and A, B, B, C to A,
    // X, B, C.
    if (!entries.append(entry)) {
        delete entry;
        return false;
    }
    for (int i = entries.count - 1; i > position; --i) {
        *entries.at(i) = *entries.at(i - 1);
    }
    *entries.at(position) = entry;
    refreshEntryText(page, position);
    return true;
}

// The selection is not adjusted here; clampSelection brings it back into range after entries have
// gone.
bool OptionsMenu::removeEntry(int page, int entry) {
    OptionsEntry* found = findEntry(page, entry);
    if (found == nullptr) {
        return false;
    }
    delete found;
    categories.at(page)->entries.removeAt(entry, 1);
    return true;
}

// The one place where page and entry are both tested. Other methods pass their indices straight
// in, including an entry of -1 for no selection, and check for null.
OptionsEntry* OptionsMenu::findEntry(int page, int entry) const {
    if (page < 0 || page >= categories.count) {
        return nullptr;
    }
    const DynArray<OptionsEntry*>& entries = categories.at(page)->entries;
    if (entry < 0 || entry >= entries.count) {
        return nullptr;
    }
    return *entries.at(entry);
}

int OptionsMenu::entryCount(int page) const {
    if (page < 0 || page >= categories.count) {
        return 0;
    }
    return categories.at(page)->entries.count;
}

const char* OptionsMenu::entryCaption(int page, int entry) const {
    const OptionsEntry* found = findEntry(page, entry);
    return found != nullptr ? found->name.cStr() : nullptr;
}

const char* OptionsMenu::entryTooltip(int page, int entry) const {
    const OptionsEntry* found = findEntry(page, entry);
    return found != nullptr ? found->help.cStr() : nullptr;
}

// The text is the one made by the last refresh, not the variable's present value. The pointer
// comes from the entry's own string, so do not keep it past a refresh or the entry's removal.
const char* OptionsMenu::entryValueText(int page, int entry) const {
    const OptionsEntry* found = findEntry(page, entry);
    return found != nullptr ? found->valueText.cStr() : nullptr;
}

int32_t OptionsMenu::entryKind(int page, int entry) const {
    const OptionsEntry* found = findEntry(page, entry);
    // A bad index counts as a label, the kind that cannot be adjusted.
    return found != nullptr ? found->type : OPT_LABEL;
}

bool OptionsMenu::isAdjustable(int page, int entry) const {
    const OptionsEntry* found = findEntry(page, entry);
    return found != nullptr && found->type != OPT_LABEL && found->type != OPT_JUMP;
}

bool OptionsMenu::isCurrentCategory(const char* name) const {
    if (currentCategory < 0 || currentCategory >= categories.count) {
        return false;
    }
    return categories.at(currentCategory)->name == String(name);
}

// False means there are no pages at all, so no index could be valid.
bool OptionsMenu::clampCategory() {
    if (categories.count == 0) {
        return false;
    }
    currentCategory = clampIndex(currentCategory, categories.count);
    return true;
}

void OptionsMenu::refreshCategory(int page) {
    for (int e = 0; e < entryCount(page); ++e) {
        refreshEntryText(page, e);
    }
}

// Out-of-range pages are clamped and the page really selected is returned. The entry selection is
// dropped because it belonged to the old page, and the texts are rebuilt since the variables may
// have changed meanwhile.
int32_t OptionsMenu::selectCategory(int32_t page) {
    if (categories.count == 0) {
        return currentCategory;
    }
    currentCategory = clampIndex(page, categories.count);
    currentEntry = -1;
    refreshCategory(currentCategory);
    return currentCategory;
}

void OptionsMenu::selectEntry(int32_t entry) {
    clampCategory();
    currentEntry = findEntry(currentCategory, entry) != nullptr ? entry : -1;
}

// Goes through "nothing selected" after the last entry: with three entries the order is -1, 0, 1,
// 2, -1. An empty page stays at -1.
void OptionsMenu::selectNext() {
    if (!clampCategory()) {
        return;
    }
    const int n = entryCount(currentCategory);
    currentEntry = currentEntry < n ? currentEntry + 1 : 0;
    if (currentEntry >= n) {
        currentEntry = -1;
    }
}

void OptionsMenu::selectPrevious() {
    if (!clampCategory()) {
        return;
    }
    const int n = entryCount(currentCategory);
    // From nothing, the first entry or an index past the end it goes to the last entry. On an
    // empty page n - 1 is -1, which is again no selection.
    currentEntry = (currentEntry <= 0 || currentEntry >= n) ? n - 1 : currentEntry - 1;
}

void OptionsMenu::changeSelected(int key, int decreaseKey) {
    if (findEntry(currentCategory, currentEntry) == nullptr) {
        return;
    }
    // Every key other than decreaseKey steps up. A jump entry changes the page and clears the
    // selection here, so the two calls that follow find no entry and the callback is not called
    // for it.
    stepEntry(currentCategory, currentEntry, key != decreaseKey);
    refreshEntryText(currentCategory, currentEntry);
    // The callback may rebuild the menu, so nothing of the entry is used after it.
    notifySelected(key);
}

void OptionsMenu::stepEntry(int page, int entry, bool up) {
    OptionsEntry* found = findEntry(page, entry);
    if (found == nullptr) {
        return;
    }
    // Tested before the variable, because a jump needs none.
    if (found->type == OPT_JUMP) {
        currentCategory = clampIndex(found->targetCategory, categories.count);
        currentEntry = -1;
        refreshCategory(currentCategory);
        return;
    }
    if (found->variable == nullptr) {
        return;
    }
    switch (found->type) {
    case OPT_BOOL: {
        uint8_t& v = *static_cast<uint8_t*>(found->variable);
        // Two states only, so both directions do the same.
        v = v ? 0 : 1;
        break;
    }
    case OPT_INT:
    case OPT_CHOICE: {
        int32_t& v = *static_cast<int32_t*>(found->variable);
        // Step and limits are stored as floats and cut to whole numbers here; a step below 1 would
        // leave the value where it is.
        const int64_t step = static_cast<int32_t>(found->step);
        const int32_t min = static_cast<int32_t>(found->minValue);
        const int32_t max = static_cast<int32_t>(found->maxValue);
        // Wrapping jumps to the opposite end, not by the remainder. Wide arithmetic, so that a
        // value loaded from a settings file near the type's limits wraps too.
        const int64_t next = up ? v + step : v - step;
        // With a range of 0 to 10 and a step of 3, going up from 9 gives 12 and wraps to 0; going
        // down from 0 gives -3 and wraps to 10. Only the limit in the direction of travel is
        // tested, so a value beyond the other end moves back step by step.
        if (up && next > max) {
            v = min;
        } else if (!up && next < min) {
            v = max;
        } else {
            v = static_cast<int32_t>(next);
        }
        break;
    }
    case OPT_FLOAT: {
        float& v = *static_cast<float*>(found->variable);
        if (up) {
            v += found->step;
            if (v > found->maxValue) {
                v = found->minValue;
            }
        } else {
            v -= found->step;
            // Written as a negation so that a NaN, which fails every comparison, also ends up at
            // the maximum.
            if (!(v >= found->minValue)) {
                v = found->maxValue;
            }
        }
        break;
    }
    default:
        break;
    }
}

// Rebuilds the text shown for an entry from its variable. Entries without a variable keep the text
// they have. snprintf cuts a result that is too long for the buffer and still ends it with a null.
void OptionsMenu::refreshEntryText(int page, int entry) {
    OptionsEntry* found = findEntry(page, entry);
    if (found == nullptr || found->variable == nullptr) {
        return;
    }
    char text[VALUE_TEXT_SIZE];
    switch (found->type) {
    case OPT_BOOL:
        found->valueText = *static_cast<const uint8_t*>(found->variable) ? onText : offText;
        break;
    case OPT_INT:
        std::snprintf(text, sizeof text, found->format.cStr(), *static_cast<const int32_t*>(found->variable));
        found->valueText = String(text);
        break;
    case OPT_FLOAT:
        std::snprintf(text, sizeof text, found->format.cStr(),
                      static_cast<double>(*static_cast<const float*>(found->variable)));
        found->valueText = String(text);
        break;
    case OPT_CHOICE: {
        // A value set elsewhere (a loaded settings file) may lie outside the range: no name.
        const int64_t index =
            int64_t{*static_cast<const int32_t*>(found->variable)} - static_cast<int32_t>(found->minValue);
        // The names are counted from the minimum: with a minimum of 2, a value of 3 shows the
        // second name.
        if (index >= 0 && index < found->choices.count) {
            found->valueText = *found->choices.at(static_cast<int>(index));
        } else {
            found->valueText.clear();
        }
        break;
    }
    default:
        break;
    }
}

void OptionsMenu::refreshSelected() {
    refreshEntryText(currentCategory, currentEntry);
}

void OptionsMenu::clampSelection() {
    if (!clampCategory()) {
        currentEntry = -1;
        return;
    }
    const int n = entryCount(currentCategory);
    if (currentEntry >= n) {
        // On an empty page this gives -1, which is already no selection.
        currentEntry = n - 1;
    }
    if (currentEntry < -1) {
        currentEntry = -1;
    }
}

// Nothing is reported without a valid selection or a callback. The callback gets the live entry,
// not a copy, so that pointer is good only until the callback itself removes the entry or clears
// the menu.
void OptionsMenu::notifySelected(int key) {
    OptionsEntry* found = findEntry(currentCategory, currentEntry);
    if (found == nullptr || onChange == nullptr) {
        return;
    }
    // A copy: the callback may rebuild the menu, which frees the page's own title.
    const String title = categories.at(currentCategory)->title;
    onChange(this, userData, key, currentCategory, title, found);
}
