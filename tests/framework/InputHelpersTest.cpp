// The input helpers over the platform layer: joystick directions with their dead bands on
// SDL's virtual joystick, the cursor's show counter, and synthetic key presses.
#include "framework/InputHelpers.h"

#include "platform/Joystick.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Global because the window procedure is a free function with no way to reach the fixture. It
// outlives each test, so a test clears it before use.
std::vector<std::pair<UINT, WPARAM>> receivedKeys;

// Records key messages in the order they arrive. Other messages get the answer 0 and leave no
// trace in the list.
LRESULT recordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        EXPECT_EQ(lParam, 0);
        receivedKeys.emplace_back(message, wParam);
    }
    return 0;
}

class InputHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL drops joystick input while none of its windows has the focus unless this hint is
        // set, and these tests have no focused window.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // The outcome of a detection is remembered here. Without the reset, one test's failed
        // detection would hold in the next.
        joystickState = JoystickState{};
    }
    void TearDown() override {
        detachVirtualJoystick();
        joystickState = JoystickState{};
        if (window != nullptr) {
            DestroyWindow(window);
        }
        // May still name the window destroyed just above, and the helpers would go on using the
        // stale handle.
        gameWindow = nullptr;
    }

    // Call it once per test: the fixture keeps a single handle, and TearDown destroys only that
    // one. EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value.
    HWND openWindow() {
        WNDCLASSA cls{0, &recordingProc, nullptr, 0, "InputHelpers WndCls"};
        EXPECT_NE(RegisterClassA(&cls), 0) << SDL_GetError();
        window = CreateWindowExA(0, "InputHelpers WndCls", "input", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        return window;
    }

    HWND window = nullptr;
};

TEST(JoystickThresholds, FortyAndSixtyPercentFromZero) {
    uint32_t high = 0, low = 0;
    joystickThresholds(0, 65535, high, low);
    // 60 and 40 percent of 65535 are exactly 39321 and 26214, and the results are one less each.
    // Below, the span 2000 - 1000 = 1000 gives 600 and 400.
    EXPECT_EQ(high, 39320u);
    EXPECT_EQ(low, 26213u);
    // Counted from 0, not from the minimum.
    joystickThresholds(1000, 2000, high, low);
    EXPECT_EQ(high, 600u);
    EXPECT_EQ(low, 400u);
}

TEST_F(InputHelpersTest, WithoutJoystickEveryQueryIsFalseForGood) {
    ASSERT_FALSE(detectJoystick());
    EXPECT_EQ(joystickState.noJoystick, 1);
    EXPECT_EQ(joystickState.detected, 0);
    // A stick plugged in afterwards is never asked: the failed detection holds.
    ASSERT_TRUE(attachVirtualJoystick(2, 2)) << SDL_GetError();
    // Far left, which isJoystickLeft would report if the stick were read at all.
    setVirtualJoystickAxis(0, -32768);
    JOYINFOEX info{};
    EXPECT_FALSE(readJoystick(info));
    EXPECT_FALSE(isJoystickLeft());
    EXPECT_FALSE(isJoystickRight());
    EXPECT_FALSE(isJoystickUp());
    EXPECT_FALSE(isJoystickDown());
    // Without a stick the position is not centred either, so "no direction" must not be taken for
    // "centred".
    EXPECT_FALSE(isJoystickCentered());
}

