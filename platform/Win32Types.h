// The Windows vocabulary the game speaks: result codes, message codes, key codes,
// message-box flags and the other numbers that stored files and switch tables rely on.
// Values are the Windows ones; types are fixed-width (never `long`, which is 64-bit here).
#pragma once

#include <cstdint>

using HRESULT = int32_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using BOOL = int32_t;
// Macros, as in the Windows headers, so that other C headers defining them agree.
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
// Wide enough to carry a window handle, as on 64-bit Windows.
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;

// Opaque handles; the platform layer owns what they point to.
struct HWND__;
using HWND = HWND__*;
// Each handle kind points to a struct of its own, so passing an HDC where an HBITMAP is expected
// does not compile. Holding or comparing a handle needs no definition of the struct.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
using LONG = int32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;

// Result codes.
constexpr HRESULT S_OK = 0;
// Positive, so SUCCEEDED accepts it; a caller that must tell it from S_OK has to compare the
// value.
constexpr HRESULT S_FALSE = 1;
// The literal needs the unsigned suffix and the cast because it exceeds INT32_MAX. As an HRESULT
// it is -2147467259, and that negative sign is what FAILED tests.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
// The 0x8007 codes carry a system error in their low 16 bits: 0x0057 is 87,
// ERROR_INVALID_PARAMETER.
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
// Download failures, as the URL moniker reports them.
constexpr HRESULT INET_E_INVALID_URL = static_cast<HRESULT>(0x800C0002u);
constexpr HRESULT INET_E_CANNOT_CONNECT = static_cast<HRESULT>(0x800C0004u);
constexpr HRESULT INET_E_RESOURCE_NOT_FOUND = static_cast<HRESULT>(0x800C0005u);
constexpr HRESULT INET_E_DOWNLOAD_FAILURE = static_cast<HRESULT>(0x800C0008u);
constexpr HRESULT INET_E_CONNECTION_TIMEOUT = static_cast<HRESULT>(0x800C000Bu);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// System error codes.
constexpr DWORD ERROR_SUCCESS = 0;
// These are plain positive numbers, not HRESULTs: passed to SUCCEEDED, ERROR_FILE_NOT_FOUND would
// count as success. Compare them with ERROR_SUCCESS instead.
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Word helpers as the message handlers use them.
constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and ignores the upper half of a 64-bit value: 0x01E00280 gives 0x01E0, which
// is 480, while LOWORD gives 640.
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The cast to int16_t restores the sign: a coordinate of -5 is packed as 0xFFFB and comes out as
// -5 again, where LOWORD alone would give 65531.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lp))); }
// Both halves are masked before they are joined, so a negative low half cannot spill into the high
// one. A wheel delta of -120 in the high half becomes 0xFF880000.
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
    return static_cast<WPARAM>((static_cast<uint32_t>(lo) & 0xFFFF) | ((static_cast<uint32_t>(hi) & 0xFFFF) << 16));
}
// Going through uint32_t keeps the upper 32 bits zero even when the high half is negative. A size
// of 640 by 480 becomes 0x01E00280; values beyond 16 bits lose their top bits.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(lo) & 0xFFFF) |
                                                     ((static_cast<uint32_t>(hi) & 0xFFFF) << 16)));
}

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
// For each button the press, release and double-click numbers follow one another; translateButton
// relies on this when it adds 1 or 2 to the press message.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;
constexpr UINT MM_JOY1MOVE = 0x03A0;
constexpr UINT MM_JOY1BUTTONDOWN = 0x03B5;
constexpr UINT MM_JOY1BUTTONUP = 0x03B7;

constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
// translateWindowEvent posts only WA_ACTIVE and WA_INACTIVE, so activation by a click looks like
// any other activation.
constexpr WORD WA_CLICKACTIVE = 2;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// The low four bits are clear in each of these commands because Windows uses them internally in
// WM_SYSCOMMAND; mask wParam with 0xFFF0 before comparing.
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// One notch of the wheel. translateWheel multiplies SDL's precise amount by it, so half a notch
// gives 60.
constexpr int WHEEL_DELTA = 120;

constexpr WPARAM JOY_BUTTON1 = 0x0001;
constexpr WPARAM JOY_BUTTON2 = 0x0002;
constexpr WPARAM JOY_BUTTON3 = 0x0004;
constexpr WPARAM JOY_BUTTON4 = 0x0008;
// Each change bit is the button's own bit shifted left by eight: 0x0001 becomes 0x0100.
constexpr WPARAM JOY_BUTTON1CHG = 0x0100;
constexpr WPARAM JOY_BUTTON2CHG = 0x0200;
constexpr WPARAM JOY_BUTTON3CHG = 0x0400;
constexpr WPARAM JOY_BUTTON4CHG = 0x0800;

