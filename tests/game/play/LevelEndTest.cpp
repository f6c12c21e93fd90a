// The level end: the cleared level's bonuses, refunds and stored result, the replay question,
// game over, leaving play and ending the package, the clean-up on the way out, and a whole
// two-level package played through the play step.
#include "LevelFlowTestWorld.h"

#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/HudImages.h"
#include "game/bricks/LevelContainer.h"
#include "game/ball/NewBall.h"
#include "graphics/TextStyle.h"
#include "platform/Clock.h"
#include "platform/Net.h"
#include "web/StatsSubmission.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using flowtest::LevelFlowTest;

void setTanks(float red, float blue) {
    redTank->level = redTank->shownLevel = red;
    blueTank->level = blueTank->shownLevel = blue;
}

TEST_F(LevelFlowTest, ClearedLevelPaysTheBonusTable) {
    struct Case {
        const char* name;
        uint32_t tenths;
        int balls; // bought balls in play
        int ballLost;
        int caught500;
        int points;
    };
    const Case cases[] = {
        // 95 s: time (180 - 95) * 5 = 425, no loss 2 * 95 = 190, silver 200.
        {"95 s, two balls", 950, 2, 0, 0, 425 + 190 + 200},
        {"95 s, a ball lost", 950, 2, 1, 0, 425 + 200},
        {"95 s with a 500 item: gold", 950, 1, 0, 1, 425 + 95 + 300},
        // Exactly 180 s: no time bonus, gold impossible, silver only with the item.
        {"180 s", 1800, 1, 0, 0, 180},
        {"180 s with a 500 item", 1800, 1, 0, 1, 180 + 200},
        {"200 s, no ball in play", 2000, 0, 0, 0, 0},
        {"179.9 s counts as 179", 1799, 0, 1, 0, 5 + 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pkg().nextLevel = 0;
        pkg().levelRecords.clear();
        ASSERT_TRUE(loadLevelNow());
        setTanks(50, 50);
        gameSession.ballLost = c.ballLost;
        gameSession.liveLevelRecord.levelTimeTenths = c.tenths;
        gameSession.liveLevelRecord.itemCounts[ITEM_POINTS_500] = static_cast<uint16_t>(c.caught500);
        for (int i = 0; i < c.balls; ++i)
            putBallInPlay(300 + 20.0f * i, 200, 0, 100);
        worldScore->totalScore = 1000;
        worldScore->levelScore = 100;

        updateLevelEnd(0.02f, 0);
        EXPECT_EQ(worldScore->levelScore, 100 + c.points);
        EXPECT_EQ(gameSession.levelEndState, LEVEL_CLEARED);
        EXPECT_EQ(gameSession.levelCleared, 1);
        EXPECT_FLOAT_EQ(gameSession.levelOverTimer, 0.02f);
        EXPECT_EQ(gameSession.ballLost, 0);
        EXPECT_EQ(countKind(OBJ_BALL), 0);
        EXPECT_EQ(countKind(OBJ_BRICK), 0);
        EXPECT_TRUE(cursorVisible);

        // Stored in the package: the record, the carried score and tanks, the next level.
        PackageRecord& p = pkg();
        EXPECT_EQ(p.nextLevel, 1);
        ASSERT_GE(p.levelRecords.count, 1);
        EXPECT_EQ(p.levelRecords.at(0)->levelScore, static_cast<uint32_t>(100 + c.points));
        EXPECT_EQ(p.levelRecords.at(0)->levelTimeTenths, c.tenths);
        EXPECT_EQ(p.totalScore, static_cast<uint32_t>(1000 + c.points));
        // Each bought ball gives its cost back to both tanks; multiball copies alone give one.
        const int refunds = c.balls;
        EXPECT_EQ(p.redTank, 50 + 20 * refunds);
        EXPECT_EQ(p.blueTank, 50 + 20 * refunds);

        // The once-only work runs once.
        updateLevelEnd(0.02f, 0);
        EXPECT_EQ(worldScore->levelScore, 100 + c.points);
        EXPECT_EQ(pkg().nextLevel, 1);
        EXPECT_FLOAT_EQ(gameSession.levelOverTimer, 0.04f);
    }
}

TEST_F(LevelFlowTest, RefundsAtFullTanksAndForMultiballCopies) {
    ASSERT_TRUE(loadLevelNow());
    gameSession.ballLost = 1;
    gameSession.liveLevelRecord.levelTimeTenths = 3000;
    setTanks(100, 100);
    putBallInPlay(300, 200, 0, 100);
    putBallInPlay(320, 200, 0, 100);
    updateLevelEnd(0.01f, 0);
    // Both tanks full: each bought ball pays 500 points instead.
    EXPECT_EQ(worldScore->levelScore, 1000);
    EXPECT_EQ(pkg().levelRecords.at(0)->fullTankBonuses, 2);
    // The record's scores are taken before the refunds; the carried total has them.
    EXPECT_EQ(pkg().levelRecords.at(0)->levelScore, 0u);
    EXPECT_EQ(pkg().totalScore, 1000u);

    pkg().nextLevel = 0;
    ASSERT_TRUE(loadLevelNow());
    gameSession.ballLost = 1;
    gameSession.liveLevelRecord.levelTimeTenths = 3000;
    setTanks(95, 40);
    Ball* copy = putBallInPlay(300, 200, 0, 100);
    copy->paid = 0;
    putBallInPlay(320, 200, 0, 100)->paid = 0;
    updateLevelEnd(0.01f, 0);
    // One refund for the copies; 95 + 20 would pass 100 and is ignored.
    EXPECT_EQ(worldScore->levelScore, 0);
    EXPECT_EQ(pkg().redTank, 95);
    EXPECT_EQ(pkg().blueTank, 60);
}

TEST_F(LevelFlowTest, ZorpModeCountsDownAndClearsTheMeters) {
    pkg().meterState[0] = 5;
    pkg().meterState[5] = 1;
    ASSERT_TRUE(loadLevelNow());
    updateLevelEnd(0.01f, 0);
    EXPECT_EQ(gameSession.ZorpMode, 0);
    EXPECT_EQ(gameSession.powerMeters[0], 0);
    EXPECT_EQ(pkg().meterState[0], 0);
}

TEST_F(LevelFlowTest, ReplayResultReplacesTheStoredOneOnlyWhenThePlayerAgrees) {
    struct Case {
        uint32_t score, tenths;
        int answer;
        int question;
        bool replaced;
    };
    const Case cases[] = {
        {9000, 2000, IDYES, 430, true}, // better score
        {100, 900, IDNO, 431, false},   // lower score, shorter time
        {100, 2000, IDYES, 432, true},  // neither better
    };
    for (const Case& c : cases) {
        PackageRecord& p = pkg();
        p.nextLevel = 1;
        ASSERT_TRUE(p.levelRecords.setSize(1, false));
        LevelRecord& stored = *p.levelRecords.at(0);
        stored.reset();
        stored.levelScore = 5000;
        stored.levelTimeTenths = 1000;
        gameSession.replayLevelIndex = 0;
        ASSERT_TRUE(loadLevelNow());
        questions.clear();
        answer = c.answer;
        worldScore->levelScore = static_cast<int>(c.score);
        gameSession.liveLevelRecord.levelTimeTenths = c.tenths;
        // Only the score and time decide; keep the bonuses out of the comparison.
        gameSession.ballLost = 1;
        const uint32_t shownScore =
            c.score + (c.tenths / 10 < 180 ? (180 - c.tenths / 10) * 5 : 0) + (c.tenths / 10 < 180 ? 200 : 0);
        updateLevelEnd(0.01f, 0);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, "text " + std::to_string(c.question));
        EXPECT_EQ(questions[0].caption, "text 433");
        EXPECT_EQ(questions[0].style & MB_YESNO, MB_YESNO);
        EXPECT_EQ(gameSession.gamePaused, 0);
        EXPECT_EQ(pkg().levelRecords.at(0)->levelScore, c.replaced ? shownScore : 5000u);
        EXPECT_EQ(pkg().nextLevel, 1); // a replay never moves the package on
        gameSession.replayLevelIndex = -1;
    }
}

