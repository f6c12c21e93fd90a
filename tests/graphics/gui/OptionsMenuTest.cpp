// The option pages' model: stepping each kind of entry with its wrap to the opposite end, the
// value texts, the selection runs, page choice and jumps, the callback's order and arguments,
// the operations the game never calls, and indices out of range (no page, a current page past
// the end after a rebuild with fewer pages, failed allocations).
#include "graphics/gui/OptionsMenu.h"

#include "framework/Allocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small menus in one shared fixture, works them through the menu's own calls and then reads
// back its fields, its texts and the bound variables. Entries hold pointers to variables local to
// a test, so what a step does shows directly in those variables. A page has to be added before its
// entries, and an entry selected before changeSelected can act on it. A change runs from
// changeSelected to the variable, then to the stored value text, and last to the callback, which
// appends to the fixture's list of calls.
const char* const THREE_NAMES[] = {"low", "mid", "high"};

// What the callback saw, with the bound value at the time of the call.
struct Call {
    int key;
    int category;
    std::string title;
    // Compared by address only. The texts beside it are copies and stay readable after the menu is
    // cleared, which this pointer does not promise.
    OptionsEntry* entry;
    std::string valueText;
};

class OptionsMenuTest : public ::testing::Test {
protected:
    // Passes the fixture as the callback's user data, which is how the static record finds its way
    // back to the test's own list.
    void SetUp() override { menu.setChangeCallback(record, this); }

    // Static, so it has no fixture of its own: data must be the pointer given in SetUp, as the
    // cast is unchecked. Copying the value text here fixes it at the moment of the call, which
    // lets a test tell a callback made after the change from one made before it.
    static void record(OptionsMenu* m, void* data, int key, int category, const String& title,
                       OptionsEntry* e) {
        auto* self = static_cast<OptionsMenuTest*>(data);
        EXPECT_EQ(m, &self->menu);
        self->calls.push_back({key, category, title.cStr(), e, e->valueText.cStr()});
    }

    // One page holding one entry bound to the variable; the entry selected.
    void single(int type, void* variable, float min, float max, float step, const char* format,
                const char* const* names = nullptr) {
        // Expects an empty menu whose current page is 0, because selectEntry works on the current
        // page. A failed ASSERT_TRUE leaves just this helper, and the calling test goes on.
        menu.addCategory("page", "Title");
        ASSERT_TRUE(menu.addEntry("entry", "help", 0, type, variable, min, max, step, format, names));
        menu.selectEntry(0);
    }

    OptionsMenu menu;
    std::vector<Call> calls;
};

