// AppFramework's operations and window procedure fed directly, without a run: the slot
// rules, the error text, frame skipping, and the message table.
#include "AppFrameworkTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The tests call the framework's operations and its window procedure by hand, with a null window
// handle, and set public fields such as active and paintingEnabled to reach the state they need.
// What happened is read from the return value, the fields and the calls TestApp records. Table
// cases take a fresh TestApp each, since the fields and the recorded calls would otherwise carry
// over to the next case.
TEST(AppFramework, FieldsAreZeroBeforeRun) {
    TestApp app;
    EXPECT_EQ(app.window, nullptr);
    EXPECT_EQ(app.active, 0);
    EXPECT_EQ(app.framesToSkip, 0u);
    EXPECT_STREQ(app.errorText, "");
    EXPECT_EQ(app.startup.displayFlags, 0u);
    EXPECT_EQ(app.backBuffer.pixels, nullptr);
    EXPECT_EQ(MSG_MINIMIZE_REQUEST, 1025u);
}

// The result never exceeds 259 characters, and when space runs out the text is cut, not the code
// line. That line has 23 characters here, so 300 letters shrink to 236 before it. Code 0 adds no
// line, and other codes are written in lower-case hexadecimal.
TEST(AppFramework, SetErrorAppendsTheCodeAndStaysInsideTheBuffer) {
    struct Case {
        std::string text;
        int code;
        std::string expected;
    };
    const std::string longText(300, 'x');
    const std::string codeLine = "\nError code=0x80004005.";
    const Case cases[] = {
        {"Display mode not set.", E_FAIL, "Display mode not set." + codeLine},
        {"Plain", 0, "Plain"},
        {"Small code", 0x1F, "Small code\nError code=0x1f."},
        {longText, 0, std::string(259, 'x')},
        {longText, E_FAIL, std::string(259 - codeLine.size(), 'x') + codeLine},
    };
    for (const Case& c : cases) {
        TestApp app;
        EXPECT_EQ(app.setError(c.text.c_str(), c.code), 0);
        EXPECT_EQ(std::string(app.errorText), c.expected);
    }
    TestApp app;
    // A null text is replaced by a fixed message and the code 5 is not appended. It is also the
    // one case here that returns E_FAIL; setting a real text returns 0.
    EXPECT_EQ(app.setError(nullptr, 5), E_FAIL);
    EXPECT_STREQ(app.errorText, "Invalid error code description.");
}

// A count of 0 is refused and leaves the counter alone. After skipFrames(3), passes 1 to 3 return
// 0 without a frame and pass 4 runs the first one.
TEST(AppFramework, SkipFramesSkipsThatManyIdlePasses) {
    TestApp app;
    app.active = 1;
    // Without a hook, frame returns 0, so the default request to quit does not interfere.
    app.frameHook = nullptr;
    EXPECT_EQ(app.skipFrames(0), E_FAIL);
    EXPECT_EQ(app.framesToSkip, 0u);
    EXPECT_EQ(app.skipFrames(3), 0);
    for (int pass = 1; pass <= 4; ++pass) {
        EXPECT_EQ(app.idlePass(), 0);
        EXPECT_EQ(app.frames, pass == 4 ? 1 : 0) << "pass " << pass;
    }
    EXPECT_EQ(app.paintingEnabled, 1);
}

// The frame's result is handed back unchanged. Painting stays disabled because the pass ends
// before enabling it, so a later WM_PAINT would not run a frame either.
TEST(AppFramework, IdlePassReturnsAFailingFrameAtOnce) {
    TestApp app;
    app.active = 1;
    app.frameHook = [](TestApp&) { return -3; };
    EXPECT_EQ(app.idlePass(), -3);
    EXPECT_EQ(app.paintingEnabled, 0);
}

// The static procedure can be called while no application is attached to the window. It must then
// fall back to the system's default, and the existing TestApp must see nothing.
TEST(AppFramework, MessagesBeforeCreateGetTheDefaultHandling) {
    TestApp app;
    EXPECT_EQ(AppFramework::classWindowProc(nullptr, WM_KEYDOWN, 'A', 0), 0);
    EXPECT_EQ(AppFramework::classWindowProc(nullptr, WM_ERASEBKGND, 0, 0), 0) << "not the framework's 1";
    EXPECT_TRUE(app.calls.empty());
}

// Windows sends F10 as a system key even without Alt, so it has to be let through for the program
// to see it. The filter depends on the message and not only on the key: F4 is dropped as
// WM_SYSKEYDOWN but delivered as WM_KEYDOWN.
TEST(AppFramework, SystemKeysOnlyF10Passes) {
    struct Case {
        UINT message;
        WPARAM key;
        Calls expected;
    };
    const Case cases[] = {
        {WM_SYSKEYDOWN, VK_F10, {"onKeyDown 121"}},
        {WM_SYSKEYUP, VK_F10, {"onKeyUp 121"}},
        {WM_SYSKEYDOWN, VK_F4, {}},
        {WM_SYSKEYUP, VK_F4, {}},
        {WM_SYSKEYDOWN, VK_MENU, {}},
        {WM_SYSKEYDOWN, 'X', {}},
        {WM_KEYDOWN, VK_F4, {"onKeyDown 115"}},
        {WM_KEYUP, 0xFFFF, {"onKeyUp -1"}}, // low 16 bits, sign-extended
    };
    for (const Case& c : cases) {
        TestApp app;
        EXPECT_EQ(app.windowProc(nullptr, c.message, c.key, 0), 0);
        EXPECT_EQ(app.calls, c.expected) << c.message << " " << c.key;
    }
}