TEST_F(LevelFlowTest, LastBallLostWithATankBelowTheCostEndsTheGame) {
    ASSERT_TRUE(loadLevelNow());
    setTanks(30, 19);
    Ball* ball = putBallInPlay(300, 200, 0, 100);
    updateLevelEnd(0.01f, 2);
    EXPECT_EQ(gameSession.levelEndState, LEVEL_RUNNING);
    deleteObject(ball);
    frontEnd.clear();
    updateLevelEnd(0.01f, 2);
    EXPECT_EQ(gameSession.levelEndState, LEVEL_LOST);
    EXPECT_FLOAT_EQ(gameSession.levelOverTimer, 0.01f);
    EXPECT_EQ(countKind(OBJ_BRICK), 2); // the bricks stay
    EXPECT_TRUE(cursorVisible);
    EXPECT_EQ(pkg().nextLevel, 0);
    updateLevelEnd(0.01f, 2);
    EXPECT_FLOAT_EQ(gameSession.levelOverTimer, 0.02f);
    // Both lines every frame, the second with the ball cost; the sound on the first only.
    const auto* over = frontEnd.findText("text 434");
    const auto* cost = frontEnd.findText("cost 20");
    ASSERT_NE(over, nullptr);
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(over->font, 0);
    EXPECT_EQ(over->bottom, 150);
    EXPECT_EQ(cost->font, 1);
    EXPECT_EQ(cost->bottom, 120);
    EXPECT_EQ(frontEnd.texts.size(), 4u);
    EXPECT_EQ(frontEnd.soundNames(), std::vector<std::string>{"GAMEOVER.WAV"});

    // Both tanks able to pay: no game over without a ball.
    pkg().nextLevel = 0;
    ASSERT_TRUE(loadLevelNow());
    setTanks(20, 20);
    updateLevelEnd(0.01f, 2);
    EXPECT_EQ(gameSession.levelEndState, LEVEL_RUNNING);
}

