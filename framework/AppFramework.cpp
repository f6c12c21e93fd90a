// The application framework: the program run, the main window, the message loop with its
// idle pass, and the window procedure that turns messages into hook calls.
#include "framework/AppFramework.h"

#include "platform/MessageBox.h"
#include "platform/Surface.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The one framework the window class's procedure serves; set at WM_CREATE.
AppFramework* currentFramework = nullptr;

// Copies `text` cut to fit, always terminated.
template <size_t N> void copyBounded(char (&out)[N], const char* text) {
    std::snprintf(out, N, "%s", text);
}

// Takes the low 16 bits as a signed number, so 0xFFFF becomes -1 and ordinary key codes are
// unchanged.
int signedKey(WPARAM wParam) {
    return static_cast<int16_t>(LOWORD(wParam));
}

} // namespace

// Runs the program from start to finish. Failures in configure or createMainWindow return at once,
// without shutdown or closeMainWindow. Once the loop stage is reached the result is 0, even when
// start or a frame failed.
HRESULT AppFramework::run(const StartupRecord& record) {
    startup = record;
    window = nullptr;
    active = 1;
    mouseRefreshPending = 0;
    framesToSkip = 0;
    quitRequested = 0;
    minimizeRequested = 0;
    errorText[0] = '\0';
    className[0] = '\0';
    // Built before the check below, so a null title must be guarded here. A title "Demo" gives the
    // class name "Demo WndCls".
    if (startup.title) {
        std::snprintf(className, sizeof className, "%s WndCls", startup.title);
    }
    if (!startup.instance || !startup.title) {
        setError("Invalid configuration.", 0);
        return E_FAIL;
    }

    HRESULT result = configure();
    if (result < 0) {
        return result;
    }
    result = createMainWindow();
    if (result < 0) {
        return result;
    }
    if (createBackBuffer() < 0) {
        // The window already exists, so it is closed the normal way, which also shows the text
        // createBackBuffer put in errorText.
        closeMainWindow();
        return E_FAIL;
    }

    // Drops a quit requested while configuring or creating the window; one made in start or later
    // counts.
    quitRequested = 0;
    // A failed start skips the loop but still goes through the whole teardown below.
    if (start() < 0) {
        quitRequested = 1;
    }
    while (!quitRequested) {
        MSG msg;
        // Peeking leaves the message queued; GetMessageA then removes it and returns 0 for
        // WM_QUIT. An idle pass runs only when the queue is empty, so waiting input is handled
        // before the next frame.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (idlePass() < 0) {
            quitRequested = 1;
        }
    }
    // The order matters: shutdown can still use the window and the back buffer, and the buffer
    // goes before the window it was created for.
    shutdown();
    releaseBackBuffer();
    closeMainWindow();
    return 0;
}

HRESULT AppFramework::createMainWindow() {
    WNDCLASSA windowClass{};
    // Without CS_DBLCLKS Windows sends no double-click messages, and the second press arrives as
    // an ordinary button-down.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC | (startup.doubleClicks ? CS_DBLCLKS : 0);
    windowClass.lpfnWndProc = &AppFramework::classWindowProc;
    windowClass.hInstance = startup.instance;
    windowClass.iconId = LOWORD(static_cast<uint32_t>(startup.iconId));
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass)) {
        setError("Could not register main window class.", 0);
        return E_FAIL;
    }

    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0;
    int y = 0;
    int windowWidth = startup.width;
    int windowHeight = startup.height;
    if (isFullScreen()) {
        style = WS_POPUP | WS_VISIBLE;
        exStyle = WS_EX_TOPMOST;
    } else {
        style = startup.windowStyle
                    ? startup.windowStyle | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX
                    : WS_OVERLAPPEDWINDOW;
        // Grows the rectangle so that the client area, not the outer frame, has the requested
        // size. If the borders add 16 and 39, 640 x 480 becomes 656 x 519, and on a 1920 pixel
        // wide screen x is (1920 - 656) / 2 = 632.
        RECT rect{0, 0, startup.width, startup.height};
        AdjustWindowRect(&rect, style, FALSE);
        windowWidth = rect.right - rect.left;
        windowHeight = rect.bottom - rect.top;
        x = (GetSystemMetrics(SM_CXSCREEN) - windowWidth) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - windowHeight) / 2;
    }
    // The last argument carries this object to classWindowProc, which stores it at WM_CREATE. That
    // message arrives before the call returns, so window is still null while it is handled.
    window = CreateWindowExA(exStyle, className, startup.title, style, x, y, windowWidth, windowHeight,
                             nullptr, nullptr, startup.instance, this);
    if (!window) {
        setError("Could not create main window.", 0);
        return E_FAIL;
    }
    SetFocus(window);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    applyDisplayMode(window, true);
    return 0;
}

