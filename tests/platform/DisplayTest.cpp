// Display modes on SDL's dummy driver: enumeration, full screen chosen before and after the
// window exists, and the return to the desktop.
#include "platform/Display.h"

#include "platform/Window.h"
#include "platform/WindowRecord.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Checks the display mode calls by their effect on SDL windows. A chosen mode is state shared by
// the whole process: it applies to a window that exists or waits for the next one, until
// ChangeDisplaySettingsA(nullptr, 0) drops it. Tests that set a mode therefore reset it before
// they end.
LRESULT quietProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

HWND makeWindow(DWORD style) {
    WNDCLASSA cls{0, &quietProc, nullptr, 0, "Display WndCls"};
    // The tests come here repeatedly with one class name, so registering it again must also return
    // nonzero.
    if (!RegisterClassA(&cls)) {
        return nullptr;
    }
    return CreateWindowExA(0, "Display WndCls", "Display", style, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                           nullptr);
}

bool isFullScreen(HWND window) {
    // SDL's desktop full screen flag contains this bit too, so both kinds of full screen count.
    return (SDL_GetWindowFlags(window->sdl.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

TEST(Display, ModesAreListedWithFourByteModesAsDepth32) {
    DEVMODEA mode{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
    EXPECT_EQ(mode.dmBitsPerPel, 32u); // the dummy driver's one mode is XRGB8888
    EXPECT_GT(mode.dmPelsWidth, 0u);
    EXPECT_EQ(mode.dmFields & (DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT),
              DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT);
    DWORD count = 0;
    // Indexes start at 0 and the first one past the list returns false, so count ends as the
    // number of modes.
    while (EnumDisplaySettingsA(nullptr, count, &mode)) {
        ++count;
    }
    EXPECT_EQ(count, static_cast<DWORD>(SDL_GetNumDisplayModes(0)));
    EXPECT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_FALSE(EnumDisplaySettingsA("\\\\.\\DISPLAY2", 0, &mode));
}

TEST(Display, ModeChosenBeforeTheWindowIsUsedWhenItIsCreated) {
    DEVMODEA request{DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT, 32, 640, 480, 0};
    ASSERT_EQ(ChangeDisplaySettingsA(&request, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    HWND window = makeWindow(WS_POPUP | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(isFullScreen(window));

    // The existing window leaves full screen without being created anew.
    ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(isFullScreen(window));
    DestroyWindow(window);

    // Back on the desktop, a new pop-up window is an ordinary window.
    window = makeWindow(WS_POPUP | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(isFullScreen(window));
    DestroyWindow(window);
}

TEST(Display, ChangingTheModeWithAWindowMakesItFullScreen) {
    HWND window = makeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    DEVMODEA listed{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &listed));
    // An enumerated entry must be usable as a request without changes.
    ASSERT_EQ(ChangeDisplaySettingsA(&listed, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(isFullScreen(window));
    ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(isFullScreen(window));
    DestroyWindow(window);
}

TEST(Display, AModeLargerThanAnyIsRefused) {
    DEVMODEA request{DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT, 32, 100000, 100000, 0};
    EXPECT_EQ(ChangeDisplaySettingsA(&request, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
}

} // namespace
