// Steering the bat by mouse events (relative to the client centre of a real window on the
// dummy driver) and by joystick move messages from a captured virtual stick; the launch
// button's rules; emptying the world.
#include "PlayTestWorld.h"

#include "framework/InputHelpers.h"
#include "frontend/state/MouseState.h"
#include "game/editor/EditorMouse.h"
#include "game/hud/EnergyTank.h"
#include "game/editor/LevelEditor.h"
#include "game/play/LevelEnd.h"
#include "game/play/PlayKeys.h"
#include "game/ball/Steering.h"
#include "platform/Joystick.h"
#include "platform/Window.h"

#include <SDL.h>

namespace {

// Answers every message with 0 and does nothing else, so the window never steers by itself and the
// tests feed the steering calls directly.
LRESULT quietProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// Fixture that gives the steering code a window to measure from. Mouse x counts from the client
// centre, which the tests take as 320, and the button, dialog and session flags are globals that
// outlive a test, so the constructor puts them back to a known state each time.
class SteeringTest : public PlayTestWorld {
protected:
    SteeringTest() {
        WNDCLASSA cls{0, &quietProc, nullptr, 0, "Steering WndCls"};
        RegisterClassA(&cls);
        window = CreateWindowExA(0, "Steering WndCls", "steering", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
        gameWindow = window;
        launchHeld = 0;
        leftMouseHeld = rightMouseHeld = 0;
        fileDialogShown = 0;
        launchHeldAtLevelEnd = 0;
        gameSession.swapMouseButtons = 0;
    }
    ~SteeringTest() override {
        // The global handle is cleared first, so that it does not point at a destroyed window
        // during or after the teardown.
        gameWindow = nullptr;
        if (window != nullptr)
            DestroyWindow(window);
    }

    // Builds one mouse event at client x. The tests vary only x and the event, so y stays fixed at
    // half the window height of 480.
    static MouseState mouse(int x, int event) {
        MouseState m;
        m.x = x;
        m.y = 240;
        m.lastEvent = event;
        return m;
    }

    HWND window = nullptr;
};

} // namespace

TEST_F(SteeringTest, TheMouseMovesTheBatByItsDistanceFromTheCentre) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Bat* bat = addBat(200.6f);
    onPlayMouse(mouse(320, MOUSE_MOVE)); // at the centre: nothing
    EXPECT_EQ(bat->x, 200.6f);
    // 350 lies 30 right of the centre: 200.6 + 30 = 230.6, and the bat lands on 230. A real move
    // drops the fraction, while the zero move above left 200.6 as it was. prevX keeps the position
    // from before the move.
    onPlayMouse(mouse(350, MOUSE_MOVE));
    EXPECT_EQ(bat->x, 230.0f);
    EXPECT_EQ(bat->prevX, 200.6f);
    // A button event steers too. The offset of -720 would put the bat at -490; x is the bat's
    // centre, so the limit is the wall plus half a bat.
    onPlayMouse(mouse(-400, MOUSE_LEFT_DOWN)); // far left: kept in the field
    EXPECT_EQ(bat->x, WALL_LEFT + BAT_WIDTH / 2);

    // A finished level neither steers nor launches.
    gameSession.levelEndState = LEVEL_CLEARED;
    onPlayMouse(mouse(400, MOUSE_MOVE));
    EXPECT_EQ(bat->x, WALL_LEFT + BAT_WIDTH / 2);
    // Set by hand: the release below would normally clear it, so a value still at 1 shows that the
    // event was ignored.
    launchHeld = 1;
    onPlayMouse(mouse(320, MOUSE_LEFT_UP));
    EXPECT_EQ(launchHeld, 1);
}

TEST_F(SteeringTest, CrossingABallOrAnItemTouchesItBetweenFrames) {
    Bat* bat = addBat(200);
    Ball* ball = addBall(255, 55, 0, -260);
    GameObject* item = addItem(262, 50, 5);
    // The offset is 380 - 320 = 60. No frame is run in this test, so the catch and the bounce must
    // come from the mouse handler itself.
    onPlayMouse(mouse(380, MOUSE_MOVE)); // the bat jumps to 260
    EXPECT_EQ(bat->x, 260);
    EXPECT_EQ(item->dead, 1);
    EXPECT_EQ(gameSession.liveLevelRecord.itemCounts[5], 1);
    // World y points up: the ball came down at -260, and a positive speed means that it was sent
    // back up.
    EXPECT_GT(ball->vy, 0);
    EXPECT_EQ(gameSession.liveLevelRecord.batBounces, 1);
}

TEST_F(SteeringTest, WhileTheLevelOverTimerRunsTheBatIsUnclampedAndTouchesNothing) {
    Bat* bat = addBat(100);
    GameObject* item = addItem(40, 50, 5);
    gameSession.levelOverTimer = 1;
    // The offset of -70 takes the bat from 100 to 30. The item at 40 is now well within the bat's
    // reach, yet it must stay alive.
    onPlayMouse(mouse(250, MOUSE_MOVE));
    EXPECT_EQ(bat->x, 30);
    EXPECT_EQ(item->dead, 0);
}