int AppFramework::idlePass() {
    // A display mode change can move the client area under a resting mouse, so the position is
    // read afresh and reported as if the mouse had moved.
    if (mouseRefreshPending) {
        POINT cursor{};
        if (GetCursorPos(&cursor) && ScreenToClient(window, &cursor)) {
            onMouseMove(cursor.x, cursor.y);
        }
        mouseRefreshPending = 0;
    }
    if (minimizeRequested) {
        // requestMinimize only sets a flag, so it can be called from inside the window procedure;
        // the actual work is done when windowProc receives this posted message.
        PostMessageA(window, MSG_MINIMIZE_REQUEST, 0, 0);
        minimizeRequested = 0;
    }
    if (active || startup.runWhileInactive) {
        // After skipFrames(3) three passes draw nothing and the fourth calls frame. The count goes
        // down only in passes that would have drawn.
        if (framesToSkip) {
            --framesToSkip;
        } else if (int result = frame(); result < 0) {
            return result;
        }
    }
    if (!active && !startup.runWhileInactive) {
        // Minimized: sleep until input arrives, at most 250 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 250, QS_ALLINPUT);
    }
    // Until a first pass gets this far, WM_PAINT does not call frame. A failing frame returns
    // before this line.
    paintingEnabled = 1;
    return 0;
}

// Also the place where a stored error reaches the user: the display mode is undone first, then
// onExit runs while the window still exists, then the message box appears.
int AppFramework::closeMainWindow() {
    applyDisplayMode(window, false);
    onExit();
    if (errorText[0]) {
        MessageBoxA(window, errorText, "Error", MB_SETFOREGROUND | MB_ICONERROR);
    }
    if (window) {
        // Sends WM_DESTROY during the call, so onDestroy still runs through currentFramework,
        // which is cleared only afterwards.
        DestroyWindow(window);
    }
    window = nullptr;
    // The window is gone: no message may reach this object through the class any more.
    if (currentFramework == this) {
        currentFramework = nullptr;
    }
    return 0;
}

int AppFramework::createBackBuffer() {
    // Zero means no mode was chosen, so the startup record or configure must have set the flags by
    // now.
    if (startup.displayFlags == 0) {
        setError("Display mode not set.", E_FAIL);
        return E_FAIL;
    }
    if (!backBuffer.create(window, startup.width, startup.height, startup.bitsPerPixel)) {
        setError("Could not create GDI buffer.\n", E_FAIL);
        return E_FAIL;
    }
    return 0;
}

int AppFramework::releaseBackBuffer() {
    backBuffer.release();
    return 0;
}

int AppFramework::requestQuit() {
    quitRequested = 1;
    return 0;
}

int AppFramework::requestMinimize() {
    minimizeRequested = 1;
    return 0;
}

HRESULT AppFramework::skipFrames(uint32_t n) {
    if (n == 0) {
        return E_FAIL;
    }
    // Replaces any count still running instead of adding to it.
    framesToSkip = n;
    return 0;
}

int AppFramework::setDisplayMode(uint32_t flags) {
    // While inactive the request is refused with 1, and the stored flags stay as they were.
    if (!active) {
        return 1;
    }
    startup.displayFlags = flags;
    applyDisplayMode(window, (flags & DISPLAY_FULL_SCREEN) != 0);
    mouseRefreshPending = 1;
    return 0;
}

