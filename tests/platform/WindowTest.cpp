// Windows and the message queue on SDL's dummy driver: SDL events pushed with SDL_PushEvent
// come out as the WM_ messages a Windows window procedure expects.
#include "platform/Window.h"

#include "platform/Dialog.h"
#include "platform/WindowRecord.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One call of the window procedure. lParam is kept as a plain number, because a pointer passed in
// it may be valid only during the call.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because the window procedure is a plain function that cannot reach the fixture. Tests
// clear it just before the step whose calls they count.
std::vector<Seen> procCalls;
void* createParam = nullptr;

LRESULT recordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // Read at once, since the CREATESTRUCTA belongs to the WM_CREATE call.
        createParam = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
    }
    procCalls.push_back(Seen{message, wParam, lParam});
    // The nonzero answer to WM_ERASEBKGND lets a test see that SendMessageA hands back the
    // procedure's own result.
    return message == WM_ERASEBKGND ? 1 : 0;
}

// Tests build an SDL event for the current window, push it into SDL's queue and let drain() pump
// it out as Windows messages. Messages are compared as taken from the queue; procCalls holds only
// what reached the procedure by dispatch, by a direct send, or on creation and destruction.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { open(0); }
    void TearDown() override {
        if (window) {
            DestroyWindow(window);
        }
    }

    // Replaces the window with one whose class has the given style. The class name is registered
    // anew on each call, so RegisterClassA has to accept a known name and the new style has to
    // take effect.
    void open(UINT classStyle) {
        if (window) {
            DestroyWindow(window);
        }
        WNDCLASSA cls{classStyle, &recordingProc, nullptr, 0, "Test WndCls"};
        ASSERT_NE(RegisterClassA(&cls), 0) << SDL_GetError();
        // Cleared after the old window is gone and before the new one exists, so its WM_DESTROY is
        // dropped and the new WM_CREATE is kept.
        procCalls.clear();
        window = CreateWindowExA(0, "Test WndCls", "Test \xE9", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 320,
                                 240, nullptr, nullptr, nullptr, &marker);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        drain(); // whatever the driver reports on creation
    }

    // Every message now waiting, each passed through TranslateMessage as the loop does.
    std::vector<MSG> drain() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            out.push_back(m);
            // Translating may queue a WM_CHAR, which a later turn of this loop collects. That is
            // why a backspace press comes out as WM_KEYDOWN followed by WM_CHAR.
            TranslateMessage(&m);
        }
        return out;
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so only 1 will do.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                  Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        // Events carry SDL's window id and not a handle; the id is read at the time of the call,
        // so events must be built after open() has replaced a window.
        e.key.windowID = window->sdlId;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        return e;
    }

    SDL_Event windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->sdlId;
        e.window.event = event;
        return e;
    }

    SDL_Event button(Uint32 type, Uint8 which, int x, int y, Uint8 clicks = 1) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window->sdlId;
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        // SDL's running click count: 1 for a single press, 2 for the second of a double click.
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    // Only its address is used, as a creation parameter that can be recognised again.
    int marker = 0;
    HWND window = nullptr;
};

TEST_F(WindowTest, CreationSendsCreateWithTheParameterAndDestructionSendsDestroy) {
    EXPECT_EQ(createParam, &marker);
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    // The title was given in Windows-1252, where 0xE9 is e acute, and SDL must receive it as
    // UTF-8, C3 A9.
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdl.get()), "Test \xC3\xA9");

    procCalls.clear();
    // Left in the queue on purpose, so that destroying the window has something to discard.
    ASSERT_TRUE(PostMessageA(window, WM_USER + 7, 0, 0));
    HWND gone = window;
    ASSERT_TRUE(DestroyWindow(window));
    // Keeps TearDown from destroying the window a second time; the old handle lives on in gone for
    // the last check.
    window = nullptr;
    ASSERT_EQ(procCalls.size(), 1u);
    EXPECT_EQ(procCalls[0].message, WM_DESTROY);
    EXPECT_TRUE(drain().empty()) << "queued messages of a destroyed window are dropped";
    EXPECT_FALSE(PostMessageA(gone, WM_USER, 0, 0));
}

