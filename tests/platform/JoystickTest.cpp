// The WinMM-shaped joystick over SDL's virtual joystick on the dummy drivers: positions,
// capabilities, and the MM_JOY messages a capture posts to a window.
#include "platform/Joystick.h"

#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

LRESULT quietProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL drops joystick input while windows exist and none has the keyboard focus, which
        // is always the case on the dummy video driver.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_TRUE(attachVirtualJoystick(3, 8)) << SDL_GetError();
    }
    void TearDown() override {
        joyReleaseCapture(JOYSTICKID1);
        if (window != nullptr)
            DestroyWindow(window);
        detachVirtualJoystick();
    }

    void openWindow() {
        WNDCLASSA cls{0, &quietProc, nullptr, 0, "Joystick WndCls"};
        ASSERT_NE(RegisterClassA(&cls), 0) << SDL_GetError();
        window = CreateWindowExA(0, "Joystick WndCls", "joystick", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        drain();
    }

    // The joystick messages of the first poll after a wait of at least one capture period:
    // those up to its move (a slow machine may see a second poll while draining).
    std::vector<MSG> joystickMessagesAfterPeriod() {
        SDL_Delay(15);
        std::vector<MSG> out;
        for (const MSG& m : drain()) {
            bool first = out.empty() || out.back().message != MM_JOY1MOVE;
            if (first && m.message >= MM_JOY1MOVE && m.message <= MM_JOY2BUTTONUP)
                out.push_back(m);
        }
        return out;
    }

    std::vector<MSG> drain() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            out.push_back(m);
        return out;
    }

    HWND window = nullptr;
};

} // namespace

TEST_F(JoystickTest, PositionsRunFromZeroTo65535) {
    struct Case {
        int axisValue;
        DWORD position;
    } cases[] = {{-32768, 0}, {0, 32768}, {32767, 65535}, {-16384, 16384}};
    for (const Case& c : cases) {
        setVirtualJoystickAxis(0, c.axisValue);
        setVirtualJoystickAxis(1, -c.axisValue - 1);
        JOYINFOEX info{};
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNX | JOY_RETURNY;
        ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_NOERROR);
        EXPECT_EQ(info.dwXpos, c.position);
        EXPECT_EQ(info.dwYpos, 65535 - c.position);
        EXPECT_EQ(info.dwSize, 52u);
    }
    setVirtualJoystickButton(0, true);
    setVirtualJoystickButton(5, true);
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, 0x21u);
    EXPECT_EQ(info.dwButtonNumber, 2u);
    JOYINFO plain{};
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &plain), JOYERR_NOERROR);
    EXPECT_EQ(plain.wButtons, JOY_BUTTON1);
}

TEST_F(JoystickTest, CapabilitiesGiveTheRangesAndButtons) {
    JOYCAPSA caps{};
    ASSERT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmin, 0u);
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(caps.wYmax, 65535u);
    EXPECT_EQ(caps.wNumButtons, 8u);
    EXPECT_EQ(caps.wCaps & JOYCAPS_HASZ, JOYCAPS_HASZ);
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, 10), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, nullptr, sizeof caps), JOYERR_PARMS);
}

TEST_F(JoystickTest, NoDeviceIsUnplugged) {
    detachVirtualJoystick();
    if (SDL_NumJoysticks() > 0)
        GTEST_SKIP() << "a real joystick is plugged in";
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
    JOYCAPSA caps{};
    caps.wXmax = 7;
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof caps), JOYERR_UNPLUGGED);
    EXPECT_EQ(caps.wXmax, 0u); // zeroed: a caller's (max - min) / 2 is 0
    EXPECT_EQ(joyGetPosEx(JOYSTICKID1, nullptr), JOYERR_PARMS);
}

TEST_F(JoystickTest, CaptureSendsMovesAndButtonChanges) {
    openWindow();
    ASSERT_EQ(joySetCapture(window, JOYSTICKID1, 10, FALSE), JOYERR_NOERROR);
    setVirtualJoystickAxis(0, 32767);
    setVirtualJoystickAxis(1, -32768);
    std::vector<MSG> seen = joystickMessagesAfterPeriod();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, MM_JOY1MOVE);
    EXPECT_EQ(seen[0].hwnd, window);
    EXPECT_EQ(seen[0].wParam, 0u);
    EXPECT_EQ(seen[0].lParam, static_cast<LPARAM>(0xFFFF));

    // A stick without changes still reports its position every period.
    seen = joystickMessagesAfterPeriod();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, MM_JOY1MOVE);

    setVirtualJoystickButton(0, true);
    setVirtualJoystickButton(6, true);
    seen = joystickMessagesAfterPeriod();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, MM_JOY1BUTTONDOWN);
    EXPECT_EQ(seen[0].wParam, JOY_BUTTON1CHG | 0x4000u | JOY_BUTTON1 | 0x40u);
    EXPECT_EQ(seen[1].message, MM_JOY1MOVE);
    EXPECT_EQ(seen[1].wParam, JOY_BUTTON1 | 0x40u);

    setVirtualJoystickButton(0, false);
    seen = joystickMessagesAfterPeriod();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, MM_JOY1BUTTONUP);
    EXPECT_EQ(seen[0].wParam, JOY_BUTTON1CHG | 0x40u);

    // Another window cannot take a held capture; after the release nothing more arrives.
    EXPECT_EQ(joySetCapture(reinterpret_cast<HWND>(&seen), JOYSTICKID1, 10, FALSE), JOYERR_NOCANDO);
    EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), JOYERR_NOERROR);
    EXPECT_TRUE(joystickMessagesAfterPeriod().empty());
}

TEST_F(JoystickTest, CaptureEndsWithItsWindow) {
    openWindow();
    ASSERT_EQ(joySetCapture(window, JOYSTICKID1, 10, FALSE), JOYERR_NOERROR);
    DestroyWindow(window);
    window = nullptr;
    SDL_Delay(15);
    pollJoystickCapture(); // finds the window gone
    openWindow();
    EXPECT_EQ(joySetCapture(window, JOYSTICKID1, 10, FALSE), JOYERR_NOERROR); // free again
    EXPECT_EQ(joySetCapture(nullptr, JOYSTICKID1, 10, FALSE), JOYERR_PARMS);
}
