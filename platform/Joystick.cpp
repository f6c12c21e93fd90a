// The WinMM-shaped joystick over SDL's joystick API, and the capture that turns its state
// into MM_JOY messages.
#include "platform/Joystick.h"

#include "platform/Window.h"

#include <SDL.h>

#include <array>
#include <cstring>

namespace {

// Size of the table of open sticks; deviceStick checks ids against it before indexing.
constexpr int MAX_DEVICES = 16;
constexpr UINT MIN_PERIOD_MS = 10;
constexpr UINT MAX_PERIOD_MS = 1000;

// A device index can pass to another stick when one is unplugged, while SDL gives each connection
// its own instance id. Keeping the id shows when the handle is stale; -1 means an empty slot.
struct OpenStick {
    SDL_Joystick* stick = nullptr;
    SDL_JoystickID instance = -1;
};

// A null window marks the capture as free. lastButtons holds the low eight buttons of the last
// successful read, against which the next poll finds changes.
struct Capture {
    HWND window = nullptr;
    UINT period = MIN_PERIOD_MS;
    uint32_t lastPoll = 0;
    DWORD lastButtons = 0;
};

std::array<OpenStick, MAX_DEVICES> opened;
// Two entries, because the messages exist only for joysticks 1 and 2.
std::array<Capture, 2> captures;
SDL_Joystick* virtualStick = nullptr;
SDL_JoystickID virtualInstance = -1;

bool joystickSubsystem() {
    return SDL_WasInit(SDL_INIT_JOYSTICK) != 0 || SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

// The open SDL joystick of WinMM device `id`, reopened when the device at that index changed.
SDL_Joystick* deviceStick(UINT id) {
    if (id >= MAX_DEVICES || !joystickSubsystem())
        return nullptr;
    // Refreshes SDL's state so that callers get current values without an event loop having run.
    SDL_JoystickUpdate();
    OpenStick& slot = opened[id];
    int index = static_cast<int>(id);
    SDL_JoystickID instance = index < SDL_NumJoysticks() ? SDL_JoystickGetDeviceInstanceID(index) : -1;
    // If stick 0 is unplugged and stick 1 moves down to index 0, the instance ids differ, so the
    // old handle is closed and the new device opened below.
    if (slot.stick != nullptr && (instance != slot.instance || !SDL_JoystickGetAttached(slot.stick))) {
        SDL_JoystickClose(slot.stick);
        slot = OpenStick{};
    }
    if (slot.stick == nullptr && instance >= 0) {
        slot.stick = SDL_JoystickOpen(index);
        // A failed open leaves the slot empty, so the next call tries again.
        slot.instance = slot.stick != nullptr ? instance : -1;
    }
    return slot.stick;
}

// Shifts SDL's -32768..32767 to 0..65535, so a centred axis reads 32768. An axis the stick lacks
// reads as centred too.
DWORD axisPosition(SDL_Joystick* stick, int axis) {
    if (axis >= SDL_JoystickNumAxes(stick))
        return 32768;
    return static_cast<DWORD>(static_cast<int>(SDL_JoystickGetAxis(stick, axis)) + 32768);
}

void closeVirtual() {
    if (virtualStick != nullptr) {
        SDL_JoystickClose(virtualStick);
        virtualStick = nullptr;
    }
}

} // namespace

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
    if (info == nullptr)
        return JOYERR_PARMS;
    SDL_Joystick* stick = deviceStick(id);
    if (stick == nullptr)
        return JOYERR_UNPLUGGED;
    // The caller's size and flags survive the clearing. The flags do not select anything: the
    // fields are filled whatever they say.
    DWORD size = info->dwSize;
    DWORD flags = info->dwFlags;
    std::memset(info, 0, sizeof *info);
    info->dwSize = size;
    info->dwFlags = flags;
    info->dwXpos = axisPosition(stick, 0);
    info->dwYpos = axisPosition(stick, 1);
    info->dwZpos = axisPosition(stick, 2);
    info->dwRpos = axisPosition(stick, 3);
    info->dwUpos = axisPosition(stick, 4);
    info->dwVpos = axisPosition(stick, 5);
    int buttons = SDL_JoystickNumButtons(stick);
    // Stops at 32, the width of the mask. With buttons 0 and 2 held, dwButtons is 5 and
    // dwButtonNumber, a count of held buttons, is 2.
    for (int b = 0; b < buttons && b < 32; ++b) {
        if (SDL_JoystickGetButton(stick, b)) {
            info->dwButtons |= DWORD{1} << b;
            ++info->dwButtonNumber;
        }
    }
    info->dwPOV = JOY_POVCENTERED;
    return JOYERR_NOERROR;
}