TEST_F(OptionsMenuTest, StepsWrapToTheOppositeEndAndTheTextFollows) {
    // The second argument of changeSelected names the decrease key. DOWN equals it and steps down;
    // UP differs from it and steps up.
    constexpr int UP = 1, DOWN = 2;
    // A wrap lands on the opposite end and drops the excess: 9 + 3 = 12 is past 10 and gives 0,
    // not 2. Landing exactly on a bound is no wrap: 0.75 - 0.25 = 0.5 stays. A step is checked
    // against the bound it moves towards, so choice 5 going down gives 4 although max is 2. At
    // 2147483647 the step up must still give min rather than overflow.
    struct Case {
        const char* what;
        int type;
        float min, max, step;
        const char* format;
        // A double holds both the fractions and every 32-bit integer exactly; a float would round
        // 2147483647 up to 2147483648.
        double start;
        int key;
        double expected;
        const char* text;
    } cases[] = {
        {"int up past the top gives min", OPT_INT, 0, 10, 3, "%d", 9, UP, 0, "0"},
        {"int down past the bottom gives max", OPT_INT, 0, 10, 3, "%d", 0, DOWN, 10, "10"},
        {"int inside the range", OPT_INT, 0, 100, 10, "%d%%", 40, UP, 50, "50%"},
        {"int step truncated", OPT_INT, 0, 100, 10.9f, "%d", 40, DOWN, 30, "30"},
        {"int at the limit of the type wraps", OPT_INT, 0, 100, 10, "%d", 2147483647, UP, 0, "0"},
        {"int below the limit of the type wraps", OPT_INT, 0, 100, 10, "%d", -2147483647 - 1, DOWN, 100,
         "100"},
        {"float up past the top gives min", OPT_FLOAT, 0.5f, 2.0f, 0.25f, "%.2f", 2.0, UP, 0.5, "0.50"},
        {"float down below min gives max", OPT_FLOAT, 0.5f, 2.0f, 0.25f, "%.2f", 0.5, DOWN, 2.0, "2.00"},
        {"float exactly min stays", OPT_FLOAT, 0.5f, 2.0f, 0.25f, "%.1f X", 0.75, DOWN, 0.5, "0.5 X"},
        {"choice up wraps", OPT_CHOICE, 0, 2, 1, "%d", 2, UP, 0, "low"},
        {"choice down wraps", OPT_CHOICE, 0, 2, 1, "%d", 0, DOWN, 2, "high"},
        {"choice outside the range shows nothing", OPT_CHOICE, 0, 2, 1, "%d", 5, DOWN, 4, ""},
        {"choice far below the range shows nothing", OPT_CHOICE, 0, 2, 1, "%d", -2147483647 - 1, UP,
         -2147483647, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the menu before the next case, since the old entry points to a variable of the
        // finished round. The current page index survives clear and stays 0, where single puts its
        // new page.
        menu.clear();
        calls.clear();
        int32_t whole = static_cast<int32_t>(c.start);
        float decimal = static_cast<float>(c.start);
        // The menu gets an untyped pointer and relies on the entry type to read it, so the two
        // must agree: a float for OPT_FLOAT, an int32_t for the other types in this table.
        void* variable = c.type == OPT_FLOAT ? static_cast<void*>(&decimal) : static_cast<void*>(&whole);
        single(c.type, variable, c.min, c.max, c.step, c.format, THREE_NAMES);
        menu.changeSelected(c.key, DOWN);
        if (c.type == OPT_FLOAT) {
            EXPECT_FLOAT_EQ(decimal, static_cast<float>(c.expected));
        } else {
            EXPECT_EQ(whole, static_cast<int32_t>(c.expected));
        }
        // A choice value without a name gives an empty text, not null; null is the answer for an
        // entry that does not exist.
        EXPECT_STREQ(menu.entryValueText(0, 0), c.text);
        // Must stop the test on failure, because the next line indexes the first call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].valueText, c.text) << "the callback runs after the change";
    }
}

TEST_F(OptionsMenuTest, ABoolTogglesWhicheverKeyAndShowsTheOnOffTexts) {
    uint8_t flag = 0;
    // The range 0 to 0 has no say for a bool: the toggle below still reaches 1.
    single(OPT_BOOL, &flag, 0, 0, 1, "%d");
    EXPECT_STREQ(menu.entryValueText(0, 0), "OFF");
    menu.changeSelected(7, 7); // the decrease key
    EXPECT_EQ(flag, 1);
    EXPECT_STREQ(menu.entryValueText(0, 0), "ON");
    menu.changeSelected(8, 7);
    EXPECT_EQ(flag, 0);
    flag = 200; // any non-zero byte reads as on and steps to 0
    // The text is stored, so writing the variable directly needs this refresh before the new value
    // shows.
    menu.refreshEntryText(0, 0);
    EXPECT_STREQ(menu.entryValueText(0, 0), "ON");
    // From 200 the step must give 0; adding one or flipping the lowest bit would give 201.
    menu.changeSelected(8, 7);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].key, 7);
    EXPECT_EQ(calls[0].category, 0);
    EXPECT_EQ(calls[0].title, "Title");
    // The callback receives the menu's own entry, not a copy. The list holds pointers, hence the
    // extra dereference.
    EXPECT_EQ(calls[0].entry, *menu.categories.at(0)->entries.at(0));
}

