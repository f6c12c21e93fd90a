// The action button after a level has ended, on a two-level package: a cleared console level
// or replay leaves play, a cleared level with one after it loads that one, the last one ends
// the package; a game over with bricks left leaves play.
#include "LevelFlowTestWorld.h"

#include "game/ball/NewBall.h"
#include "game/ball/Steering.h"

#include <string>
#include <vector>

namespace {

class NewBallContinueTest : public flowtest::LevelFlowTest {};

TEST_F(NewBallContinueTest, TheActionButtonContinuesAfterAClearedLevel) {
    struct Case {
        const char* name;
        int consoleLevel;
        int replayIndex;
        int nextLevel;
        int mode;
        int loadState;
        int completed;
    } cases[] = {
        {"a console level", 1, -1, 0, MODE_MENU, LOAD_IDLE, 0},
        {"a replay", 0, 0, 1, MODE_MENU, LOAD_IDLE, 0},
        {"a level follows", 0, -1, 0, MODE_PLAY, LOAD_REQUESTED, 0},
        {"the last level", 0, -1, 1, MODE_ENDING, LOAD_IDLE, 1},
    };
    answer = IDNO; // the replay's result is not kept
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession& s = gameSession;
        gameMode = MODE_PLAY;
        levelLoadState = LOAD_IDLE;
        pkg().nextLevel = static_cast<uint16_t>(c.nextLevel);
        pkg().timesCompleted = 0;
        s.consoleLevelLoaded = c.consoleLevel;
        s.replayLevelIndex = c.replayIndex;
        ASSERT_TRUE(loadLevelNow());
        playStarted = 1;
        deleteObjectsOfKind(OBJ_BRICK, false);
        updateLevelEnd(0.01f, 0);
        ASSERT_GT(s.levelOverTimer, 0);
        frontEnd.clear();

        onActionButton();
        EXPECT_EQ(s.levelOverTimer, 0);
        EXPECT_EQ(gameMode, c.mode);
        EXPECT_EQ(levelLoadState, c.loadState);
        EXPECT_EQ(pkg().timesCompleted, c.completed);
        EXPECT_EQ(frontEnd.screens,
                  c.mode == MODE_MENU ? std::vector<std::string>{"title"} : std::vector<std::string>{});
        EXPECT_EQ(s.consoleLevelLoaded, 0);
        EXPECT_EQ(s.replayLevelIndex, -1);
    }
}

TEST_F(NewBallContinueTest, TheActionButtonAtAGameOverLeavesPlay) {
    GameSession& s = gameSession;
    gameMode = MODE_PLAY;
    ASSERT_TRUE(loadLevelNow());
    playStarted = 1;

    // The level still running with nothing cleared: the button asks for a ball instead.
    actionTimer = 5;
    onActionButton();
    EXPECT_EQ(gameMode, MODE_PLAY);
    EXPECT_EQ(newBallState, NEWBALL_CREATE);
    newBallState = NEWBALL_IDLE;

    s.levelOverTimer = 2;
    onActionButton();
    EXPECT_EQ(s.levelOverTimer, 0);
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(worldHead, nullptr);
    EXPECT_EQ(frontEnd.screens, std::vector<std::string>{"title"});
}

} // namespace
