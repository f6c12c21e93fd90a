// Windows and their message queue, shaped like the Win32 calls the framework makes:
// SDL2 windows and events presented as HWNDs and WM_ messages with their wParam/lParam
// packing, so the application's window procedure reads as it would on Windows.
//
// A window's rectangle here is its client rectangle: the frame belongs to the window
// manager, and SDL sizes and places the client area.
#pragma once

#include <optional>

#include "platform/Win32Types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

// The fields of a window class that mean something here.
struct WNDCLASSA {
    UINT style;          // CS_DBLCLKS turns a second click into a double-click message
    WNDPROC lpfnWndProc; // receives every message of the class's windows
    HINSTANCE hInstance;
    int iconId; // 0: the system icon; this build has no icon resources of its own
    const char* lpszClassName;
};

// What WM_CREATE's lParam points to.
struct CREATESTRUCTA {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};

// Starts SDL's video (once) with the hints the program relies on: no quit event when the
// last window closes, no minimize on focus loss, nearest-neighbour scaling, no vsync.
bool initVideo();

// Registers a class; registering a name again replaces it (a second run in one process).
ATOM RegisterClassA(const WNDCLASSA* windowClass);

// Creates a top-level window (hidden unless WS_VISIBLE); WM_CREATE reaches the class's
// procedure before this returns. A parent makes the new window owned by it. When the display
// mode has been changed for full screen, a WS_POPUP window is created full screen in it.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY, then destroys the window and drops its queued messages.
BOOL DestroyWindow(HWND window);
// The default handling: nothing, 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL ShowWindow(HWND window, int command); // SW_SHOW, SW_HIDE, SW_MINIMIZE, SW_RESTORE
BOOL UpdateWindow(HWND window);            // paint requests arrive as WM_PAINT from the queue
HWND SetFocus(HWND window);
HWND GetActiveWindow(); // the window with keyboard focus, or null
// Tests: the window GetActiveWindow answers instead of the focus (SDL's dummy driver never
// gives a window the focus); nullopt returns to the focus.
void setActiveWindowOverride(std::optional<HWND> window);
BOOL IsIconic(HWND window);
HWND GetWindow(HWND window, UINT relation); // GW_OWNER only
BOOL IsChild(HWND parent, HWND window);     // no child windows exist here: always FALSE

// GWL_STYLE: WS_CAPTION gives a frame, WS_THICKFRAME makes it resizable, WS_VISIBLE shows it;
// GWL_EXSTYLE: WS_EX_TOPMOST keeps it above others. Returns the previous value.
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG GetWindowLongA(HWND window, int index);
// Moves and sizes the client area (no effect on size and place while full screen).
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
int GetSystemMetrics(int index); // SM_CXSCREEN, SM_CYSCREEN of the primary display

// The queue: posted messages first, then SDL's events translated into WM_ messages.
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT removeFlags);
BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last); // FALSE for WM_QUIT
BOOL TranslateMessage(const MSG* msg); // WM_CHAR 8, 9, 13, 27 for Backspace, Tab, Enter, Escape
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam); // synchronous
void PostQuitMessage(int exitCode);
// Waits up to `milliseconds` for any message (no handles are supported).
DWORD MsgWaitForMultipleObjects(DWORD count, const void* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

// The cursor, in screen coordinates unless converted.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
int ShowCursor(BOOL show); // a display counter, as on Windows: shown while it is >= 0

// Our own modal windows (message boxes, dialogs, file choosers) count as windows owned by the
// main window: while one is up, the main window's activation messages name
// ownedModalWindow() as the other window, so the application neither pauses nor minimizes.
void beginOwnedModal();
void endOwnedModal();
HWND ownedModalWindow();

class OwnedModalScope {
public:
    OwnedModalScope() { beginOwnedModal(); }
    ~OwnedModalScope() { endOwnedModal(); }
    OwnedModalScope(const OwnedModalScope&) = delete;
    OwnedModalScope& operator=(const OwnedModalScope&) = delete;
};