// Each case pushes one event and compares the whole list of messages, so an extra message fails as
// well. A letter press gives no WM_CHAR, because typed characters arrive through SDL_TEXTINPUT and
// would otherwise appear twice; backspace and escape get theirs from the key press. An unknown key
// gives nothing.
TEST_F(WindowTest, KeysBecomeKeyAndSystemKeyMessages) {
    struct Case {
        const char* name;
        SDL_Event event;
        std::vector<std::pair<UINT, WPARAM>> expected;
    };
    const Case cases[] = {
        {"letter", key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), {{WM_KEYDOWN, 'A'}}},
        {"letter up", key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A), {{WM_KEYUP, 'A'}}},
        {"repeat", key(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 1), {{WM_KEYDOWN, VK_DOWN}}},
        {"backspace types 8",
         key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
         {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"escape types 27",
         key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE),
         {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {"F10", key(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10), {{WM_SYSKEYDOWN, VK_F10}}},
        {"F10 up", key(SDL_KEYUP, SDLK_F10, SDL_SCANCODE_F10), {{WM_SYSKEYUP, VK_F10}}},
        {"Alt+F4", key(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT), {{WM_SYSKEYDOWN, VK_F4}}},
        {"Alt alone", key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), {{WM_SYSKEYDOWN, VK_MENU}}},
        {"Ctrl+Alt+E", key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E, KMOD_LCTRL | KMOD_LALT), {{WM_KEYDOWN, 'E'}}},
        {"right shift",
         key(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT),
         {{WM_KEYDOWN, VK_SHIFT}}},
        {"unknown key", key(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), {}},
    };
    for (const Case& c : cases) {
        push(c.event);
        std::vector<std::pair<UINT, WPARAM>> got;
        for (const MSG& m : drain()) {
            EXPECT_EQ(m.hwnd, window) << c.name;
            got.emplace_back(m.message, m.wParam);
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(WindowTest, KeyRepeatAndReleaseBits) {
    push(key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X));
    push(key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_NONE, 1));
    push(key(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X));
    std::vector<MSG> got = drain();
    ASSERT_EQ(got.size(), 3u);
    // The low part is the repeat count, 1 here. Bit 30 says the key was already down and bit 31
    // that it is being released, so the three values are 0x00000001, 0x40000001 and 0xC0000001.
    // The scan code bits stay 0.
    EXPECT_EQ(static_cast<uint32_t>(got[0].lParam), 1u);
    EXPECT_EQ(static_cast<uint32_t>(got[1].lParam), 1u | (1u << 30));
    EXPECT_EQ(static_cast<uint32_t>(got[2].lParam), 1u | (1u << 30) | (1u << 31));
}

TEST_F(WindowTest, TypedTextBecomesCodePageCharacters) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window->sdlId;
    // Nine bytes and a terminator, which fit the 32-byte text field of an SDL2 event.
    std::strcpy(e.text.text, "a\xC3\xA9\xE6\x97\xA5\xE2\x82\xAC"); // a, e acute, a CJK character, euro
    push(e);
    std::vector<WPARAM> chars;
    for (const MSG& m : drain()) {
        EXPECT_EQ(m.message, WM_CHAR);
        chars.push_back(m.wParam);
    }
    // One event yields a message per character, and the CJK character, which has no byte in the
    // code page, yields none. The bytes must be widened as unsigned: 0xE9 taken as a signed char
    // would become a negative number.
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xE9, 0x80}));
}