TEST_F(LevelFlowTest, LeavingPlayEmptiesTheWorldAndClearsEveryPointer) {
    ASSERT_TRUE(loadLevelNow());
    putBallInPlay(300, 200, 0, 100);
    newBall = putBallInPlay(320, 140, 0, 0);
    gameSession.replayLevelIndex = 0;
    gameSession.consoleLevelLoaded = 1;
    ASSERT_NE(hudImages.ledOn, nullptr);
    leaveGame();
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(worldHead, nullptr);
    EXPECT_EQ(newBall, nullptr);
    EXPECT_EQ(worldBat, nullptr);
    EXPECT_EQ(redTank, nullptr);
    EXPECT_EQ(blueTank, nullptr);
    EXPECT_EQ(worldScore, nullptr);
    EXPECT_EQ(worldSaucer, nullptr);
    EXPECT_EQ(levelContainer, nullptr);
    EXPECT_EQ(liquidLeft, nullptr);
    EXPECT_EQ(liquidRight, nullptr);
    EXPECT_EQ(hudImages.ledOn, nullptr);
    EXPECT_EQ(hudImages.badItemHighlight, nullptr);
    EXPECT_EQ(ballCount, 0);
    EXPECT_EQ(gameSession.replayLevelIndex, -1);
    EXPECT_EQ(gameSession.consoleLevelLoaded, 0);
    EXPECT_TRUE(cursorVisible);
}

TEST_F(LevelFlowTest, EndGameFinishesThePackage) {
    PackageRecord& p = pkg();
    p.nextLevel = 1;
    ASSERT_TRUE(loadLevelNow());
    updateLevelEnd(0.01f, 0);
    EXPECT_EQ(pkg().nextLevel, 2);
    endGame();
    EXPECT_EQ(pkg().nextLevel, 1); // lowered to the last level
    EXPECT_EQ(pkg().timesCompleted, 1);
    EXPECT_EQ(gameMode, MODE_ENDING);
    EXPECT_EQ(worldHead, nullptr);
    EXPECT_EQ(worldBat, nullptr);
}

TEST_F(LevelFlowTest, EnteringTheEndingChangesNoRecord) {
    ASSERT_TRUE(loadLevelNow());
    const uint16_t next = pkg().nextLevel;
    const uint16_t completed = pkg().timesCompleted;
    enterEnding();
    EXPECT_EQ(gameMode, MODE_ENDING);
    EXPECT_EQ(worldHead, nullptr);
    EXPECT_EQ(worldBat, nullptr);
    EXPECT_EQ(levelContainer, nullptr);
    EXPECT_EQ(pkg().nextLevel, next);
    EXPECT_EQ(pkg().timesCompleted, completed);
}

