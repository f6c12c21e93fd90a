// Windows over SDL2 and the message queue that turns SDL events into WM_ messages.
#include "platform/Window.h"

#include "platform/Joystick.h"
#include "platform/TextCodePage.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowRecord.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// The name is a copy of its own because lpszClassName inside fields still points to the caller's
// text; lookups compare this copy.
struct WindowClass {
    std::string name;
    WNDCLASSA fields;
};

// Entries are replaced but not removed, since a class's index plus one is the ATOM handed out for
// it.
std::vector<WindowClass> classes;
// Owns every window record. An HWND is the record's address, which the unique_ptr keeps stable
// while the vector grows. The order is that of creation, which mainWindowRecord depends on.
std::vector<std::unique_ptr<HWND__>> windows;
// Holds posted messages and translated SDL events together in order of arrival; a null window
// marks a message for no window, such as WM_QUIT.
std::deque<MSG> queue;

// Stands for every modal box and dialog of our own; its owner is the main window.
HWND__ ownedModal;
// Counts nested boxes; ownedModal stands for an open box while this is above 0.
int ownedModalDepth = 0;
int cursorCounter = 0;

HWND__* windowById(uint32_t id) {
    for (auto& w : windows) {
        if (w->sdlId == id) {
            return w.get();
        }
    }
    return nullptr;
}

// Keyboard and mouse input goes to the window SDL names, else to the main window.
HWND__* inputTarget(uint32_t id) {
    HWND__* w = windowById(id);
    return w ? w : mainWindowRecord();
}

// The time is that of queueing, not the moment the SDL event occurred.
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    queue.push_back(MSG{window, message, wParam, lParam, SDL_GetTicks()});
}

// The lParam of WM_ACTIVATE names the other window involved. Giving ownedModal while a box is open
// lets a handler ask GetWindow for its owner and recognise the program's own box.
LPARAM otherWindowForActivation() {
    return ownedModalDepth > 0 ? reinterpret_cast<LPARAM>(&ownedModal) : 0;
}

// Keeps repeated expose events down to one pending WM_PAINT per window.
bool paintQueued(HWND window) {
    return std::any_of(queue.begin(), queue.end(),
                       [window](const MSG& m) { return m.hwnd == window && m.message == WM_PAINT; });
}

