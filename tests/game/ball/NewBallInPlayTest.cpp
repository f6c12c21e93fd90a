// Balls bought with energy on real levels: a package of the first two built Demo levels is
// played through the play step with the mouse's launch button. The first bought ball is let
// fall past the bat and lost, the next one is bought with a click, hovers under the tanks'
// bolts and drops; the last few bricks are blasted; the launch key goes on to the next level,
// and after the package's last level into the ending.
#include "LevelFlowTestWorld.h"

#include "frontend/state/MouseState.h"
#include "game/ball/NewBall.h"
#include "game/ball/Steering.h"
#include "game/play/PlayKeys.h"
#include "graphics/Bitmap.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/StarField.h"
#include "platform/Window.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* LEVELS[] = {"First Light", "Bonus Garden"};

class NewBallInPlay : public flowtest::LevelFlowTest {
protected:
    NewBallInPlay() {
        GameSession& s = gameSession;
        s.starField = 1;
        s.hintsOn = 0;
        s.profile.hintsSeen[8] = s.profile.hintsSeen[10] = 1;
        s.swapMouseButtons = 0;
        gameWindow = nullptr; // no window: the mouse only clicks, it does not steer
        launchHeld = leftMouseHeld = rightMouseHeld = 0;
        launchHeldAtLevelEnd = 0;
    }
    ~NewBallInPlay() override {
        starField.particles.clear();
        morphParticles.particles.clear();
    }

    // The package "Opening" of the first two built Demo levels, as loose files; the player
    // starts it.
    void startOpening() {
        const fs::path built = fs::path(QUIB_BIN_DIR).parent_path() / "content" / "levels" / "Demo";
        const fs::path own = fs::current_path() / "levels" / "Opening";
        fs::create_directories(own);
        std::string list = "Opening\r\nLevels:\r\n\r\n";
        for (const char* name : LEVELS) {
            const std::string file = std::string(name) + ".lvl";
            ASSERT_TRUE(fs::exists(built / file)) << built / file;
            fs::copy_file(built / file, own / file);
            list += file + "\r\n";
        }
        writeFile("levels/Opening.package", list);
        GameSession& s = gameSession;
        ASSERT_TRUE(addPackageRecord(String("Opening")));
        s.profile.currentPackage = s.profile.packages.count - 1;
        ASSERT_TRUE(readPackageLevelList(String("Opening"), s.levelNames));
        ASSERT_EQ(s.levelNames.count, 2);
        gameMode = MODE_PLAY;
        ASSERT_TRUE(loadLevelNow());
    }

    void frame() { stepFrame(clock); }

    // A press and release of the launch button.
    static void click() {
        MouseState m;
        m.x = 320;
        m.y = 240;
        m.lastEvent = MOUSE_LEFT_DOWN;
        onPlayMouse(m);
        m.lastEvent = MOUSE_LEFT_UP;
        onPlayMouse(m);
    }

