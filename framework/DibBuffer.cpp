// The back buffer, the full-screen display switch and present. The switch and present are
// AppFramework's operations; they live here beside the buffer they work on.
#include "framework/DibBuffer.h"

#include "framework/AppFramework.h"
#include "platform/Surface.h"
#include "platform/Window.h"

#include <vector>

// Makes the memory bitmap that frames are drawn into, switches the window between full screen and
// windowed, and copies the bitmap to the window. create builds the new DC and bitmap before it
// calls release, so a failed call leaves an earlier buffer as it was. applyDisplayMode hands over
// to enterFullScreen or leaveFullScreen, which track the current state through STATE_FULL_SCREEN
// in startup.stateFlags, and chooseDisplayMode picks the mode to request. present copies from
// backBuffer's DC, so a create must have succeeded before it has a picture to show.
bool DibBuffer::create(HWND window, int newWidth, int newHeight, int newBitsPerPixel) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = newWidth;
    info.bmiHeader.biHeight = -newHeight; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(newBitsPerPixel);
    info.bmiHeader.biCompression = BI_BITFIELDS;
    // BI_BITFIELDS takes its channel layout from these three masks, in the order red, green, blue.
    // At 16 bits they give red 5 bits, green 6 and blue 5.
    if (newBitsPerPixel == 32) {
        info.bmiColors[0] = 0x00FF0000;
        info.bmiColors[1] = 0x0000FF00;
        info.bmiColors[2] = 0x000000FF;
    } else if (newBitsPerPixel == 16) {
        info.bmiColors[0] = 0xF800;
        info.bmiColors[1] = 0x07E0;
        info.bmiColors[2] = 0x001F;
    } else {
        return false;
    }

    HDC windowDc = GetDC(window);
    if (!windowDc) {
        return false;
    }
    HDC dc = CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    HBITMAP section = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!section) {
        // Nothing half-made is kept.
        if (dc) {
            DeleteDC(dc);
        }
        ReleaseDC(window, windowDc);
        return false;
    }
    release();
    memoryDc = dc;
    bitmap = section;
    pixels = bits;
    width = newWidth;
    height = newHeight;
    bitsPerPixel = newBitsPerPixel;
    // From here on, drawing through memoryDc lands in the memory that pixels points to.
    SelectObject(memoryDc, bitmap);
    ReleaseDC(window, windowDc);
    return true;
}

void DibBuffer::release() {
    // The DC goes first: GDI does not delete a bitmap while it is still selected into a DC.
    if (memoryDc) {
        DeleteDC(memoryDc);
    }
    if (bitmap) {
        DeleteObject(bitmap);
    }
    memoryDc = nullptr;
    pixels = nullptr;
    bitmap = nullptr;
    width = 0;
    height = 0;
    bitsPerPixel = 0;
}

DEVMODEA chooseDisplayMode(std::span<const DEVMODEA> modes, const DEVMODEA* desktop, DWORD width,
                           DWORD height, DWORD bitsPerPixel, DWORD maxRefresh) {
    // The lower of the two rates wins: maxRefresh 75 on a 60 Hz desktop gives 60, and maxRefresh
    // 60 on a 144 Hz desktop also gives 60. With maxRefresh 0 and no desktop the limit is 0, which
    // no listed mode can meet, so the plain request at the end is used.
    DWORD limit = maxRefresh;
    if (maxRefresh == 0) {
        limit = desktop ? desktop->dmDisplayFrequency : 0;
    } else if (desktop && desktop->dmDisplayFrequency < maxRefresh) {
        limit = desktop->dmDisplayFrequency;
    }
    const DEVMODEA* best = nullptr;
    DWORD bestRate = 0;
    for (const DEVMODEA& mode : modes) {
        if (mode.dmBitsPerPel == bitsPerPixel && mode.dmPelsWidth == width && mode.dmPelsHeight == height &&
            mode.dmDisplayFrequency > bestRate && mode.dmDisplayFrequency <= limit) {
            best = &mode;
            bestRate = mode.dmDisplayFrequency;
            // Nothing listed later can beat the limit, so the search ends here.
            if (bestRate == limit) {
                break;
            }
        }
    }
    if (best) {
        return *best;
    }
    // DM_DISPLAYFREQUENCY is not among the flags, so the rate is left to the system.
    return DEVMODEA{DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT, bitsPerPixel, width, height, 0};
}

