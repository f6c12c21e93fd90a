// Capturing the joystick for the game window, so that its moves and buttons arrive as window
// messages.
#include "frontend/GameApp.h"

#include "framework/InputHelpers.h"
#include "frontend/state/GameSession.h"
#include "platform/Joystick.h"

int GameApp::captureJoystick() {
    if (!gameSession.joystickOn || !detectJoystick()) {
        return 0;
    }
    const MMRESULT result = joySetCapture(window, 0, 10, FALSE);
    if (result != 0) {
        return static_cast<int>(result);
    }
    JOYINFO position{};
    joyGetPos(0, &position);
    gameSession.joystickCaptured = 1;
    gameSession.joystickCentreX = static_cast<int32_t>(position.wXpos);
    gameSession.joystickCentreY = static_cast<int32_t>(position.wYpos);
    return 0;
}