MMRESULT joyGetPos(UINT id, JOYINFO* info) {
    if (info == nullptr)
        return JOYERR_PARMS;
    JOYINFOEX ex{};
    ex.dwSize = sizeof ex;
    ex.dwFlags = JOY_RETURNALL;
    MMRESULT result = joyGetPosEx(id, &ex);
    if (result != JOYERR_NOERROR)
        return result;
    info->wXpos = ex.dwXpos;
    info->wYpos = ex.dwYpos;
    info->wZpos = ex.dwZpos;
    // This record carries the first four buttons only: a mask of 0x15 becomes 0x05. On failure the
    // caller's record is left untouched.
    info->wButtons = ex.dwButtons & 0x0F;
    return JOYERR_NOERROR;
}

MMRESULT joyGetDevCapsA(UINT_PTR id, JOYCAPSA* caps, UINT size) {
    if (caps == nullptr || size != sizeof(JOYCAPSA) || id >= MAX_DEVICES)
        return JOYERR_PARMS;
    std::memset(caps, 0, sizeof *caps);
    SDL_Joystick* stick = deviceStick(static_cast<UINT>(id));
    if (stick == nullptr)
        return JOYERR_UNPLUGGED;
    // The copy stops one byte short of the field, and the memset above left that byte zero, so a
    // long name is cut but still terminated.
    const char* name = SDL_JoystickName(stick);
    if (name != nullptr)
        std::strncpy(caps->szPname, name, sizeof caps->szPname - 1);
    caps->wMid = SDL_JoystickGetVendor(stick);
    caps->wPid = SDL_JoystickGetProduct(stick);
    // Matches the range of axisPosition; the minima stay 0 from the memset.
    caps->wXmax = caps->wYmax = caps->wZmax = caps->wRmax = caps->wUmax = caps->wVmax = 65535;
    int axes = SDL_JoystickNumAxes(stick);
    int buttons = SDL_JoystickNumButtons(stick);
    caps->wNumButtons = static_cast<UINT>(buttons > 0 ? buttons : 0);
    caps->wMaxButtons = 32;
    caps->wNumAxes = static_cast<UINT>(axes > 0 ? axes : 0);
    caps->wMaxAxes = 6;
    caps->wPeriodMin = MIN_PERIOD_MS;
    caps->wPeriodMax = MAX_PERIOD_MS;
    if (axes > 2)
        caps->wCaps |= JOYCAPS_HASZ;
    return JOYERR_NOERROR;
}

MMRESULT joySetCapture(HWND window, UINT id, UINT period, BOOL) {
    if (window == nullptr || id >= captures.size())
        return JOYERR_PARMS;
    Capture& capture = captures[id];
    // The same window may capture again, which sets a new period and button baseline.
    if (capture.window != nullptr && capture.window != window)
        return JOYERR_NOCANDO;
    // This read proves the stick is present and records the buttons already held, so they cause no
    // down message on the first poll.
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    MMRESULT result = joyGetPosEx(id, &info);
    if (result != JOYERR_NOERROR)
        return result;
    capture.window = window;
    capture.period = period < MIN_PERIOD_MS ? MIN_PERIOD_MS : period > MAX_PERIOD_MS ? MAX_PERIOD_MS : period;
    capture.lastPoll = SDL_GetTicks();
    capture.lastButtons = info.dwButtons & 0xFF;
    return JOYERR_NOERROR;
}

