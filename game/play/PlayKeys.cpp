// Play-screen keys: the key-down table, steering and edge jumps, the launch control, the retry
// after a lost level, the background blend cycle and the developer console's keys. Every action
// is read through the key bindings; only the space bar, F7 and F12 are fixed.
#include "game/play/PlayKeys.h"

#include "framework/InputHelpers.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/ball/NewBall.h"
#include "game/play/DeveloperConsole.h"
#include "game/play/GameMode.h"
#include "game/play/KeyDownTable.h"
#include "game/play/LevelEnd.h"
#include "game/play/PlayStep.h"
#include "platform/Win32Types.h"

uint8_t launchHeld = 0;
float autoFireTimer = 0.0f;

uint8_t leftMouseHeld = 0;
uint8_t rightMouseHeld = 0;

namespace {

// A launch key went down while the level was still running and is not yet released: its
// release is the one a level end may ask to swallow.
bool launchKeyHeldFromRunningLevel = false;

// An action without a key (-1) matches no key.
bool isAction(int key, int action) {
    return key >= 0 && key == keyBindings.actionKey(action);
}

bool isMoveKey(int key) {
    return isAction(key, ACTION_LEFT) || isAction(key, ACTION_RIGHT);
}

bool isLaunchKey(int key) {
    return key == VK_SPACE || isAction(key, ACTION_LAUNCH) || isAction(key, ACTION_CONFIRM);
}

bool playing() {
    return gameMode == MODE_PLAY && !gameSession.gamePaused;
}

// The blend modes of the background pictures in the order F7 steps through them.
int nextBackgroundMode(int mode) {
    switch (mode) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 3:
        return 4;
    default:
        return 0;
    }
}

// The bat's centre goes to x (its previous place kept for the sweep); the cursor is taken
// back to the window's centre so that the mouse steering starts from rest.
void jumpBat(float x) {
    if (worldBat == nullptr || gameSession.gamePaused)
        return;
    Bat& bat = *worldBat;
    bat.prevX = bat.x;
    bat.prevY = bat.y;
    bat.x = x;
    centerCursor();
}

void onLaunchReleased() {
    if (!playing())
        return;
    // The key was held as the level ended: its release is not a go-ahead for the level-done
    // screen, and once swallowed the flag no longer eats the mouse's next click.
    if (launchHeldAtLevelEnd && launchKeyHeldFromRunningLevel && gameSession.levelEndState != LEVEL_RUNNING)
        launchHeldAtLevelEnd = 0;
    else
        onActionButton();
    autoFireTimer = 0;
    launchHeld = 0;
}

} // namespace

bool onPlayKeyDown(int key) {
    if (isMoveKey(key)) {
        if (!isKeyDown(key))
            steerStopwatch.start();
        lastMoveKey = key;
    }
    setKeyDown(key, true);

    if (key == VK_F7)
        gameSession.backgroundMode = nextBackgroundMode(gameSession.backgroundMode);
    if (key == VK_F12) {
        if (isKeyDown(VK_CONTROL) && isKeyDown(VK_SHIFT))
            gameSession.consoleOpen = gameSession.consoleOpen != 0 ? 0 : 1;
        return false;
    }
    if (isAction(key, ACTION_JUMP_LEFT)) {
        if (worldBat != nullptr)
            jumpBat(WALL_LEFT + worldBat->width / 2);
        return false;
    }
    if (isAction(key, ACTION_JUMP_RIGHT)) {
        if (worldBat != nullptr)
            jumpBat(WALL_RIGHT - worldBat->width / 2);
        return false;
    }
    if (isLaunchKey(key) && playing()) {
        launchHeld = 1;
        launchKeyHeldFromRunningLevel = gameSession.levelEndState == LEVEL_RUNNING;
    }
    return false;
}

bool onPlayKeyUp(int key) {
    setKeyDown(key, false);
    const GameSession& session = gameSession;
    if (isMoveKey(key)) {
        if (worldBat != nullptr && !isKeyDown(keyBindings.actionKey(ACTION_LEFT)) &&
            !isKeyDown(keyBindings.actionKey(ACTION_RIGHT))) {
            worldBat->vx = 0;
            worldBat->vy = 0;
        }
    } else if (isLaunchKey(key)) {
        onLaunchReleased();
        launchKeyHeldFromRunningLevel = false;
    } else if (isAction(key, ACTION_RETRY)) {
        if (playing() && session.levelOverTimer > 0 && session.levelEndState == LEVEL_LOST)
            retryRequested = 1;
    }
    if (session.consoleOpen != 0 && gameMode == MODE_PLAY)
        typeConsoleKey(key);
    return false;
}
