// ListBox: a scrolling list of numbered entries with optional icons, plain or with an arrow
// band above and below the entries. Its colours are the owner's to set.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"

#include <cstdint>

class Bitmap;
class BitmapFont;

class ListBox {
public:
    // Hits on the arrow bands.
    static constexpr int HIT_SCROLL_UP = -2;
    static constexpr int HIT_SCROLL_DOWN = -3;

    ListBox();

    void init(Bitmap* drawTarget, BitmapFont* textFont, int boxX, int boxY, int boxWidth, int boxHeight);
    // Sets the capacity of the three lists; false when it cannot be had.
    bool reserve(int n);
    // False, and nothing added, when memory runs out.
    bool addItem(const char* name, Bitmap* icon, int32_t value);
    // Later entries move up; the selection and the first shown entry are kept inside the list.
    void removeItem(int index);
    void clear();
    int count() const { return names.count; }

    // Clamped to the entries (0 for an empty list).
    void setFirstVisible(int n);
    int32_t firstVisible() const { return firstShown; }
    // Stored as given; -1 for none.
    void setSelection(int n) { selected = n; }
    int32_t selection() const { return selected; }
    // One up, from the first (or none) round to the last; one down, from the last to the first.
    void selectPrevious();
    void selectNext();

    void draw();
    // The entry at the point, which becomes the selection; -1 for none. With arrows, a hit on
    // the upper band scrolls up one entry and gives HIT_SCROLL_UP, on the lower band down one
    // and HIT_SCROLL_DOWN.
    int hitTest(int px, int py);

    // The first entry shown and the selected one (their readers carry the plain names).
    int32_t firstShown = 0;
    int32_t selected = -1;
    DynArray<String> names;
    DynArray<int32_t> values;
    DynArray<Bitmap*> icons; // not owned; null for none
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Non-zero: no arrow bands.
    uint8_t plain = 0;
    Bitmap* target = nullptr;   // not owned
    BitmapFont* font = nullptr; // not owned
    int32_t textFlags = 0;
    // Non-zero: drawing scrolls so that the selection stays in view.
    uint8_t followSelection = 1;
    uint32_t backColour = 0;
    uint32_t arrowColour = 0;
    uint32_t selectionColour = 0;

private:
    // Entry lines shown between the bands (all lines of a plain list).
    int entryRows(int rows) const { return plain != 0 ? rows : rows - 2; }
    void drawEntries(int top, int rows, int lineHeight);
    void drawBand(int top, int lineHeight, bool active, const char* arrow);
};
