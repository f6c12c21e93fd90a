// Capturing the joystick in the running game, on SDL's virtual joystick: the one-time loading
// captures a present stick at its position; without the option or without a stick nothing is
// captured; a stick another window holds is not taken; turning the option off keeps the
// capture, and its messages are then ignored.
#include "GameAppTestSupport.h"

#include "framework/InputHelpers.h"
#include "platform/Joystick.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace gameapptest;

namespace {

// Notes the joystick messages that reach the window procedure.
class JoystickGameApp : public ScriptedGameApp {
public:
    using ScriptedGameApp::ScriptedGameApp;
    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == MM_JOY1BUTTONDOWN || message == MM_JOY1BUTTONUP) {
            ++buttonMessages;
        }
        return ScriptedGameApp::windowProc(hwnd, message, wParam, lParam);
    }
    int buttonMessages = 0;
};

class JoystickCaptureTest : public GameAppRun {
protected:
    JoystickCaptureTest() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        joystickState = JoystickState{};
    }
    ~JoystickCaptureTest() override {
        joyReleaseCapture(JOYSTICKID1);
        detachVirtualJoystick();
        joystickState = JoystickState{};
        gameSession.joystickCaptured = 0;
    }
};

int count(const std::vector<int>& keys, int key) {
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

// Gives the game's window the keyboard focus where the video driver can (X11; SDL's dummy
// driver has no focus at all).
void focusGameWindow() {
    for (Uint32 id = 1; id < 16; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w != nullptr && std::string(SDL_GetWindowTitle(w)) == GAME_TITLE) {
            SDL_SetWindowInputFocus(w);
        }
    }
}

bool onX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string(driver) == "x11";
}

} // namespace

TEST_F(JoystickCaptureTest, TheLoadingCapturesAPresentStickAtItsPosition) {
    installContent();
    ASSERT_TRUE(attachVirtualJoystick(2, 4)) << SDL_GetError();
    setVirtualJoystickAxis(0, 1000);
    setVirtualJoystickAxis(1, -2000);
    ScriptedGameApp app(clock);
    int captured = -1;
    int centreX = -1;
    int centreY = -1;
    int again = -1;
    app.script = [&](ScriptedGameApp& a) {
        if (a.screen == SCREEN_TITLE && captured < 0) {
            captured = gameSession.joystickCaptured;
            centreX = gameSession.joystickCentreX;
            centreY = gameSession.joystickCentreY;
            // The menu's entry captures again for the same window.
            again = a.captureJoystick();
            a.send(WM_CLOSE);
        }
    };
    runApp(app);
    EXPECT_EQ(captured, 1);
    EXPECT_EQ(centreX, 32768 + 1000);
    EXPECT_EQ(centreY, 32768 - 2000);
    EXPECT_EQ(again, 0);
}

TEST_F(JoystickCaptureTest, NothingIsCapturedWithoutTheOptionWithoutAStickOrWhenAnotherWindowHoldsIt) {
    installContent();
    ScriptedGameApp app(clock);
    struct Outcome {
        int result = -1;
        int captured = -1;
    };
    Outcome noStick;
    Outcome optionOff;
    Outcome heldElsewhere;
    bool done = false;
    app.script = [&](ScriptedGameApp& a) {
        if (a.screen != SCREEN_TITLE || done) {
            return;
        }
        done = true;
        // The loading found no stick.
        noStick = {a.captureJoystick(), gameSession.joystickCaptured};

        joystickState = JoystickState{};
        ASSERT_TRUE(attachVirtualJoystick(2, 4)) << SDL_GetError();
        gameSession.joystickOn = 0;
        optionOff = {a.captureJoystick(), gameSession.joystickCaptured};

        gameSession.joystickOn = 1;
        WNDCLASSA cls{0, &DefWindowProcA, nullptr, 0, "JoystickCapture WndCls"};
        RegisterClassA(&cls);
        HWND other = CreateWindowExA(0, "JoystickCapture WndCls", "other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                                     nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(joySetCapture(other, JOYSTICKID1, 10, FALSE), JOYERR_NOERROR);
        heldElsewhere = {a.captureJoystick(), gameSession.joystickCaptured};
        joyReleaseCapture(JOYSTICKID1);
        DestroyWindow(other);
        a.send(WM_CLOSE);
    };
    runApp(app);
    EXPECT_EQ(noStick.result, 0);
    EXPECT_EQ(noStick.captured, 0);
    EXPECT_EQ(optionOff.result, 0);
    EXPECT_EQ(optionOff.captured, 0);
    EXPECT_EQ(heldElsewhere.result, static_cast<int>(JOYERR_NOCANDO));
    EXPECT_EQ(heldElsewhere.captured, 0);
}

TEST_F(JoystickCaptureTest, TurningTheOptionOffKeepsTheCaptureAndItsMessagesAreIgnored) {
    installContent();
    ASSERT_TRUE(attachVirtualJoystick(2, 4)) << SDL_GetError();
    JoystickGameApp app(clock);
    // Button 1 pressed and released off the play screen is a Return press while the option is
    // on and the window is active; each step waits a little longer than the capture's period.
    int step = 0;
    int messagesOn = 0;
    int returnsOn = 0;
    bool active = false;
    bool x11 = false;
    int capturedAfterOff = -1;
    app.script = [&](ScriptedGameApp& a) {
        if (step == 0 && a.screen != SCREEN_TITLE) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        switch (step++) {
        case 0:
            x11 = onX11();
            focusGameWindow();
            break;
        case 4:
            setVirtualJoystickButton(0, true);
            break;
        case 6:
            setVirtualJoystickButton(0, false);
            break;
        case 8:
            active = GetActiveWindow() == a.window;
            messagesOn = app.buttonMessages;
            returnsOn = count(a.keysDown, VK_RETURN);
            a.keysDown.clear();
            app.buttonMessages = 0;
            // As the option's menu entry leaves it: nothing is released.
            gameSession.joystickOn = 0;
            setVirtualJoystickButton(0, true);
            break;
        case 10:
            setVirtualJoystickButton(0, false);
            break;
        case 12:
            capturedAfterOff = gameSession.joystickCaptured;
            a.send(WM_CLOSE);
            break;
        default:
            break;
        }
    };
    runApp(app);
    EXPECT_EQ(messagesOn, 2);
    // Under X11 (the Xvfb run) the window takes the focus, and the message makes the key.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    EXPECT_EQ(x11, asked != nullptr && std::string(asked) == "x11");
    if (x11) {
        EXPECT_TRUE(active);
    }
    EXPECT_EQ(returnsOn, active ? 1 : 0);
    EXPECT_EQ(capturedAfterOff, 1);
    // The messages still come, and nothing follows from them.
    EXPECT_EQ(app.buttonMessages, 2);
    EXPECT_EQ(count(app.keysDown, VK_RETURN), 0);
}