TEST_F(SteeringTest, TheLaunchButtonFollowsTheSwapSetting) {
    addBat(320);
    onPlayMouse(mouse(320, MOUSE_LEFT_DOWN));
    EXPECT_EQ(leftMouseHeld, 1);
    EXPECT_EQ(launchHeld, 1);
    onPlayMouse(mouse(320, MOUSE_LEFT_UP));
    EXPECT_EQ(leftMouseHeld, 0);
    EXPECT_EQ(launchHeld, 0);

    // With the swap on, the right button launches and the left one must change nothing, neither by
    // its press here nor by its release while the right button is held.
    gameSession.swapMouseButtons = 1;
    onPlayMouse(mouse(320, MOUSE_LEFT_DOWN));
    EXPECT_EQ(launchHeld, 0);
    onPlayMouse(mouse(320, MOUSE_RIGHT_DOWN));
    EXPECT_EQ(rightMouseHeld, 1);
    EXPECT_EQ(launchHeld, 1);
    onPlayMouse(mouse(320, MOUSE_LEFT_UP));
    EXPECT_EQ(launchHeld, 1);
    onPlayMouse(mouse(320, MOUSE_RIGHT_UP));
    EXPECT_EQ(launchHeld, 0);
}

TEST_F(SteeringTest, AFileDialogSwallowsTheNextRelease) {
    addBat(320);
    // Stands for an editor drag in progress; -1 means that there is none.
    editorAnchorX = 3;
    fileDialogShown = 1;
    onPlayMouse(mouse(320, MOUSE_LEFT_DOWN));
    onPlayMouse(mouse(320, MOUSE_LEFT_UP));
    EXPECT_EQ(fileDialogShown, 0);
    EXPECT_EQ(launchHeld, 1);     // the release was swallowed
    EXPECT_EQ(editorAnchorX, -1); // every release ends an editor drag
    onPlayMouse(mouse(320, MOUSE_LEFT_UP));
    EXPECT_EQ(launchHeld, 0);
}

TEST_F(SteeringTest, TheJoystickSetsTheBatsSpeed) {
    // Without this hint SDL drops joystick input while no window of the program has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(attachVirtualJoystick(2, 4)) << SDL_GetError();
    Bat* bat = addBat(320);
    gameSession.joystickCaptured = 1;
    gameSession.joystickOn = 1;
    gameSession.joystickDeadZone = 10;
    gameSession.joystickSensitivity = 130;
    const float half = 32767;
    // Positions run from 0 to 65535 around 32767. The offset is scaled to -1..1, loses the 10
    // percent dead zone, and is divided by 0.9 so that full deflection still gives full speed: 400
    // * 1.3 = 520. An offset of 3000 is about 0.092, below 0.1, and gives zero.
    struct Case {
        int x;
        float expectVx;
    } cases[] = {
        {65535, (65535 / half - 1 - 0.1f) / 0.9f * 400 * 1.3f},
        {0, -520.0f},
        {32767 + 3000, 0.0f}, // inside the dead zone
    };
    for (const Case& c : cases) {
        // A stale speed, so that the dead zone case proves that zero is written and not merely
        // left alone.
        bat->vx = 77;
        EXPECT_TRUE(steerBatWithJoystick(c.x));
        EXPECT_NEAR(bat->vx, c.expectVx, 0.01f) << c.x;
    }

    // Through the capture's move messages.
    ASSERT_EQ(joySetCapture(window, JOYSTICKID1, 10, FALSE), JOYERR_NOERROR);
    // The lowest axis value arrives as position 0 in the message, hence the same -520 as in the
    // table.
    setVirtualJoystickAxis(0, -32768);
    // Longer than the 10 ms capture period, so that at least one move message is due.
    SDL_Delay(15);
    bool steered = false;
    MSG m;
    // Drains the whole queue but steers by the first move message only; its x is in the low word
    // of lParam.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == MM_JOY1MOVE && !steered)
            steered = steerBatWithJoystick(static_cast<int>(m.lParam & 0xFFFF));
    }
    EXPECT_TRUE(steered);
    EXPECT_NEAR(bat->vx, -520.0f, 0.01f);
    joyReleaseCapture(JOYSTICKID1);

    gameSession.joystickCaptured = 0;
    EXPECT_FALSE(steerBatWithJoystick(0));
    detachVirtualJoystick();
    // The capture flag is set again so that only the absent stick can cause the refusal. A real
    // stick on the machine would supply a range, hence the check of the count.
    gameSession.joystickCaptured = 1;
    if (SDL_NumJoysticks() == 0) {
        EXPECT_FALSE(steerBatWithJoystick(0)); // no stick: no range to steer by
    }
    gameSession.joystickCaptured = 0;
}

TEST_F(SteeringTest, DeletingAllObjectsClearsTheWorldPointers) {
    addBat(320);
    addBall(300, 200, 0, 100);
    EnergyTank* tank = new EnergyTank();
    // From here on the world list holds the tank, and the test does not delete it itself.
    insertObject(tank);
    redTank = tank;
    ASSERT_NE(findObjectOfKind(OBJ_BALL), nullptr);
    deleteAllObjects();
    EXPECT_EQ(worldHead, nullptr);
    EXPECT_EQ(worldBat, nullptr);
    EXPECT_EQ(redTank, nullptr);
    EXPECT_EQ(ballCount, 0);
    addItem(10, 10, 1);
    addItem(20, 10, 2);
    addBall(300, 200, 0, 100);
    // Only the items go; the ball, inserted after them, must survive.
    deleteAllItems();
    EXPECT_EQ(findObjectOfKind(OBJ_ITEM), nullptr);
    EXPECT_NE(findObjectOfKind(OBJ_BALL), nullptr);
}
