// The help key in the running game: on the title it opens "help.html" from the current folder
// as an absolute path and minimizes; during play it pauses first; a page that cannot be
// opened gives the help box.
#include "GameAppTestSupport.h"

#include "framework/InputHelpers.h"
#include "framework/MessageBoxStyles.h"
#include "frontend/state/LanguageTable.h"
#include "game/play/GameMode.h"
#include "platform/VirtualKeys.h"
#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

using namespace gameapptest;
using testsupport::RecordingOpener;

namespace {

// Runs a whole game whose script presses the help key at a chosen moment. The app lives only
// inside pressHelpWhen, so whatever a test wants to check is copied out before the run ends.
class ShowHelpTest : public GameAppRun {
protected:
    // What the help key left behind, read before the next idle pass acts on it.
    struct AfterHelp {
        bool pressed = false;
        int screen = 0;
        // The -1 here and in paused is a value the tests never expect, so a field that was not
        // filled in cannot pass for a real one.
        int page = -1;
        int paused = -1;
        int minimizeRequested = 0;
        bool cursorShown = false;
        size_t boxes = 0;
    };

    // Presses F1 once the script's condition holds, notes the state, and ends the run.
    AfterHelp pressHelpWhen(const std::function<bool(ScriptedGameApp&)>& ready) {
        ScriptedGameApp app(clock);
        AfterHelp after;
        app.script = [&](ScriptedGameApp& a) {
            // The script runs after every frame. Once the key has been pressed, ready is no longer
            // called, so a condition that counts frames stops counting. If it never holds, the
            // app's frame limit ends the run with pressed still false, which is why each test
            // asserts that first.
            if (after.pressed || !ready(a)) {
                return;
            }
            after.pressed = true;
            const size_t boxesBefore = boxes.size();
            a.send(WM_KEYDOWN, VK_F1);
            a.send(WM_KEYUP, VK_F1);
            // SendMessageA returns only after the window procedure has handled the message, so the
            // effects of the key can be read at once.
            after.screen = a.screen;
            after.page = a.optionsMenu.currentCategory;
            after.paused = gameSession.gamePaused;
            after.minimizeRequested = a.minimizeRequested;
            after.cursorShown = cursorVisible;
            after.boxes = boxes.size() - boxesBefore;
            // Only the boxes the key raised are kept; earlier ones and those of the closing game
            // stay out.
            helpBoxes.assign(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end());
            // Kept for comparing with a box's owner only; the window is gone by the time the test
            // reads it.
            window = a.window;
            a.send(WM_CLOSE);
        };
        runApp(app);
        return after;
    }

    std::vector<MessageBoxCall> helpBoxes;
    HWND window = nullptr;
};

bool onTitle(ScriptedGameApp& a) {
    return a.screen == SCREEN_TITLE;
}

} // namespace

TEST_F(ShowHelpTest, OnTheTitleTheHelpPageOpensAndTheWindowMakesWay) {
    installContent();
    RecordingOpener opener(0);
    const AfterHelp after = pressHelpWhen(onTitle);
    ASSERT_TRUE(after.pressed);
    EXPECT_EQ(after.screen, SCREEN_TITLE);
    EXPECT_EQ(after.minimizeRequested, 1);
    EXPECT_EQ(after.boxes, 0u);
    const auto calls = opener.calls();
    ASSERT_EQ(calls.size(), 1u);
    // The opener gets a single argument, the full path, and nothing else.
    EXPECT_EQ(calls[0], std::vector<std::string>{(contentFolder() / "help.html").string()});
}

TEST_F(ShowHelpTest, APageThatCannotBeOpenedGivesTheHelpBoxAndStillMinimizes) {
    installContent();
    RecordingOpener opener(2);
    const AfterHelp after = pressHelpWhen(onTitle);
    ASSERT_TRUE(after.pressed);
    EXPECT_EQ(after.minimizeRequested, 1);
    ASSERT_EQ(helpBoxes.size(), 1u);
    EXPECT_EQ(helpBoxes[0].owner, window);
    EXPECT_EQ(helpBoxes[0].text, languageTable.text(246).cStr());
    EXPECT_EQ(helpBoxes[0].caption, languageTable.text(247).cStr());
    EXPECT_EQ(helpBoxes[0].style, MB_STYLE_DEFAULT | MB_ICONHAND);
    // Makes sure the text compared above is a real one, not an empty entry matching an empty box.
    EXPECT_FALSE(std::string(languageTable.text(246).cStr()).empty());
}

TEST_F(ShowHelpTest, DuringPlayTheGamePausesFirst) {
    installContent();
    if (!fs::exists(contentFolder() / "levels" / "Demo.package")) {
        GTEST_SKIP() << "the build has no Demo package yet";
    }
    RecordingOpener opener(0);
    int stage = 0;
    int playFrames = 0;
    const AfterHelp after = pressHelpWhen([&](ScriptedGameApp& a) {
        // Stage 0 waits for the title and starts loading; stage 1 counts frames of play and
        // answers true on the tenth, so the key arrives in a game that is well under way.
        if (stage == 0 && a.screen == SCREEN_TITLE) {
            stage = 1;
            gameSession.autoPause = 0;
            a.setScreen(SCREEN_LOADING);
        } else if (stage == 1 && a.screen == SCREEN_PLAY) {
            return ++playFrames == 10;
        }
        return false;
    });
    ASSERT_TRUE(after.pressed);
    EXPECT_EQ(after.screen, SCREEN_PAUSE);
    EXPECT_EQ(after.page, 5);
    EXPECT_EQ(after.paused, 1);
    EXPECT_TRUE(after.cursorShown);
    EXPECT_EQ(after.minimizeRequested, 1);
    EXPECT_EQ(after.boxes, 0u);
    EXPECT_EQ(opener.calls().size(), 1u);
}
