// The list box with a block font (4-pixel glyphs, 8-pixel lines): hits and scrolling on a
// box of six lines, plain and with arrow bands; the clamps of removal and of the first shown
// entry; the wrapping selection; and what it draws.
#include "graphics/gui/ListBox.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"
#include "support/TestMessageBoxQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t BACK = 0x102030, ARROW = 0x306090, SELECTION = 0xFF8000, INK = 0xFFFFFF;

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::makeBlockFont(font, 4, 8, INK));
        ASSERT_TRUE(screen.create(160, 100));
        screen.fill(0x777777);
        // (10, 20) to (110, 68): six lines.
        list.init(&screen, &font, 10, 20, 100, 48);
        list.backColour = BACK;
        list.arrowColour = ARROW;
        list.selectionColour = SELECTION;
    }
    void addItems(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(list.addItem(std::string(1, static_cast<char>('a' + i)).c_str(), nullptr, 100 + i));
    }
    // Line n of the box (0 = the top line).
    static int lineY(int n) { return 20 + 8 * n + 3; }

    BitmapFont font;
    Bitmap screen;
    ListBox list;
};

TEST_F(ListBoxTest, HitsAndScrollingWithArrowBands) {
    addItems(10);
    struct Step {
        const char* what;
        int x, y;
        int result;
        int firstVisible, selection;
    } steps[] = {
        {"left of the box", 9, lineY(1), -1, 0, -1},
        {"below the box", 50, 68, -1, 0, -1},
        {"upper band at the top", 50, lineY(0), ListBox::HIT_SCROLL_UP, 0, -1},
        {"first entry line", 50, lineY(1), 0, 0, 0},
        {"last entry line", 50, lineY(4), 3, 0, 3},
        {"lower band", 50, lineY(5), ListBox::HIT_SCROLL_DOWN, 1, 3},
        {"first entry line, scrolled", 50, lineY(1), 1, 1, 1},
        {"right edge is outside", 110, lineY(1), -1, 1, 1},
        {"last column is inside", 109, lineY(2), 2, 1, 2},
        {"upper band scrolls back", 10, 20, ListBox::HIT_SCROLL_UP, 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(list.hitTest(s.x, s.y), s.result);
        EXPECT_EQ(list.firstVisible(), s.firstVisible);
        EXPECT_EQ(list.selection(), s.selection);
    }
    for (int i = 0; i < 20; ++i)
        list.hitTest(50, lineY(5));
    EXPECT_EQ(list.firstVisible(), 9); // held at the last entry
    EXPECT_EQ(list.hitTest(50, lineY(1)), 9);
    EXPECT_EQ(list.hitTest(50, lineY(2)), -1); // past the entries
    EXPECT_EQ(list.selection(), 9);
}

TEST_F(ListBoxTest, HitsOfAPlainListAndOfAPartLine) {
    addItems(10);
    list.plain = 1;
    EXPECT_EQ(list.hitTest(50, lineY(0)), 0);
    EXPECT_EQ(list.hitTest(50, lineY(5)), 5);
    list.setFirstVisible(7);
    EXPECT_EQ(list.hitTest(50, lineY(2)), 9);
    EXPECT_EQ(list.hitTest(50, lineY(3)), -1);
    // A box of 52 rows has a part seventh line below the lower band.
    list.plain = 0;
    list.height = 52;
    EXPECT_EQ(list.hitTest(50, 20 + 49), ListBox::HIT_SCROLL_DOWN);
}

TEST_F(ListBoxTest, ClampsOfTheFirstShownEntryAndOfRemoval) {
    list.setFirstVisible(3);
    EXPECT_EQ(list.firstVisible(), 0); // an empty list
    addItems(5);
    list.setFirstVisible(-3);
    EXPECT_EQ(list.firstVisible(), 0);
    list.setFirstVisible(99);
    EXPECT_EQ(list.firstVisible(), 4);
    list.setSelection(4);
    list.removeItem(2);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.firstVisible(), 3);
    EXPECT_EQ(list.selection(), 3);
    // Later entries moved up in all three lists.
    EXPECT_EQ(*list.names.at(2), "d");
    EXPECT_EQ(*list.values.at(2), 103);
    EXPECT_EQ(list.icons.count, 4);
    list.removeItem(4);
    list.removeItem(-1);
    EXPECT_EQ(list.count(), 4);
    for (int i = 0; i < 4; ++i)
        list.removeItem(0);
    EXPECT_EQ(list.firstVisible(), 0);
    EXPECT_EQ(list.selection(), -1);
}

