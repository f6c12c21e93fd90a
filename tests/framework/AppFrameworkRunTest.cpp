// The program run of AppFramework on SDL's dummy driver: its failure texts and codes, the
// hooks it calls and in which order, the loop, full screen, and the error box at the end.
#include "AppFrameworkTestApp.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Each test prepares a TestApp and a StartupRecord, calls run once, and then checks the result,
// the recorded calls and the message boxes. A full run goes through configure, start, the frames,
// shutdown, onExit and onDestroy. Hooks execute inside run, so they can look at the live window
// and buffer and queue messages for the loop. Failures up to the creation of the buffer come back
// as run's result, while a failing start or frame ends the run with 0. An error text left behind
// once the window exists is shown in one box at the end.
const std::string ERROR_CODE_LINE = "\nError code=0x80004005.";

// Either missing field is enough to fail, and so are both together. The result is E_FAIL with the
// text kept in errorText, and configure is not reached.
TEST(AppFrameworkRun, RecordWithoutInstanceOrTitleFailsBeforeAnyHook) {
    struct Case {
        HINSTANCE instance;
        const char* title;
    };
    const Case cases[] = {{nullptr, "Framework Test"}, {testInstance(), nullptr}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        BoxRecorder recorder;
        TestApp app;
        StartupRecord record = testRecord();
        record.instance = c.instance;
        record.title = c.title;
        EXPECT_EQ(app.run(record), E_FAIL);
        EXPECT_TRUE(app.calls.empty());
        EXPECT_TRUE(recorder.boxes.empty()) << "nothing is shown";
        EXPECT_STREQ(app.errorText, "Invalid configuration.");
        EXPECT_EQ(app.window, nullptr);
        // The class name is made from the title, so without a title it must still be empty.
        if (!c.title) {
            EXPECT_STREQ(app.className, "");
        }
    }
}

// The hook's own value comes back unchanged, not replaced by E_FAIL. Although an error text is
// set, no box appears, because the run stops before there is a window.
TEST(AppFrameworkRun, FailingConfigureReturnsItsResultWithoutWindowOrBox) {
    BoxRecorder recorder;
    TestApp app;
    app.configureHook = [](TestApp& a) {
        a.setError("configure said no", 0);
        return static_cast<HRESULT>(-7);
    };
    EXPECT_EQ(app.run(testRecord()), -7);
    EXPECT_EQ(app.calls, Calls{"configure"});
    EXPECT_TRUE(recorder.boxes.empty());
}

// Display flags of 0 pass configure and are refused only later, when the window already exists.
// That is why onExit and onDestroy are called here, but neither start nor shutdown.
TEST(AppFrameworkRun, DisplayModeNotSetCreatesAndDestroysTheWindowAndShowsTheError) {
    BoxRecorder recorder;
    TestApp app;
    StartupRecord record = testRecord();
    record.displayFlags = 0;
    app.configureHook = [](TestApp&) { return S_OK; };
    EXPECT_EQ(app.run(record), E_FAIL);
    EXPECT_EQ(app.calls, (Calls{"configure", "onExit", "onDestroy"}));
    // An assertion that stops the test, because the lines below index the first box.
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "Display mode not set." + ERROR_CODE_LINE);
    EXPECT_EQ(recorder.boxes[0].caption, "Error");
    EXPECT_EQ(recorder.boxes[0].style, MB_SETFOREGROUND | MB_ICONERROR);
    EXPECT_NE(recorder.boxes[0].owner, nullptr) << "owned by the main window while it exists";
    EXPECT_EQ(app.window, nullptr);
}

// The buffer's message ends with its own newline and the code line starts with another, which
// gives the empty line in the box. Start is never reached without a buffer, so shutdown is not
// called either.
TEST(AppFrameworkRun, DepthOf24GivesTheBufferErrorWithAnEmptyLine) {
    BoxRecorder recorder;
    TestApp app;
    StartupRecord record = testRecord();
    record.bitsPerPixel = 24;
    EXPECT_EQ(app.run(record), E_FAIL);
    EXPECT_EQ(app.calls, (Calls{"configure", "onExit", "onDestroy"}));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "Could not create GDI buffer.\n" + ERROR_CODE_LINE);
}