TEST_F(OptionsMenuTest, SelectionRunsThroughNoneDownwardsAndNeverUpwards) {
    menu.addCategory("page", "");
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(menu.addEntry(name, "", 0, OPT_LABEL, nullptr, 0, 0, 1, "%d", nullptr));
    menu.addCategory("empty", "");

    // Choosing the page also sets the selection to none (-1), so the first step down lands on
    // entry 0.
    menu.selectCategory(0);
    std::vector<int> down;
    for (int i = 0; i < 5; ++i) {
        menu.selectNext();
        down.push_back(menu.currentEntry);
    }
    // None takes a place in the run, so three entries repeat after four steps down.
    EXPECT_EQ(down, (std::vector<int>{0, 1, 2, -1, 0}));

    menu.selectEntry(-1);
    std::vector<int> up;
    for (int i = 0; i < 4; ++i) {
        menu.selectPrevious();
        up.push_back(menu.currentEntry);
    }
    // Going up, none is left at once for the last entry and then skipped: 0 goes straight to 2.
    EXPECT_EQ(up, (std::vector<int>{2, 1, 0, 2}));

    // On an empty page both stay at none.
    menu.selectCategory(1);
    menu.selectNext();
    EXPECT_EQ(menu.currentEntry, -1);
    menu.selectPrevious();
    EXPECT_EQ(menu.currentEntry, -1);

    // selectEntry: none when out of range.
    menu.selectCategory(0);
    menu.selectEntry(2);
    EXPECT_EQ(menu.currentEntry, 2);
    // 3 equals the number of entries, the first index out of range.
    menu.selectEntry(3);
    EXPECT_EQ(menu.currentEntry, -1);
}

TEST_F(OptionsMenuTest, PageChoiceClampsAndJumpsSelectNothingAndCallNothing) {
    int32_t value = 3;
    menu.addCategory("first", "One");
    // For a jump the number after the help text is the target page.
    ASSERT_TRUE(menu.addEntry("to last", "", 1, OPT_JUMP, nullptr, 0, 0, 1, "%d", nullptr));
    ASSERT_TRUE(menu.addEntry("far", "", 200, OPT_JUMP, nullptr, 0, 0, 1, "%d", nullptr));
    menu.addCategory("second", "Two");
    ASSERT_TRUE(menu.addEntry("n", "", 0, OPT_INT, &value, 0, 10, 1, "%d", nullptr));

    struct Case {
        int asked, page;
    } cases[] = {{-5, 0}, {99, 1}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        // Puts a selection in place so that its loss is visible, also in the third case, which
        // asks for the page already shown.
        menu.currentEntry = 0;
        EXPECT_EQ(menu.selectCategory(c.asked), c.page) << c.asked;
        EXPECT_EQ(menu.currentCategory, c.page);
        EXPECT_EQ(menu.currentEntry, -1);
    }

    // Showing a page rebuilds its texts.
    value = 7;
    menu.selectCategory(1);
    EXPECT_STREQ(menu.entryValueText(1, 0), "7");

    menu.selectCategory(0);
    menu.selectEntry(0);
    menu.changeSelected(1, 2);
    EXPECT_EQ(menu.currentCategory, 1);
    EXPECT_EQ(menu.currentEntry, -1);
    // A jump past the last page lands on the last page.
    menu.selectCategory(0);
    menu.selectEntry(1);
    menu.changeSelected(1, 2);
    EXPECT_EQ(menu.currentCategory, 1);
    EXPECT_TRUE(calls.empty());
    // The match is on the page's name, "second", not on its title, "Two".
    EXPECT_TRUE(menu.isCurrentCategory("second"));
    EXPECT_FALSE(menu.isCurrentCategory("first"));
}

TEST_F(OptionsMenuTest, NewOnOffLabelsReachEveryPageAndClearRestoresTheDefaults) {
    uint8_t flags[3] = {1, 0, 1};
    for (int p = 0; p < 3; ++p) {
        menu.addCategory("page", "");
        ASSERT_TRUE(menu.addEntry("flag", "", 0, OPT_BOOL, &flags[p], 0, 0, 1, "%d", nullptr));
    }
    // The texts already shown change at once, with no refresh by the caller and on pages that are
    // not current.
    menu.setOnOffLabels("An", "Aus");
    EXPECT_STREQ(menu.entryValueText(0, 0), "An");
    EXPECT_STREQ(menu.entryValueText(1, 0), "Aus");
    EXPECT_STREQ(menu.entryValueText(2, 0), "An");

    menu.currentCategory = 2;
    menu.currentEntry = 0;
    menu.clear();
    EXPECT_EQ(menu.categoryCount(), 0);
    EXPECT_EQ(menu.currentCategory, 2) << "clear leaves the indices";
    EXPECT_STREQ(menu.onText.cStr(), "ON");
    EXPECT_STREQ(menu.offText.cStr(), "OFF");
    menu.addCategory("page", "");
    // The current page is still 2 while one page exists, yet the entry arrives on page 0: addEntry
    // fills the page added last, not the current one.
    ASSERT_TRUE(menu.addEntry("flag", "", 0, OPT_BOOL, &flags[0], 0, 0, 1, "%d", nullptr));
    EXPECT_STREQ(menu.entryValueText(0, 0), "ON");
}

