// The keys of the option pages, the play and players screens, and the key-map page's keys
// and buttons, on a GameApp with the real menus and button images.
#include "GameAppTestSupport.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PackageRecord.h"
#include "game/play/GameMode.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace gameapptest;

constexpr int VK_Q = 0x51;

// Drives GameApp directly, with no main loop: tests put the screen, menu page and remap state in
// place and then call handleKey or keyMapScreen. The bindings, profile, language table and render
// size they touch are globals shared with other tests.
class KeyHandlingTest : public GameAppRun {
protected:
    void SetUp() override {
        installContent();
        setPackSource(true);
        useNumberedLanguage();
        app.screenWidth = renderWidth = 640;
        app.screenHeight = renderHeight = 480;
        ASSERT_TRUE(app.buildMenus());
        app.setDefaultKeyBindings();
        app.screen = SCREEN_TITLE;
    }
    // These globals outlive the app object, so a rebound key or an added package would otherwise
    // carry over into the next test.
    void TearDown() override {
        gameSession.profile.deletePackages();
        gameSession.profile.currentPackage = -1;
        app.setDefaultKeyBindings();
        languageTable.entries.clear();
    }
    // The file's existence stands for "the bindings were saved", which is why tests can also use
    // it to check that nothing was written too early.
    bool controlsSaved() const { return fs::exists(userFolder() / "controls.dat"); }
    // Clicks the key-map page at the centre of its button.
    void clickButton(int id) {
        // A click on no button builds the page's buttons.
        app.mouse.x = 0;
        app.mouse.y = 0;
        // Needs remapIndex at -1: while a key is being assigned, a click clears that action's key
        // instead, and this first call would already count as one.
        app.keyMapScreen(true);
        for (int i = 0; i < app.hotSpots.buttons.count; ++i) {
            const HotSpot& b = *app.hotSpots.buttons.at(i);
            if (b.id == id) {
                app.mouse.x = (b.left + b.right) / 2;
                app.mouse.y = (b.top + b.bottom) / 2;
            }
        }
        // With an unknown id the mouse is still at 0,0, so this second click hits no button and
        // the caller's own expectations fail.
        app.keyMapScreen(true);
    }

    GameApp app;
};

// Pages 1 and 6 go back to page 0 on the title screen but to page 5 on the pause screen. The
// deeper pages listed have one fixed parent, such as 8 to 2 and 3 to 1.
TEST_F(KeyHandlingTest, BackGoesByThePageOnTheTitleAndPauseScreens) {
    struct Case {
        int screen;
        int page;
        int pageAfter; // -1: the game quits
    } cases[] = {
        {SCREEN_TITLE, 0, -1}, {SCREEN_TITLE, 1, 0}, {SCREEN_TITLE, 6, 0},  {SCREEN_PAUSE, 1, 5},
        {SCREEN_PAUSE, 6, 5},  {SCREEN_TITLE, 8, 2}, {SCREEN_TITLE, 10, 2}, {SCREEN_TITLE, 2, 1},
        {SCREEN_TITLE, 3, 1},  {SCREEN_TITLE, 4, 1}, {SCREEN_TITLE, 7, 1},  {SCREEN_PAUSE, 9, 1},
    };
    for (const Case& c : cases) {
        // The first row makes the app quit, so the flag must be cleared before the next row is
        // judged.
        app.quitting = 0;
        app.screen = c.screen;
        app.optionsMenu.selectCategory(c.page);
        ASSERT_EQ(app.optionsMenu.currentCategory, c.page);
        app.handleKey(0x1B);
        if (c.pageAfter < 0) {
            EXPECT_EQ(app.quitting, 1) << c.page;
        } else {
            EXPECT_EQ(app.quitting, 0) << c.page;
            EXPECT_EQ(app.optionsMenu.currentCategory, c.pageAfter) << c.screen << " page " << c.page;
        }
    }
    app.quitting = 0;
}

// Action 8 is the back action, with Escape (0x1B) as its default key. Rebinding replaces Escape
// rather than adding a second key, in the menus and in play alike.
TEST_F(KeyHandlingTest, AReboundBackKeyWorksInTheMenusAndInPlayAndEscapeNoLonger) {
    *keyBindings.actionKeys.at(8) = VK_Q;
    app.optionsMenu.selectCategory(8);
    app.handleKey(0x1B);
    EXPECT_EQ(app.optionsMenu.currentCategory, 8);
    app.handleKey(VK_Q);
    EXPECT_EQ(app.optionsMenu.currentCategory, 2);

    // In play the same action opens the pause screen, and the menu must then stand on page 5, the
    // pause screen's top page.
    app.screen = SCREEN_PLAY;
    gameMode = MODE_PLAY;
    app.handleKey(0x1B);
    EXPECT_EQ(app.screen, SCREEN_PLAY);
    app.handleKey(VK_Q);
    EXPECT_EQ(app.screen, SCREEN_PAUSE);
    EXPECT_EQ(app.optionsMenu.currentCategory, 5);
}

