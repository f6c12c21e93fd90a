// Mouse and joystick steering of the bat, and emptying the world.
#include "game/ball/Steering.h"

#include "framework/CrtRandom.h"
#include "framework/InputHelpers.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/MouseState.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/editor/EditorMouse.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/FlyingSaucer.h"
#include "game/play/GameMode.h"
#include "game/hud/HudImages.h"
#include "game/bricks/LevelContainer.h"
#include "game/editor/LevelEditor.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelStart.h"
#include "game/ball/NewBall.h"
#include "game/play/PlayKeys.h"
#include "game/world/Sparks.h"
#include "game/world/WorldList.h"
#include "graphics/ParticleEffects.h"
#include "platform/Joystick.h"
#include "platform/Window.h"
#include "sound/GameSound.h"

#include <cmath>
#include <cstdint>

namespace {

// Turns mouse events and joystick moves into bat movement and button actions, and removes or
// bursts world objects by kind. In play, onPlayMouse first lets steerWithMouse move the bat by the
// cursor's distance from the window centre, after which the cursor is centred again so that each
// event brings only new movement; handleButtons then sees the same event. Presses only set flags,
// while the action runs on release through onActionButton. The joystick path sets a velocity
// instead of a position. This test guards the mouse path; the joystick repeats its conditions
// itself.
bool playRunning() {
    return worldBat != nullptr && !gameSession.gamePaused && gameSession.levelEndState == LEVEL_RUNNING;
}

// Moves the bat by the cursor's distance from the client centre; everything it crosses is
// touched at once, so that a fast mouse cannot skip a ball or an item between frames.
void steerWithMouse(const MouseState& mouse) {
    RECT client{};
    if (gameWindow == nullptr || !GetClientRect(gameWindow, &client))
        return;
    // In a client area 1024 wide, a cursor at 520 moves the bat 520 - 512 = 8 pixels to the right.
    const int dx = mouse.x - (client.right - client.left) / 2;
    // A cursor already at the centre brings no movement, so the event caused by centring it ends
    // here and does not centre it again.
    if (dx == 0)
        return;
    Bat& bat = *worldBat;
    // Before play starts the bat stays put, but the cursor is still centred below, so no movement
    // piles up for the first frame of play.
    if (playStarted) {
        bat.prevX = bat.x;
        bat.prevY = bat.y;
        // Dropping the fraction keeps the bat on whole pixels: 100.7 moved by 8 becomes 108.
        bat.x = std::trunc(bat.x) + static_cast<float>(dx);
        bat.y = std::trunc(bat.y);
    }
    // Once the level-over timer runs, the bat is neither held by the walls nor touches anything.
    if (gameSession.levelOverTimer <= 0) {
        const float hw = bat.width * 0.5f;
        if (bat.x - hw < WALL_LEFT)
            bat.x = WALL_LEFT + hw;
        if (bat.x + hw > WALL_RIGHT)
            bat.x = WALL_RIGHT - hw;
        // The bat is clamped first, so contacts are tested at its final place. o->next is read
        // after the calls below, so they must not free the object.
        for (GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o == &bat || o->dead == 1 || !bat.overlaps(*o))
                continue;
            if (o->kind == OBJ_BALL)
                bat.bounceBall(static_cast<Ball&>(*o), true, true);
            else if (o->kind == OBJ_ITEM)
                bat.catchItem(*o);
        }
    }
    centerCursor();
}

void handleButtons(const MouseState& mouse) {
    const bool swapped = gameSession.swapMouseButtons != 0;
    const int event = mouse.lastEvent;
    if (event == MOUSE_LEFT_DOWN || event == MOUSE_RIGHT_DOWN) {
        // The held flags follow the physical buttons; swapping affects only which of them
        // launches.
        if (event == MOUSE_LEFT_DOWN)
            leftMouseHeld = 1;
        else
            rightMouseHeld = 1;
        // True for the left button normally and for the right one when swapped: a right press
        // gives false != true.
        const bool launch = (event == MOUSE_LEFT_DOWN) != swapped;
        if (launch && !gameSession.gamePaused) {
            launchHeld = 1;
            autoFireTimer = 0;
        }
        return;
    }
    if (event != MOUSE_LEFT_UP && event != MOUSE_RIGHT_UP)
        return;
    if (event == MOUSE_LEFT_UP)
        leftMouseHeld = 0;
    else
        rightMouseHeld = 0;
    // This release only clears the dialog flag and does nothing in the game.
    if (fileDialogShown) {
        fileDialogShown = 0;
        return;
    }
    if (gameSession.gamePaused)
        return;
    // Uses up one release of either button without an action. While paused the flag stays set,
    // because the return above comes first.
    if (launchHeldAtLevelEnd) {
        launchHeldAtLevelEnd = 0;
        return;
    }
    const bool launch = (event == MOUSE_LEFT_UP) != swapped;
    if (launch && gameSession.levelEndState == LEVEL_RUNNING) {
        onActionButton();
        autoFireTimer = 0;
        launchHeld = 0;
    }
}