TEST_F(LevelFlowTest, ARequestedLoadWithPlayAfterItStartsPlayAtOnce) {
    platform::SteppedClock clock;
    gameMode = MODE_PLAY;
    startPlayAfterLoad = 1;
    requestLevelLoad();
    EXPECT_FALSE(runLevelLoad()) << "the frame of the loading text";
    EXPECT_EQ(levelLoadState, LOAD_NOW);
    EXPECT_TRUE(runLevelLoad());
    EXPECT_EQ(levelLoadState, LOAD_IDLE);
    EXPECT_EQ(startPlayAfterLoad, 0);
    EXPECT_EQ(playStarted, 1);
    EXPECT_EQ(countRequiredBricks(), 2);
    EXPECT_TRUE(runLevelLoad()) << "nothing to load";

    // A load that fails leaves play and forgets the start it was asked for.
    std::filesystem::remove(std::filesystem::current_path() / "levels/Flow/a.lvl");
    startPlayAfterLoad = 1;
    requestLevelLoad();
    runLevelLoad();
    EXPECT_FALSE(runLevelLoad());
    EXPECT_EQ(startPlayAfterLoad, 0);
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(frontEnd.screens, std::vector<std::string>{"title"});
}

TEST_F(LevelFlowTest, ContinueAfterAClearedLevel) {
    // Not cleared yet, or cleared but not over: nothing happens.
    ASSERT_TRUE(loadLevelNow());
    EXPECT_FALSE(continueAfterClearedLevel());
    updateLevelEnd(0.01f, 0);
    ASSERT_GT(gameSession.levelOverTimer, 0);
    EXPECT_TRUE(continueAfterClearedLevel());
    EXPECT_EQ(levelLoadState, LOAD_REQUESTED);
    EXPECT_EQ(gameSession.levelOverTimer, 0);
    levelLoadState = LOAD_IDLE;

    // After the last level the package is finished and the world deleted.
    ASSERT_TRUE(loadLevelNow());
    updateLevelEnd(0.01f, 0);
    ASSERT_EQ(pkg().nextLevel, 2);
    EXPECT_TRUE(continueAfterClearedLevel());
    EXPECT_EQ(levelLoadState, LOAD_IDLE);
    EXPECT_EQ(pkg().timesCompleted, 1);
    EXPECT_EQ(worldHead, nullptr);

    // A replay goes back to the title.
    gameSession.replayLevelIndex = 0;
    ASSERT_TRUE(loadLevelNow());
    answer = IDNO;
    updateLevelEnd(0.01f, 0);
    EXPECT_TRUE(continueAfterClearedLevel());
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(gameSession.replayLevelIndex, -1);
}

TEST_F(LevelFlowTest, FailedSaveAndSubmissionStartAreLogged) {
    ASSERT_TRUE(loadLevelNow());
    gameSession.currentPlayerName = String("no/file");
    gameSession.autoSubmitStats = 1;
    platform::setOnlineOverride(false);
    updateLevelEnd(0.01f, 0);
    platform::setOnlineOverride(std::nullopt);
    const std::string log = logText();
    EXPECT_NE(log.find("Failed to save player no/file\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Statistics submission not started\n"), std::string::npos) << log;
    // The result stays in memory for the next save.
    EXPECT_EQ(pkg().nextLevel, 1);
}

TEST_F(LevelFlowTest, ClearSubmissionsAndArcsEmptiesTheQueue) {
    statsQueue.clear();
    clearSubmissionsAndArcs();
    EXPECT_EQ(statsQueue.count, 0);
    EXPECT_EQ(statsQueue.capacity, 0);
    EXPECT_EQ(statsThread.load(), nullptr);
}

