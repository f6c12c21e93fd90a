// The back buffer the game draws every frame into (a DIB section with its memory DC), and the
// choice of the full-screen display mode. AppFramework owns the buffer, switches the display
// and presents the buffer to its window.
#pragma once

#include "platform/Display.h"
#include "platform/Win32Types.h"

#include <cstdint>
#include <span>

struct DibBuffer {
    HDC memoryDc = nullptr; // compatible with the window's DC, `bitmap` selected
    void* pixels = nullptr; // first pixel, top row first
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // 32 (0x00RRGGBB) or 16 (5:6:5); rows rounded up to 4 bytes

    DibBuffer() = default;
    DibBuffer(const DibBuffer&) = delete;
    DibBuffer& operator=(const DibBuffer&) = delete;
    ~DibBuffer() { release(); }

    // False for any depth but 32 and 16, and when a drawing call fails (nothing is kept then).
    bool create(HWND window, int width, int height, int bitsPerPixel);
    // Deletes the DC and the bitmap when present and zeroes every field.
    void release();
};

// The mode to ask for when entering full screen at width x height x bitsPerPixel: among the
// listed modes of that size and depth, the highest rate not above the limit (the first listed
// wins among equal rates; a rate of 0 is never chosen). The limit is maxRefresh, or the
// desktop's rate when that is lower or maxRefresh is 0 (`desktop` null: it could not be read).
// When no mode qualifies, a request by depth, width and height alone.
DEVMODEA chooseDisplayMode(std::span<const DEVMODEA> modes, const DEVMODEA* desktop, DWORD width,
                           DWORD height, DWORD bitsPerPixel, DWORD maxRefresh);
