// Display modes of the primary display, shaped like EnumDisplaySettings and
// ChangeDisplaySettings: full screen is a change of the display mode.
#pragma once

#include "platform/Win32Types.h"

// The fields of a display mode that mean something here. dmFields says which are given.
struct DEVMODEA {
    DWORD dmFields;
    DWORD dmBitsPerPel; // 32 for every mode of 4 bytes per pixel
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency; // Hz; 0 when the driver does not say
};

// Mode `modeNumber` of the primary display (0, 1, ... until FALSE), or the current mode
// with ENUM_CURRENT_SETTINGS. The device name must be null.
BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNumber, DEVMODEA* mode);

// With a mode: full screen in that mode (DM_DISPLAYFREQUENCY absent leaves the rate to the
// driver). Before the main window exists the mode is only checked and recorded, and a WS_POPUP
// main window is then created full screen in it. With null: back to the desktop mode.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
