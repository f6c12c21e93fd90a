// The first-time hints: each family's texts and flags, the once-only rule with the hints
// setting and the declined flag, the on-demand hints of the pause help and the editor, the
// boxes shown before the first bonus and the first two item hints, and the player's file
// saved with every first-time hint.
#include "FrontendTestSupport.h"

#include "framework/SerialStream.h"

#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerProfile.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "support/TestMessageBoxQueue.h"

#include <set>
#include <string>
#include <vector>

namespace {

using frontendtest::FrontendStateTest;

// Calls showHint with a family, an index and a mode, then compares its result, the boxes left in
// the two global queues, the seen bytes of the session's profile and the player's file on disk.
// The fixture fills the language table with texts that name their own index, so an expected box
// can be written as a number. This state is global and outlives a call, so queues, flags and file
// are reset before a call whose effect is checked alone. The joined controls text is checked
// apart, against a small table of its own.
constexpr int X = 120;
constexpr int Y = 340;
const std::string SAVE = "Hinter.savedgame";
// An empty profile's file: five counters (20 bytes), the empty GUID (1), the checksum and the
// package count (8) and the two times (32), then the 256 flag bytes and the skill.
constexpr size_t HINTS_OFFSET = 61;
// Adds up to 61 + 256 + 4 = 321 bytes, which holds only while the profile has no packages; a case
// that added one would change the size.
constexpr size_t EMPTY_PROFILE_SIZE = HINTS_OFFSET + 256 + 4;

// The defaults let a case give just the text when the box stands at the X and Y passed to
// showHint. A box placed elsewhere has to spell out its position.
struct Box {
    std::string text;
    int x = X;
    int y = Y;
    bool operator==(const Box&) const = default;
};

// Keeps the queue's order, so a comparison also catches boxes shown in the wrong sequence. Target,
// flags and id are checked on the way with EXPECT, so a mismatch is reported and the list is still
// returned.
std::vector<Box> boxesOf(const MessageBoxQueue& queue) {
    std::vector<Box> boxes;
    for (int i = 0; i < queue.boxes.count; ++i) {
        const MessageBox& b = **queue.boxes.at(i);
        EXPECT_EQ(b.target, &screenBitmap);
        EXPECT_EQ(b.flags, MB_NOTE);
        EXPECT_EQ(b.id, 0);
        boxes.push_back({b.text.cStr(), b.anchorX, b.anchorY});
    }
    return boxes;
}

// Any nonzero byte counts as seen here; that a set flag is exactly 1 is checked on the saved file.
std::set<int> seenFlags() {
    std::set<int> set;
    for (int i = 0; i < 256; ++i) {
        if (gameSession.profile.hintsSeen[i] != 0)
            set.insert(i);
    }
    return set;
}

std::string t(int n) {
    return "text " + std::to_string(n);
}

class FirstTimeHintsTest : public FrontendStateTest {
protected:
    void SetUp() override {
        FrontendStateTest::SetUp();
        languageTable.entries.clear();
        // The entries must reach beyond 576, the highest text index the cases use.
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String(t(n).c_str()));
        // The save file takes its name from the player, so this has to match SAVE.
        gameSession.currentPlayerName = String("Hinter");
        clearQueues();
        ASSERT_TRUE(testsupport::initMessageBoxQueue(messageBoxQueue));
        ASSERT_TRUE(testsupport::initMessageBoxQueue(editorMessageBoxQueue));
    }
    void TearDown() override {
        clearQueues();
        languageTable.entries.clear();
        FrontendStateTest::TearDown();
    }
    // First-time hints go to one queue and on-demand hints to the other. Both are emptied so that
    // a box in the wrong one is noticed.
    static void clearQueues() {
        messageBoxQueue.clear();
        editorMessageBoxQueue.clear();
    }
    // Removing a file that does not exist is no error, so this can run before anything was saved.
    void removeSave() const { std::filesystem::remove(dataDir() / SAVE); }
};

