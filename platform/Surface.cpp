// GDI-shaped surfaces over SDL2: memory DIB sections, and window DCs drawn by copying into
// the window's own surface.
#include "platform/Surface.h"

#include "platform/WindowRecord.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

struct HBITMAP__ {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int pitch = 0;
    std::unique_ptr<uint8_t[]> memory;
    // The memory seen as an SDL surface, for the blits to a window; made on first use.
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> surface;
};

struct HDC__ {
    HWND window = nullptr;      // a window DC
    HBITMAP selected = nullptr; // a memory DC's bitmap
};

struct HBRUSH__ {
    uint32_t rgb; // 0x00RRGGBB
};

namespace {

HBRUSH__ windowBrush{0x00FFFFFF};

// The largest side accepted; far beyond any display, small enough that sizes never overflow.
constexpr int MAX_SIDE = 16384;

// The window's own surface: the cheapest way to show a software image, a copy into the
// window system's image of the window with no renderer, no texture and no GPU driver. SDL
// makes it anew after the window's size changes.
SDL_Surface* windowSurface(HWND__* w) {
    // Not through a texture: SDL would first open an OpenGL context only to learn whether the
    // driver is a fast one, which on a machine without a GPU costs more than all the copying.
    static const bool noTexture = SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    (void)noTexture;
    return SDL_GetWindowSurface(w->sdl.get());
}

SDL_Surface* surfaceOf(HBITMAP__& bitmap) {
    if (!bitmap.surface) {
        const Uint32 format = bitmap.bitsPerPixel == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
        bitmap.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(
            bitmap.memory.get(), bitmap.width, bitmap.height, bitmap.bitsPerPixel, bitmap.pitch, format));
        if (bitmap.surface) {
            // Stretching samples the nearest pixel and copies it as it is.
            SDL_SetSurfaceBlendMode(bitmap.surface.get(), SDL_BLENDMODE_NONE);
        }
    }
    return bitmap.surface.get();
}

void keepCapture(HWND__* w, SDL_Surface* shown) {
    if (!w->capture.enabled) {
        return;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(shown->w) * shown->h, 0);
    if (SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                          SDL_PIXELFORMAT_RGB888, pixels.data(), shown->w * 4) == 0) {
        w->capture.pixels = std::move(pixels);
        w->capture.width = shown->w;
        w->capture.height = shown->h;
    }
}

// Shows the window's surface after a change to it.
BOOL show(HWND__* w, SDL_Surface* shown) {
    keepCapture(w, shown);
    return SDL_UpdateWindowSurface(w->sdl.get()) == 0 ? TRUE : FALSE;
}

BOOL blit(HDC destination, SDL_Rect to, HDC source, SDL_Rect from, DWORD rop) {
    if (!destination || !source || rop != SRCCOPY || !source->selected) {
        return FALSE;
    }
    HWND__* w = liveWindow(destination->window);
    SDL_Surface* shown = w ? windowSurface(w) : nullptr;
    SDL_Surface* image = surfaceOf(*source->selected);
    if (!shown || !image) {
        return FALSE;
    }
    // Whatever the image does not cover is black.
    if (to.x > 0 || to.y > 0 || to.x + to.w < shown->w || to.y + to.h < shown->h) {
        SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    }
    const int result = from.w == to.w && from.h == to.h ? SDL_BlitSurface(image, &from, shown, &to)
                                                        : SDL_BlitScaled(image, &from, shown, &to);
    if (result != 0) {
        return FALSE;
    }
    return show(w, shown);
}

} // namespace

HDC GetDC(HWND window) {
    HWND__* w = liveWindow(window);
    if (!w || !windowSurface(w)) {
        return nullptr;
    }
    return new HDC__{window, nullptr};
}

int ReleaseDC(HWND, HDC dc) {
    if (!dc || !dc->window) {
        return 0;
    }
    delete dc;
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    return new HDC__{nullptr, nullptr};
}

BOOL DeleteDC(HDC dc) {
    if (!dc) {
        return FALSE;
    }
    delete dc;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD) {
    if (bits) {
        *bits = nullptr;
    }
    if (!info || usage != DIB_RGB_COLORS || section) {
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const DWORD* masks = info->bmiColors;
    bool format32 =
        h.biBitCount == 32 && masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
    bool format16 = h.biBitCount == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_BITFIELDS ||
        !(format32 || format16) || h.biWidth <= 0 || h.biWidth > MAX_SIDE || h.biHeight >= 0 ||
        h.biHeight < -MAX_SIDE) {
        return nullptr;
    }
    auto bitmap = std::make_unique<HBITMAP__>();
    bitmap->width = h.biWidth;
    bitmap->height = -h.biHeight;
    bitmap->bitsPerPixel = h.biBitCount;
    bitmap->pitch = (bitmap->width * (h.biBitCount / 8) + 3) & ~3;
    size_t size = static_cast<size_t>(bitmap->pitch) * bitmap->height;
    bitmap->memory.reset(new (std::nothrow) uint8_t[size]);
    if (!bitmap->memory) {
        return nullptr;
    }
    std::memset(bitmap->memory.get(), 0, size);
    if (bits) {
        *bits = bitmap->memory.get();
    }
    return bitmap.release();
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    if (!dc || dc->window) {
        return nullptr;
    }
    HBITMAP previous = dc->selected;
    dc->selected = bitmap;
    return previous;
}

BOOL DeleteObject(HBITMAP bitmap) {
    if (!bitmap) {
        return FALSE;
    }
    delete bitmap;
    return TRUE;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    return blit(destination, SDL_Rect{x, y, width, height}, source, SDL_Rect{sourceX, sourceY, width, height},
                rop);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return blit(destination, SDL_Rect{x, y, width, height}, source,
                SDL_Rect{sourceX, sourceY, sourceWidth, sourceHeight}, rop);
}

HBRUSH GetSysColorBrush(int index) {
    return index == COLOR_WINDOW ? &windowBrush : nullptr;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    HWND__* w = dc ? liveWindow(dc->window) : nullptr;
    SDL_Surface* shown = w ? windowSurface(w) : nullptr;
    if (!shown || !rect || !brush) {
        return 0;
    }
    SDL_Rect area{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    SDL_FillRect(
        shown, &area,
        SDL_MapRGB(shown->format, (brush->rgb >> 16) & 0xFF, (brush->rgb >> 8) & 0xFF, brush->rgb & 0xFF));
    show(w, shown);
    return 1;
}

void capturePresentedImages(HWND window, bool capture) {
    if (HWND__* w = liveWindow(window)) {
        w->capture = PresentCapture{};
        w->capture.enabled = capture;
    }
}

bool lastPresentedImage(HWND window, PresentedImage& image) {
    HWND__* w = liveWindow(window);
    if (!w || w->capture.width == 0) {
        return false;
    }
    image.width = w->capture.width;
    image.height = w->capture.height;
    image.pixels = w->capture.pixels;
    return true;
}