TEST_F(WindowTest, MouseMessagesCarrySignedClientCoordinates) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->sdlId;
    motion.motion.x = -5;
    motion.motion.y = 300;
    push(motion);
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, -4));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0, 0));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2, 2)); // no CS_DBLCLKS: a plain press
    std::vector<MSG> got = drain();
    // Six events give five messages: the X1 button has no counterpart here and is dropped without
    // a trace.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    // The coordinates are packed as 16-bit halves, so -5 travels as 0xFFFB and must come back with
    // its sign.
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), -5);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 300);
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(got[1].lParam), 3);
    EXPECT_EQ(GET_Y_LPARAM(got[1].lParam), -4);
    EXPECT_EQ(got[2].message, WM_MBUTTONUP);
    EXPECT_EQ(got[3].message, WM_RBUTTONDOWN);
    EXPECT_EQ(got[4].message, WM_LBUTTONDOWN);
}

TEST_F(WindowTest, DoubleClicksOnlyForClassesThatAskForThem) {
    // Takes the place of the window SetUp opened with class style 0.
    open(CS_DBLCLKS);
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2, 1));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2, 2));
    // A third quick click counts as a fresh press, so only a click count of 2 gives the
    // double-click message.
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2, 3));
    std::vector<MSG> got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[1].message, WM_RBUTTONDBLCLK);
    EXPECT_EQ(got[2].message, WM_LBUTTONDOWN);
}

TEST_F(WindowTest, WheelDeltaIsPreciseTimes120) {
    struct Case {
        float preciseY;
        Uint32 direction;
        int delta;
    };
    // The delta is preciseY times 120, so half a notch gives 60. A flipped wheel reports the
    // opposite direction and has its sign turned back: 1.0 becomes -120.
    const Case cases[] = {{1.0f, SDL_MOUSEWHEEL_NORMAL, 120},
                          {0.5f, SDL_MOUSEWHEEL_NORMAL, 60},
                          {-2.0f, SDL_MOUSEWHEEL_NORMAL, -240},
                          {1.0f, SDL_MOUSEWHEEL_FLIPPED, -120}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window->sdlId;
        // The whole-number wheel field stays 0, so the expected delta can come only from the
        // precise one.
        e.wheel.preciseY = c.preciseY;
        e.wheel.direction = c.direction;
        push(e);
        std::vector<MSG> got = drain();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
        // The delta sits in the high word as a signed 16-bit value: -240 is stored as 0xFF10,
        // which without the cast would read as 65296.
        EXPECT_EQ(static_cast<int16_t>(HIWORD(got[0].wParam)), c.delta) << c.preciseY;
    }
}

TEST_F(WindowTest, WindowEventsAndQuit) {
    struct Case {
        const char* name;
        SDL_Event event;
        UINT message;
        WPARAM wParam;
    };
    // The quit event names no window, yet the loop below expects its WM_CLOSE to be addressed to
    // the open one.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WM_ACTIVATE, WA_ACTIVE},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WM_ACTIVATE, WA_INACTIVE},
        {"minimized", windowEvent(SDL_WINDOWEVENT_MINIMIZED), WM_SIZE, SIZE_MINIMIZED},
        {"maximized", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), WM_SIZE, SIZE_MAXIMIZED},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), WM_SIZE, SIZE_RESTORED},
        {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), WM_PAINT, 0},
        {"close box", windowEvent(SDL_WINDOWEVENT_CLOSE), WM_CLOSE, 0},
        {"SIGINT or SIGTERM", quit, WM_CLOSE, 0},
    };
    for (const Case& c : cases) {
        push(c.event);
        std::vector<MSG> got = drain();
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].hwnd, window) << c.name;
        EXPECT_EQ(got[0].message, c.message) << c.name;
        EXPECT_EQ(got[0].wParam, c.wParam) << c.name;
        if (c.message == WM_ACTIVATE) {
            EXPECT_EQ(got[0].lParam, 0) << "another program's window";
        }
    }
}

