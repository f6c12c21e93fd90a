// Drawing surfaces shaped like the GDI calls the back buffer uses: a DIB section is a
// memory image (32-bit 0x00RRGGBB or 16-bit 5:6:5, rows top-down, each rounded up to 4 bytes),
// and a blit to a window's DC copies it into the window's surface and shows that, 1:1 or
// stretched nearest-neighbour, without waiting for vsync.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <vector>

struct BITMAPINFOHEADER {
    DWORD biSize;
    int32_t biWidth;
    int32_t biHeight; // negative: top-down rows, the only order made here
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// The header followed by the three BI_BITFIELDS masks: red, green, blue.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    DWORD bmiColors[3];
};

HDC GetDC(HWND window); // null when the window cannot be drawn to
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// A top-down BI_BITFIELDS image of 32 bits (masks 0xFF0000, 0xFF00, 0xFF) or 16 bits
// (0xF800, 0x07E0, 0x001F); anything else fails. `bits` receives the first pixel.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap); // returns the bitmap selected before
BOOL DeleteObject(HBITMAP bitmap);

// From a memory DC to a window DC, SRCCOPY only.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

// COLOR_WINDOW only; a window DC is filled and presented.
HBRUSH GetSysColorBrush(int index);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// For tests: while capturing, each present of the window also keeps a copy of the image
// presented, as 0x00RRGGBB pixels.
struct PresentedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
void capturePresentedImages(HWND window, bool capture);
bool lastPresentedImage(HWND window, PresentedImage& image);
