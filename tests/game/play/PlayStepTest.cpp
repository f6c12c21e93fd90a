// The per-frame play step with a stepped clock: the frame time and the time scale, pausing and
// resuming, the level timers, the saucer and multiball timers, key steering, auto-fire, ZorpMode,
// the shown level, level loading over two frames and the retry.
#include "GameTestWorld.h"

#include "framework/CrtRandom.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/bricks/CurrentLevelIndex.h"
#include "game/hud/FlyingSaucer.h"
#include "game/play/GameMode.h"
#include "game/play/KeyDownTable.h"
#include "game/play/PlayKeys.h"
#include "game/play/PlayStep.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/world/WorldList.h"
#include "graphics/ScreenBitmaps.h"
#include "platform/Clock.h"
#include "platform/VirtualKeys.h"
#include "frontend/state/LanguageTable.h"
#include "graphics/TextStyle.h"
#include "support/RecordingFrontEnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Twice the 0.01 s that a reset frame advances, so a recorded step shows which of the two kinds of
// frame ran.
constexpr float FRAME = 0.02f;

// Records the time step of every update and counts its draws.
class Probe : public GameObject {
public:
    // A paused frame still records a step of 0, while a loading frame or another game mode records
    // nothing. The tests rely on that difference: an empty vector means that the objects were not
    // updated at all.
    void update(float dt) override { steps.push_back(dt); }
    void draw(int) override { ++draws; }
    std::vector<float> steps;
    int draws = 0;
};

// Fixture for single play frames. The game state lives in globals, so the constructor sets what
// the frames read, and each test then changes a few values and steps the clock by hand. The probe
// in the world reports what time step reached the objects.
class PlayStepTest : public ::testing::Test {
protected:
    PlayStepTest() {
        GameSession& s = gameSession;
        s.gameSpeedPercent = 100;
        s.gamePaused = 0;
        s.swapMouseButtons = 0;
        s.resumeCountdown = 0;
        s.levelOverTimer = 0;
        s.consoleLevelLoaded = 0;
        s.replayLevelIndex = -1;
        s.levelCleared = 0;
        s.ZorpMode = 0;
        s.keyboardBatSpeed = 1.0f;
        s.keyboardRampTime = 0.15f;
        s.liveLevelRecord.reset();
        // A key left down by another test would steer the bat or change the time scale.
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        keyBindings.clearActions();
        // The position in this list is the action number: VK_UP is action 2 and VK_SHIFT action 7.
        // Tests re-bind keys by these positions, so the order must stay.
        const int defaults[] = {VK_RETURN, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DELETE, VK_NEXT, VK_SHIFT};
        for (int key : defaults)
            keyBindings.addAction(String("action"), key, 0);
        leftMouseHeld = rightMouseHeld = 0;
        launchHeld = 0;
        autoFireTimer = 0;
        slowNextFrame = 0;
        retryRequested = 0;
        startPlayAfterLoad = 0;
        levelLoadState = LOAD_IDLE;
        multiballBonusTimer = 0;
        multiballBonusLast = 0;
        levelTimeAccumulator = 0;
        statusMessageTime = 0;
        playStarted = 1;
        gameMode = MODE_PLAY;
        probe = new Probe();
        insertObject(probe);
        // One brick to destroy keeps the level running.
        Brick* brick = new Brick();
        brick->hitPoints = 1;
        insertObject(brick);
        // A first frame settles the one-time start; then frames last FRAME seconds.
        timingResetRequested = 1;
        runGameFrame();
        // The settling frame has recorded a step of its own. It is dropped so that lastStep() and
        // the checks for an empty vector see the test's frames only. The draw count is not reset,
        // so a test compares it with a value saved beforehand.
        probe->steps.clear();
    }
    ~PlayStepTest() override {
        gameSession.profile.deletePackages();
        gameSession.profile.currentPackage = -1;
        keyBindings.clearActions();
        // Some tests point worldBat at a bat on their own stack, so the pointer must not outlive
        // the test.
        worldBat = nullptr;
        worldSaucer = nullptr;
    }