TEST_F(OptionsMenuTest, AccessorsOutOfRangeGiveNullFalseAndLabel) {
    uint8_t flag = 0;
    single(OPT_BOOL, &flag, 0, 0, 1, "%d");
    struct Case {
        int page, entry;
    } outside[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const Case& c : outside) {
        SCOPED_TRACE(std::to_string(c.page) + "," + std::to_string(c.entry));
        EXPECT_EQ(menu.entryCaption(c.page, c.entry), nullptr);
        EXPECT_EQ(menu.entryTooltip(c.page, c.entry), nullptr);
        EXPECT_EQ(menu.entryValueText(c.page, c.entry), nullptr);
        // OPT_LABEL is also the kind of a real label, so it cannot tell a missing entry from a
        // label; a null caption can.
        EXPECT_EQ(menu.entryKind(c.page, c.entry), OPT_LABEL);
        EXPECT_FALSE(menu.isAdjustable(c.page, c.entry));
        EXPECT_FALSE(menu.removeEntry(c.page, c.entry));
        // These two return nothing. The flag is checked after the loop: a step that reached the
        // real entry would have turned it to 1.
        menu.stepEntry(c.page, c.entry, true);
        menu.refreshEntryText(c.page, c.entry);
    }
    EXPECT_EQ(flag, 0);
    EXPECT_STREQ(menu.entryCaption(0, 0), "entry");
    EXPECT_STREQ(menu.entryTooltip(0, 0), "help");
    EXPECT_EQ(menu.entryKind(0, 0), OPT_BOOL);
    EXPECT_TRUE(menu.isAdjustable(0, 0));
}

TEST_F(OptionsMenuTest, WithoutPagesOrWithTheCurrentPagePastTheEndNothingHappens) {
    // No page at all.
    EXPECT_FALSE(menu.addEntry("x", "", 0, OPT_LABEL, nullptr, 0, 0, 1, "%d", nullptr));
    menu.currentCategory = 3;
    // Without pages there is no index to clamp to, so the current page comes back unchanged. The 3
    // set above makes this differ from a plain 0.
    EXPECT_EQ(menu.selectCategory(1), 3);
    EXPECT_EQ(menu.entryKind(0, 0), OPT_LABEL);
    menu.selectNext();
    menu.selectPrevious();
    menu.selectEntry(0);
    menu.changeSelected(1, 2);
    menu.notifySelected(1);
    menu.refreshSelected();
    menu.clampSelection();
    EXPECT_EQ(menu.currentEntry, -1);
    EXPECT_FALSE(menu.isCurrentCategory(""));
    EXPECT_TRUE(calls.empty());

    // A rebuilt menu with fewer pages leaves the current page behind its end.
    uint8_t flag = 0;
    menu.addCategory("only", "");
    ASSERT_TRUE(menu.addEntry("flag", "", 0, OPT_BOOL, &flag, 0, 0, 1, "%d", nullptr));
    menu.currentCategory = 4;
    menu.currentEntry = 0;
    // Changing does not pull the page back into range first: the flag stays 0 though page 0 has an
    // entry at this index.
    menu.changeSelected(1, 2);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(menu.entryKind(menu.currentCategory, menu.currentEntry), OPT_LABEL);
    // Starts from none so that the step down lands on entry 0 of the one-entry page.
    menu.currentEntry = -1;
    menu.selectNext(); // clamps the page on the way
    EXPECT_EQ(menu.currentCategory, 0);
    EXPECT_EQ(menu.currentEntry, 0);
}

