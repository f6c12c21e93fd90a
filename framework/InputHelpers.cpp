// Joystick directions, the system cursor and synthetic key presses.
#include "framework/InputHelpers.h"

#include "platform/Net.h"
#include "platform/Window.h"

// Turns readings of the first joystick into digital directions, tracks and centres the system
// cursor, and sends key messages to a window. Detection has to run before the direction queries,
// because it fills in the thresholds they compare against. Each query polls the device again and
// overwrites the shared last reading, so two queries in a row may see different positions.
JoystickState joystickState;
bool cursorVisible = true;
HWND gameWindow = nullptr;

namespace {

// A fresh reading of X and Y into joystickState.info; false without a joystick.
bool readPosition() {
    if (joystickState.noJoystick) {
        return false;
    }
    joystickState.info = JOYINFOEX{};
    // joyGetPosEx needs dwSize set to recognise the structure, and dwFlags to know which axes to
    // return.
    joystickState.info.dwSize = sizeof(JOYINFOEX);
    joystickState.info.dwFlags = JOY_RETURNX | JOY_RETURNY;
    return joyGetPosEx(JOYSTICKID1, &joystickState.info) == JOYERR_NOERROR;
}

} // namespace

// A range of 65535 gives high = 32767 + 6553 = 39320 and low = 39320 - 13107 = 26213.
void joystickThresholds(uint32_t min, uint32_t max, uint32_t& high, uint32_t& low) {
    const uint32_t range = max - min;
    high = range / 2 + (range * 20) / 200;
    low = high - (range * 20) / 100;
}

bool detectJoystick() {
    if (!readPosition()) {
        joystickState.detected = 0;
        // This makes readPosition fail at once from now on, so calling detectJoystick again cannot
        // find a joystick plugged in later.
        joystickState.noJoystick = 1;
        platform::OutputDebugStringA("No joystick.\n");
        return false;
    }
    platform::OutputDebugStringA("Joystick IS Present.\n");
    joyGetDevCapsA(JOYSTICKID1, &joystickState.caps, sizeof(JOYCAPSA));
    joystickState.hasZ = (joystickState.caps.wCaps & JOYCAPS_HASZ) != 0 ? 1 : 0;
    joystickState.detected = 1;
    joystickThresholds(joystickState.caps.wXmin, joystickState.caps.wXmax, joystickState.xHigh,
                       joystickState.xLow);
    joystickThresholds(joystickState.caps.wYmin, joystickState.caps.wYmax, joystickState.yHigh,
                       joystickState.yLow);
    return true;
}

bool readJoystick(JOYINFOEX& info) {
    if (!readPosition()) {
        return false;
    }
    info = joystickState.info;
    return true;
}

bool isJoystickUp() {
    // Y grows downward, so up is the low end of the axis.
    return readPosition() && joystickState.info.dwYpos < joystickState.yLow;
}

bool isJoystickDown() {
    return readPosition() && joystickState.info.dwYpos > joystickState.yHigh;
}

bool isJoystickLeft() {
    return readPosition() && joystickState.info.dwXpos < joystickState.xLow;
}

bool isJoystickRight() {
    return readPosition() && joystickState.info.dwXpos > joystickState.xHigh;
}

bool isJoystickCentered() {
    if (!readPosition()) {
        return false;
    }
    const JOYINFOEX& info = joystickState.info;
    // Both bounds are exclusive: a reading exactly on a threshold is neither centred nor a
    // direction.
    return joystickState.yLow < info.dwYpos && info.dwYpos < joystickState.yHigh &&
           joystickState.xLow < info.dwXpos && info.dwXpos < joystickState.xHigh;
}

bool showMouseCursor(bool show) {
    const bool previous = cursorVisible;
    // The system keeps a show counter; calling it only on a change keeps the counter one
    // step from its start however often the game asks.
    if (show && !cursorVisible) {
        ShowCursor(TRUE);
        cursorVisible = true;
    } else if (!show && cursorVisible) {
        ShowCursor(FALSE);
        cursorVisible = false;
        centerCursor();
    }
    return previous;
}

void centerCursor() {
    // GetActiveWindow sees only the calling thread's windows, so a call from another thread leaves
    // the cursor alone.
    if (gameWindow == nullptr || GetActiveWindow() != gameWindow) {
        return;
    }
    RECT client{};
    if (!GetClientRect(gameWindow, &client)) {
        return;
    }
    // The centre is in client coordinates, (400, 300) for an 800 by 600 area, while SetCursorPos
    // expects screen coordinates, hence the conversion.
    POINT centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    if (ClientToScreen(gameWindow, &centre)) {
        SetCursorPos(centre.x, centre.y);
    }
}

bool isCursorInWindow() {
    POINT cursor{};
    RECT window{};
    if (gameWindow == nullptr || !GetCursorPos(&cursor) || !GetWindowRect(gameWindow, &window)) {
        return false;
    }
    // The rectangle includes title bar and borders; with left 100 and right 900, x = 899 is inside
    // and 900 is not.
    return cursor.x >= window.left && cursor.x < window.right && cursor.y >= window.top &&
           cursor.y < window.bottom;
}

void sendKeyPress(HWND window, int virtualKey) {
    // SendMessageA returns once the window has handled the message, so the key-down is finished
    // before the key-up is sent.
    SendMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
    SendMessageA(window, WM_KEYUP, static_cast<WPARAM>(virtualKey), 0);
}