// An entry index of -1 means nothing is selected. Enter then selects entry 0 without activating
// it, so the page stays the same.
TEST_F(KeyHandlingTest, StepKeysWithNothingSelectedOnlySelectTheFirstEntry) {
    app.optionsMenu.selectCategory(1);
    ASSERT_EQ(app.optionsMenu.currentEntry, -1);
    app.handleKey(0x0D);
    EXPECT_EQ(app.optionsMenu.currentCategory, 1);
    EXPECT_EQ(app.optionsMenu.currentEntry, 0);
    app.handleKey(0x28);
    EXPECT_EQ(app.optionsMenu.currentEntry, 1);
    app.handleKey(0x26);
    // The first Up goes from entry 1 to 0 and this one wraps to the last entry. The check for more
    // than 1 therefore needs a page of at least three entries.
    app.handleKey(0x26);
    EXPECT_GT(app.optionsMenu.currentEntry, 1) << "up from the first entry wraps to the last";
}

TEST_F(KeyHandlingTest, TheOpenKeyMapPageSwallowsEveryKey) {
    // An active page with index -1 is open but not asking for a key. Any key then closes it and
    // must not reach its usual action.
    app.remapActive = 1;
    app.remapIndex = -1;
    app.handleKey(0x78); // the screenshot key
    EXPECT_EQ(app.remapActive, 0);
    // directory_iterator throws on a folder that does not exist, and nothing in this test has to
    // have created it.
    fs::create_directories(userFolder());
    for (const auto& entry : fs::directory_iterator(userFolder()))
        EXPECT_EQ(entry.path().filename().string().rfind("shot", 0), std::string::npos) << entry.path();
    EXPECT_EQ(app.screen, SCREEN_TITLE);
}

// remapIndex is the action now being asked for. Each key is stored there and the index moves to
// the next action that is not hidden, until it turns negative after the last one.
TEST_F(KeyHandlingTest, AssigningSkipsHiddenActionsAndSavesAfterTheLast) {
    for (int hidden : {1, 5, 17})
        *keyBindings.actionFlags.at(hidden) = 1;
    app.remapActive = 1;
    app.remapIndex = 0;
    std::vector<int> asked;
    int next = 0x41;
    // The cap of 30 ends the loop should the index never turn negative; the comparison with the
    // expected list then fails.
    while (app.remapIndex >= 0 && asked.size() < 30) {
        asked.push_back(app.remapIndex);
        // Checked before each key, so the file may appear only once the last key is in.
        EXPECT_FALSE(controlsSaved());
        app.handleKey(next++);
    }
    std::vector<int> expected;
    for (int i = 0; i < 18; ++i)
        if (i != 1 && i != 5 && i != 17)
            expected.push_back(i);
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(app.remapActive, 1);
    EXPECT_TRUE(controlsSaved());
    EXPECT_EQ(keyBindings.actionKey(0), 0x41);
    EXPECT_EQ(keyBindings.actionKey(1), 0x25) << "a hidden action keeps its key";
    // Actions 0 to 16 without 1 and 5 make 15 requests, so action 16 gets the 15th key, 0x41 + 14.
    // Action 17 is hidden, which makes 16 the last one asked.
    EXPECT_EQ(keyBindings.actionKey(16), 0x41 + 14);
    // The next key closes the page.
    app.handleKey(0x20);
    EXPECT_EQ(app.remapActive, 0);
}

// Q goes to action 0 and moves the index to 1. The click then stores -1, no key, for action 1 and
// moves on to 2, leaving the page open.
TEST_F(KeyHandlingTest, AClickWhileAssigningClearsThatKeyAndMovesOn) {
    app.remapActive = 1;
    app.remapIndex = 0;
    app.handleKey(VK_Q);
    app.mouse.x = 1;
    app.mouse.y = 1;
    app.keyMapScreen(true);
    EXPECT_EQ(keyBindings.actionKey(0), VK_Q);
    EXPECT_EQ(keyBindings.actionKey(1), -1);
    EXPECT_EQ(app.remapIndex, 2);
    EXPECT_EQ(app.remapActive, 1);
}