TEST_F(ListBoxTest, SelectionWrapsBothWays) {
    list.selectNext();
    EXPECT_EQ(list.selection(), -1); // nothing to select
    addItems(3);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        list.selectNext();
        seen.push_back(list.selection());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    list.setSelection(-1);
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        list.selectPrevious();
        seen.push_back(list.selection());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0, 2}));
}

TEST_F(ListBoxTest, APlainListDrawsNumberedPlainTextIconsAndTheSelection) {
    Bitmap icon;
    ASSERT_TRUE(icon.create(5, 4));
    icon.fill(0x00AA00);
    icon.pixels[0] = 0; // black is left out
    ASSERT_TRUE(list.addItem("a", nullptr, 0));
    ASSERT_TRUE(list.addItem("%s%d", &icon, 0));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(list.addItem("z", nullptr, 0));
    list.plain = 1;
    list.setSelection(1);
    list.draw();
    EXPECT_EQ(font.target, &screen);
    EXPECT_EQ(screen.getPixel(9, 20), 0x777777u);
    EXPECT_EQ(screen.getPixel(109, 67), BACK);
    EXPECT_EQ(screen.getPixel(110, 67), 0x777777u);
    // "1. a" from x 13: '1' and '.' inked, the space blank, then 'a'.
    const int y0 = 20;
    for (int x = 13; x < 29; ++x)
        EXPECT_EQ(screen.getPixel(x, y0 + 2), x >= 21 && x < 25 ? 0u : INK) << x;
    EXPECT_EQ(screen.getPixel(29, y0 + 2), BACK);
    // Line 1: the icon at (13, 29), the text after it at 13 + 5 + 3, the name as it is:
    // "2. %s%d" is 7 characters.
    const int y1 = 28;
    EXPECT_EQ(screen.getPixel(13, y1 + 1), BACK); // the icon's black corner is left out
    EXPECT_EQ(screen.getPixel(14, y1 + 1), 0x00AA00u);
    EXPECT_EQ(screen.getPixel(21, y1 + 2), INK);
    EXPECT_EQ(screen.getPixel(21 + 7 * 4 - 1, y1 + 2), INK);
    EXPECT_EQ(screen.getPixel(21 + 7 * 4, y1 + 2), BACK);
    // The selection frame around line 1.
    EXPECT_EQ(screen.getPixel(10, y1), SELECTION);
    EXPECT_EQ(screen.getPixel(109, y1 + 7), SELECTION);
    EXPECT_EQ(screen.getPixel(60, y1 + 7), SELECTION);
    // Following the selection: entry 8 is brought into the last line.
    list.setSelection(8);
    list.draw();
    EXPECT_EQ(list.firstVisible(), 3);
    list.setSelection(0);
    list.draw();
    EXPECT_EQ(list.firstVisible(), 0);
}

TEST_F(ListBoxTest, ArrowBandsShowWhereScrollingGoes) {
    addItems(10);
    list.draw();
    // The upper band cannot scroll (background), the lower one can (arrow colour).
    EXPECT_EQ(screen.getPixel(12, 22), BACK);
    EXPECT_EQ(screen.getPixel(12, 20 + 5 * 8 + 2), ARROW);
    for (int y : {20, 27, 28, 59, 60, 67})
        EXPECT_EQ(screen.getPixel(10, y), 0u) << y; // framed in black
    // The entries start on the line under the upper band.
    EXPECT_EQ(screen.getPixel(13, 28 + 2), INK);
    list.setSelection(9);
    list.draw();
    EXPECT_EQ(list.firstVisible(), 6); // four entry lines: 6 to 9
    EXPECT_EQ(screen.getPixel(12, 22), ARROW);
    EXPECT_EQ(screen.getPixel(12, 20 + 5 * 8 + 2), BACK);
}

} // namespace