TEST_F(LevelFlowTest, LevelTitleShowsOnlyAfterTheFirstLevelBeforeABall) {
    using Text = testsupport::RecordingFrontEnd::Text;
    // The first level of the package: no title, but the level clock runs.
    ASSERT_TRUE(loadLevelNow());
    updateLevelEnd(0.5f, 2);
    EXPECT_FLOAT_EQ(gameSession.levelClock, 0.5f);
    EXPECT_FALSE(frontEnd.drew("text 443"));

    // The second level: the title and the level's file name until a ball is in play.
    pkg().nextLevel = 1;
    ASSERT_TRUE(loadLevelNow());
    frontEnd.clear();
    updateLevelEnd(0.5f, 1);
    const Text* title = frontEnd.findText("text 443");
    const Text* name = frontEnd.findText("b");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(title->font, 1);
    EXPECT_EQ(title->bottom, 170);
    EXPECT_EQ(title->x, 320);
    EXPECT_EQ(title->flags, TEXT_CENTRE);
    EXPECT_EQ(name->font, 0);
    EXPECT_EQ(name->bottom, 140);
    frontEnd.clear();
    Ball* ball = putBallInPlay(300, 200, 0, 100);
    updateLevelEnd(0.5f, 1);
    EXPECT_TRUE(frontEnd.texts.empty());
    deleteObject(ball);

    // Only in the level's first ten seconds.
    updateLevelEnd(9.0f, 1);
    frontEnd.clear();
    updateLevelEnd(0.5f, 1);
    EXPECT_TRUE(frontEnd.texts.empty()) << "level clock " << gameSession.levelClock;
}

TEST_F(LevelFlowTest, AClearedLevelShowsItsTextsAndSoundsOnce) {
    using Text = testsupport::RecordingFrontEnd::Text;
    ASSERT_TRUE(loadLevelNow());
    setTanks(50, 50);
    putBallInPlay(300, 200, 0, 100);
    frontEnd.clear();
    updateLevelEnd(0.01f, 0);
    updateLevelEnd(0.01f, 0);
    // Every frame: the done line, the level line and the go-ahead hint.
    for (const auto& [text, font, bottom] :
         {std::tuple{"text 422", 1, 320}, std::tuple{"text 421", 1, 300}, std::tuple{"text 424", 0, 350}}) {
        SCOPED_TRACE(text);
        int shown = 0;
        for (const Text& t : frontEnd.texts) {
            if (t.text == text) {
                ++shown;
                EXPECT_EQ(t.font, font);
                EXPECT_EQ(t.bottom, bottom);
                EXPECT_EQ(t.x, 320);
            }
        }
        EXPECT_EQ(shown, 2);
    }
    EXPECT_FALSE(frontEnd.drew("text 423"));
    // The once-only work: the fanfare and the refund of the ball in play.
    EXPECT_EQ(frontEnd.playCount("leveldone.wav"), 1);
    EXPECT_EQ(frontEnd.findSound("leveldone.wav")->pan, 0);
    EXPECT_EQ(frontEnd.playCount("liquidflow.wav"), 1);

    // A level loaded from the console says so instead, and pays nothing.
    pkg().nextLevel = 0;
    ASSERT_TRUE(loadLevelNow());
    gameSession.consoleLevelLoaded = 1;
    frontEnd.clear();
    updateLevelEnd(0.01f, 0);
    EXPECT_TRUE(frontEnd.drew("text 423"));
    EXPECT_TRUE(frontEnd.drew("text 424"));
    EXPECT_FALSE(frontEnd.drew("text 422"));
    EXPECT_EQ(frontEnd.playCount("leveldone.wav"), 1);
    gameSession.consoleLevelLoaded = 0;
}