TEST_F(FirstTimeHintsTest, HintsByFamilyIndexAndMode) {
    struct Case {
        const char* what;
        std::set<int> before; // hintsSeen bytes set
        int family, index;
        bool onceOnly;
        // True means the hint was taken, not that a box appeared: a first-time hint without a text
        // still returns true and sets its flag.
        bool result;
        std::vector<Box> shown;  // messageBoxQueue
        std::vector<Box> editor; // editorMessageBoxQueue
        std::set<int> after;
    };
    const std::string controls = t(252) + "  " + t(254) + "  " + t(255);
    // Flags start at 0 for general hints, 32 for bricks, 96 for bonuses and 128 for items. Item 4
    // sets flag 128 + 4 = 132 and shows text 298 + 4 = 302. Bonus 3 sets 99 and puts text 290 + 3
    // = 293 between 289 and 297. Brick 10 shares a group with bricks 8 to 11, hence flags 40 to
    // 43. Bonus index -100 would fall on flag 96 - 100 = -4, before the array.
    const Case cases[] = {
        // Power items: the first two are preceded by the general hints 2 and 3.
        {"first item", {}, 3, 4, true, true, {{t(259)}, {t(302)}}, {}, {2, 132}},
        {"same item again", {2, 132}, 3, 4, true, false, {}, {}, {2, 132}},
        {"second item", {2, 132}, 3, 0, true, true, {{t(260)}, {t(298)}}, {}, {2, 3, 128, 132}},
        {"third item", {2, 3, 128, 132}, 3, 25, true, true, {{t(323)}}, {}, {2, 3, 128, 132, 153}},
        {"second item, general hint seen", {3, 132}, 3, 1, true, true, {{t(299)}}, {}, {3, 129, 132}},
        {"item on demand", {}, 3, 4, false, true, {}, {{t(302)}}, {}},
        {"item 26", {}, 3, 26, true, false, {}, {}, {}},
        // Bricks: a group shares its text and is marked seen as a whole, in either mode; a
        // brick of its own is marked only by its first-time hint.
        {"brick 10", {}, 1, 10, true, true, {{t(274)}}, {}, {40, 41, 42, 43}},
        {"brick 8 after 10", {40, 41, 42, 43}, 1, 8, true, false, {}, {}, {40, 41, 42, 43}},
        {"brick 9 on demand", {}, 1, 9, false, true, {}, {{t(274)}}, {40, 41, 42, 43}},
        {"brick 5", {}, 1, 5, true, true, {{t(271)}}, {}, {36, 37}},
        {"brick 21", {}, 1, 21, true, true, {{t(281)}}, {}, {51, 52, 53, 54}},
        {"brick 27", {}, 1, 27, true, true, {{t(285)}}, {}, {58, 59}},
        {"brick 29", {}, 1, 29, true, true, {{t(286)}}, {}, {60, 61}},
        {"brick 13", {}, 1, 13, true, true, {{t(275)}}, {}, {44, 45}},
        {"brick 7", {}, 1, 7, true, true, {{t(273)}}, {}, {39}},
        {"brick 18", {}, 1, 18, true, true, {{t(280)}}, {}, {50}},
        {"brick 23", {}, 1, 23, true, true, {{t(282)}}, {}, {55}},
        {"brick 30", {}, 1, 30, true, true, {{t(287)}}, {}, {62}},
        {"plain brick once: no text", {}, 1, 0, true, true, {}, {}, {32}},
        {"plain brick on demand", {}, 1, 0, false, true, {}, {{t(267)}}, {}},
        {"brick 6 on demand", {}, 1, 6, false, true, {}, {{t(272)}}, {}},
        {"brick 31", {}, 1, 31, false, false, {}, {}, {}},
        // Bonuses: the first is preceded by box 288; only first-time hints start with 289.
        {"first bonus", {}, 2, 3, true, true, {{t(288)}, {t(289) + t(293) + t(297)}}, {}, {99}},
        {"second bonus", {99}, 2, 0, true, true, {{t(289) + t(290) + t(297)}}, {}, {96, 99}},
        {"bonus on demand", {}, 2, 6, false, true, {}, {{t(296) + t(297)}}, {}},
        {"bonus 7", {}, 2, 7, true, false, {}, {}, {}},
        {"bonus 9, the mascot catch's", {}, 2, 9, true, false, {}, {}, {}},
        // General hints.
        {"general 0", {}, 0, 0, true, true, {{t(257)}}, {}, {0}},
        {"general 9", {}, 0, 9, true, true, {{t(256)}}, {}, {9}},
        {"general 14", {}, 0, 14, true, true, {{t(264)}}, {}, {14}},
        {"controls", {}, 0, 15, true, true, {{controls}}, {}, {15}},
        {"general 18", {}, 0, 18, true, true, {{t(574)}}, {}, {18}},
        {"general 19", {}, 0, 19, true, true, {{t(576)}}, {}, {19}},
        {"general 7: no text", {}, 0, 7, true, true, {}, {}, {7}},
        {"general 12 on demand: no text", {}, 0, 12, false, true, {}, {}, {}},
        {"general 20", {}, 0, 20, true, false, {}, {}, {}},
        // Declined: no first-time hint, but the on-demand ones stay.
        {"declined item", {11}, 3, 4, true, false, {}, {}, {11}},
        {"declined brick", {11}, 1, 5, true, false, {}, {}, {11}},
        {"declined, on demand", {11}, 1, 5, false, true, {}, {{t(271)}}, {11, 36, 37}},
        // Out of range, below as above: nothing is read or written.
        {"family -1", {}, -1, 0, true, false, {}, {}, {}},
        {"family 4", {}, 4, 0, false, false, {}, {}, {}},
        {"index -1", {}, 1, -1, false, false, {}, {}, {}},
        {"index -1 once", {}, 3, -1, true, false, {}, {}, {}},
        {"index far below", {}, 2, -100, false, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes, file and flags left by the case before would otherwise count as this one's; a
        // leftover flag could also suppress a first-time hint.
        clearQueues();
        removeSave();
        std::memset(gameSession.profile.hintsSeen, 0, 256);
        for (int flag : c.before)
            gameSession.profile.hintsSeen[flag] = 1;
        EXPECT_EQ(showHint(c.family, c.index, X, Y, c.onceOnly), c.result);
        EXPECT_EQ(boxesOf(messageBoxQueue), c.shown);
        EXPECT_EQ(boxesOf(editorMessageBoxQueue), c.editor);
        EXPECT_EQ(seenFlags(), c.after);
        // Every first-time hint taken saves the player; nothing else does.
        const std::string file = readData(SAVE);
        // Mode and result both matter: brick 9 on demand returns true and sets flags 40 to 43, yet
        // writes no file.
        if (c.onceOnly && c.result) {
            // Stops the test on a wrong size, because substr throws when the file is shorter than
            // the offset.
            ASSERT_EQ(file.size(), EMPTY_PROFILE_SIZE);
            // Disk and memory must agree after the call, so saving before the flags are set would
            // fail here.
            EXPECT_EQ(file.substr(HINTS_OFFSET, 256),
                      std::string(reinterpret_cast<const char*>(gameSession.profile.hintsSeen), 256));
        } else {
            EXPECT_TRUE(file.empty());
        }
    }
}

TEST_F(FirstTimeHintsTest, HintsOffShowsOnlyTheOnDemandHints) {
    gameSession.hintsOn = 0;
    EXPECT_FALSE(showHint(3, 4, X, Y, true));
    // General hint 7 has no text, so only its result, flag and file can show that it was refused.
    EXPECT_FALSE(showHint(0, 7, X, Y, true));
    EXPECT_EQ(messageBoxQueue.count(), 0);
    EXPECT_TRUE(seenFlags().empty());
    EXPECT_TRUE(readData(SAVE).empty());

    // The on-demand hint ignores the setting, and the position -1, -1 must reach the box
    // unchanged.
    EXPECT_TRUE(showHint(3, 4, -1, -1, false));
    EXPECT_EQ(boxesOf(editorMessageBoxQueue), (std::vector<Box>{{t(302), -1, -1}}));
    EXPECT_EQ(messageBoxQueue.count(), 0);
}

TEST_F(FirstTimeHintsTest, ClearedFlagsShowTheHintsAgain) {
    EXPECT_TRUE(showHint(3, 4, X, Y, true));
    EXPECT_FALSE(showHint(3, 4, X, Y, true));
    // Both boxes come from the first call: general text 259, then the item's 302. The second call
    // adds none.
    EXPECT_EQ(messageBoxQueue.count(), 2);
    // As the reset-hints command does.
    std::memset(gameSession.profile.hintsSeen, 0, 256);
    clearQueues();
    EXPECT_TRUE(showHint(3, 4, X, Y, true));
    // The general text returns too, because its flag 2 was cleared together with the item's 132.
    EXPECT_EQ(boxesOf(messageBoxQueue), (std::vector<Box>{{t(259)}, {t(302)}}));
}

TEST_F(FirstTimeHintsTest, TheSavedFileHoldsTheFlagsAtTheirOffsets) {
    ASSERT_TRUE(showHint(1, 10, X, Y, true));
    ASSERT_TRUE(showHint(0, 7, X, Y, true));
    ASSERT_TRUE(showHint(2, 0, X, Y, true));
    // General 7 sets flag 7, brick 10 sets 32 + 8 to 32 + 11, and bonus 0 sets 96. Each call saves
    // again, so the last file has to hold the flags of all three.
    const std::set<int> expected = {7, 40, 41, 42, 43, 96};

    const std::string file = readData(SAVE);
    ASSERT_EQ(file.size(), EMPTY_PROFILE_SIZE);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(frontendtest::u8At(file, HINTS_OFFSET + i), expected.count(i) ? 1 : 0) << i;

    // Loading into a fresh profile, not the session's, makes sure that matching flags came from
    // the file.
    PlayerProfile loaded;
    ASSERT_GT(loadObject(loaded, (dataDir() / SAVE).string().c_str()), 0);
    EXPECT_EQ(std::memcmp(loaded.hintsSeen, gameSession.profile.hintsSeen, 256), 0);
}

// Runs without the fixture, so it builds the table itself, just up to index 255. The dashes would
// show if a neighbour such as text 253 were joined in.
TEST(ControlsHintText, ThreeStringsTwoSpacesApart) {
    languageTable.entries.clear();
    for (int n = 0; n < 256; ++n)
        languageTable.entries.append(String(n == 252   ? "Move."
                                            : n == 254 ? "Fire."
                                            : n == 255 ? "Pause."
                                                       : "-"));
    EXPECT_EQ(controlsHintText(), "Move.  Fire.  Pause.");
    // The table is global, so these texts must not stay for tests that run later.
    languageTable.entries.clear();
}

} // namespace
