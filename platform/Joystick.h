// The joystick, shaped like the WinMM calls the game makes: positions 0..65535 per axis,
// button bits, the device capabilities, and a capture that posts MM_JOY messages to a window
// while it lasts. Built on SDL's joystick API (raw axis and button numbers).
#pragma once

#include "platform/Win32Types.h"

struct JOYINFOEX {
    DWORD dwSize; // 52
    DWORD dwFlags;
    DWORD dwXpos;
    DWORD dwYpos;
    DWORD dwZpos;
    DWORD dwRpos;
    DWORD dwUpos;
    DWORD dwVpos;
    DWORD dwButtons; // bit n-1 for button n, buttons 1..32
    DWORD dwButtonNumber;
    DWORD dwPOV;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);

struct JOYINFO {
    UINT wXpos;
    UINT wYpos;
    UINT wZpos;
    UINT wButtons; // JOY_BUTTON1 .. JOY_BUTTON4
};

struct JOYCAPSA {
    WORD wMid;
    WORD wPid;
    char szPname[32];
    UINT wXmin;
    UINT wXmax;
    UINT wYmin;
    UINT wYmax;
    UINT wZmin;
    UINT wZmax;
    UINT wNumButtons;
    UINT wPeriodMin;
    UINT wPeriodMax;
    UINT wRmin;
    UINT wRmax;
    UINT wUmin;
    UINT wUmax;
    UINT wVmin;
    UINT wVmax;
    UINT wCaps; // JOYCAPS_HASZ when the stick has a third axis
    UINT wMaxAxes;
    UINT wNumAxes;
    UINT wMaxButtons;
    char szRegKey[32];
    char szOEMVxD[260];
};

// The position of joystick `id` (JOYSTICKID1 is SDL's first device): X = axis 0 and Y = axis 1
// (and Z = axis 2), each raised by 32768 into 0..65535; buttons as bits. JOYERR_UNPLUGGED when
// there is no such device, JOYERR_PARMS for a null record.
MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);
MMRESULT joyGetPos(UINT id, JOYINFO* info);
// Ranges 0..65535, the number of buttons and axes, JOYCAPS_HASZ with more than two axes.
// The record is zeroed first; size must be sizeof(JOYCAPSA).
MMRESULT joyGetDevCapsA(UINT_PTR id, JOYCAPSA* caps, UINT size);

// From now on the window receives MM_JOY1MOVE (MM_JOY2MOVE for JOYSTICKID2) every period
// milliseconds (at least 10), wParam the state of buttons 1..8 as bits 0x01 .. 0x80 and lParam
// X | Y << 16, and MM_JOY1BUTTONDOWN / MM_JOY1BUTTONUP when buttons change, wParam the changed
// buttons as JOY_BUTTONnCHG (0x100 << (n - 1)) plus the state bits. fChanged is not
// supported (the moves come every period). JOYERR_NOCANDO while another window holds it.
MMRESULT joySetCapture(HWND window, UINT id, UINT period, BOOL changed);
MMRESULT joyReleaseCapture(UINT id);
// Posts the messages of a capture when its period has passed; the message queue calls it
// on every pump. A capture whose window is gone ends.
void pollJoystickCapture();

// A virtual device for tests and headless runs (SDL's virtual joystick driver), attached as
// the next device: JOYSTICKID1 when no real stick is plugged in. Axes are set in SDL's
// -32768..32767 range.
bool attachVirtualJoystick(int axes, int buttons);
void setVirtualJoystickAxis(int axis, int value);
void setVirtualJoystickButton(int button, bool pressed);
void detachVirtualJoystick();
