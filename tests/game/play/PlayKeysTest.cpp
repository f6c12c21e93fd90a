// The play screen's keys: the key-down table, the move keys' tie-break and stop, the edge
// jumps, the launch control, the retry after a lost level, the background blend cycle and the
// console switch, over the default and re-bound keys; and a launch key held as a level ends.
#include "LevelFlowTestWorld.h"
#include "PlayTestWorld.h"

#include "frontend/state/KeyBindings.h"
#include "frontend/state/MouseState.h"
#include "game/ball/NewBall.h"
#include "game/play/KeyDownTable.h"
#include "game/play/LevelEnd.h"
#include "game/play/PlayKeys.h"
#include "platform/Clock.h"
#include "platform/VirtualKeys.h"

#include <cstring>
#include <vector>

namespace {

// The default keys of actions 0..9 (launch, left, up, right, launch, jump left, jump right,
// fast, menu, retry).
const std::vector<int> DEFAULT_KEYS = {VK_RETURN, VK_LEFT, VK_UP,    VK_RIGHT,  VK_DOWN,
                                       VK_DELETE, VK_NEXT, VK_SHIFT, VK_ESCAPE, 'R'};

void bindKeys(const std::vector<int>& keys) {
    keyBindings.clearActions();
    for (int key : keys)
        keyBindings.addAction(String("action"), key, 0);
}

void press(int key) {
    onPlayKeyDown(key);
}
void release(int key) {
    onPlayKeyUp(key);
}
void tap(int key) {
    press(key);
    release(key);
}

class PlayKeysTest : public PlayTestWorld {
protected:
    PlayKeysTest() {
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        bindKeys(DEFAULT_KEYS);
        lastMoveKey = 0;
        launchHeld = 0;
        autoFireTimer = 0;
        retryRequested = 0;
        launchHeldAtLevelEnd = 0;
        gameSession.consoleOpen = 0;
        gameSession.backgroundMode = 0;
    }
    ~PlayKeysTest() override {
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        keyBindings.clearActions();
        gameSession.consoleOpen = 0;
        gameSession.backgroundMode = 0;
        playStarted = 0;
    }

