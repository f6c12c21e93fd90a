// The pause help over a real window on the dummy driver, with a stepped playClock: the
// tooltip boxes of the frame's instruments and of the object under the mouse, and their
// clearing; and the debug overlay's lines and the console line.
#include "PlayTestWorld.h"

#include "framework/FrameProfiler.h"
#include "framework/InputHelpers.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/LanguageTable.h"
#include "game/items/PowerItemType.h"
#include "game/play/DeveloperConsole.h"
#include "game/play/PauseHelp.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "support/TestMessageBoxQueue.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Answers every message with 0 and does nothing else. The tests need the window for its place and
// its active state, not for its behaviour.
LRESULT quietProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// Copies the texts of the open boxes in queue order, so that one comparison checks their number,
// order and wording. The list stores pointers, hence the double dereference.
std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < editorMessageBoxQueue.count(); ++i)
        texts.push_back((*editorMessageBoxQueue.boxes.at(i))->text.cStr());
    return texts;
}

// Sets up every condition for the help: an active window, a paused game and the pause screen. All
// of these are globals, so the destructor puts them back for the tests that follow.
class PauseHelpTest : public PlayTestWorld {
protected:
    PauseHelpTest() {
        WNDCLASSA cls{0, &quietProc, nullptr, 0, "PauseHelp WndCls"};
        RegisterClassA(&cls);
        window = CreateWindowExA(0, "PauseHelp WndCls", "pause help", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
        gameWindow = window;
        // The window counts as active whatever the system reports. std::nullopt lifts this
        // override again, whereas nullptr, used in a later test, stands for no active window.
        setActiveWindowOverride(window);
        languageTable.entries.clear();
        // Entry n reads "text n", so the text of a box gives away which language entry was used.
        // The table is emptied first to keep number and index equal.
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String("text ") + String(static_cast<int32_t>(n)));
        EXPECT_TRUE(testsupport::initMessageBoxQueue(editorMessageBoxQueue));
        gameSession.gamePaused = 1;
        frontEnd.pauseScreenUp = true;
        playClock = 0;
        mouseX = mouseY = 0;
    }
    ~PauseHelpTest() override {
        // The queue is detached while the window still exists.
        testsupport::detachMessageBoxQueue(editorMessageBoxQueue);
        languageTable.entries.clear();
        setActiveWindowOverride(std::nullopt);
        gameWindow = nullptr;
        if (window != nullptr)
            DestroyWindow(window);
        gameSession.gamePaused = 0;
        gameSession.debugStatsShown = 0;
        gameSession.consoleOpen = 0;
        consoleLine[0] = '\0';
        playClock = 0;
    }

    // The mouse rests at the screen point for the given seconds; one help step runs.
    static void restAt(int x, int y, float seconds) {
        // The clock is set, not advanced: its value is how long the mouse has rested, and 0 means
        // that it has just moved.
        mouseX = x;
        mouseY = y;
        playClock = seconds;
        drawPauseHelp();
    }

    HWND window = nullptr;
};

TEST_F(PauseHelpTest, RestingOnTheScoreOpensOneBoxThatTheNextMoveCloses) {
    ASSERT_NE(window, nullptr);
    // Checked up front, because with the cursor outside the window no box would open and the first
    // check would pass for the wrong reason.
    ASSERT_TRUE(isCursorInWindow());
    // The waiting time lies between these two steps: 0.4 seconds is too short, 0.51 is enough.
    restAt(300, 30, 0.4f);
    EXPECT_EQ(editorMessageBoxQueue.count(), 0);
    restAt(300, 30, 0.51f);
    ASSERT_EQ(boxTexts(), std::vector<std::string>{"text 445"});
    const MessageBox& box = **editorMessageBoxQueue.boxes.at(0);
    // The box is anchored at the middle of the instrument and not at the mouse. Integer division
    // gives 639 / 2 = 319 and 57 / 2 = 28, while the mouse is at 300, 30.
    EXPECT_EQ(box.anchorX, (243 + 396) / 2);
    EXPECT_EQ(box.anchorY, (17 + 40) / 2);
    EXPECT_EQ(box.flags, MB_NOTE);

    // Resting on: no second box while one is open, also over another instrument.
    restAt(300, 30, 0.8f);
    restAt(100, 30, 0.9f);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"text 445"});

    // A one-pixel move zeroes the clock: the box goes on the next step.
    restAt(301, 30, 0.0f);
    EXPECT_EQ(editorMessageBoxQueue.count(), 0);
}