// Buttons are numbered 1 left, 2 middle, 3 right. MAKELPARAM keeps 16 bits of each coordinate, so
// -5 travels as 0xFFFB and has to be sign-extended to come out as -5 again; -32768 and 32767 are
// the ends of that range.
TEST(AppFramework, MouseMessagesWithSignedCoordinatesAndButtonNumbers) {
    struct Case {
        UINT message;
        int x;
        int y;
        std::string expected;
    };
    const Case cases[] = {
        {WM_MOUSEMOVE, -5, -7, "onMouseMove -5 -7"},
        {WM_LBUTTONDOWN, -1, 3, "onMouseDown -1 3 1"},
        {WM_LBUTTONUP, 640, 480, "onMouseUp 640 480 1"},
        {WM_LBUTTONDBLCLK, 1, 2, "onMouseDoubleClick 1 2 1"},
        {WM_MBUTTONDOWN, 0, -32768, "onMouseDown 0 -32768 2"},
        {WM_MBUTTONUP, 1, 1, "onMouseUp 1 1 2"},
        {WM_MBUTTONDBLCLK, 1, 1, "onMouseDoubleClick 1 1 2"},
        {WM_RBUTTONDOWN, 32767, 0, "onMouseDown 32767 0 3"},
        {WM_RBUTTONUP, 2, 2, "onMouseUp 2 2 3"},
        {WM_RBUTTONDBLCLK, 2, 2, "onMouseDoubleClick 2 2 3"},
    };
    for (const Case& c : cases) {
        TestApp app;
        app.active = 1;
        EXPECT_EQ(app.windowProc(nullptr, c.message, 0, MAKELPARAM(c.x, c.y)), 0);
        EXPECT_EQ(app.calls, Calls{c.expected});
    }
    // A new application has active 0, so this move must be dropped.
    TestApp minimized;
    minimized.windowProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_TRUE(minimized.calls.empty()) << "moves only while active";
}

TEST(AppFramework, PaintEraseAndSystemCommands) {
    TestApp app;
    app.frameHook = nullptr;
    app.active = 1;
    // Being active is not enough for a frame: paintingEnabled is still 0 here.
    app.windowProc(nullptr, WM_PAINT, 0, 0);
    EXPECT_EQ(app.frames, 0) << "painting is not enabled before the first idle pass";
    app.paintingEnabled = 1;
    app.windowProc(nullptr, WM_PAINT, 0, 0);
    EXPECT_EQ(app.frames, 1);
    app.active = 0;
    app.startup.stateFlags = STATE_FILL_WHEN_INACTIVE;
    app.windowProc(nullptr, WM_PAINT, 0, 0);
    EXPECT_EQ(app.frames, 1) << "minimized with the fill flag: no frame";
    EXPECT_EQ(app.windowProc(nullptr, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(app.windowProc(nullptr, WM_CLOSE, 0, 0), 0);

    EXPECT_EQ(app.windowProc(nullptr, WM_SYSCOMMAND, SC_KEYMENU, 0), 0) << "windowed: default handling";
    // Setting the state flag alone makes the procedure act as in full screen, without any change
    // of the display.
    app.startup.stateFlags |= STATE_FULL_SCREEN;
    // A result of 1 means the command was swallowed. Windows uses the low four bits of the command
    // itself, so SC_MOVE | 2 (0xF012) must be recognised as SC_MOVE (0xF010).
    for (WPARAM command : {SC_SIZE, SC_MOVE, SC_MAXIMIZE, SC_KEYMENU, SC_MONITORPOWER, SC_MOVE | 2}) {
        EXPECT_EQ(app.windowProc(nullptr, WM_SYSCOMMAND, command, 0), 1) << command;
    }
    // Minimizing is still left to the default handling in full screen.
    EXPECT_EQ(app.windowProc(nullptr, WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
}

// The result 1 says that nothing was done: the old flags stay and no mouse refresh is requested,
// unlike after a successful change.
TEST(AppFramework, SetDisplayModeWhileMinimizedChangesNothing) {
    TestApp app;
    app.startup.displayFlags = 0x10;
    app.active = 0;
    EXPECT_EQ(app.setDisplayMode(0x11), 1);
    EXPECT_EQ(app.startup.displayFlags, 0x10u);
    EXPECT_EQ(app.mouseRefreshPending, 0);
    EXPECT_EQ(app.present(), 1);
}

TEST(AppFramework, BackBufferDepths) {
    struct Case {
        int bits;
        bool made;
    };
    for (Case c : {Case{32, true}, Case{16, true}, Case{24, false}, Case{8, false}, Case{0, false}}) {
        DibBuffer buffer;
        EXPECT_FALSE(buffer.create(nullptr, 64, 48, c.bits)) << "no window, no DC";
        // A failed create leaves the buffer empty, with null pixels and width 0.
        EXPECT_EQ(buffer.pixels, nullptr);
        EXPECT_EQ(buffer.width, 0);
    }
}

} // namespace