// Once start has been called, shutdown follows even if start failed. The failure sets no error
// text, so there is no box and run still returns 0.
TEST(AppFrameworkRun, FailingStartStillShutsDownReleasesAndExits) {
    BoxRecorder recorder;
    TestApp app;
    app.startHook = [](TestApp& a) {
        EXPECT_NE(a.backBuffer.pixels, nullptr);
        return E_FAIL;
    };
    EXPECT_EQ(app.run(testRecord()), 0);
    EXPECT_EQ(app.calls, (Calls{"configure", "start", "shutdown", "onExit", "onDestroy"}));
    // The flag is taken inside onExit, so it proves that the buffer was gone before that hook and
    // not merely by the end of run.
    EXPECT_TRUE(app.bufferReleasedAtExit);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(app.window, nullptr);
}

// Frames 1 and 2 return 0 and the loop goes on; frame 3 asks to quit, and no fourth frame follows.
// The error is set only in shutdown, after the loop, and must still be shown.
TEST(AppFrameworkRun, FramesRunUntilQuitAndAnErrorFromShutdownReachesTheBox) {
    BoxRecorder recorder;
    struct ShuttingDownApp : TestApp {
        int shutdown() override {
            // The base version is called first so that the call is still recorded.
            TestApp::shutdown();
            return setError("Fatal: something", 0x1234);
        }
    } app;
    app.frameHook = [](TestApp& a) { return a.frames == 3 ? a.requestQuit() : 0; };
    EXPECT_EQ(app.run(testRecord()), 0);
    EXPECT_EQ(app.count("frame"), 3);
    EXPECT_EQ(app.calls.back(), "onDestroy");
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "Fatal: something\nError code=0x1234.");
}

// Nobody asks to quit here: the negative result of frame 2 alone ends the loop, and shutdown still
// runs once.
TEST(AppFrameworkRun, AFailingFrameEndsTheLoop) {
    BoxRecorder recorder;
    TestApp app;
    app.frameHook = [](TestApp& a) { return a.frames == 2 ? -1 : 0; };
    EXPECT_EQ(app.run(testRecord()), 0);
    EXPECT_EQ(app.count("frame"), 2);
    EXPECT_EQ(app.count("shutdown"), 1);
}

TEST(AppFrameworkRun, SystemKeysThroughTheLoop) {
    BoxRecorder recorder;
    TestApp app;
    // The messages are posted, not sent, so they wait in the queue until start has returned and
    // the loop takes them out.
    app.startHook = [](TestApp& a) {
        // Alt+F4, then F10, as the window layer delivers them.
        PostMessageA(a.window, WM_SYSKEYDOWN, VK_MENU, 0);
        PostMessageA(a.window, WM_SYSKEYDOWN, VK_F4, 0);
        PostMessageA(a.window, WM_SYSKEYUP, VK_F4, 0);
        PostMessageA(a.window, WM_SYSKEYUP, VK_MENU, 0);
        PostMessageA(a.window, WM_SYSKEYDOWN, VK_F10, 0);
        PostMessageA(a.window, WM_SYSKEYUP, VK_F10, 0);
        // An ordinary key after the system keys: its arrival shows that Alt+F4 did not end the run
        // before the rest of the queue was handled.
        PostMessageA(a.window, WM_KEYDOWN, 'R', 0);
        return S_OK;
    };
    EXPECT_EQ(app.run(testRecord()), 0);
    Calls keys;
    for (const std::string& c : app.calls) {
        // rfind with position 0 matches only at the start of the text, so this keeps the key calls
        // and drops frames and the other hooks.
        if (c.rfind("onKey", 0) == 0) {
            keys.push_back(c);
        }
    }
    // 121 is VK_F10 and 82 is 'R'. The Alt and F4 messages leave no trace.
    EXPECT_EQ(keys, (Calls{"onKeyDown 121", "onKeyUp 121", "onKeyDown 82"}));
}

TEST(AppFrameworkRun, ModeChangeRefreshesTheMouseOnTheNextIdlePass) {
    BoxRecorder recorder;
    TestApp app;
    app.startHook = [](TestApp& a) {
        // Cleared first, so that the 1 seen below can only come from setDisplayMode.
        a.mouseRefreshPending = 0;
        EXPECT_EQ(a.setDisplayMode(0x10), 0);
        EXPECT_EQ(a.mouseRefreshPending, 1);
        return S_OK;
    };
    EXPECT_EQ(app.run(testRecord()), 0);
    // Entries 0 and 1 are configure and start; the refresh has to be entry 2 and the first frame
    // entry 3, hence at least four calls.
    ASSERT_GE(app.calls.size(), 4u);
    EXPECT_EQ(app.calls[2].rfind("onMouseMove", 0), 0u) << "before the first frame";
    EXPECT_EQ(app.calls[3], "frame");
}