    static Ball* lowestBall() {
        Ball* lowest = nullptr;
        for (GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_BALL && !o->dead && o != newBall && (lowest == nullptr || o->y < lowest->y))
                lowest = static_cast<Ball*>(o);
        }
        return lowest;
    }

    // A ball bought with a click: made by the next frame, it hovers near (320, 135) until 1.5 s
    // after the click, then falls straight down.
    void buyBallAndWatchItDrop() {
        for (int i = 0; i < 400 && actionTimer <= 3.0f; ++i)
            frame();
        const float redBefore = redTank->level;
        click();
        ASSERT_EQ(newBallState, NEWBALL_CREATE);
        frame();
        ASSERT_NE(newBall, nullptr);
        Ball* ball = static_cast<Ball*>(newBall);
        EXPECT_FLOAT_EQ(redTank->level, redBefore - static_cast<float>(gameSession.newBallCost));
        EXPECT_NEAR(ball->x, 320, 3);
        EXPECT_NEAR(ball->y, 140, 3);
        frame();
        int hovering = 1;
        while (newBall != nullptr && hovering < 200) {
            EXPECT_NEAR(ball->x, 320, 3.5);
            EXPECT_NEAR(ball->y, 135, 3.5);
            ++hovering;
            frame();
        }
        ASSERT_EQ(newBall, nullptr);
        EXPECT_NEAR(hovering, 150, 3) << "frames of 0.01 s";
        const float droppedFrom = ball->y;
        frame();
        EXPECT_LT(ball->y, droppedFrom);
        EXPECT_NEAR(ball->x, 320, 3.5);
    }

    // The bat follows the lowest ball, meeting it a little off its centre (by a changing
    // amount) so that the balls go off at angles; a lost last ball is replaced with a click.
    void followTheBalls(int step) {
        Ball* ball = lowestBall();
        if (ball == nullptr) {
            if (newBallState == NEWBALL_IDLE && actionTimer > 3.0f)
                click();
            return;
        }
        static constexpr float OFFSETS[] = {-0.3f, 0.2f, -0.1f, 0.35f, 0.05f, -0.25f, 0.15f};
        const float offset = OFFSETS[(step / 97) % 7] * worldBat->width;
        worldBat->x = ball->x - offset;
    }

    // The intro until the bricks are in, while the bat assembles: the first click starts play.
    void startPlayWithAClick() {
        for (int i = 0; i < 600 && !bricksReady; ++i)
            frame();
        ASSERT_EQ(bricksReady, 1);
        // The bat waits for its assembly: one morph particle from the stars for every pixel of
        // its pad.
        ASSERT_EQ(playStarted, 0);
        ASSERT_GT(starField.particles.count, 0);
        const Bitmap* pad = worldBat->padSprite.bitmap;
        ASSERT_NE(pad, nullptr);
        int padPixels = 0;
        for (int i = 0; i < pad->width * pad->height; ++i)
            padPixels += pad->pixels[i] != 0 ? 1 : 0;
        EXPECT_EQ(morphParticles.particles.count, padPixels);
        click();
        ASSERT_EQ(playStarted, 1);
        EXPECT_EQ(morphParticles.particles.count, 0);
    }

    // The level in play: balls are bought and followed until at most five bricks are left,
    // then clicks fire the brick blaster at them until none is left. The number of bricks the
    // blaster destroyed, and whether it destroyed the last one.
    void playWithTheBlaster(int& blasted, bool& lastByBlaster) {
        int step = 0;
        for (; step < 200000 && !canUseBrickBlaster() && countRequiredBricks() > 0; ++step) {
            followTheBalls(step);
            frame();
        }
        ASSERT_TRUE(canUseBrickBlaster()) << "bricks left " << countRequiredBricks();
        blasted = 0;
        lastByBlaster = false;
        // A struck brick is marked dead at once and leaves the world list in the next frame.
        bool destroyedByStrike = false;
        for (int i = 0; i < 20000 && countRequiredBricks() > 0; ++i, ++step) {
            followTheBalls(step);
            if (blasterTimer == 0 && canUseBrickBlaster())
                click();
            const GameObject* target = blasterTimer > 0 ? blasterTarget : nullptr;
            frame();
            if (countRequiredBricks() == 0)
                lastByBlaster = destroyedByStrike;
            destroyedByStrike =
                target != nullptr && blasterTimer == 0 && isObjectAlive(target) && target->dead;
            blasted += destroyedByStrike ? 1 : 0;
        }
        ASSERT_EQ(countRequiredBricks(), 0);
        frame();
        ASSERT_EQ(gameSession.levelEndState, LEVEL_CLEARED);
    }

    platform::SteppedClock clock;
};

TEST_F(NewBallInPlay, BuysBallsWithClicksBlastsTheLastBricksAndPlaysThePackageToItsEnding) {
    ASSERT_NO_FATAL_FAILURE(startOpening());
    ASSERT_NO_FATAL_FAILURE(startPlayWithAClick());

    // The first ball falls past the bat and is lost.
    worldBat->x = 100;
    ASSERT_NO_FATAL_FAILURE(buyBallAndWatchItDrop());
    for (int i = 0; i < 1000 && ballCount > 0; ++i) {
        worldBat->x = 100;
        frame();
    }
    ASSERT_EQ(ballCount, 0);
    EXPECT_EQ(gameSession.ballLost, 1);
    EXPECT_EQ(gameSession.levelEndState, LEVEL_RUNNING);

    // The next one is bought with a click.
    ASSERT_NO_FATAL_FAILURE(buyBallAndWatchItDrop());
    EXPECT_EQ(gameSession.liveLevelRecord.ballsServed, 2);

    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(LEVELS[level]);
        EXPECT_EQ(gameSession.levelFileName, LEVELS[level]);
        if (level > 0) {
            ASSERT_NO_FATAL_FAILURE(startPlayWithAClick());
        }
        int blasted = 0;
        bool lastByBlaster = false;
        ASSERT_NO_FATAL_FAILURE(playWithTheBlaster(blasted, lastByBlaster));
        EXPECT_GE(blasted, 3);
        EXPECT_TRUE(lastByBlaster);
        EXPECT_EQ(pkg().nextLevel, level + 1);

        // The space bar, a launch key, pressed on the level-end screen goes on.
        onPlayKeyDown(VK_SPACE);
        onPlayKeyUp(VK_SPACE);
        if (level == 0) {
            EXPECT_EQ(levelLoadState, LOAD_REQUESTED);
            for (int i = 0; i < 10 && levelLoadState != LOAD_IDLE; ++i)
                frame();
            ASSERT_EQ(levelLoadState, LOAD_IDLE);
            ASSERT_EQ(gameMode, MODE_PLAY);
        }
    }
    EXPECT_EQ(gameMode, MODE_ENDING);
    EXPECT_EQ(pkg().timesCompleted, 1);
}

} // namespace
