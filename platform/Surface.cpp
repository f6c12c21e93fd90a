// GDI-shaped surfaces over SDL2: memory DIB sections, window DCs drawn through the
// window's renderer and one streaming texture.
#include "platform/Surface.h"

#include "platform/WindowRecord.h"

#include <SDL.h>

#include <cstring>
#include <memory>

struct HBITMAP__ {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int pitch = 0;
    std::unique_ptr<uint8_t[]> memory;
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

SDL_Renderer* rendererFor(HWND__* w) {
    if (!w->renderer) {
        SDL_Renderer* r = SDL_CreateRenderer(w->sdl.get(), -1, 0);
        if (!r) {
            r = SDL_CreateRenderer(w->sdl.get(), -1, SDL_RENDERER_SOFTWARE);
        }
        w->renderer.reset(r);
    }
    return w->renderer.get();
}

// The window's texture, made to the bitmap's size and format, with the bitmap uploaded.
SDL_Texture* uploadedTexture(HWND__* w, const HBITMAP__& bitmap) {
    Uint32 format = bitmap.bitsPerPixel == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    if (!w->texture || w->textureWidth != bitmap.width || w->textureHeight != bitmap.height ||
        w->textureFormat != format) {
        w->texture.reset(SDL_CreateTexture(w->renderer.get(), format, SDL_TEXTUREACCESS_STREAMING,
                                           bitmap.width, bitmap.height));
        w->textureWidth = bitmap.width;
        w->textureHeight = bitmap.height;
        w->textureFormat = format;
    }
    SDL_Texture* t = w->texture.get();
    if (!t || SDL_UpdateTexture(t, nullptr, bitmap.memory.get(), bitmap.pitch) != 0) {
        return nullptr;
    }
    return t;
}

void keepCapture(HWND__* w) {
    if (!w->capture.enabled) {
        return;
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(w->renderer.get(), &width, &height) != 0) {
        return;
    }
    w->capture.pixels.assign(static_cast<size_t>(width) * height, 0);
    if (SDL_RenderReadPixels(w->renderer.get(), nullptr, SDL_PIXELFORMAT_RGB888, w->capture.pixels.data(),
                             width * 4) == 0) {
        w->capture.width = width;
        w->capture.height = height;
    }
}

BOOL blit(HDC destination, SDL_Rect to, HDC source, SDL_Rect from, DWORD rop) {
    if (!destination || !source || rop != SRCCOPY || !source->selected) {
        return FALSE;
    }
    HWND__* w = liveWindow(destination->window);
    if (!w || !rendererFor(w)) {
        return FALSE;
    }
    SDL_Texture* texture = uploadedTexture(w, *source->selected);
    if (!texture) {
        return FALSE;
    }
    SDL_Renderer* r = w->renderer.get();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    if (SDL_RenderClear(r) != 0 || SDL_RenderCopy(r, texture, &from, &to) != 0) {
        return FALSE;
    }
    keepCapture(w);
    SDL_RenderPresent(r);
    return TRUE;
}

} // namespace

HDC GetDC(HWND window) {
    HWND__* w = liveWindow(window);
    if (!w || !rendererFor(w)) {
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
    if (!w || !rect || !brush || !rendererFor(w)) {
        return 0;
    }
    SDL_Renderer* r = w->renderer.get();
    SDL_SetRenderDrawColor(r, (brush->rgb >> 16) & 0xFF, (brush->rgb >> 8) & 0xFF, brush->rgb & 0xFF, 255);
    SDL_Rect area{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    SDL_RenderFillRect(r, &area);
    keepCapture(w);
    SDL_RenderPresent(r);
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
