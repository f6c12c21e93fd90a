// Input helpers for the front end and the play screen: the first joystick read as four
// digital directions with fixed dead bands, the system cursor shown and hidden without letting
// the system's show counter run away, and key presses sent to a window as if typed.
#pragma once

#include "platform/Joystick.h"
#include "platform/Win32Types.h"

#include <cstdint>

struct JoystickState {
    JOYCAPSA caps = {};
    // The last reading (X and Y only).
    JOYINFOEX info = {};
    uint32_t xHigh = 0;
    uint32_t xLow = 0;
    uint32_t yHigh = 0;
    uint32_t yLow = 0;
    // The device reports a Z axis.
    uint8_t hasZ = 0;
    uint8_t detected = 0;
    // Set by a failed detection: from then on every query answers false without the device.
    uint8_t noJoystick = 0;
};

extern JoystickState joystickState;
// Whether the framework has the system cursor shown; true at start.
extern bool cursorVisible;
// The game's main window, as the front end records it.
extern HWND gameWindow;

// Reads joystick 0: on failure no joystick is assumed for good ("No joystick.\n" to the
// debugger output); on success the capabilities and the thresholds at 40 % and 60 % of each
// axis's range are taken.
bool detectJoystick();
// X and Y of joystick 0 into the caller's record; false when there is no joystick.
bool readJoystick(JOYINFOEX& info);
bool isJoystickUp();
bool isJoystickDown();
bool isJoystickLeft();
bool isJoystickRight();
bool isJoystickCentered();
// The thresholds of an axis range: high = range / 2 + range * 20 / 200, low = high - range *
// 20 / 100, counted from 0 (not from the minimum), in unsigned arithmetic.
void joystickThresholds(uint32_t min, uint32_t max, uint32_t& high, uint32_t& low);

// Shows or hides the system cursor, calling the system only on a change; hiding also centres
// it. Returns the previous cursorVisible.
bool showMouseCursor(bool show);
// When gameWindow is the active window, puts the cursor at the centre of its client area.
void centerCursor();
// The cursor lies within gameWindow's rectangle (left and top inclusive).
bool isCursorInWindow();
// WM_KEYDOWN, then WM_KEYUP of the key with lParam 0, sent synchronously.
void sendKeyPress(HWND window, int virtualKey);