// The level after a cleared one cannot be loaded (missing, or not a level file): the frame
// that tried ends there, so nothing is taken for a cleared level of the empty world. The saved
// game stays as the cleared level left it, and play is back on the title screen.
TEST_F(LevelFlowTest, FailedLoadOfTheNextLevelKeepsTheSavedGame) {
    struct Case {
        const char* name;
        bool missing;
        bool errorBox;
    };
    for (const Case c : {Case{"missing file", true, false}, Case{"wrong magic", false, true}}) {
        SCOPED_TRACE(c.name);
        pkg().nextLevel = 0;
        pkg().levelRecords.clear();
        writeLevel("b.lvl", {{320, 350, 2}});
        const std::filesystem::path second = std::filesystem::current_path() / "levels/Flow/b.lvl";
        if (c.missing) {
            std::filesystem::remove(second);
        } else {
            leveltest::RawLevel wrong;
            wrong.magic = 0x4381;
            wrong.placements = {{320, 350, 2}};
            writeFile("levels/Flow/b.lvl", leveltest::levelBytes(wrong));
        }
        gameMode = MODE_PLAY;
        ASSERT_TRUE(loadLevelNow());
        platform::SteppedClock clock;
        const auto frame = [&clock] {
            clock.advance(0.01);
            runGameFrame();
        };
        // The first level cleared through the play step: its result is stored and saved.
        deleteObjectsOfKind(OBJ_BRICK, false);
        frame();
        ASSERT_EQ(gameSession.levelEndState, LEVEL_CLEARED);
        ASSERT_EQ(pkg().nextLevel, 1);
        const std::filesystem::path save = platform::toNativePath(savedGamePath(String("Tester")).cStr());
        const std::string saved = testsupport::readFileBytes(save);
        ASSERT_FALSE(saved.empty());

        // The go-ahead: the loading text, then the load that fails.
        questions.clear();
        frontEnd.clear();
        ASSERT_TRUE(continueAfterClearedLevel());
        frame();
        EXPECT_TRUE(frontEnd.drew("text 240"));
        EXPECT_EQ(levelLoadState, LOAD_NOW);
        frame();
        frame();

        EXPECT_TRUE(testsupport::readFileBytes(save) == saved) << "the saved game changed";
        EXPECT_EQ(pkg().nextLevel, 1);
        EXPECT_EQ(pkg().levelRecords.count, 1);
        EXPECT_EQ(frontEnd.screens, (std::vector<std::string>{"title"}));
        EXPECT_EQ(gameMode, MODE_MENU);
        EXPECT_EQ(worldHead, nullptr);
        EXPECT_EQ(levelLoadState, LOAD_IDLE);
        EXPECT_FALSE(frontEnd.played("leveldone.wav"));
        EXPECT_NE(logText().find("Failed to load level b.lvl\n"), std::string::npos) << logText();
        if (c.errorBox) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0].text, "text 338");
            EXPECT_EQ(questions[0].caption, "text 339");
        } else {
            EXPECT_TRUE(questions.empty());
        }
    }
}

// The whole package through the play step: level 0 is played to its end with the ball put in
// play by the test and a bat that follows the ball, then the continue loads level 1.
TEST_F(LevelFlowTest, PlaysLevelZeroToItsEndAndContinuesIntoLevelOne) {
    gameSession.starField = 0;
    gameSession.profile.hintsSeen[8] = 1;
    gameSession.profile.hintsSeen[10] = 1;
    platform::SteppedClock clock;
    ASSERT_TRUE(loadLevelNow());
    ASSERT_EQ(countRequiredBricks(), 2);

    const auto frame = [&clock] {
        clock.advance(0.01);
        runGameFrame();
    };
    // The intro: the bricks pop in and play starts.
    for (int i = 0; i < 600 && !playStarted; ++i)
        frame();
    ASSERT_EQ(playStarted, 1);

    // One ball at a time, served from above the bat; the bat stays under the lowest ball.
    for (int i = 0; i < 60000 && countRequiredBricks() > 0; ++i) {
        if (gameSession.levelEndState == LEVEL_RUNNING) {
            ASSERT_TRUE(serveAndFollow());
        }
        frame();
    }
    ASSERT_EQ(countRequiredBricks(), 0);
    frame();
    EXPECT_EQ(gameSession.levelEndState, LEVEL_CLEARED);
    EXPECT_EQ(pkg().nextLevel, 1);
    ASSERT_GE(pkg().levelRecords.count, 1);
    EXPECT_GT(pkg().levelRecords.at(0)->brickHits, 0);
    EXPECT_GT(gameSession.levelOverTimer, 0);

    // The go-ahead: the next level loads over two frames.
    ASSERT_TRUE(continueAfterClearedLevel());
    frame();
    EXPECT_EQ(levelLoadState, LOAD_NOW);
    frame();
    EXPECT_EQ(levelLoadState, LOAD_IDLE);
    EXPECT_EQ(gameSession.levelEndState, LEVEL_RUNNING);
    EXPECT_EQ(gameSession.levelFileName, "b");
    EXPECT_EQ(countRequiredBricks(), 1);
    EXPECT_NE(worldBat, nullptr);
    EXPECT_EQ(pkg().levelRecords.count, 2);
    EXPECT_EQ(gameSession.profile.levelsStarted, 2);
}

} // namespace