TEST_F(PauseHelpTest, EachInstrumentHasItsText) {
    struct Case {
        int x, y;
        const char* text;
    };
    // The message line's rows follow the line height of font kind 2 (23 here).
    for (const Case c :
         {Case{100, 20, "text 444"}, Case{500, 30, "text 446"}, Case{15, 100, "text 447"},
          Case{20, 300, "text 449"}, Case{300, 450, "text 450"}, Case{620, 100, "text 451"},
          Case{620, 400, "text 454"}, Case{300, 470, "text 456"}, Case{20, 420, "text 459"},
          Case{100, 460, "text 575"}, Case{90, 60, "text 290text 297"}, Case{550, 60, "text 294text 297"}}) {
        SCOPED_TRACE(c.text);
        // An open box blocks the next one, so each case needs an empty queue.
        editorMessageBoxQueue.clear();
        restAt(c.x, c.y, 0.6f);
        // Some instruments join two entries in one box with nothing between them, as in "text
        // 290text 297".
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.text});
    }
    // Between the instruments: nothing.
    editorMessageBoxQueue.clear();
    // The world holds no object here, so the middle of the playfield has nothing to explain
    // either.
    restAt(320, 240, 0.6f);
    EXPECT_EQ(editorMessageBoxQueue.count(), 0);
}

TEST_F(PauseHelpTest, TheTopmostObjectUnderTheMouseIsExplainedByItsKind) {
    Brick* brick = addBrick(300, 200, 40, 20, 0);
    // Objects count y up from the bottom and the mouse counts rows down from the top, so y 200 is
    // row 480 - 200 = 280.
    restAt(300, 480 - 200, 0.6f);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"text 267"});

    // An item falling over the brick comes later in the list: only the item is explained.
    editorMessageBoxQueue.clear();
    addItem(300, 200, ITEM_POINTS_500);
    restAt(300, 480 - 200, 0.6f);
    // The item texts start at entry 298 and follow the order of the item types.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"text " + std::to_string(298 + ITEM_POINTS_500)});

    // A shot, an effect or a background drifter explains nothing.
    GameTestWorld::clearWorld();
    for (int kind : {OBJ_SHOT, OBJ_EFFECT, OBJ_BACKGROUND, OBJ_PLAIN}) {
        // The kind is overwritten on an ordinary item, so that place and size stay the same and
        // the kind alone decides. The world is cleared after each pass to keep one kind from
        // covering the next.
        GameObject* o = addItem(300, 200, 0);
        o->kind = kind;
        editorMessageBoxQueue.clear();
        restAt(300, 480 - 200, 0.6f);
        EXPECT_EQ(editorMessageBoxQueue.count(), 0) << kind;
        GameTestWorld::clearWorld();
    }
    (void)brick;

    // The bat and a ball have general hints.
    addBat(320);
    editorMessageBoxQueue.clear();
    restAt(320, 480 - static_cast<int>(BAT_Y), 0.6f);
    // The general hints are three entries in one box, separated by two spaces.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"text 252  text 254  text 255"});
    worldBat = nullptr;
}