TEST_F(WindowTest, FocusChangesDuringOurOwnModalNameTheOwnedWindow) {
    // The events pushed between the two calls belong to the modal. They are drained only after it
    // has ended, yet both activation messages must still name the owned window.
    beginOwnedModal();
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5)); // the click that closed the box
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    endOwnedModal();
    std::vector<MSG> got = drain();
    // Three events, two messages: the button release is swallowed, so the click that closed a box
    // does not act on the window beneath it.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_ACTIVATE);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(reinterpret_cast<HWND>(got[0].lParam), ownedModalWindow());
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(WA_ACTIVE));
    EXPECT_EQ(reinterpret_cast<HWND>(got[1].lParam), ownedModalWindow());
    // The owner link is how a window procedure can tell that focus went to a window of its own and
    // not to another program.
    EXPECT_EQ(GetWindow(ownedModalWindow(), GW_OWNER), window);
}

TEST_F(WindowTest, FocusChangesWhileADialogIsUpNameTheOwnedWindow) {
    auto responder = std::make_shared<platform::DialogResponder>();
    // Runs while dialogBox is still active, so the focus loss happens with the dialog up. The
    // cancellation is expected to reach the dialog procedure below as WM_COMMAND with IDCANCEL,
    // which ends the dialog.
    responder->onShown = [this](HWND dialog) {
        push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        platform::cancelDialog(dialog);
    };
    platform::setDialogResponder(responder);
    const platform::DialogTemplate empty{"Dialog", 100, 50, {}};
    platform::dialogBox(
        empty,
        [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> intptr_t {
            if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
                platform::endDialog(dialog, IDCANCEL);
            }
            return 0;
        },
        0);
    // Removes the responder, whose callback captures this fixture, so no later dialog calls into a
    // finished test.
    platform::setDialogResponder(nullptr);
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    std::vector<MSG> got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(reinterpret_cast<HWND>(got[0].lParam), ownedModalWindow()) << "lost to the dialog";
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(WA_ACTIVE));
    // The gain was pushed after the dialog had closed, so it no longer names the owned window,
    // unlike the loss before it.
    EXPECT_EQ(got[1].lParam, 0) << "after the dialog: another program's window";
}

TEST_F(WindowTest, PostedMessagesComeFirstAndDispatchReachesTheProcedure) {
    // The key event is pushed first on purpose: the posted message must still overtake it.
    push(key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    ASSERT_TRUE(PostMessageA(window, WM_USER + 1, 5, 6));
    MSG m;
    // PM_NOREMOVE only looks, so the GetMessageA that follows takes the same message and the key
    // press comes after it.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    procCalls.clear();
    DispatchMessageA(&m);
    ASSERT_EQ(procCalls.size(), 1u);
    EXPECT_EQ(procCalls[0].message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(procCalls[0].wParam, 5u);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_KEYDOWN);

    procCalls.clear();
    // The 1 is the procedure's own answer, and the recorded call shows that it ran before
    // SendMessageA returned, with no pumping in between.
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0), 1);
    ASSERT_EQ(procCalls.size(), 1u) << "sent synchronously";

    PostQuitMessage(3);
    // GetMessageA returns false for the quit message, which is what ends a message loop; the exit
    // code comes back in wParam.
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(WindowTest, StylesSizesAndCoordinates) {
    // (The dummy driver keeps no frame, so the style is checked as recorded.)
    SetWindowLongA(window, GWL_STYLE,
                   static_cast<LONG>(WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE),
              static_cast<LONG>(WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));

    // SWP_NOMOVE makes the call ignore the position 0, 0, so only the size changes.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);

    // Goes to screen coordinates and back, which shows that the two conversions undo each other
    // wherever the window stands; the negative value checks a point outside the client area.
    POINT p{7, -3};
    ASSERT_TRUE(ClientToScreen(window, &p));
    ASSERT_TRUE(ScreenToClient(window, &p));
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, -3);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    // ShowCursor returns a display count that starts at 0. Hiding takes it to -1 and showing
    // brings it back to 0, so the cursor state is left as it was found.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

} // namespace