    platform::SteppedClock clock;
};

TEST_F(PlayKeysTest, MoveKeysBreakTheTieAndStopTheBatOnlyWhenBothAreUp) {
    struct Binding {
        const char* name;
        int left;
        int right;
    };
    for (const Binding b : {Binding{"arrows", VK_LEFT, VK_RIGHT}, Binding{"letters", 'A', 'D'},
                            Binding{"left beyond the table", 300, VK_RIGHT}}) {
        SCOPED_TRACE(b.name);
        std::vector<int> keys = DEFAULT_KEYS;
        keys[ACTION_LEFT] = b.left;
        keys[ACTION_RIGHT] = b.right;
        bindKeys(keys);
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        Bat* bat = addBat(320);

        // The first press restarts the steering ramp; a repeat while held does not.
        clock.advance(1.0);
        press(b.left);
        EXPECT_EQ(lastMoveKey, b.left);
        EXPECT_LT(steerStopwatch.elapsed(), 0.5);
        clock.advance(1.0);
        press(b.left);
        // A code outside the table never reads as held, so each of its presses restarts.
        const bool tracked = b.left <= 255;
        EXPECT_EQ(steerStopwatch.elapsed() > 0.5, tracked);
        EXPECT_EQ(isKeyDown(b.left), tracked);

        // Holding left and then pressing right: right is the move key pressed last.
        press(b.right);
        EXPECT_EQ(lastMoveKey, b.right);
        EXPECT_TRUE(isKeyDown(b.right));

        // Releasing right while left is held leaves the bat moving.
        bat->vx = -120;
        bat->vy = 3;
        release(b.right);
        EXPECT_FALSE(isKeyDown(b.right));
        EXPECT_EQ(bat->vx, tracked ? -120 : 0);
        bat->vx = -120;
        release(b.left);
        EXPECT_EQ(bat->vx, 0);
        EXPECT_EQ(bat->vy, 0);
        GameTestWorld::clearWorld();
        worldBat = nullptr;
    }
}

TEST_F(PlayKeysTest, KeyCodesOutsideTheTableAreNeverRecorded) {
    uint8_t before[256];
    std::memcpy(before, keyDownTable, sizeof before);
    for (int key : {-1, 256, 1000, -70000}) {
        press(key);
        release(key);
    }
    EXPECT_EQ(std::memcmp(before, keyDownTable, sizeof before), 0);
    press(0);
    press(255);
    EXPECT_EQ(keyDownTable[0], 1);
    EXPECT_EQ(keyDownTable[255], 1);
    release(255);
    EXPECT_EQ(keyDownTable[255], 0);
}

TEST_F(PlayKeysTest, EdgeJumpsPutTheBatAgainstAWall) {
    struct Case {
        const char* name;
        int jumpLeft;
        int jumpRight;
    };
    for (const Case c : {Case{"default", VK_DELETE, VK_NEXT}, Case{"re-bound", 'Q', 'E'}}) {
        SCOPED_TRACE(c.name);
        std::vector<int> keys = DEFAULT_KEYS;
        keys[ACTION_JUMP_LEFT] = c.jumpLeft;
        keys[ACTION_JUMP_RIGHT] = c.jumpRight;
        bindKeys(keys);
        Bat* bat = addBat(320);
        bat->y = bat->prevY = 47;
        tap(c.jumpLeft);
        EXPECT_EQ(bat->x, WALL_LEFT + BAT_WIDTH / 2);
        EXPECT_EQ(bat->prevX, 320);
        EXPECT_EQ(bat->y, 47);
        tap(c.jumpRight);
        EXPECT_EQ(bat->x, WALL_RIGHT - BAT_WIDTH / 2);
        EXPECT_EQ(bat->prevX, WALL_LEFT + BAT_WIDTH / 2);

        // Not while paused, and the other key no longer jumps.
        gameSession.gamePaused = 1;
        tap(c.jumpLeft);
        EXPECT_EQ(bat->x, WALL_RIGHT - BAT_WIDTH / 2);
        gameSession.gamePaused = 0;
        if (c.jumpLeft != VK_DELETE) {
            tap(VK_DELETE);
            EXPECT_EQ(bat->x, WALL_RIGHT - BAT_WIDTH / 2);
        }
        GameTestWorld::clearWorld();
        worldBat = nullptr;
    }
    // Without a bat a jump does nothing.
    tap(VK_DELETE);
}

TEST_F(PlayKeysTest, LaunchKeysHoldAndTheirReleasePressesTheActionButton) {
    struct Case {
        const char* name;
        int key;
        int mode;
        bool paused;
        bool acts;
    };
    for (const Case c :
         {Case{"enter", VK_RETURN, MODE_PLAY, false, true}, Case{"down", VK_DOWN, MODE_PLAY, false, true},
          Case{"space", VK_SPACE, MODE_PLAY, false, true}, Case{"paused", VK_DOWN, MODE_PLAY, true, false},
          Case{"editor", VK_DOWN, MODE_EDITOR, false, false},
          Case{"not a launch key", 'X', MODE_PLAY, false, false}}) {
        SCOPED_TRACE(c.name);
        gameMode = c.mode;
        gameSession.gamePaused = c.paused ? 1 : 0;
        launchHeld = 0;
        playStarted = 0; // the action button's first use starts play with a click
        frontEnd.clear();
        press(c.key);
        EXPECT_EQ(launchHeld, c.acts ? 1 : 0);
        autoFireTimer = 0.15f;
        release(c.key);
        EXPECT_EQ(playStarted, c.acts ? 1 : 0);
        EXPECT_EQ(frontEnd.clicks.size(), c.acts ? 1u : 0u);
        EXPECT_EQ(launchHeld, 0);
        EXPECT_EQ(autoFireTimer, c.acts ? 0.0f : 0.15f);
    }
    gameMode = MODE_PLAY;
    gameSession.gamePaused = 0;

    // Re-bound: the second launch action's new key launches, its old one no longer does.
    std::vector<int> keys = DEFAULT_KEYS;
    keys[ACTION_LAUNCH] = 'L';
    bindKeys(keys);
    press(VK_DOWN);
    EXPECT_EQ(launchHeld, 0);
    press('L');
    EXPECT_EQ(launchHeld, 1);
}

TEST_F(PlayKeysTest, RetryOnlyAfterALostLevel) {
    struct Case {
        const char* name;
        int endState;
        float overTimer;
        bool paused;
        int key;
        bool retries;
    };
    for (const Case c : {Case{"lost", LEVEL_LOST, 0.5f, false, 'R', true},
                         Case{"lost this frame", LEVEL_LOST, 0.0f, false, 'R', false},
                         Case{"cleared", LEVEL_CLEARED, 0.5f, false, 'R', false},
                         Case{"running", LEVEL_RUNNING, 0.0f, false, 'R', false},
                         Case{"paused", LEVEL_LOST, 0.5f, true, 'R', false},
                         Case{"another key", LEVEL_LOST, 0.5f, false, 'T', false}}) {
        SCOPED_TRACE(c.name);
        retryRequested = 0;
        gameSession.levelEndState = c.endState;
        gameSession.levelOverTimer = c.overTimer;
        gameSession.gamePaused = c.paused ? 1 : 0;
        tap(c.key);
        EXPECT_EQ(retryRequested, c.retries ? 1 : 0);
    }
    gameSession.levelEndState = LEVEL_RUNNING;
    gameSession.levelOverTimer = 0;
    gameSession.gamePaused = 0;
}

TEST_F(PlayKeysTest, F7StepsTheBackgroundBlendMode) {
    for (const auto& [from, to] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 3}, {3, 4}, {4, 0}, {2, 0}, {9, 0}}) {
        gameSession.backgroundMode = from;
        tap(VK_F7);
        EXPECT_EQ(gameSession.backgroundMode, to) << from;
    }
}

