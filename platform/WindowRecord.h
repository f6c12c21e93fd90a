// The window record behind an HWND, shared by the platform files that draw into windows or
// parent boxes on them. Nothing outside platform/ includes this.
#pragma once

#include "platform/Win32Types.h"
#include "platform/Window.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
// The last image a window presented, kept only while a test asks for it.
struct PresentCapture {
    bool enabled = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
};

struct HWND__ {
    std::unique_ptr<SDL_Window, SdlWindowDeleter> sdl;
    PresentCapture capture;

    uint32_t sdlId = 0;
    WNDPROC proc = nullptr;
    UINT classStyle = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND owner = nullptr;
};

// The live window of a handle, or null for a handle that is not (or no longer) a window.
HWND__* liveWindow(HWND window);
// The first top-level window created and still alive, or null.
HWND__* mainWindowRecord();

// Display.cpp: puts a new window into the full-screen mode chosen before it existed.
// True when there was such a mode (the window is then full screen, or failed to be).
bool enterRecordedFullScreen(SDL_Window* window);
