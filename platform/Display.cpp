// Display modes over SDL2. SDL keeps full screen per window, so the mode in effect is
// recorded here and applied to the main window, now or when it is created.
#include "platform/Display.h"

#include "platform/WindowRecord.h"

#include <SDL.h>

#include <optional>

namespace {

// The full-screen mode in effect, from a successful change until the desktop is restored.
std::optional<SDL_DisplayMode> fullScreenMode;

DWORD depthOf(Uint32 format) {
    return SDL_BYTESPERPIXEL(format) == 4 ? 32 : SDL_BITSPERPIXEL(format);
}

DEVMODEA toDevMode(const SDL_DisplayMode& m) {
    return DEVMODEA{DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY, depthOf(m.format),
                    static_cast<DWORD>(m.w), static_cast<DWORD>(m.h), static_cast<DWORD>(m.refresh_rate)};
}

// The SDL mode for a request: an exact listed mode when there is one, else the closest
// mode SDL offers (which may be larger; presenting then stretches).
bool findMode(const DEVMODEA& request, SDL_DisplayMode& out) {
    bool rateGiven = (request.dmFields & DM_DISPLAYFREQUENCY) != 0;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) {
            continue;
        }
        if (depthOf(m.format) == request.dmBitsPerPel && static_cast<DWORD>(m.w) == request.dmPelsWidth &&
            static_cast<DWORD>(m.h) == request.dmPelsHeight &&
            (!rateGiven || static_cast<DWORD>(m.refresh_rate) == request.dmDisplayFrequency)) {
            out = m;
            return true;
        }
    }
    SDL_DisplayMode wanted{};
    wanted.format = request.dmBitsPerPel == 16 ? SDL_PIXELFORMAT_RGB565 : 0;
    wanted.w = static_cast<int>(request.dmPelsWidth);
    wanted.h = static_cast<int>(request.dmPelsHeight);
    wanted.refresh_rate = rateGiven ? static_cast<int>(request.dmDisplayFrequency) : 0;
    return SDL_GetClosestDisplayMode(0, &wanted, &out) != nullptr;
}

bool enterFullScreen(SDL_Window* window, const SDL_DisplayMode& mode) {
    return SDL_SetWindowDisplayMode(window, &mode) == 0 &&
           SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

} // namespace

BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNumber, DEVMODEA* mode) {
    if (deviceName || !mode || !initVideo()) {
        return FALSE;
    }
    SDL_DisplayMode m;
    int result = modeNumber == ENUM_CURRENT_SETTINGS ? SDL_GetCurrentDisplayMode(0, &m)
                 : modeNumber < static_cast<DWORD>(SDL_GetNumDisplayModes(0))
                     ? SDL_GetDisplayMode(0, static_cast<int>(modeNumber), &m)
                     : -1;
    if (result != 0) {
        return FALSE;
    }
    *mode = toDevMode(m);
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    if (!initVideo()) {
        return DISP_CHANGE_FAILED;
    }
    HWND__* w = mainWindowRecord();
    if (!mode) {
        if (w && (SDL_GetWindowFlags(w->sdl.get()) & SDL_WINDOW_FULLSCREEN) &&
            SDL_SetWindowFullscreen(w->sdl.get(), 0) != 0) {
            return DISP_CHANGE_FAILED;
        }
        fullScreenMode.reset();
        return DISP_CHANGE_SUCCESSFUL;
    }
    SDL_DisplayMode chosen;
    if (!findMode(*mode, chosen)) {
        return DISP_CHANGE_BADMODE;
    }
    if (w && !enterFullScreen(w->sdl.get(), chosen)) {
        return DISP_CHANGE_FAILED;
    }
    fullScreenMode = chosen;
    return DISP_CHANGE_SUCCESSFUL;
}

bool enterRecordedFullScreen(SDL_Window* window) {
    if (!fullScreenMode) {
        return false;
    }
    enterFullScreen(window, *fullScreenMode);
    return true;
}