TEST_F(OptionsMenuTest, InsertRemoveAndTheSelectedEntryHelpers) {
    int32_t a = 1, b = 2, c = 3;
    menu.addCategory("page", "T");
    ASSERT_TRUE(menu.addEntry("a", "", 0, OPT_INT, &a, 0, 9, 1, "%d", nullptr));
    ASSERT_TRUE(menu.addEntry("c", "", 0, OPT_INT, &c, 0, 9, 1, "%d", nullptr));
    // Inserts before the entry now at that position: "b" goes in front of "c". Its own format
    // makes it recognisable after the next insert moves it from 1 to 2.
    ASSERT_TRUE(menu.insertEntry(0, 1, "b", "", 0, OPT_INT, &b, 0, 9, 1, "<%d>", nullptr));
    ASSERT_TRUE(menu.insertEntry(0, 0, "first", "", 0, OPT_LABEL, nullptr, 0, 0, 1, "%d", nullptr));
    // Four entries are present, so position 5 would leave a gap and is refused.
    EXPECT_FALSE(menu.insertEntry(0, 5, "past", "", 0, OPT_LABEL, nullptr, 0, 0, 1, "%d", nullptr));
    EXPECT_FALSE(menu.insertEntry(1, 0, "no page", "", 0, OPT_LABEL, nullptr, 0, 0, 1, "%d", nullptr));
    std::vector<std::string> names;
    for (int e = 0; e < 4; ++e)
        names.push_back(menu.entryCaption(0, e));
    EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "b", "c"}));
    EXPECT_STREQ(menu.entryValueText(0, 2), "<2>");

    EXPECT_TRUE(menu.removeEntry(0, 1));
    EXPECT_STREQ(menu.entryCaption(0, 1), "b");
    EXPECT_STREQ(menu.entryCaption(0, 2), "c");
    EXPECT_EQ(menu.entryCaption(0, 3), nullptr);

    // Three entries are left, so 9 is clamped to the last index, 2, which is "c".
    menu.currentEntry = 9;
    menu.clampSelection();
    EXPECT_EQ(menu.currentEntry, 2);
    c = 8;
    menu.refreshSelected();
    EXPECT_STREQ(menu.entryValueText(0, 2), "8");
    menu.notifySelected(42);
    // One call in total also shows that refreshSelected above did not run the callback.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key, 42);
    EXPECT_EQ(calls[0].title, "T");
    EXPECT_EQ(c, 8) << "notifying changes nothing";
}

TEST_F(OptionsMenuTest, AnEntryThatCannotBeAllocatedIsNotAdded) {
    menu.addCategory("page", "");
    // Each allocation of an added entry fails in turn: the entry is either wholly in the page
    // or not at all (the sanitizer sees any leak).
    int refused = 0;
    for (int n = 1; n <= 20; ++n) {
        // Read anew in each round, because entries that were added stay on the page.
        const int before = menu.categories.at(0)->entries.count;
        // Makes the n-th allocation from here fail. Once n exceeds what one entry needs, the add
        // succeeds.
        setAllocationFailureCountdown(n);
        const bool added =
            menu.addEntry("caption", "help", 0, OPT_CHOICE, nullptr, 0, 2, 1, "%d", THREE_NAMES);
        // Zero switches the failure off. Without it a countdown not yet used up could hit a later
        // allocation outside addEntry.
        setAllocationFailureCountdown(0);
        EXPECT_EQ(menu.categories.at(0)->entries.count, before + (added ? 1 : 0)) << n;
        refused += added ? 0 : 1;
    }
    EXPECT_GE(refused, 2) << "the entry itself and the page's array";
    // The entry's own allocation comes first.
    const int before = menu.categories.at(0)->entries.count;
    setAllocationFailureCountdown(1);
    EXPECT_FALSE(menu.addEntry("caption", "help", 0, OPT_LABEL, nullptr, 0, 0, 1, "%d", nullptr));
    setAllocationFailureCountdown(0);
    EXPECT_EQ(menu.categories.at(0)->entries.count, before);
}

} // namespace
