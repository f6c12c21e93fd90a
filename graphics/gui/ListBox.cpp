// The list box.
#include "graphics/gui/ListBox.h"

#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"

#include <algorithm>

namespace {

constexpr uint32_t OPAQUE = 255;
constexpr uint32_t FRAME = 0;
constexpr uint32_t ICON_KEY = 0;
// Room left of the icon and between the icon and the text.
constexpr int PAD = 3;

} // namespace

ListBox::ListBox() {
    names.growBy = 1;
    values.growBy = 1;
    icons.growBy = 1;
}

void ListBox::init(Bitmap* drawTarget, BitmapFont* textFont, int boxX, int boxY, int boxWidth,
                   int boxHeight) {
    target = drawTarget;
    font = textFont;
    x = boxX;
    y = boxY;
    width = boxWidth;
    height = boxHeight;
}

bool ListBox::reserve(int n) {
    // Stops at the first failure, so the lists before it may already have the new capacity.
    return names.setCapacity(n, true) && values.setCapacity(n, true) && icons.setCapacity(n, true);
}

// An entry is the same index in names, values and icons, and names.count serves as the length of
// all three.
bool ListBox::addItem(const char* name, Bitmap* icon, int32_t value) {
    // The three lists stay in step: what was appended is taken back on a failure.
    if (!names.append(String(name))) {
        return false;
    }
    if (!values.append(value)) {
        names.removeAt(names.count - 1, 1);
        return false;
    }
    if (!icons.append(icon)) {
        names.removeAt(names.count - 1, 1);
        values.removeAt(values.count - 1, 1);
        return false;
    }
    return true;
}

void ListBox::removeItem(int index) {
    if (index < 0 || index >= names.count) {
        return;
    }
    names.removeAt(index, 1);
    values.removeAt(index, 1);
    icons.removeAt(index, 1);
    // Handled apart because the clamp below would get an upper bound of -1, under its lower bound
    // of 0, which std::clamp does not allow.
    if (names.count == 0) {
        firstShown = 0;
        selected = -1;
        return;
    }
    // With the last of five entries selected, a removal moves the selection from 4 to 3; no
    // selection stays -1.
    selected = std::min(selected, names.count - 1);
    firstShown = std::clamp(firstShown, 0, names.count - 1);
}

void ListBox::clear() {
    names.clear();
    values.clear();
    icons.clear();
    firstShown = 0;
    selected = -1;
}

void ListBox::setFirstVisible(int n) {
    // The outer max turns the -1 of an empty list into 0. std::clamp would not do here, as its
    // bounds would be reversed.
    firstShown = std::max(0, std::min(n, names.count - 1));
}

void ListBox::selectPrevious() {
    // An empty list needs no check: its count less one is -1, which means no selection.
    selected = selected <= 0 ? names.count - 1 : selected - 1;
}

void ListBox::selectNext() {
    // Without this check an empty list would select entry 0, which does not exist.
    if (names.count == 0) {
        return;
    }
    selected = selected >= names.count - 1 ? 0 : selected + 1;
}

// Draws at most rows entries from firstShown on, the first at top. A row count of zero or less
// draws nothing.
void ListBox::drawEntries(int top, int rows, int lineHeight) {
    for (int n = firstShown; n < names.count && n < firstShown + rows; ++n) {
        const int lineY = top + (n - firstShown) * lineHeight;
        int textX = x + PAD;
        if (const Bitmap* icon = *icons.at(n); icon != nullptr) {
            target->blitKeyed(*icon, x + PAD, lineY + 1, ICON_KEY);
            textX += icon->width + PAD;
        }
        // The name is shown as it is, never as a format.
        String line(static_cast<int32_t>(n + 1));
        line.append(". ");
        line.append(*names.at(n));
        font->drawTextTo(target, textX, lineY, textFlags, line.cStr());
        // Framed after the icon and text, so the frame lies over them.
        if (n == selected) {
            target->frameRect(x, lineY, x + width, lineY + lineHeight, selectionColour, OPAQUE);
        }
    }
}

void ListBox::drawBand(int top, int lineHeight, bool active, const char* arrow) {
    target->fillRect(x, top, x + width, top + lineHeight, active ? arrowColour : backColour, OPAQUE);
    target->frameRect(x, top, x + width, top + lineHeight, FRAME, OPAQUE);
    font->drawTextTo(target, x + width / 2, top, TEXT_CENTRE, arrow);
}

// May change firstShown before drawing, so the bands and the entries both use the scrolled
// position.
void ListBox::draw() {
    if (target == nullptr || font == nullptr || font->lineHeight() <= 0) {
        return;
    }
    font->setTarget(target);
    const int lh = font->lineHeight();
    // Whole lines only: a height of 100 with lines of 12 gives 8 rows, 6 of them for entries
    // between the bands, and 4 pixels of bare background at the bottom.
    const int rows = height / lh;
    const int shown = entryRows(rows);
    if (followSelection != 0 && selected >= 0 && shown > 0) {
        if (selected < firstShown) {
            firstShown = selected;
        } else if (selected >= firstShown + shown) {
            // Scrolls just far enough to make the selection the last line: with 6 lines shown,
            // selecting entry 10 sets firstShown to 5.
            firstShown = selected - shown + 1;
        }
    }
    target->fillRect(x, y, x + width, y + height, backColour, OPAQUE);
    if (plain != 0) {
        drawEntries(y, rows, lh);
        return;
    }
    // A band takes arrowColour while there are entries to scroll to on its side, and backColour
    // otherwise.
    drawBand(y, lh, firstShown > 0, "/\\");
    drawBand(y + (rows - 1) * lh, lh, firstShown + shown < names.count, "\\/");
    target->frameRect(x, y + lh, x + width, y + (rows - 1) * lh, FRAME, OPAQUE);
    drawEntries(y + lh, shown, lh);
}

// Uses the same line layout as draw, so a change to the rows or bands there must be made here too.
int ListBox::hitTest(int px, int py) {
    if (px < x || px >= x + width || py < y || py >= y + height || font == nullptr ||
        font->lineHeight() <= 0) {
        return -1;
    }
    const int lh = font->lineHeight();
    int row = (py - y) / lh;
    if (plain == 0) {
        if (row == 0) {
            // The clamp stops this at the first entry, yet the hit is still reported as a scroll.
            // With followSelection set, the next draw may scroll back to keep the selection in
            // view.
            setFirstVisible(firstShown - 1);
            return HIT_SCROLL_UP;
        }
        // With 8 rows, rows 1 to 6 are entries; row 7 and the leftover pixels under it count as
        // the lower band.
        if (row > height / lh - 2) {
            setFirstVisible(firstShown + 1);
            return HIT_SCROLL_DOWN;
        }
        // Entry rows count from the line under the upper band.
        --row;
    }
    const int index = row + firstShown;
    // A click on an empty line below the last entry leaves the selection as it was.
    if (index >= names.count) {
        return -1;
    }
    selected = index;
    return index;
}