    // One frame of the given length on both clocks.
    void frame(float seconds = FRAME) {
        // The clock moves first, because the game frame measures the time passed since the frame
        // before it.
        clock.advance(seconds);
        runGameFrame();
    }
    // -1 stands for no update; 0 would not do, as it is the step of a paused frame.
    float lastStep() const { return probe->steps.empty() ? -1.0f : probe->steps.back(); }

    // Makes the named package the only one and the current one. The list is emptied before the
    // append, so the new record has index 0. A reference from an earlier call must not be used
    // after the next call.
    static PackageRecord& usePackage(const char* name, int levels, int next) {
        PackageRecord* record = new PackageRecord(String(name));
        record->levelCount = static_cast<uint16_t>(levels);
        record->nextLevel = static_cast<uint16_t>(next);
        gameSession.profile.deletePackages();
        gameSession.profile.packages.append(record);
        gameSession.profile.currentPackage = 0;
        return *record;
    }

    platform::SteppedClock clock;
    GameTestWorld world;
    testsupport::RecordingFrontEnd frontEnd;
    Probe* probe = nullptr;
};

TEST_F(PlayStepTest, TimeScale) {
    struct Case {
        const char* what;
        int speedPercent;
        int keyHeld; // 0 none
        bool rightMouse;
        bool leftMouse;
        int swap;
        bool slowOnce;
        bool paused;
        float scale;
    };
    const Case cases[] = {
        {"normal", 100, 0, false, false, 0, false, false, 1.0f},
        {"game speed", 70, 0, false, false, 0, false, false, 0.7f},
        {"fast key (Shift)", 100, VK_SHIFT, false, false, 0, false, false, 1.4f},
        {"fast key (Up)", 50, VK_UP, false, false, 0, false, false, 0.7f},
        {"right button", 100, 0, true, false, 0, false, false, 1.4f},
        {"right button, swapped", 100, 0, true, false, 1, false, false, 1.0f},
        {"left button, swapped", 100, 0, false, true, 1, false, false, 1.4f},
        {"left button", 100, 0, false, true, 0, false, false, 1.0f},
        {"slowed once", 100, VK_SHIFT, false, false, 0, true, false, 0.7f},
        {"paused", 100, VK_SHIFT, false, false, 0, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameSession.gameSpeedPercent = c.speedPercent;
        // Each row sets every input again, so that no held key or button carries over from the row
        // before.
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        if (c.keyHeld)
            setKeyDown(c.keyHeld, true);
        rightMouseHeld = c.rightMouse;
        leftMouseHeld = c.leftMouse;
        gameSession.swapMouseButtons = static_cast<uint8_t>(c.swap);
        slowNextFrame = c.slowOnce;
        gameSession.gamePaused = c.paused;
        frame();
        EXPECT_NEAR(lastStep(), c.scale * FRAME, 1e-6);
        // The flag lasts for one frame, so it must be down after each row, whether the row set it
        // or not.
        EXPECT_EQ(slowNextFrame, 0);
    }
}

TEST_F(PlayStepTest, KeysBoundOutsideTheTableNeverCount) {
    *keyBindings.actionKeys.at(7) = 300;
    *keyBindings.actionKeys.at(2) = -1;
    // With every entry down, a code of 300 or -1 that was wrapped or clamped into the table would
    // read as held and give a scale of 1.4. Actions 2 and 7 are the two fast keys, so a plain step
    // shows that neither counted.
    std::memset(keyDownTable, 1, sizeof keyDownTable);
    frame();
    EXPECT_NEAR(lastStep(), FRAME, 1e-6);
}

// The four seconds of loading must not reach the objects, which would leap ahead. The reset
// replaces the measured time by 0.01 s, hence 100 frames per second, and the next frame measures
// just its own 0.03 s.
TEST_F(PlayStepTest, AResetFrameAdvancesExactlyOneHundredth) {
    clock.advance(4.0f); // loading took long
    timingResetRequested = 1;
    runGameFrame();
    EXPECT_FLOAT_EQ(lastStep(), 0.01f);
    EXPECT_FLOAT_EQ(measuredFps, 100);
    EXPECT_EQ(timingResetRequested, 0);
    frame(0.03f);
    EXPECT_NEAR(lastStep(), 0.03f, 1e-6);
}

TEST_F(PlayStepTest, PausedObjectsStandStillButTheCountdownAndStatisticsRun) {
    gameSession.gamePaused = 1;
    // Frames of 0.02 s leave 0.03, then 0.01, and the third one passes zero. The countdown
    // therefore ends on the third frame, at exactly 0 and not below.
    gameSession.resumeCountdown = 0.05f;
    const int draws = probe->draws;
    statsCollectTimer = 0.5f;
    frame();
    EXPECT_EQ(lastStep(), 0.0f);
    EXPECT_EQ(probe->draws, draws + 1);
    EXPECT_NEAR(statsCollectTimer, 0.5f - FRAME, 1e-6);
    EXPECT_EQ(gameSession.gamePaused, 1);
    frame();
    frame();
    EXPECT_EQ(gameSession.resumeCountdown, 0);
    EXPECT_EQ(gameSession.gamePaused, 0);
    frame();
    EXPECT_NEAR(lastStep(), FRAME, 1e-6);
}

TEST_F(PlayStepTest, TheResumeCountdownShowsTheSecondsLeft) {
    gameSession.gamePaused = 1;
    gameSession.resumeCountdown = 2.5f;
    frontEnd.clear();
    // The countdown's texts, the HUD's aside.
    const auto countdownTexts = [&] {
        std::vector<testsupport::RecordingFrontEnd::Text> texts;
        for (const auto& t : frontEnd.texts)
            if (t.text.rfind("Resuming", 0) == 0)
                texts.push_back(t);
        return texts;
    };
    std::vector<std::string> shown;
    // The limit of 200 frames ends the loop if the game never resumes. Seconds are shown rounded
    // up: after the first frame 2.4 s are left and the text says 3.
    for (int i = 0; i < 200 && gameSession.gamePaused; ++i) {
        frame(0.1f);
        for (const auto& t : countdownTexts()) {
            EXPECT_EQ(t.font, 1);
            EXPECT_EQ(t.x, 320);
            EXPECT_EQ(t.bottom, 80);
            // The same text is drawn on many frames, so only a change is noted.
            if (shown.empty() || shown.back() != t.text)
                shown.push_back(t.text);
        }
        frontEnd.clear();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Resuming in 3...", "Resuming in 2...", "Resuming in 1..."}));
    frame();
    EXPECT_TRUE(countdownTexts().empty());
}

// Height grows upwards here, so a negative vy is a falling ball. Such a ball at height 100 would
// leave the player little time, and the game stays paused for a countdown of 3 s; a rising ball at
// the same height lets play go on at once.
TEST_F(PlayStepTest, ResumingWaitsForAFallingBallInTheLowerHalf) {
    Ball* ball = new Ball();
    ball->x = 300;
    ball->y = 100;
    ball->vy = -50;
    insertObject(ball);
    gameSession.gamePaused = 1;
    resumeFromPause();
    EXPECT_EQ(gameSession.gamePaused, 1);
    EXPECT_FLOAT_EQ(gameSession.resumeCountdown, 3.0f);

    gameSession.resumeCountdown = 0;
    ball->vy = 50; // rising
    resumeFromPause();
    EXPECT_EQ(gameSession.gamePaused, 0);
    EXPECT_EQ(gameSession.resumeCountdown, 0);
}

TEST_F(PlayStepTest, LevelTimeStartsWithTheFirstBatBounce) {
    Ball ball; // in play, though not in the world
    LevelRecord& record = gameSession.liveLevelRecord;
    // Ten frames of 0.05 s make half a second, which is 5 tenths once the bat has been hit and
    // nothing before that.
    for (int i = 0; i < 10; ++i)
        frame(0.05f);
    EXPECT_EQ(record.levelTimeTenths, 0u);
    record.batBounces = 1;
    for (int i = 0; i < 10; ++i)
        frame(0.05f);
    EXPECT_EQ(record.levelTimeTenths, 5u);

    // Neither the paused second nor the second after the level's end may count; either would add
    // 10 tenths.
    gameSession.gamePaused = 1;
    frame(1.0f);
    gameSession.gamePaused = 0;
    gameSession.levelOverTimer = 1.0f;
    frame(1.0f);
    gameSession.levelOverTimer = 0;
    EXPECT_EQ(record.levelTimeTenths, 5u);
    EXPECT_EQ(record.maxBallsInPlay, 1);
}

// The balls are counted although they are not in the world, so creating and deleting them is
// enough to change the number in play.
TEST_F(PlayStepTest, MultiballBonusEveryTenSecondsAndRestartsWithOneBall) {
    std::vector<Ball*> balls = {new Ball(), new Ball(), new Ball()};
    LevelRecord& record = gameSession.liveLevelRecord;
    // 101 frames make 10.1 s; the extra frame keeps rounding in the summed steps from leaving the
    // timer just short of ten seconds.
    for (int i = 0; i < 101; ++i)
        frame(0.1f);
    EXPECT_EQ(record.multiballBonuses, 1);
    EXPECT_EQ(multiballBonusLast, 10);
    EXPECT_EQ(record.maxBallsInPlay, 3);
    delete balls[1];
    delete balls[2];
    // With one ball left both values go back to 0, so the next multiball has to last a full ten
    // seconds for its bonus.
    frame(0.1f);
    EXPECT_EQ(multiballBonusTimer, 0);
    EXPECT_EQ(multiballBonusLast, 0);
    delete balls[0];
}

TEST_F(PlayStepTest, SaucerLaunchesOnlyFromTheThirdBuiltInLevel) {
    Ball ball;
    FlyingSaucer* saucer = new FlyingSaucer();
    insertObject(saucer);
    worldSaucer = saucer;
    gameSession.saucerSpeed = -100;
    PackageRecord& main = usePackage("Main", 10, 1);
    // Shorter than one frame, so the timer would run out at once if it ran. The level index counts
    // from 0: nextLevel 1 is the second level, where it stands still, and 2 is the third.
    saucerTimer = 0.01f;
    frame();
    EXPECT_EQ(saucer->flying, 0);
    EXPECT_FLOAT_EQ(saucerTimer, 0.01f) << "the timer does not run here";

    main.nextLevel = 2;
    frame();
    EXPECT_EQ(saucer->flying, 1);
    EXPECT_FLOAT_EQ(saucer->vx, -100);
    // Launched at (563, 380), it has flown its first step.
    EXPECT_FLOAT_EQ(saucer->prevX, 563);
    EXPECT_FLOAT_EQ(saucer->prevY, 380);
    EXPECT_LT(saucer->x, 563);
    EXPECT_GE(saucerTimer, 60);
    EXPECT_LE(saucerTimer, 180);

    // In a package other than the built-in one the timer runs from the first level on. It is set
    // again to between 60 and 180 s even though the saucer is already flying.
    usePackage("Mine", 3, 0);
    saucerTimer = 0.01f;
    saucer->x = 400;
    frame();
    EXPECT_FLOAT_EQ(saucer->prevX, 400) << "a flying saucer is not relaunched";
    EXPECT_LT(saucer->x, 400);
    EXPECT_GE(saucerTimer, 60);
}

TEST_F(PlayStepTest, KeySteering) {
    Bat bat; // steered, not in the world (no update of its own)
    worldBat = &bat;
    bat.speed = 400;
    // Runs one frame with the given keys and returns the bat's speed. The 7 is a mark: getting it
    // back means that steering left the speed alone. The stopwatch starts before the clock moves,
    // so rampSeconds is how long the key has been held.
    auto steer = [&](bool left, bool right, int last, float rampSeconds) {
        setKeyDown(VK_LEFT, left);
        setKeyDown(VK_RIGHT, right);
        lastMoveKey = last;
        bat.vx = 7;
        steerStopwatch.start();
        clock.advance(rampSeconds);
        runGameFrame();
        return bat.vx;
    };
    EXPECT_FLOAT_EQ(steer(true, false, 0, 1.0f), -400);
    EXPECT_FLOAT_EQ(steer(false, true, 0, 1.0f), 400);
    EXPECT_FLOAT_EQ(steer(true, true, VK_RIGHT, 1.0f), 400) << "the one pressed last";
    EXPECT_FLOAT_EQ(steer(true, true, VK_LEFT, 1.0f), -400);
    EXPECT_FLOAT_EQ(steer(true, true, VK_SPACE, 1.0f), 7) << "neither pressed last";
    EXPECT_FLOAT_EQ(steer(true, false, VK_RIGHT, 1.0f), -400) << "the one still held";
    // The ramp lasts 0.15 s, so after 0.075 s the bat has half of its speed of 400. The other
    // cases wait 1 s, well past the ramp.
    EXPECT_NEAR(steer(false, true, VK_RIGHT, 0.075f), 200, 0.01) << "half-way up the ramp";
    gameSession.keyboardBatSpeed = 0.5f;
    EXPECT_FLOAT_EQ(steer(false, true, 0, 1.0f), 200);
    playStarted = 0;
    EXPECT_FLOAT_EQ(steer(false, true, 0, 1.0f), 7) << "no steering before play starts";
    worldBat = nullptr;
}

TEST_F(PlayStepTest, AutoFireShootsAtMostOncePerFrame) {
    Ball ball;
    Bat bat;
    worldBat = &bat;
    launchHeld = 1;
    frame(0.15f);
    EXPECT_FLOAT_EQ(autoFireTimer, 0.15f);
    // The timer reaches 0.15 + 1.0 = 1.15 s, and one shot takes 0.2 s off. The rest is kept for
    // later frames and not fired in a burst.
    frame(1.0f);
    EXPECT_NEAR(autoFireTimer, 0.95f, 1e-5) << "one shot of 0.2 s after a long frame";
    launchHeld = 0;
    // Without a held launch the timer neither grows nor pays for shots.
    frame(1.0f);
    EXPECT_NEAR(autoFireTimer, 0.95f, 1e-5);
    worldBat = nullptr;
}

TEST_F(PlayStepTest, ZorpModeDoublesTheScoreAndHoldsTheMessageLine) {
    gameSession.ZorpMode = 2;
    frame();
    EXPECT_EQ(gameSession.scoreMultiplier, 2);
    EXPECT_EQ(gameSession.liveLevelRecord.zorpModeUsed, 1);
    EXPECT_FLOAT_EQ(statusMessageTime, 100);
    // The multiplier is worked out anew in each frame, so it falls back to 1 as soon as the mode
    // is off.
    gameSession.ZorpMode = 0;
    frame();
    EXPECT_EQ(gameSession.scoreMultiplier, 1);
}

// The index is held within the package: with four levels, nextLevel 9 shows 3. After a cleared
// level one is taken off, so 2 shows 1 and 4 shows 3, but 0 stays 0 and does not go below.
TEST_F(PlayStepTest, ShownLevelAfterAClearedLevel) {
    struct Case {
        int nextLevel;
        int cleared;
        int expected;
    };
    // Four levels: the record already points past a cleared level.
    const Case cases[] = {
        {0, 0, 0}, {2, 0, 2}, {3, 0, 3}, {9, 0, 3},
        {1, 1, 0}, {2, 1, 1}, {3, 1, 2}, // the next-to-last level was cleared: it is still shown
        {4, 1, 3},                       // the last one
        {0, 1, 0},
    };
    ScoreDisplay* score = new ScoreDisplay();
    insertObject(score);
    worldScore = score;
    PackageRecord& pkg = usePackage("Mine", 4, 0);
    for (const Case& c : cases) {
        // The trace number joins both inputs: 21 is nextLevel 2 with the level cleared.
        SCOPED_TRACE(c.nextLevel * 10 + c.cleared);
        pkg.nextLevel = static_cast<uint16_t>(c.nextLevel);
        gameSession.levelCleared = c.cleared;
        frame();
        EXPECT_EQ(currentLevelIndex(), c.expected);
        EXPECT_EQ(score->levelIndex, c.expected);
    }
    // A replayed level is shown as it is, without the step back, although levelCleared is still 1
    // from the last row. A level loaded from the console goes before both and shows 0.
    gameSession.replayLevelIndex = 2;
    EXPECT_EQ(currentLevelIndex(), 2);
    gameSession.consoleLevelLoaded = 1;
    EXPECT_EQ(currentLevelIndex(), 0);
    gameSession.levelCleared = 0;
}

TEST_F(PlayStepTest, RequiredBricksAndScoresReachThePanelAndTheRecord) {
    ScoreDisplay* score = new ScoreDisplay();
    insertObject(score);
    worldScore = score;
    const int types[] = {BRICK_PLAIN, BRICK_METAL, BRICK_KEY, BRICK_GLASS, BRICK_SWITCH_B};
    for (int type : types) {
        Brick* b = new Brick();
        b->subtype = type;
        insertObject(b);
    }
    Ball ball;
    score->totalScore = 1234;
    score->levelScore = 56;
    frame();
    // The five types may add only two to the count.
    EXPECT_EQ(score->bricksLeft, 3); // with the fixture's brick
    EXPECT_EQ(gameSession.liveLevelRecord.totalScore, 1234u);
    EXPECT_EQ(gameSession.liveLevelRecord.levelScore, 56u);
}

TEST_F(PlayStepTest, LevelLoadsOverTwoFramesAndRetryReloads) {
    // A white screen makes the blackened area visible. It runs from (63, 82) to (576, 447)
    // inclusive, and the pixels just beyond its left and right edges must stay white.
    screenBitmap.fill(0xFFFFFF);
    levelLoadState = LOAD_REQUESTED;
    frontEnd.clear();
    frame();
    EXPECT_EQ(levelLoadState, LOAD_NOW);
    EXPECT_TRUE(probe->steps.empty()) << "the loading frame moves nothing";
    EXPECT_EQ(screenBitmap.getPixel(63, 82), 0u);
    EXPECT_EQ(screenBitmap.getPixel(576, 447), 0u);
    EXPECT_EQ(screenBitmap.getPixel(577, 447), 0xFFFFFFu);
    EXPECT_EQ(screenBitmap.getPixel(62, 82), 0xFFFFFFu);
    // The loading text in font kind 2, centred on the screen.
    const auto* loading = frontEnd.findText(languageTable.text(240).cStr());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->font, 3);
    EXPECT_EQ(loading->x, 320);
    EXPECT_EQ(loading->bottom, 240);
    EXPECT_EQ(loading->flags, TEXT_CENTRE);

    retryRequested = 1;
    // The pending load is taken back, so that the following frames handle the retry and do not
    // load a level.
    levelLoadState = LOAD_IDLE;
    gameMode = MODE_MENU; // the retry is handled by the play frame only
    frame();
    EXPECT_EQ(retryRequested, 1);
    gameMode = MODE_PLAY;
    // The retry only files a load request, so it goes through the same two frames as any other
    // load, and play is marked to start after it.
    frame();
    EXPECT_EQ(retryRequested, 0);
    EXPECT_EQ(levelLoadState, LOAD_REQUESTED);
    EXPECT_EQ(startPlayAfterLoad, 1);
}

TEST_F(PlayStepTest, OtherModesLeaveTheWorldAlone) {
    playClock = 0.0f; // a clock left large by earlier tests would lose the frames in rounding
    const float before = playClock;
    // The bare 3 is one more mode number besides the named ones. Four frames of 0.02 s must move
    // the clock by 0.08 s while the probe gets no update.
    for (int mode : {int(MODE_MENU), int(MODE_EDITOR), int(MODE_ENDING), 3}) {
        gameMode = mode;
        frame();
    }
    EXPECT_TRUE(probe->steps.empty());
    EXPECT_NEAR(playClock - before, 4 * FRAME, 1e-5) << "the clock runs in every mode";
}

} // namespace
