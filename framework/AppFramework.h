// The base class of the program's one application object: it owns the main window, the back
// buffer, the message loop with its idle pass and the switch between windowed and full-screen
// display, and turns window messages and idle time into calls of virtual hooks.
#pragma once

#include "framework/DibBuffer.h"
#include "platform/Win32Types.h"

#include <cstdint>

// StartupRecord::stateFlags
constexpr uint32_t STATE_FULL_SCREEN = 0x1;        // the display is in full screen now
constexpr uint32_t STATE_FILL_WHEN_INACTIVE = 0x4; // paint with the window colour while minimized
// StartupRecord::displayFlags; 0 means not set
constexpr uint32_t DISPLAY_FULL_SCREEN = 0x1;

// Private window message: leave full screen and minimize.
constexpr UINT MSG_MINIMIZE_REQUEST = WM_USER + 1;
static_assert(MSG_MINIMIZE_REQUEST == 1025);
// Private window message, sent by a window of another toolkit that opens over the game (a
// dialog): leave full screen for the time being. The wanted display mode stays as it is, so
// an application that re-enters full screen when it is wanted does so once it runs again.
constexpr UINT MSG_LEAVE_FULL_SCREEN = WM_USER + 2;

// Filled by the caller of run and copied whole.
struct StartupRecord {
    HINSTANCE instance = nullptr; // required
    const char* title = nullptr;  // required; kept alive by the caller while run runs
    uint32_t stateFlags = 0;
    uint32_t displayFlags = 0;
    int doubleClicks = 0;     // non-zero: the window receives double-click messages
    int runWhileInactive = 0; // non-zero: frames keep running while minimized
    int width = 0;            // client size in a window, mode size in full screen, back-buffer size
    int height = 0;
    int bitsPerPixel = 0;     // 32 or 16
    uint32_t maxRefresh = 0;  // highest full-screen rate wanted in Hz; 0: the desktop's
    int iconId = 0;           // 0: the system logo icon; else an icon resource of `instance`
    uint32_t windowStyle = 0; // 0: WS_OVERLAPPEDWINDOW; else ORed with caption, system menu, min/max boxes
};

class AppFramework {
public:
    AppFramework() = default;
    AppFramework(const AppFramework&) = delete;
    AppFramework& operator=(const AppFramework&) = delete;

    // The virtual operations, in this order (the derived application relies on it).
    virtual HRESULT run(const StartupRecord& record);
    virtual int requestQuit();
    virtual int requestMinimize();
    virtual HRESULT skipFrames(uint32_t n);
    virtual int setDisplayMode(uint32_t flags);
    virtual HRESULT setError(const char* text, int code);
    virtual int onActivate();
    virtual int onDeactivate();
    virtual int onRestore();
    virtual int onMinimize();
    virtual int onMaximize();
    virtual HRESULT configure() = 0;
    virtual HRESULT start() = 0;
    virtual int shutdown();
    virtual int onExit();
    virtual int onDestroy();
    virtual int frame();
    virtual int onKeyDown(int virtualKey);
    virtual int onKeyUp(int virtualKey);
    virtual int onMouseMove(int x, int y);
    virtual int onMouseDown(int x, int y, int button);
    virtual int onMouseUp(int x, int y, int button);
    virtual int onMouseDoubleClick(int x, int y, int button);
    virtual int reservedHook(int a, int b); // never called by the framework
    virtual LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual ~AppFramework();

    bool isFullScreen() const { return (startup.stateFlags & STATE_FULL_SCREEN) != 0; }
    // Copies the back buffer to the window: 0, 1 while minimized, E_FAIL.
    int present();
    // Enters full screen when `enter` is set and it is wanted, else leaves it; returns 0.
    int applyDisplayMode(HWND target, bool enter);
    // Parts of run on their own (the game does not call them); 0 on success.
    int closeMainWindow();
    int createBackBuffer();
    int releaseBackBuffer();

    // The window class's procedure: finds the framework through one global, set at WM_CREATE
    // from the creation parameter; messages before that get the default handling.
    static LRESULT classWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Fields, in order; all zero before run.
    HWND window = nullptr;
    int active = 0; // 1 while the window is shown (not minimized); focus does not change it
    int mouseRefreshPending = 0;
    uint32_t framesToSkip = 0;
    int quitRequested = 0;
    int minimizeRequested = 0;
    char errorText[260] = {}; // the error shown when run ends; empty: none
    char className[260] = {}; // title + " WndCls"
    int paintingEnabled = 0;
    StartupRecord startup;
    DibBuffer backBuffer;

protected:
    // One pass of the loop while the queue is empty; negative ends the loop.
    int idlePass();

private:
    HRESULT createMainWindow();
    void enterFullScreen(HWND target);
    void leaveFullScreen(HWND target);
};