MMRESULT joyReleaseCapture(UINT id) {
    if (id >= captures.size())
        return JOYERR_PARMS;
    captures[id] = Capture{};
    return JOYERR_NOERROR;
}

// Has to be called regularly, as nothing else posts the messages. The period is the least time
// between two polls, not a guaranteed rate.
void pollJoystickCapture() {
    for (UINT id = 0; id < captures.size(); ++id) {
        Capture& capture = captures[id];
        if (capture.window == nullptr)
            continue;
        uint32_t now = SDL_GetTicks();
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 5 is 21
        // ms.
        if (now - capture.lastPoll < capture.period)
            continue;
        // Set before the read, so an unplugged stick is tried once per period and not on each
        // call.
        capture.lastPoll = now;
        JOYINFOEX info{};
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNALL;
        if (joyGetPosEx(id, &info) != JOYERR_NOERROR)
            continue; // unplugged: no messages until it returns
        const UINT move = id == 0 ? MM_JOY1MOVE : MM_JOY2MOVE;
        const UINT down = id == 0 ? MM_JOY1BUTTONDOWN : MM_JOY2BUTTONDOWN;
        const UINT up = id == 0 ? MM_JOY1BUTTONUP : MM_JOY2BUTTONUP;
        DWORD buttons = info.dwButtons & 0xFF;
        // Example: buttons go from 0b0011 to 0b0110, so changed is 0b0101. Down is posted with
        // 0x0406 and up with 0x0106: the changed buttons in the high byte, those now held in the
        // low byte.
        DWORD changed = buttons ^ capture.lastButtons;
        capture.lastButtons = buttons;
        LPARAM position = static_cast<LPARAM>((info.dwXpos & 0xFFFF) | ((info.dwYpos & 0xFFFF) << 16));
        bool alive = true;
        if (DWORD pressed = changed & buttons)
            alive = PostMessageA(capture.window, down, (pressed << 8) | buttons, position) && alive;
        if (DWORD released = changed & ~buttons)
            alive = alive && PostMessageA(capture.window, up, (released << 8) | buttons, position);
        // Sent on each successful poll, moved or not, and after the button messages. A failed post
        // skips the rest and frees the capture.
        alive = alive && PostMessageA(capture.window, move, buttons, position);
        if (!alive)
            capture = Capture{}; // the window is gone
    }
}

bool attachVirtualJoystick(int axes, int buttons) {
    if (!joystickSubsystem())
        return false;
    // There is one virtual stick at a time, so an earlier one goes first.
    detachVirtualJoystick();
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    if (index < 0)
        return false;
    virtualStick = SDL_JoystickOpen(index);
    if (virtualStick == nullptr) {
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    // The index from attaching may shift as devices come and go; the instance id is what
    // detachVirtualJoystick searches for.
    virtualInstance = SDL_JoystickInstanceID(virtualStick);
    return true;
}

void setVirtualJoystickAxis(int axis, int value) {
    if (virtualStick == nullptr)
        return;
    // Clamped before the cast, since 40000 would otherwise wrap to -25536. SDL applies the value
    // at its next joystick update, which deviceStick runs before each read.
    value = value < -32768 ? -32768 : value > 32767 ? 32767 : value;
    SDL_JoystickSetVirtualAxis(virtualStick, axis, static_cast<Sint16>(value));
}

void setVirtualJoystickButton(int button, bool pressed) {
    if (virtualStick != nullptr)
        SDL_JoystickSetVirtualButton(virtualStick, button, pressed ? SDL_PRESSED : SDL_RELEASED);
}

// Does nothing when no virtual stick is attached. A handle that deviceStick opened on it is closed
// at the next call for that id, when the instance no longer matches.
void detachVirtualJoystick() {
    if (virtualInstance < 0)
        return;
    closeVirtual();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == virtualInstance) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    virtualInstance = -1;
    SDL_JoystickUpdate();
}