TEST_F(KeyHandlingTest, TheKeyMapButtons) {
    app.remapActive = 1;
    app.remapIndex = -1;
    clickButton(24);
    EXPECT_EQ(app.remapIndex, 0);
    // Button 24 has started assigning at action 0; without this reset the next click would clear a
    // key instead of pressing a button.
    app.remapIndex = -1;

    *keyBindings.actionKeys.at(8) = VK_Q;
    *keyBindings.actionFlags.at(3) = 1;
    // Button 23 restores the default keys, makes hidden actions visible again and saves at once,
    // while the page stays open.
    clickButton(23);
    EXPECT_EQ(keyBindings.actionKey(8), 0x1B);
    EXPECT_EQ(*keyBindings.actionFlags.at(3), 0);
    EXPECT_EQ(testsupport::readFileBytes(userFolder() / "controls.dat").size(), 156u);
    EXPECT_EQ(app.remapActive, 1);

    clickButton(22);
    EXPECT_EQ(app.remapActive, 0);
    // Closing leaves the hot spots as the page built them.
    EXPECT_EQ(app.hotSpots.page, 5);
    EXPECT_EQ(app.hotSpots.buttons.count, 3);
}

// With nextLevel 3 the levels 0 to 3 can be chosen. Up (0x26) raises the number and Down (0x28)
// lowers it, so Up from 3 gives 0 and Down from 0 gives 3.
TEST_F(KeyHandlingTest, TheLevelChoiceWrapsOverTheLevelsReached) {
    auto* record = new PackageRecord(String("Demo"));
    record->nextLevel = 3;
    ASSERT_TRUE(gameSession.profile.packages.append(record));
    gameSession.profile.currentPackage = 0;
    app.screen = SCREEN_PLAYERS;
    struct Case {
        int from;
        int key;
        int to;
    } cases[] = {{3, 0x26, 0}, {0, 0x28, 3}, {1, 0x26, 2}, {2, 0x28, 1}};
    for (const Case& c : cases) {
        app.selectedLevel = c.from;
        app.handleKey(c.key);
        EXPECT_EQ(app.selectedLevel, c.to) << c.from << " " << c.key;
    }
    // Enter on a package that did not validate shows the box and stays.
    boxes.clear();
    app.handleKey(0x0D);
    EXPECT_EQ(app.screen, SCREEN_PLAYERS);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "text 243");
}

} // namespace

namespace {

using namespace gameapptest;

// Kept apart from KeyHandlingTest because the running app does its own loading here, without that
// fixture's hand-made setup.
class KeyMapPageRun : public GameAppRun {};

// The page drawn by a running game: the grey back, the darkened list box and its buttons.
TEST_F(KeyMapPageRun, ThePageIsDrawnOverGreyWithItsListAndButtons) {
    installContent();
    platform::SteppedClock clock;
    ScriptedGameApp app(clock);
    int drawn = 0;
    // Works in two steps: the first call on the title screen opens the page and returns so that a
    // frame can be drawn with it, and the next call inspects that frame and closes the game.
    app.script = [&](ScriptedGameApp& a) {
        if (a.screen != SCREEN_TITLE)
            return;
        if (!a.remapActive && drawn == 0) {
            a.remapActive = 1;
            a.remapIndex = 3;
            ++drawn;
            return;
        }
        if (drawn == 1) {
            ++drawn;
            const Bitmap& b = screenBitmap;
            ASSERT_NE(b.pixels, nullptr);
            // A fortieth of the width, 16 pixels at 640. The sample at x = 2 lies left of the list
            // box and the one at c + 2 just inside it.
            const int c = renderWidth / 40;
            EXPECT_EQ(b.pixels[0] & 0xFFFFFF, 0x808080u);
            EXPECT_EQ(b.pixels[b.width * (b.height / 3) + 2] & 0xFFFFFF, 0x808080u) << "left of the list";
            // One colour byte is enough on a grey: it must be below the background's 0x80 but
            // above 0, so the box is blended over the grey and not painted black.
            const uint32_t inside = b.pixels[b.width * (b.height * 3 / 4) + c + 2] & 0xFF;
            EXPECT_LT(inside, 0x80u) << "the list box darkens the grey";
            EXPECT_GT(inside, 0u);
            EXPECT_EQ(a.hotSpots.page, 5);
            EXPECT_EQ(a.hotSpots.buttons.count, 3);
            a.send(WM_CLOSE);
        }
    };
    runApp(app);
    EXPECT_EQ(drawn, 2);
}

} // namespace