// The run starts in full screen, loses activation through a posted message, and gets it back from
// frame 1. The second frame then looks at the mode and quits.
TEST(AppFrameworkRun, FullScreenFromConfigureThenSwitchedAwayAndBack) {
    BoxRecorder recorder;
    TestApp app;
    app.configureHook = [](TestApp& a) {
        EXPECT_EQ(a.setDisplayMode(0x11), 0);
        EXPECT_TRUE(a.isFullScreen()) << "the mode changes before the window exists";
        return S_OK;
    };
    // Both start with the opposite of the expected value, so the test fails if the minimize
    // request is never handled.
    bool fullScreenAfterMinimize = true;
    int activeAfterMinimize = 1;
    app.afterMessage = [&](TestApp& a, UINT message) {
        // afterMessage runs when the window procedure has finished, so the values show the state
        // the request left behind.
        if (message == MSG_MINIMIZE_REQUEST) {
            fullScreenAfterMinimize = a.isFullScreen();
            activeAfterMinimize = a.active;
        }
    };
    LONG styleAtStart = 0;
    LONG exStyleAtStart = 0;
    app.startHook = [&](TestApp& a) {
        styleAtStart = GetWindowLongA(a.window, GWL_STYLE);
        exStyleAtStart = GetWindowLongA(a.window, GWL_EXSTYLE);
        // Another program's window is activated.
        PostMessageA(a.window, WM_ACTIVATE, WA_INACTIVE, 0);
        return S_OK;
    };
    bool fullScreenAtTheEnd = false;
    app.frameHook = [&](TestApp& a) {
        if (a.frames == 1) {
            PostMessageA(a.window, WM_ACTIVATE, WA_CLICKACTIVE, 0); // and the game again
            return 0;
        }
        fullScreenAtTheEnd = a.isFullScreen();
        return a.requestQuit();
    };
    EXPECT_EQ(app.run(testRecord()), 0);
    // Full screen uses a bare popup without a caption, kept on top. The styles are read in start,
    // before any activation message is dispatched.
    EXPECT_EQ(styleAtStart, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(exStyleAtStart, static_cast<LONG>(WS_EX_TOPMOST));
    EXPECT_EQ(app.count("onDeactivate"), 1);
    EXPECT_FALSE(fullScreenAfterMinimize) << "the desktop mode is restored";
    EXPECT_EQ(activeAfterMinimize, 0);
    EXPECT_EQ(app.count("onActivate"), 1);
    EXPECT_TRUE(fullScreenAtTheEnd) << "activation re-enters full screen";
    EXPECT_FALSE(app.isFullScreen()) << "left at the end of the run";
}

// The wanted mode, kept in startup.displayFlags, and the actual one, given by isFullScreen, may
// differ. The message changes only the actual one, so passing the kept flags to setDisplayMode is
// enough to return.
TEST(AppFrameworkRun, LeavingFullScreenForADialogKeepsTheWantedModeForReEntry) {
    BoxRecorder recorder;
    TestApp app;
    app.configureHook = [](TestApp& a) { return a.setDisplayMode(0x11); };
    bool leftWhileWanted = false;
    LONG styleAfterLeaving = 0;
    app.startHook = [&](TestApp& a) {
        // Sent rather than posted: the message is handled before the call returns, so the next
        // lines can check its effect.
        SendMessageA(a.window, MSG_LEAVE_FULL_SCREEN, 0, 0);
        leftWhileWanted = !a.isFullScreen() && (a.startup.displayFlags & DISPLAY_FULL_SCREEN) != 0;
        styleAfterLeaving = GetWindowLongA(a.window, GWL_STYLE);
        SendMessageA(a.window, MSG_LEAVE_FULL_SCREEN, 0, 0); // windowed already: nothing
        return S_OK;
    };
    bool backInFullScreen = false;
    app.frameHook = [&](TestApp& a) {
        // As the game's frame does while full screen is wanted.
        a.setDisplayMode(a.startup.displayFlags);
        backInFullScreen = a.isFullScreen();
        return a.requestQuit();
    };
    EXPECT_EQ(app.run(testRecord()), 0);
    EXPECT_TRUE(leftWhileWanted);
    EXPECT_TRUE(styleAfterLeaving & WS_CAPTION) << "a window with a frame again";
    EXPECT_TRUE(backInFullScreen);
    EXPECT_EQ(app.count("onDeactivate"), 0);
}

// For WM_ACTIVATE, lParam names the other window involved. An owned window there, such as a
// dialog, must trigger neither hook, while a null one counts as another program.
TEST(AppFrameworkRun, OwnedWindowsNeitherPauseNorMinimize) {
    BoxRecorder recorder;
    TestApp app;
    app.configureHook = [](TestApp& a) { return a.setDisplayMode(0x11); };
    app.startHook = [](TestApp& a) {
        SendMessageA(a.window, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(ownedModalWindow()));
        EXPECT_EQ(a.minimizeRequested, 0);
        SendMessageA(a.window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(ownedModalWindow()));
        SendMessageA(a.window, WM_ACTIVATE, WA_INACTIVE, 0);
        EXPECT_EQ(a.minimizeRequested, 1) << "another program in full screen";
        // Lowered again, so the loop begins without the flag this check raised.
        a.minimizeRequested = 0;
        return S_OK;
    };
    EXPECT_EQ(app.run(testRecord()), 0);
    EXPECT_EQ(app.count("onDeactivate"), 1);
    // The activation that came from the owned window must not be counted.
    EXPECT_EQ(app.count("onActivate"), 0);
}

// SIZE_MAXSHOW is handled like SIZE_MINIMIZED, which is why onMinimize is expected twice and
// active is already 0 after the third message.
TEST(AppFrameworkRun, SizeMessagesAndMinimizedState) {
    BoxRecorder recorder;
    TestApp app;
    app.startHook = [](TestApp& a) {
        SendMessageA(a.window, WM_SIZE, SIZE_RESTORED, 0);
        SendMessageA(a.window, WM_SIZE, SIZE_MAXIMIZED, 0);
        SendMessageA(a.window, WM_SIZE, SIZE_MAXSHOW, 0);
        EXPECT_EQ(a.active, 0);
        // Set back to 1, so that the 0 below is the work of SIZE_MINIMIZED and not left over from
        // SIZE_MAXSHOW.
        a.active = 1;
        SendMessageA(a.window, WM_SIZE, SIZE_MINIMIZED, 0);
        EXPECT_EQ(a.active, 0);
        EXPECT_EQ(a.setDisplayMode(0x11), 1) << "minimized: nothing changes";
        EXPECT_EQ(a.startup.displayFlags, 0x10u);
        EXPECT_EQ(a.present(), 1) << "minimized: nothing drawn";
        MSG m;
        // Shows that minimizing in the window posted a request, and PM_REMOVE takes it out of the
        // queue before the loop could dispatch it.
        EXPECT_TRUE(PeekMessageA(&m, a.window, MSG_MINIMIZE_REQUEST, MSG_MINIMIZE_REQUEST, PM_REMOVE));
        // Activation returns it to the screen; the queue then runs frames again.
        SendMessageA(a.window, WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_EQ(a.active, 1);
        SendMessageA(a.window, WM_CLOSE, 0, 0);
        // GetClientRect succeeds only for a window that still exists.
        RECT client{};
        EXPECT_TRUE(GetClientRect(a.window, &client)) << "WM_CLOSE leaves the window alone";
        return S_OK;
    };
    EXPECT_EQ(app.run(testRecord()), 0);
    EXPECT_EQ(app.count("onRestore"), 1);
    EXPECT_EQ(app.count("onMaximize"), 1);
    EXPECT_EQ(app.count("onMinimize"), 2);
}

// The 300 characters are cut to 259, which leaves room for the terminator in a buffer of 260. The
// one frame shows that a window can still be made under the shortened name.
TEST(AppFrameworkRun, LongTitleIsCutInTheClassNameAndTheRunWorks) {
    BoxRecorder recorder;
    TestApp app;
    std::string title(300, 'T');
    EXPECT_EQ(app.run(testRecord(title.c_str())), 0);
    EXPECT_EQ(std::string(app.className), std::string(259, 'T'));
    EXPECT_EQ(app.count("frame"), 1);
}

} // namespace