// Stores the text that closeMainWindow shows, replacing an earlier one. A code of 0 adds no code
// line; a null text stores a fixed message and returns E_FAIL.
HRESULT AppFramework::setError(const char* text, int code) {
    if (!text) {
        copyBounded(errorText, "Invalid error code description.");
        return E_FAIL;
    }
    // A text too long for errorText is cut so that the error-code line still fits.
    char codeLine[32] = "";
    if (code) {
        // The longest line, with eight hex digits, is 23 characters plus the terminator, so it
        // fits in 32.
        std::snprintf(codeLine, sizeof codeLine, "\nError code=0x%x.", static_cast<unsigned>(code));
    }
    size_t codeLength = std::strlen(codeLine);
    // Reserves room for the code line and the terminator before the text gets its share.
    size_t textLength = std::min(std::strlen(text), sizeof errorText - 1 - codeLength);
    std::memcpy(errorText, text, textLength);
    // The extra byte copies the terminator, which also ends the text when the code line is empty.
    std::memcpy(errorText + textLength, codeLine, codeLength + 1);
    return 0;
}

// These defaults let an application override only the hooks it needs. windowProc ignores what they
// return.
int AppFramework::onActivate() {
    return 0;
}
int AppFramework::onDeactivate() {
    return 0;
}
int AppFramework::onRestore() {
    return 0;
}
int AppFramework::onMinimize() {
    return 0;
}
int AppFramework::onMaximize() {
    return 0;
}
int AppFramework::shutdown() {
    return 0;
}
int AppFramework::onExit() {
    return 0;
}
int AppFramework::onDestroy() {
    return 0;
}
// The result matters in idlePass: 0 keeps the loop running, a negative value ends it.
int AppFramework::frame() {
    return 0;
}
int AppFramework::onKeyDown(int) {
    return 0;
}
int AppFramework::onKeyUp(int) {
    return 0;
}
int AppFramework::onMouseMove(int, int) {
    return 0;
}
int AppFramework::onMouseDown(int, int, int) {
    return 0;
}
int AppFramework::onMouseUp(int, int, int) {
    return 0;
}
int AppFramework::onMouseDoubleClick(int, int, int) {
    return 0;
}
int AppFramework::reservedHook(int, int) {
    return 0;
}

// Clears the shared pointer too, so that a late message goes to DefWindowProcA and not to a
// destroyed object.
AppFramework::~AppFramework() {
    backBuffer.release();
    if (currentFramework == this) {
        currentFramework = nullptr;
    }
}

// Windows needs a plain function, so this one forwards to the current object. Messages that come
// before WM_CREATE or after closeMainWindow get the default handling.
LRESULT AppFramework::classWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        currentFramework =
            static_cast<AppFramework*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    }
    if (!currentFramework) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return currentFramework->windowProc(hwnd, message, wParam, lParam);
}