TEST_F(InputHelpersTest, DirectionsByDeadBand) {
    ASSERT_TRUE(attachVirtualJoystick(3, 4)) << SDL_GetError();
    ASSERT_TRUE(detectJoystick());
    EXPECT_EQ(joystickState.detected, 1);
    EXPECT_EQ(joystickState.hasZ, 1);
    EXPECT_EQ(joystickState.xHigh, 39320u);
    EXPECT_EQ(joystickState.yLow, 26213u);
    struct Case {
        int x, y; // SDL axis values; the reading adds 32768
        bool left, right, up, down, centred;
    };
    // On X, 7208 + 32768 = 39976 lies above the high threshold 39320, while the rest position
    // 32768 lies between 26213 and 39320. The last row gives exactly 39320, where right and
    // centred are both false: the comparisons are strict, and centred is not simply the absence of
    // a direction.
    const Case cases[] = {
        {0, 0, false, false, false, false, true},              // 50 %
        {7208, 0, false, true, false, false, false},           // 61 % on X
        {-32768, 0, true, false, false, false, false},         // far left
        {0, -32768, false, false, true, false, false},         // up: Y below the low band
        {0, 32767, false, false, false, true, false},          // down
        {39320 - 32768, 0, false, false, false, false, false}, // on the high threshold: neither
    };
    for (const Case& c : cases) {
        // Both axes are set for each case, so nothing carries over from the row before.
        setVirtualJoystickAxis(0, c.x);
        setVirtualJoystickAxis(1, c.y);
        EXPECT_EQ(isJoystickLeft(), c.left) << c.x << "," << c.y;
        EXPECT_EQ(isJoystickRight(), c.right) << c.x << "," << c.y;
        EXPECT_EQ(isJoystickUp(), c.up) << c.x << "," << c.y;
        EXPECT_EQ(isJoystickDown(), c.down) << c.x << "," << c.y;
        EXPECT_EQ(isJoystickCentered(), c.centred) << c.x << "," << c.y;
    }
    JOYINFOEX info{};
    ASSERT_TRUE(readJoystick(info));
    // The stick still stands where the last row put it.
    EXPECT_EQ(info.dwXpos, 39320u);
    // Only X and Y are asked for, even though this stick has a Z axis.
    EXPECT_EQ(info.dwFlags, JOY_RETURNX | JOY_RETURNY);
}

TEST_F(InputHelpersTest, CursorShowCounterMovesOnlyOnChange) {
    // The counter's current value, read by a show and undone at once.
    const auto counter = [] {
        const int value = ShowCursor(TRUE) - 1;
        ShowCursor(FALSE);
        return value;
    };
    // The helper compares against this flag, so it needs a known value before the first call.
    cursorVisible = true;
    const int start = counter();
    // The return value is the visibility before the call. The repeated hide below returns false
    // and leaves the counter alone, so a single show is enough to undo it.
    EXPECT_TRUE(showMouseCursor(false));
    EXPECT_EQ(counter(), start - 1);
    EXPECT_FALSE(showMouseCursor(false));
    EXPECT_EQ(counter(), start - 1);
    EXPECT_FALSE(showMouseCursor(true));
    EXPECT_TRUE(showMouseCursor(true));
    EXPECT_EQ(counter(), start);
    EXPECT_TRUE(cursorVisible);
}

TEST_F(InputHelpersTest, HidingWhileAnotherWindowIsActiveLeavesTheCursor) {
    gameWindow = openWindow();
    ASSERT_NE(GetActiveWindow(), gameWindow); // the dummy driver gives no window the focus
    POINT before{};
    // The position is compared before and after because hiding must not move the pointer while
    // gameWindow is not the active window.
    ASSERT_TRUE(GetCursorPos(&before));
    cursorVisible = true;
    showMouseCursor(false);
    POINT after{};
    ASSERT_TRUE(GetCursorPos(&after));
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    // The flag and the show counter belong to the whole process and TearDown does not restore
    // them, so the test puts them back itself.
    showMouseCursor(true);
}

TEST_F(InputHelpersTest, SendKeyPressDeliversDownThenUp) {
    HWND target = openWindow();
    receivedKeys.clear();
    sendKeyPress(target, VK_LEFT);
    // No message loop runs in this test, so both messages must have reached the procedure before
    // sendKeyPress returned. The size is asserted first because the elements are indexed below.
    ASSERT_EQ(receivedKeys.size(), 2u);
    EXPECT_EQ(receivedKeys[0], std::make_pair(UINT(WM_KEYDOWN), WPARAM(VK_LEFT)));
    EXPECT_EQ(receivedKeys[1], std::make_pair(UINT(WM_KEYUP), WPARAM(VK_LEFT)));
}

TEST_F(InputHelpersTest, CursorInWindowWithoutWindowIsFalse) {
    gameWindow = nullptr;
    EXPECT_FALSE(isCursorInWindow());
}

} // namespace