int AppFramework::applyDisplayMode(HWND target, bool enter) {
    // Asking to enter without DISPLAY_FULL_SCREEN set goes to leaveFullScreen, which gives the
    // window its caption and centres it.
    if (enter && (startup.displayFlags & DISPLAY_FULL_SCREEN)) {
        enterFullScreen(target);
    } else {
        leaveFullScreen(target);
    }
    return 0;
}

void AppFramework::enterFullScreen(HWND target) {
    if (startup.stateFlags & STATE_FULL_SCREEN) {
        return;
    }
    DEVMODEA desktop{};
    // Read before the switch, while the current settings are still the desktop's own.
    bool haveDesktop = EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop) != FALSE;
    std::vector<DEVMODEA> modes;
    DEVMODEA mode{};
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
        modes.push_back(mode);
    }
    DEVMODEA request = chooseDisplayMode(
        modes, haveDesktop ? &desktop : nullptr, static_cast<DWORD>(startup.width),
        static_cast<DWORD>(startup.height), static_cast<DWORD>(startup.bitsPerPixel), startup.maxRefresh);
    if (ChangeDisplaySettingsA(&request, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        return; // refused: the window stays as it is, without a message
    }
    ShowWindow(target, SW_RESTORE);
    SetWindowLongA(target, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    SetWindowLongA(target, GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOPMOST));
    // SWP_FRAMECHANGED makes the system apply the styles set just above; without it the old frame
    // could remain.
    SetWindowPos(target, nullptr, 0, 0, startup.width, startup.height, SWP_FRAMECHANGED);
    // Set only after the display has switched, so a refused request leaves the flag clear and a
    // later call tries again.
    startup.stateFlags |= STATE_FULL_SCREEN;
}

void AppFramework::leaveFullScreen(HWND target) {
    // The display is reset only when this program had switched it; a window that was never full
    // screen goes straight on to the styling below.
    if ((startup.stateFlags & STATE_FULL_SCREEN) &&
        ChangeDisplaySettingsA(nullptr, 0) != DISP_CHANGE_SUCCESSFUL) {
        return; // refused: still full screen
    }
    startup.stateFlags &= ~STATE_FULL_SCREEN;
    if (!active) {
        return; // being minimized: the window keeps its style and place
    }
    DWORD style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    SetWindowLongA(target, GWL_STYLE, static_cast<LONG>(style));
    SetWindowLongA(target, GWL_EXSTYLE, 0);
    RECT rect{0, 0, startup.width, startup.height};
    // Grows the wanted client area by the caption and borders. The left and top edges turn
    // negative, so the size is taken from the differences. The client area then matches the
    // startup size, which lets present copy without scaling.
    AdjustWindowRect(&rect, style, FALSE);
    int windowWidth = rect.right - rect.left;
    int windowHeight = rect.bottom - rect.top;
    SetWindowPos(target, nullptr, 0, 0, windowWidth, windowHeight, SWP_NOMOVE | SWP_FRAMECHANGED);
    // Centring comes after the display reset, so the screen size is the desktop's. A window 806
    // wide on a 1024 screen goes to x = 109.
    SetWindowPos(target, nullptr, (GetSystemMetrics(SM_CXSCREEN) - windowWidth) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - windowHeight) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Returns 0 when the picture was copied, 1 when the program is inactive and nothing was drawn, and
// E_FAIL when a call failed.
int AppFramework::present() {
    if (!active) {
        return 1;
    }
    RECT client{};
    if (!GetClientRect(window, &client)) {
        return E_FAIL;
    }
    HDC dc = GetDC(window);
    if (!dc) {
        return E_FAIL;
    }
    // A startup size of 0 means the buffer's own size is used.
    int sourceWidth = startup.width ? startup.width : backBuffer.width;
    int sourceHeight = startup.height ? startup.height : backBuffer.height;
    int clientWidth = client.right - client.left;
    int clientHeight = client.bottom - client.top;
    BOOL copied = FALSE;
    if (clientWidth == sourceWidth && clientHeight == sourceHeight) {
        copied = BitBlt(dc, 0, 0, sourceWidth, sourceHeight, backBuffer.memoryDc, 0, 0, SRCCOPY);
    } else {
        copied = StretchBlt(dc, 0, 0, clientWidth, clientHeight, backBuffer.memoryDc, 0, 0, sourceWidth,
                            sourceHeight, SRCCOPY);
    }
    ReleaseDC(window, dc);
    return copied ? 0 : E_FAIL;
}