LRESULT AppFramework::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Signed extraction, since coordinates can be negative on a desktop with several monitors or
    // during mouse capture. The values mean something only for mouse messages.
    int x = GET_X_LPARAM(lParam);
    int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        onDestroy();
        return 0;
    case WM_CLOSE:
        return 0; // the application decides in its override
    case WM_ERASEBKGND:
        // Reports the background as erased, so Windows does not paint it before the frame is
        // drawn.
        return 1;
    case WM_ACTIVATE: {
        // The other window: the one being activated (on deactivation) or deactivated.
        auto other = reinterpret_cast<HWND>(lParam);
        // True when the focus moves between the main window and a child or owned window such as a
        // message box; the activation hooks are then not called.
        bool ours = other && window && (IsChild(window, other) || GetWindow(other, GW_OWNER) == window);
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (!ours) {
                if (isFullScreen()) {
                    requestMinimize();
                }
                onDeactivate();
            }
        } else {
            // Coming back after being minimized restores the display mode, whichever window was
            // active before.
            if (!active) {
                active = 1;
                applyDisplayMode(window, true);
            }
            if (!ours) {
                onActivate();
            }
        }
        return 0;
    }
    case WM_SIZE:
        switch (wParam) {
        case SIZE_RESTORED:
            // The active flag is not touched here; WM_ACTIVATE sets it again.
            onRestore();
            break;
        case SIZE_MINIMIZED:
        case SIZE_MAXHIDE:
            onMinimize();
            PostMessageA(window, MSG_MINIMIZE_REQUEST, 0, 0);
            active = 0;
            break;
        case SIZE_MAXSHOW:
            onMinimize();
            active = 0;
            break;
        case SIZE_MAXIMIZED:
            onMaximize();
            break;
        default:
            break;
        }
        return 0;
    case WM_PAINT:
        if (paintingEnabled) {
            if (!active && (startup.stateFlags & STATE_FILL_WHEN_INACTIVE)) {
                if (HDC dc = GetDC(hwnd)) {
                    RECT client{};
                    GetClientRect(hwnd, &client);
                    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
                    ReleaseDC(hwnd, dc);
                }
            } else {
                // Outside idlePass this call ignores framesToSkip, and its result does not end the
                // loop.
                frame();
            }
        }
        // Default handling validates the painted area. Without it Windows would keep sending
        // WM_PAINT and the queue would never be empty for idlePass.
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        onKeyDown(signedKey(wParam));
        return 0;
    case WM_KEYUP:
        onKeyUp(signedKey(wParam));
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Only F10 passes: Alt combinations (Alt+F4 too) and the menu key do nothing.
        if (signedKey(wParam) == VK_F10) {
            message == WM_SYSKEYDOWN ? onKeyDown(VK_F10) : onKeyUp(VK_F10);
        }
        return 0;
    case WM_SYSCOMMAND:
        if (isFullScreen()) {
            // Windows uses the low four bits of wParam internally, so they are masked off before
            // comparing.
            switch (wParam & 0xFFF0) {
            case SC_SIZE:
            case SC_MOVE:
            case SC_MAXIMIZE:
            case SC_KEYMENU:
            case SC_MONITORPOWER:
                // Returning without DefWindowProcA cancels the command, so a full-screen window
                // cannot be moved or resized, nor the monitor be powered down, through it.
                return 1;
            default:
                break;
            }
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
        if (active) {
            onMouseMove(x, y);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        // Buttons are numbered 1 for left, 2 for middle and 3 for right in all the mouse hooks.
        onMouseDown(x, y, 1);
        return 0;
    case WM_LBUTTONUP:
        onMouseUp(x, y, 1);
        return 0;
    case WM_LBUTTONDBLCLK:
        // With double clicks enabled this replaces the second button-down, so onMouseDown is not
        // called for that press.
        onMouseDoubleClick(x, y, 1);
        return 0;
    case WM_MBUTTONDOWN:
        onMouseDown(x, y, 2);
        return 0;
    case WM_MBUTTONUP:
        onMouseUp(x, y, 2);
        return 0;
    case WM_MBUTTONDBLCLK:
        onMouseDoubleClick(x, y, 2);
        return 0;
    case WM_RBUTTONDOWN:
        onMouseDown(x, y, 3);
        return 0;
    case WM_RBUTTONUP:
        onMouseUp(x, y, 3);
        return 0;
    case WM_RBUTTONDBLCLK:
        onMouseDoubleClick(x, y, 3);
        return 0;
    case MSG_MINIMIZE_REQUEST:
        // The check makes a repeated request harmless once the window is minimized. The display
        // mode is undone before the window goes down.
        if (active) {
            applyDisplayMode(window, false);
            ShowWindow(window, SW_MINIMIZE);
            active = 0;
        }
        return 0;
    case MSG_LEAVE_FULL_SCREEN:
        if (isFullScreen()) {
            // Leaves startup.displayFlags unchanged, unlike setDisplayMode.
            applyDisplayMode(window, false);
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