// Only adds debris; the object stays in the world list.
void burstInPlace(GameObject& o) {
    const Bitmap* image = nullptr;
    if (o.kind == OBJ_BALL) {
        image = static_cast<const Ball&>(o).ballAnim.currentBitmap();
    } else {
        // Whatever is not a ball is treated as a Brick, so callers may pass only these two kinds.
        image = static_cast<Brick&>(o).currentSprite().bitmap;
        playSoundAt("BLOWUP.WAV", o.x, false);
    }
    if (image != nullptr)
        explodeBitmap(debrisParticles, *image, o.x, static_cast<float>(renderHeight) - o.y, 0.0f, 25.0f, 3.0f,
                      0, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f, false);
}

} // namespace

bool onPlayMouse(const MouseState& mouse) {
    const int event = mouse.lastEvent;
    bool answer = false;
    if (gameMode == MODE_PLAY) {
        // Button events of the left button steer too, so movement that arrives with a click
        // reaches the bat before the action runs.
        if ((event == MOUSE_MOVE || event == MOUSE_LEFT_DOWN || event == MOUSE_LEFT_UP) && playRunning())
            steerWithMouse(mouse);
        handleButtons(mouse);
    } else if (gameMode == MODE_EDITOR) {
        if (event == MOUSE_LEFT_DOWN)
            leftMouseHeld = 1;
        else if (event == MOUSE_RIGHT_DOWN)
            rightMouseHeld = 1;
        else if (event == MOUSE_LEFT_UP)
            leftMouseHeld = 0;
        else if (event == MOUSE_RIGHT_UP)
            rightMouseHeld = 0;
        // The editor gets unscaled coordinates with y turned to grow upwards.
        answer = onEditorMouse(mouse, unscaleX(mouse.x), unscaleY(renderHeight - mouse.y));
    } else {
        if (event == MOUSE_LEFT_DOWN || event == MOUSE_LEFT_UP)
            leftMouseHeld = event == MOUSE_LEFT_DOWN;
        else if (event == MOUSE_RIGHT_DOWN || event == MOUSE_RIGHT_UP)
            rightMouseHeld = event == MOUSE_RIGHT_DOWN;
    }
    // In each mode a release resets the editor's anchor to -1.
    if (event == MOUSE_LEFT_UP || event == MOUSE_RIGHT_UP) {
        editorAnchorX = -1;
        editorAnchorY = -1;
    }
    return answer;
}

bool steerBatWithJoystick(int joystickX) {
    if (!gameSession.joystickCaptured || !gameSession.joystickOn || worldBat == nullptr ||
        gameMode != MODE_PLAY || gameSession.gamePaused || gameSession.levelEndState != LEVEL_RUNNING)
        return false;
    const float sensitivity = static_cast<float>(gameSession.joystickSensitivity) * 0.01f;
    JOYCAPSA caps{};
    joyGetDevCapsA(JOYSTICKID1, &caps, sizeof caps);
    // Widened to 64 bits so that the unsigned limits cannot wrap around. For 0 to 65535 this is
    // 32767; if the query fails, the zeroed limits give 0 and the joystick is ignored.
    const float half = static_cast<float>((static_cast<int64_t>(caps.wXmax) - caps.wXmin) / 2);
    if (half == 0.0f)
        return false;
    const float v = (static_cast<float>(joystickX) - half) / half;
    const float d = static_cast<float>(gameSession.joystickDeadZone) * 0.01f;
    Bat& bat = *worldBat;
    if (v < -d || v > d) {
        // A dead zone of 100 % leaves no deflection outside it.
        if (playStarted && d < 1.0f)
            bat.vx = (v < -d ? v + d : v - d) / (1.0f - d) * bat.speed * sensitivity;
    } else {
        bat.vx = 0;
        bat.vy = 0;
    }
    centerCursor();
    return true;
}

void deleteAllObjects() {
    // Relies on deleteObject taking the object out of the list; otherwise the head would not
    // advance.
    while (worldHead != nullptr)
        deleteObject(worldHead);
    // These pointed at objects just deleted and have to be null before anything reads them again.
    worldBat = nullptr;
    redTank = nullptr;
    blueTank = nullptr;
    worldSaucer = nullptr;
    levelContainer = nullptr;
    liquidLeft = nullptr;
    liquidRight = nullptr;
    hudImages.clear();
}

GameObject* findObjectOfKind(int kind) {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == kind)
            return o;
    }
    return nullptr;
}

void deleteAllItems() {
    deleteObjectsOfKind(OBJ_ITEM, false);
}

void deleteObjectsOfKind(int kind, bool withBurst) {
    GameObject* o = worldHead;
    while (o != nullptr) {
        // Read before the deletion, since o is gone afterwards.
        GameObject* following = o->next;
        if (o->kind == kind) {
            if (withBurst)
                spawnSparks(20 + crtRand() % 10, static_cast<int>(o->x), static_cast<int>(o->y), scaleX(8),
                            scaleY(8), 0, 0.0f, 0.0f, 25.0f);
            deleteObject(o);
        }
        o = following;
    }
}

void burstObjectsOfKind(int kind) {
    // Other kinds are refused because burstInPlace would cast them to Brick.
    if (kind != OBJ_BALL && kind != OBJ_BRICK)
        return;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == kind)
            burstInPlace(*o);
    }
}