TEST_F(PlayKeysTest, CtrlShiftF12SwitchesTheConsoleInEveryMode) {
    const auto chord = [](std::vector<int> held) {
        for (int k : held)
            press(k);
        tap(VK_F12);
        for (int k : held)
            release(k);
    };
    chord({VK_F12});
    chord({VK_CONTROL});
    chord({VK_SHIFT});
    EXPECT_EQ(gameSession.consoleOpen, 0);
    for (int mode : {MODE_PLAY, MODE_EDITOR, MODE_MENU, MODE_ENDING}) {
        gameMode = mode;
        chord({VK_CONTROL, VK_SHIFT});
        EXPECT_EQ(gameSession.consoleOpen, 1) << mode;
        chord({VK_SHIFT, VK_CONTROL});
        EXPECT_EQ(gameSession.consoleOpen, 0) << mode;
    }
    gameMode = MODE_PLAY;
}

// A launch key held as the level ends: its release is swallowed, as the mouse's is, so that
// neither the level-done screen is skipped nor the next click lost.
using flowtest::LevelFlowTest;

TEST_F(LevelFlowTest, ALaunchKeyHeldAsTheLevelEndsIsSwallowedOnce) {
    bindKeys(DEFAULT_KEYS);
    std::memset(keyDownTable, 0, sizeof keyDownTable);
    launchHeldAtLevelEnd = 0;
    launchHeld = 0;
    ASSERT_TRUE(loadLevelNow());
    startPlay();
    platform::SteppedClock clock;
    press(VK_DOWN); // held while the last brick goes
    deleteObjectsOfKind(OBJ_BRICK, false);
    stepFrame(clock);
    ASSERT_EQ(gameSession.levelEndState, LEVEL_CLEARED);
    ASSERT_EQ(launchHeldAtLevelEnd, 1);
    stepFrame(clock);

    release(VK_DOWN);
    EXPECT_EQ(launchHeldAtLevelEnd, 0);
    EXPECT_EQ(launchHeld, 0);
    EXPECT_EQ(levelLoadState, LOAD_IDLE) << "the held key skipped the level-done screen";

    // The next release is the go-ahead.
    tap(VK_DOWN);
    EXPECT_EQ(levelLoadState, LOAD_REQUESTED);
    levelLoadState = LOAD_IDLE;
}

TEST_F(LevelFlowTest, AKeyPressedAfterTheLevelEndedLeavesTheMouseItsSwallowedRelease) {
    bindKeys(DEFAULT_KEYS);
    std::memset(keyDownTable, 0, sizeof keyDownTable);
    launchHeldAtLevelEnd = 0;
    launchHeld = 0;
    ASSERT_TRUE(loadLevelNow());
    startPlay();
    platform::SteppedClock clock;
    rightMouseHeld = 1; // held while the last brick goes
    deleteObjectsOfKind(OBJ_BRICK, false);
    stepFrame(clock);
    ASSERT_EQ(launchHeldAtLevelEnd, 1);
    stepFrame(clock);

    // A launch key pressed on the level-done screen is the go-ahead; the mouse's release is
    // still the one swallowed.
    tap(VK_SPACE);
    EXPECT_EQ(levelLoadState, LOAD_REQUESTED);
    EXPECT_EQ(launchHeldAtLevelEnd, 1);
    levelLoadState = LOAD_IDLE;
    rightMouseHeld = 0;
    launchHeldAtLevelEnd = 0;
}

} // namespace