TEST_F(PauseHelpTest, NoHelpAndNoClearingOffThePauseScreenOrTheWindow) {
    struct Case {
        const char* name;
        bool paused;
        bool pauseScreen;
        bool active;
        bool moved;
    };
    // Each case breaks one condition and leaves the others true, so a forgotten check fails under
    // its own name.
    for (const Case c : {Case{"not paused", false, true, true, false},
                         Case{"paused by another screen", true, false, true, false},
                         Case{"window inactive", true, true, false, false},
                         Case{"cursor outside the window", true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        gameSession.gamePaused = c.paused ? 1 : 0;
        frontEnd.pauseScreenUp = c.pauseScreen;
        setActiveWindowOverride(c.active ? window : nullptr);
        // The window is moved away from under the cursor, and put back at the end of the pass.
        if (c.moved)
            SetWindowPos(window, nullptr, 700, 500, 640, 480, 0);
        editorMessageBoxQueue.clear();
        restAt(300, 30, 0.6f);
        EXPECT_EQ(editorMessageBoxQueue.count(), 0);
        // The second half is about clearing. A box is added by hand and must survive a clock of 0,
        // which would close it on the pause screen.
        editorMessageBoxQueue.add(&screenBitmap, "open", 10, 10, MB_NOTE, 0);
        restAt(300, 30, 0.0f);
        EXPECT_EQ(editorMessageBoxQueue.count(), 1);
        SetWindowPos(window, nullptr, 0, 0, 640, 480, 0);
    }
}

// Reuses the window and the globals of the help tests, but unpaused and with the statistics on.
// The stepped clock is a member, so it already exists when the constructor body advances it.
class DebugOverlayTest : public PauseHelpTest {
protected:
    DebugOverlayTest() {
        gameSession.gamePaused = 0;
        gameSession.debugStatsShown = 1;
        // A roll-over: no section has been called since.
        clock.advance(2.0);
        profileFrame();
        screenBitmap.fill(0);
    }

    platform::SteppedClock clock;
};

TEST_F(DebugOverlayTest, WithNoSectionCalledTheFirstLineIsTheBonusCount) {
    debrisParticles.particles.clear();
    frontEnd.clear();
    drawDebugStatistics();
    std::vector<std::string> names;
    for (const auto& t : frontEnd.texts)
        names.push_back(t.text.substr(0, t.text.find_last_of(' ')));
    EXPECT_EQ(names,
              (std::vector<std::string>{"bonus", "effects", "liquid", "stars", "gas", "morph", "dbg drw"}));
    ASSERT_EQ(frontEnd.texts.size(), 7u);
    EXPECT_EQ(frontEnd.texts[0].text, "bonus 0");
    const int line = testsupport::RecordingFrontEnd::lineHeightOf(1);
    for (size_t i = 0; i < frontEnd.texts.size(); ++i) {
        const auto& t = frontEnd.texts[i];
        EXPECT_EQ(t.font, 1);
        EXPECT_EQ(t.x, 577);
        EXPECT_EQ(t.flags, TEXT_RIGHT);
        // Lines are placed by their bottom edge, counted up from the screen's bottom. The first
        // one hangs directly below row 82, the playfield's top, and each further line sits one
        // line height lower.
        EXPECT_EQ(t.bottom, 480 - 82 - line - static_cast<int>(i) * line);
    }
}

TEST_F(DebugOverlayTest, CalledSectionsComeFirstAndTheirFrameTotalsRestartOnlyWhenShown) {
    // The stopwatch runs from its construction, so the 2 ms step that follows is the whole
    // measured time.
    Stopwatch section;
    clock.advance(0.002);
    profileSection("overlay probe", section);
    frontEnd.clear();
    drawDebugStatistics();
    ASSERT_FALSE(frontEnd.texts.empty());
    EXPECT_EQ(frontEnd.texts[0].text, "overlay probe 2.0 2.0");
    EXPECT_EQ(frontEnd.texts[1].text.rfind("bonus ", 0), 0u);

    // With the overlay off nothing is drawn and the frame totals keep adding up.
    gameSession.debugStatsShown = 0;
    // Restarted before each measurement; otherwise the second one would include the first.
    section.start();
    clock.advance(0.003);
    profileSection("overlay probe", section);
    section.start();
    clock.advance(0.003);
    profileSection("overlay probe", section);
    frontEnd.clear();
    drawDebugStatistics();
    EXPECT_TRUE(frontEnd.texts.empty());
    // Names and totals are parallel lists, so the index found by name also leads to the total.
    int probe = -1;
    for (int i = 0; i < sectionNames.count; ++i) {
        if (*sectionNames.at(i) == String("overlay probe"))
            probe = i;
    }
    ASSERT_GE(probe, 0);
    // Two sections of 3 ms make 0.006. The 2 ms from before are gone because drawing the overlay
    // restarted the total; without that it would be 0.008. The tolerance covers float rounding.
    EXPECT_NEAR(*frameTotals.at(probe), 0.006f, 1e-5f);
}

TEST_F(DebugOverlayTest, TheConsoleLineShowsOnlyInPlay) {
    // With the statistics off, any text that is drawn must be the console line.
    gameSession.debugStatsShown = 0;
    gameSession.consoleOpen = 1;
    std::strcpy(consoleLine, "points3");
    // Counts pure red pixels down column 4. The result is the bar's height there, which has to be
    // one line of font 3, or 0 when the bar is missing.
    const auto barPixels = [] {
        int red = 0;
        for (int y = 0; y < 480; ++y)
            red += screenBitmap.pixels[y * screenBitmap.width + 4] == 0xFF0000 ? 1 : 0;
        return red;
    };
    // The console stays open in all three modes, so only the mode can hide it.
    for (int mode : {MODE_PLAY, MODE_EDITOR, MODE_ENDING}) {
        SCOPED_TRACE(mode);
        gameMode = mode;
        screenBitmap.fill(0);
        frontEnd.clear();
        drawDebugStatistics();
        const bool shown = mode == MODE_PLAY;
        // Stops the test on a wrong number, since the first text is read below.
        ASSERT_EQ(frontEnd.texts.size(), shown ? 1u : 0u);
        EXPECT_EQ(barPixels(), shown ? testsupport::RecordingFrontEnd::lineHeightOf(3) : 0);
        if (shown) {
            const auto& t = frontEnd.texts[0];
            EXPECT_EQ(t.text, "points3");
            EXPECT_EQ(t.font, 3);
            EXPECT_EQ(t.x, 4);
            EXPECT_EQ(t.bottom, 445);
        }
    }
    // The loop ends in another mode, and the mode is a global.
    gameMode = MODE_PLAY;
}

} // namespace