// WinMM joystick calls: device numbers, result codes, query flags and capability bits.
using MMRESULT = UINT;
constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYSTICKID2 = 1;
constexpr MMRESULT JOYERR_NOERROR = 0;
// Joystick errors are positive, so FAILED does not detect them; compare with JOYERR_NOERROR.
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_NOCANDO = 166;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;
constexpr DWORD JOY_RETURNX = 0x0001;
constexpr DWORD JOY_RETURNY = 0x0002;
constexpr DWORD JOY_RETURNZ = 0x0004;
constexpr DWORD JOY_RETURNBUTTONS = 0x0080;
constexpr DWORD JOY_RETURNALL = 0x00FF;
// Lies outside the range of real hat angles, which are given in hundredths of a degree from 0 to
// 35999.
constexpr DWORD JOY_POVCENTERED = 0xFFFF;
constexpr UINT JOYCAPS_HASZ = 0x0001;
// Joystick 2's messages are joystick 1's plus one, so down and up of the two devices interleave
// from 0x03B5 to 0x03B8.
constexpr UINT MM_JOY2MOVE = 0x03A1;
constexpr UINT MM_JOY2BUTTONDOWN = 0x03B6;
constexpr UINT MM_JOY2BUTTONUP = 0x03B8;

// Window styles (only what the framework sets or tests).
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Uses the top bit, so a style containing it is negative as a LONG; SetWindowLongA casts back to
// DWORD before testing bits.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
// Two bits, not one. Test with (style & WS_CAPTION) == WS_CAPTION, because a style with only one
// of them would pass a plain non-zero test.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// Without this class style translateButton reports the second press of a double click as an
// ordinary press.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Message boxes.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNO = 0x00000004;
// The low digits of a box type are numbers packed into fields, not independent flags. MB_YESNO |
// MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124, and the three masks split it into 0x4, 0x20 and 0x100.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
// Equals MB_ICONHAND | MB_ICONQUESTION bit for bit, so an icon must be compared after masking with
// MB_ICONMASK and not tested by single bits.
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Virtual-key codes (stored in the key-bindings file: keep the numbers).
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
// The other keypad digits are VK_NUMPAD0 plus the digit, up to 0x69, just below VK_MULTIPLY.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// Function keys run without a gap up to VK_F24, and virtualKeyFromSdl computes them by adding to
// this value.
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F7 = 0x76;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;      // ;
constexpr int VK_OEM_PLUS = 0xBB;   // =
constexpr int VK_OEM_COMMA = 0xBC;  // ,
constexpr int VK_OEM_MINUS = 0xBD;  // -
constexpr int VK_OEM_PERIOD = 0xBE; // .
constexpr int VK_OEM_2 = 0xBF;      // /
constexpr int VK_OEM_3 = 0xC0;      // `
constexpr int VK_OEM_4 = 0xDB;      // [
constexpr int VK_OEM_5 = 0xDC;      // backslash
constexpr int VK_OEM_6 = 0xDD;      // ]
constexpr int VK_OEM_7 = 0xDE;      // '
constexpr int VK_OEM_102 = 0xE2;    // the extra key of non-US keyboards

// The 16-byte date and time record, stored as it is in saved games.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    // The weekday stands between month and day; the field order is part of the saved-game format
    // and must stay.
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16, "saved games store SYSTEMTIME as 16 bytes");

// Registry value types, key access rights and create results.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
using REGSAM = uint32_t;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
// Shares bit 0x20000 with KEY_READ, so access & KEY_WRITE is non-zero even for read-only access.
// Test KEY_SET_VALUE to learn whether writing was requested.
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Dialog controls: button notifications and check states.
constexpr WORD BN_CLICKED = 0;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// Common file dialogs: flags of OPENFILENAMEA, and the path buffer size.
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
// Counts the terminating zero, which leaves 259 characters for the path.
constexpr int MAX_PATH = 260;

// Network connection state flags.
constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;

// Rectangles and points in pixels (right and bottom exclusive).
struct RECT {
    int32_t left;
    int32_t top;
    // With the far edges exclusive, the width is right - left: edges 100 and 740 enclose 640
    // pixels.
    int32_t right;
    int32_t bottom;
};
struct POINT {
    int32_t x;
    int32_t y;
};

// Window management: class styles are above; here the calls' selectors and flags.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr UINT GW_OWNER = 4;
// The SWP_NO flags switch an action off, so flags of 0 make SetWindowPos both resize and move.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
// Zero, so it cannot be tested as a bit; PeekMessageA tests PM_REMOVE instead.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr DWORD QS_ALLINPUT = 0x04FF;
// The base of the wait results: MsgWaitForMultipleObjects adds its handle count to report that
// input arrived.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr int IDI_WINLOGO = 32517;

// Drawing: DIB sections and blits.
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int COLOR_WINDOW = 5;

// Display modes.
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