void translateWindowEvent(const SDL_WindowEvent& e) {
    HWND__* w = windowById(e.windowID);
    // Unlike input, a window event for an unknown id is dropped and not passed to the main window.
    if (!w) {
        return;
    }
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        post(w, WM_ACTIVATE, WA_ACTIVE, otherWindowForActivation());
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        post(w, WM_ACTIVATE, WA_INACTIVE, otherWindowForActivation());
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        post(w, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        int width = 0;
        int height = 0;
        // These two events carry no size, so it is read from the window.
        SDL_GetWindowSize(w->sdl.get(), &width, &height);
        post(w, WM_SIZE, e.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
             MAKELPARAM(width, height));
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A plain resize; minimizing and maximizing have their own events.
        if (!(SDL_GetWindowFlags(w->sdl.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
            // For this event data1 and data2 are the new width and height.
            post(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(e.data1, e.data2));
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (!paintQueued(w)) {
            post(w, WM_PAINT, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        post(w, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void translateKey(const SDL_KeyboardEvent& e) {
    HWND__* w = inputTarget(e.windowID);
    int vk = virtualKeyFromSdl(e.keysym.sym, e.keysym.scancode, e.keysym.mod);
    // Keys without a virtual key produce no message at all.
    if (!w || vk == 0) {
        return;
    }
    bool down = e.type == SDL_KEYDOWN;
    // Repeat count 1; bit 30 the previous state, bit 31 set on release.
    uint32_t bits = 1;
    // A first press gives 0x00000001, a repeat while held 0x40000001 and a release 0xC0000001.
    if (!down || e.repeat) {
        bits |= 1u << 30;
    }
    if (!down) {
        bits |= 1u << 31;
    }
    post(w, keyMessageFor(down, vk, e.keysym.mod), static_cast<WPARAM>(vk), static_cast<LPARAM>(bits));
}

void translateText(const SDL_TextInputEvent& e) {
    HWND__* w = inputTarget(e.windowID);
    // Alt+letter is a system key on Windows and types nothing.
    SDL_Keymod mod = SDL_GetModState();
    // Control or AltGr together with Alt lets the text through, because on many layouts AltGr is
    // how characters such as the euro sign are typed.
    if (!w || ((mod & KMOD_ALT) && !(mod & (KMOD_CTRL | KMOD_MODE)))) {
        return;
    }
    for (char c : utf8ToCp1252(e.text)) {
        // One message per Windows-1252 byte: a typed é arrives as two UTF-8 bytes and leaves as a
        // single 0xE9. The cast to unsigned char stops such a byte from being sign-extended into a
        // huge wParam.
        post(w, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

void translateButton(const SDL_MouseButtonEvent& e) {
    HWND__* w = inputTarget(e.windowID);
    // Mouse events that SDL synthesises from touches are ignored here, as they are for motion and
    // the wheel.
    if (!w || e.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    UINT base = 0;
    switch (e.button) {
    case SDL_BUTTON_LEFT:
        base = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        base = WM_MBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        base = WM_RBUTTONDOWN;
        break;
    default:
        return;
    }
    UINT message = base;
    if (e.type == SDL_MOUSEBUTTONUP) {
        // Relies on the order of the message numbers: press, release, double click.
        message = base + 1;
    } else if ((w->classStyle & CS_DBLCLKS) && e.clicks >= 2 && e.clicks % 2 == 0) {
        // Only even clicks count as double, so a quick run of four gives press, double click,
        // press, double click, with a release after each.
        message = base + 2;
    }
    // wParam stays 0: the state of the other buttons and of Shift and Control is not passed on.
    post(w, message, 0, MAKELPARAM(e.x, e.y));
}

void translateWheel(const SDL_MouseWheelEvent& e) {
    HWND__* w = inputTarget(e.windowID);
    if (!w || e.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    // The cast drops the fraction, so a movement smaller than 1/120 of a notch becomes 0.
    int delta = static_cast<int>(e.preciseY * WHEEL_DELTA);
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) {
        delta = -delta;
    }
    // The delta must fit the signed 16-bit high word that MAKEWPARAM packs it into.
    delta = std::clamp(delta, -32768, 32767);
    POINT p{0, 0};
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages here, which carry
    // client ones. If the position cannot be read, p stays at 0, 0.
    GetCursorPos(&p);
    post(w, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(p.x, p.y));
}

void translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // The window manager's close and SIGINT/SIGTERM alike: the application decides.
        if (HWND__* w = mainWindowRecord()) {
            // Only a request: the window lives on until its procedure, or other code, calls
            // DestroyWindow.
            post(w, WM_CLOSE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(e.key);
        break;
    case SDL_TEXTINPUT:
        translateText(e.text);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            if (HWND__* w = inputTarget(e.motion.windowID)) {
                post(w, WM_MOUSEMOVE, 0, MAKELPARAM(e.motion.x, e.motion.y));
            }
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translateButton(e.button);
        break;
    case SDL_MOUSEWHEEL:
        translateWheel(e.wheel);
        break;
    default:
        break;
    }
}

// Empties SDL's queue into ours and then polls the joystick, so joystick messages depend on this
// being called regularly. Without video it does neither.
void pumpSdlEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        translate(e);
    }
    pollJoystickCapture();
}

// A null window matches messages of every window, and a range of 0 to 0 matches every message. A
// given window does not match messages posted with a null one.
bool matches(const MSG& m, HWND window, UINT first, UINT last) {
    if (window && m.hwnd != window) {
        return false;
    }
    return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

// Takes the oldest match; messages passed over stay queued in their order.
bool takeQueued(MSG* msg, HWND window, UINT first, UINT last, bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (matches(*it, window, first, last)) {
            *msg = *it;
            if (remove) {
                queue.erase(it);
            }
            return true;
        }
    }
    return false;
}

} // namespace

// Compares addresses without dereferencing the handle, so a handle to a destroyed window yields
// null. ownedModal is not in the list and yields null too.
HWND__* liveWindow(HWND window) {
    if (!window) {
        return nullptr;
    }
    for (auto& w : windows) {
        if (w.get() == window) {
            return w.get();
        }
    }
    return nullptr;
}

// The main window is the oldest one without an owner; the result is null before the first window
// and after the last.
HWND__* mainWindowRecord() {
    for (auto& w : windows) {
        if (!w->owner) {
            return w.get();
        }
    }
    return nullptr;
}

bool initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        return true;
    }
    // Without this hint, closing the last window would also raise SDL_QUIT, which translate would
    // turn into a second WM_CLOSE.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Keeps a full-screen window from being minimized when it loses the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpszClassName[0] ||
        !windowClass->lpfnWndProc || !initVideo()) {
        return 0;
    }
    for (size_t i = 0; i < classes.size(); ++i) {
        if (classes[i].name == windowClass->lpszClassName) {
            // Registering a known name again replaces its fields and returns the same ATOM;
            // existing windows keep the procedure and style they copied when created.
            classes[i].fields = *windowClass;
            return static_cast<ATOM>(i + 1);
        }
    }
    classes.push_back(WindowClass{windowClass->lpszClassName, *windowClass});
    return static_cast<ATOM>(classes.size());
}

// Creates the window hidden, registers its record, sends WM_CREATE and only then shows it if
// WS_VISIBLE asks for that. An unregistered class, an SDL failure or a procedure that refuses
// gives null.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* /*menu*/, HINSTANCE instance, void* param) {
    if (!className || !initVideo()) {
        return nullptr;
    }
    auto cls = std::find_if(classes.begin(), classes.end(),
                            [className](const WindowClass& c) { return c.name == className; });
    if (cls == classes.end()) {
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style & WS_THICKFRAME) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // WS_CAPTION has two bits, and both must be set for the window to get a frame.
    if ((style & WS_CAPTION) != WS_CAPTION) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (exStyle & WS_EX_TOPMOST) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    std::string utf8Title = cp1252ToUtf8(title ? title : "");
    SDL_Window* sdl =
        SDL_CreateWindow(utf8Title.c_str(), x, y, std::max(width, 1), std::max(height, 1), flags);
    if (!sdl) {
        return nullptr;
    }
    auto record = std::make_unique<HWND__>();
    // From here on the record owns the SDL window, so erasing the record destroys it as well.
    record->sdl.reset(sdl);
    record->sdlId = SDL_GetWindowID(sdl);
    record->proc = cls->fields.lpfnWndProc;
    record->classStyle = cls->fields.style;
    record->style = style;
    record->exStyle = exStyle;
    // A parent that is null or no longer live leaves the window without an owner, which makes it a
    // candidate for main window.
    record->owner = liveWindow(parent);
    if (style & WS_POPUP) {
        enterRecordedFullScreen(sdl);
    }
    HWND window = record.get();
    // Registered before WM_CREATE is sent, because the procedure may already pass its handle to
    // functions that look it up with liveWindow.
    windows.push_back(std::move(record));

    CREATESTRUCTA create{param, instance, parent, height, width, y, x, style, title, className, exStyle};
    // -1 means the procedure refuses the window; its record is then removed without a WM_DESTROY.
    if (window->proc(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        std::erase_if(windows, [window](const auto& w) { return w.get() == window; });
        return nullptr;
    }
    if (style & WS_VISIBLE) {
        SDL_ShowWindow(sdl);
    }
    return window;
}

BOOL DestroyWindow(HWND window) {
    HWND__* w = liveWindow(window);
    if (!w) {
        return FALSE;
    }
    // The record is still live during WM_DESTROY, so the handler can use the window. Messages
    // queued for it are removed afterwards, including those the handler posts to it; a WM_QUIT
    // from PostQuitMessage has a null window and survives.
    w->proc(w, WM_DESTROY, 0, 0);
    std::erase_if(queue, [w](const MSG& m) { return m.hwnd == w; });
    std::erase_if(windows, [w](const auto& p) { return p.get() == w; });
    return TRUE;
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

BOOL ShowWindow(HWND window, int command) {
    HWND__* w = liveWindow(window);
    if (!w) {
        return FALSE;
    }
    SDL_Window* sdl = w->sdl.get();
    // The result tells whether the window was visible before the call, not whether the call
    // succeeded.
    BOOL wasVisible = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(sdl);
        break;
    case SW_MINIMIZE:
        SDL_MinimizeWindow(sdl);
        break;
    case SW_RESTORE:
        SDL_ShowWindow(sdl);
        SDL_RestoreWindow(sdl);
        break;
    default:
        SDL_ShowWindow(sdl);
        break;
    }
    return wasVisible;
}

// Paints nothing itself: WM_PAINT comes through the queue when SDL reports the window exposed.
BOOL UpdateWindow(HWND window) {
    return liveWindow(window) ? TRUE : FALSE;
}

HWND SetFocus(HWND window) {
    // Read before the window is raised, as raising may change the focus.
    HWND previous = GetActiveWindow();
    if (HWND__* w = liveWindow(window)) {
        SDL_RaiseWindow(w->sdl.get());
    }
    return previous;
}

namespace {
// Three states: empty asks SDL, a handle is reported as it is, and a stored null reports that no
// window is active.
std::optional<HWND> activeWindowOverride;
} // namespace

void setActiveWindowOverride(std::optional<HWND> window) {
    activeWindowOverride = window;
}

HWND GetActiveWindow() {
    if (activeWindowOverride) {
        return *activeWindowOverride;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return nullptr;
    }
    SDL_Window* focus = SDL_GetKeyboardFocus();
    // The result is null when no SDL window has the focus or when the focused one is not in our
    // list.
    return focus ? windowById(SDL_GetWindowID(focus)) : nullptr;
}

BOOL IsIconic(HWND window) {
    HWND__* w = liveWindow(window);
    return w && (SDL_GetWindowFlags(w->sdl.get()) & SDL_WINDOW_MINIMIZED) ? TRUE : FALSE;
}

HWND GetWindow(HWND window, UINT relation) {
    if (relation != GW_OWNER) {
        return nullptr;
    }
    if (window == &ownedModal) {
        // The answer stays useful after the box has closed, since a WM_ACTIVATE naming ownedModal
        // may be handled only then: it falls back to the main window.
        return ownedModalDepth > 0 ? ownedModal.owner : mainWindowRecord();
    }
    HWND__* w = liveWindow(window);
    return w ? w->owner : nullptr;
}

BOOL IsChild(HWND, HWND) {
    return FALSE;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    HWND__* w = liveWindow(window);
    if (!w) {
        return 0;
    }
    auto bits = static_cast<DWORD>(value);
    SDL_Window* sdl = w->sdl.get();
    if (index == GWL_STYLE) {
        DWORD previous = w->style;
        w->style = bits;
        SDL_SetWindowBordered(sdl, (bits & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(sdl, (bits & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
        // Setting WS_VISIBLE shows the window, but clearing it does not hide it; that takes
        // ShowWindow with SW_HIDE.
        if (bits & WS_VISIBLE) {
            SDL_ShowWindow(sdl);
        }
        return static_cast<LONG>(previous);
    }
    if (index == GWL_EXSTYLE) {
        DWORD previous = w->exStyle;
        w->exStyle = bits;
        SDL_SetWindowAlwaysOnTop(sdl, (bits & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
        return static_cast<LONG>(previous);
    }
    // 0 is returned for a dead window or another index, and also when the previous style was 0.
    return 0;
}

LONG GetWindowLongA(HWND window, int index) {
    HWND__* w = liveWindow(window);
    if (!w) {
        return 0;
    }
    if (index == GWL_STYLE) {
        return static_cast<LONG>(w->style);
    }
    return index == GWL_EXSTYLE ? static_cast<LONG>(w->exStyle) : 0;
}

// Of the flags only SWP_NOSIZE and SWP_NOMOVE have an effect, and the window to insert after is
// ignored.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
    HWND__* w = liveWindow(window);
    if (!w) {
        return FALSE;
    }
    SDL_Window* sdl = w->sdl.get();
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) {
        return TRUE; // the display mode decides size and place
    }
    if (!(flags & SWP_NOSIZE)) {
        SDL_SetWindowSize(sdl, std::max(width, 1), std::max(height, 1));
    }
    if (!(flags & SWP_NOMOVE)) {
        SDL_SetWindowPosition(sdl, x, y);
    }
    return TRUE;
}

// Leaves the rectangle unchanged, because SDL sizes a window by its client area and needs no
// allowance for the frame.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) {
    return rect ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    HWND__* w = liveWindow(window);
    if (!w || !rect) {
        return FALSE;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(w->sdl.get(), &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    HWND__* w = liveWindow(window);
    if (!w || !rect) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // SDL reports the client area's position, so this rectangle excludes the frame and has the
    // size GetClientRect gives.
    SDL_GetWindowPosition(w->sdl.get(), &x, &y);
    SDL_GetWindowSize(w->sdl.get(), &width, &height);
    *rect = RECT{x, y, x + width, y + height};
    return TRUE;
}

int GetSystemMetrics(int index) {
    SDL_Rect bounds{0, 0, 0, 0};
    if ((index != SM_CXSCREEN && index != SM_CYSCREEN) || !initVideo() ||
        SDL_GetDisplayBounds(0, &bounds) != 0) {
        return 0;
    }
    return index == SM_CXSCREEN ? bounds.w : bounds.h;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT removeFlags) {
    if (!msg) {
        return FALSE;
    }
    bool remove = (removeFlags & PM_REMOVE) != 0;
    // SDL is pumped only when nothing queued matches, so waiting messages are delivered before
    // newer input is translated.
    if (takeQueued(msg, window, first, last, remove)) {
        return TRUE;
    }
    pumpSdlEvents();
    return takeQueued(msg, window, first, last, remove) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last) {
    if (!msg) {
        return FALSE;
    }
    while (!PeekMessageA(msg, window, first, last, PM_REMOVE)) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            // The null pointer leaves the event in SDL's queue for the next PeekMessageA to
            // translate. The 100 ms limit makes the loop come round without events too, so that
            // the joystick is still polled.
            SDL_WaitEventTimeout(nullptr, 100);
        } else {
            SDL_Delay(10);
        }
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) {
        return FALSE;
    }
    // SDL types no text for these keys; Windows gives their control characters.
    switch (msg->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        // Put at the front so that the character follows its key press directly, ahead of input
        // already queued. These virtual keys equal their control characters: VK_RETURN is 0x0D,
        // carriage return.
        queue.push_front(MSG{msg->hwnd, WM_CHAR, msg->wParam, msg->lParam, msg->time});
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT DispatchMessageA(const MSG* msg) {
    // The window may have been destroyed since the message was taken; it is then dropped with
    // result 0.
    HWND__* w = msg ? liveWindow(msg->hwnd) : nullptr;
    return w ? w->proc(w, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed and posts a message for no window; a dead one is refused.
    if (window && !liveWindow(window)) {
        return FALSE;
    }
    post(window, message, wParam, lParam);
    return TRUE;
}

// Calls the procedure at once, so it overtakes messages already waiting in the queue.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND__* w = liveWindow(window);
    return w ? w->proc(w, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
    // Goes to the end of the queue, so messages posted earlier are still handled before
    // GetMessageA returns FALSE.
    post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

// The handles are not waited on; their count only shapes the result that means input is available.
DWORD MsgWaitForMultipleObjects(DWORD count, const void*, BOOL, DWORD milliseconds, DWORD) {
    if (!queue.empty()) {
        return WAIT_OBJECT_0 + count;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Delay(milliseconds);
        return WAIT_TIMEOUT;
    }
    // The event stays in SDL's queue, so the caller must follow with PeekMessageA or GetMessageA
    // to receive it.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) ? WAIT_OBJECT_0 + count
                                                                         : WAIT_TIMEOUT;
}

BOOL GetCursorPos(POINT* point) {
    if (!point || !initVideo()) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        // Inside one of our windows SDL's own state is exact on every driver.
        int wx = 0;
        int wy = 0;
        SDL_GetWindowPosition(focus, &wx, &wy);
        SDL_GetMouseState(&x, &y);
        // SDL_GetMouseState is relative to the window: with the window at 100 and the pointer at
        // 20 inside it, the screen position is 120.
        x += wx;
        y += wy;
    } else {
        SDL_GetGlobalMouseState(&x, &y);
    }
    *point = POINT{x, y};
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    if (!initVideo()) {
        return FALSE;
    }
    // Not every video driver can move the pointer globally; on failure it is moved relative to the
    // main window instead.
    if (SDL_WarpMouseGlobal(x, y) == 0) {
        return TRUE;
    }
    HWND__* w = mainWindowRecord();
    if (!w) {
        return FALSE;
    }
    POINT p{x, y};
    ScreenToClient(w, &p);
    SDL_WarpMouseInWindow(w->sdl.get(), p.x, p.y);
    return TRUE;
}

// Moves a point between screen and client coordinates: sign -1 to the client, +1 to the screen.
static BOOL offsetByWindowPosition(HWND window, POINT* point, int sign) {
    HWND__* w = liveWindow(window);
    if (!w || !point) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(w->sdl.get(), &x, &y);
    // With the window at 100, screen 150 becomes client 50, and client 50 becomes screen 150.
    point->x += sign * x;
    point->y += sign * y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) { return offsetByWindowPosition(window, point, -1); }

BOOL ClientToScreen(HWND window, POINT* point) { return offsetByWindowPosition(window, point, +1); }

int ShowCursor(BOOL show) {
    // The cursor shows while the counter is 0 or more, so two calls that hide it need two that
    // show it. Calls made before video starts are counted but not applied.
    cursorCounter += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return cursorCounter;
}

void beginOwnedModal() {
    if (ownedModalDepth++ == 0) {
        // Only the outermost box records the owner; nested boxes keep it.
        ownedModal.owner = mainWindowRecord();
    }
}

void endOwnedModal() {
    if (ownedModalDepth == 0) {
        return;
    }
    if (ownedModalDepth == 1 && SDL_WasInit(SDL_INIT_VIDEO)) {
        // The focus changes the box caused are waiting in SDL's queue: translate them while
        // the box still counts, and drop the release of the click that closed it.
        SDL_PumpEvents();
        // Must come after SDL_PumpEvents, since only events already in SDL's queue can be flushed.
        SDL_FlushEvent(SDL_MOUSEBUTTONUP);
        pumpSdlEvents();
    }
    // Lowered last, so that the WM_ACTIVATE messages translated above still name ownedModal.
    --ownedModalDepth;
}

// The handle is valid even with no box open, but it has no window behind it: functions that use
// liveWindow reject it, while GetWindow accepts it.
HWND ownedModalWindow() {
    return &ownedModal;
}
