// Set-up of the level start and end tests: a two-level package "Flow" as loose files in a
// temporary current folder, the per-user data folder in another temporary folder (through
// XDG_DATA_HOME) with the game's log in it, a player "Tester" playing the package, numbered
// language texts, the images the bat, balls and tanks are sized by, a message-box responder
// that records the questions, and a recording front end for the sounds and texts.
#pragma once

#include "GameTestWorld.h"
#include "LevelFileTestSupport.h"
#include "LevelTestImages.h"

#include "framework/CrtRandom.h"
#include "framework/InputHelpers.h"
#include "framework/LogFile.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/LevelPackages.h"
#include "frontend/state/PlayerProfile.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/BonusMessage.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/FlyingSaucer.h"
#include "game/play/GameMode.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelStart.h"
#include "game/play/PlayStep.h"
#include "game/items/PowerItemType.h"
#include "game/hud/ScoreDisplay.h"
#include "game/ball/Steering.h"
#include "game/world/WorldList.h"
#include "graphics/ImageLoader.h"
#include "graphics/MathTables.h"
#include "graphics/gui/MessageBoxQueue.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "support/RecordingFrontEnd.h"
#include "support/TempDir.h"
#include "support/TestMessageBoxQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace flowtest {

constexpr int PAD_WIDTH = 60;
constexpr int PAD_HEIGHT = 12;
constexpr int BALL_SIZE = 10;

// The bat, ball and tank images, written into every test's folder and cached: the cache
// outlives each test's folder, but the bat drops its pad images from it and reads them from
// disk again whenever it resizes.
inline void cacheFlowImages(const GameTestWorld& world) {
    const auto cache = [&](const std::string& name, int w, int h, uint32_t colour) {
        world.writeKeyedImage(name, w, h, colour, leveltest::KEY_COLOUR);
        ASSERT_TRUE(getImage(name.c_str())) << name;
    };
    cache("gui\\pad2.bmp", PAD_WIDTH, PAD_HEIGHT, 0x00808080);
    for (int f = 0; f < 30; ++f)
        cache(leveltest::frameName("balls\\ball0000.bmp", f), BALL_SIZE, BALL_SIZE, 0x00FFFFFF);
    cache("gui\\tankRed.bmp", 20, 100, 0x00FF0000);
    cache("gui\\tankBlue.bmp", 20, 100, 0x000000FF);
    for (const char* name : {"gui\\led on.bmp", "gui\\led off.bmp", "gui\\zorpoff.bmp", "gui\\gem tank.bmp",
                             "gui\\good item highlight.bmp", "gui\\bad item highlight.bmp"})
        cache(name, 8, 8, 0x00606060);
}

class LevelFlowTest : public ::testing::Test {
protected:
    LevelFlowTest() : xdg("XDG_DATA_HOME", dataHome.path().string()) {
        initMathTables();
        leveltest::cacheLevelImages(world);
        cacheFlowImages(world);
        crtSrand(1);
        resetSession();
        // The intro's questions are queued only in a set-up queue.
        EXPECT_TRUE(testsupport::initMessageBoxQueue(messageBoxQueue));
        languageTable.entries.clear();
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String("text ") + String(static_cast<int32_t>(n)));
        // The game-over line formats the ball cost.
        *languageTable.entries.at(440) = String("cost %d");

        // One column, so that a ball served straight up clears the level.
        writeLevel("a.lvl", {{320, 300, 0}, {320, 340, 1}});
        writeLevel("b.lvl", {{320, 350, 2}});
        writeFile("levels/Flow.package", "Flow\r\nLevels:\r\n\r\na.lvl\r\nb.lvl\r\n");

        GameSession& s = gameSession;
        s.currentPlayerName = String("Tester");
        EXPECT_TRUE(addPackageRecord(String("Flow")));
        s.profile.currentPackage = 0;
        EXPECT_TRUE(readPackageLevelList(String("Flow"), s.levelNames));
        EXPECT_EQ(s.levelNames.count, 2);

        logPath = dataFolder() + "log.txt";
        mainLog.setPath(logPath.cStr());
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            questions.push_back(call);
            return answer;
        });
        cursorVisible = true;
    }

    ~LevelFlowTest() override {
        deleteAllObjects();
        setMessageBoxResponder({});
        messageBoxQueue.clear();
        mainLog.setPath("");
        languageTable.entries.clear();
        levelLoadState = LOAD_IDLE;
        gotoLevelIndex = -1;
        gameMode = MODE_MENU;
        resetSession();
    }

    static void resetSession() {
        GameSession& s = gameSession;
        resetOptions();
        s.levelNames.clear();
        s.currentPlayerName.clear();
        s.profile.deletePackages();
        s.profile.currentPackage = -1;
        s.profile.levelsStarted = 0;
        s.profile.skill = 1;
        std::memset(s.profile.hintsSeen, 0, sizeof s.profile.hintsSeen);
        s.levelOverTimer = 0;
        s.levelClock = 0;
        s.ballLost = 0;
        s.replayLevelIndex = -1;
        s.consoleLevelLoaded = 0;
        s.levelCleared = 0;
        s.levelEndState = LEVEL_RUNNING;
        s.ZorpMode = 0;
        std::memset(s.powerMeters, 0, sizeof s.powerMeters);
        s.liveLevelRecord.reset();
    }

    static void writeFile(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = std::filesystem::current_path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    static void writeLevel(const std::string& name, std::vector<BrickPlacement> placements) {
        leveltest::RawLevel level;
        level.placements = std::move(placements);
        writeFile("levels/Flow/" + name, leveltest::levelBytes(level));
    }

    // The built Demo package (its list and its levels) as loose files of the current folder,
    // made the player's current package with its level list read.
    static void useBuiltDemoPackage() {
        const std::filesystem::path levels =
            std::filesystem::path(QUIB_BIN_DIR).parent_path() / "content" / "levels";
        ASSERT_TRUE(std::filesystem::exists(levels / "Demo.package")) << levels;
        const std::filesystem::path here = std::filesystem::current_path() / "levels";
        std::filesystem::copy(levels / "Demo", here / "Demo", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(levels / "Demo.package", here / "Demo.package");
        GameSession& s = gameSession;
        ASSERT_TRUE(addPackageRecord(String("Demo")));
        s.profile.currentPackage = s.profile.packages.count - 1;
        ASSERT_TRUE(readPackageLevelList(String("Demo"), s.levelNames));
    }

    static PackageRecord& pkg() { return *currentPackageRecord(); }

    std::string logText() const { return testsupport::readFileBytes(platform::toNativePath(logPath.cStr())); }

    static int countKind(int kind) {
        int n = 0;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next)
            n += o->kind == kind ? 1 : 0;
        return n;
    }

    // A bought ball at (x, y) moving at (vx, vy), as the new-ball machine makes one.
    static Ball* putBallInPlay(float x, float y, float vx, float vy) {
        Ball* ball = new Ball();
        ball->paid = 1;
        ball->loadSprites();
        ball->x = ball->prevX = x;
        ball->y = ball->prevY = y;
        ball->vx = vx;
        ball->vy = vy;
        insertObject(ball);
        return ball;
    }

    // The scripted player of the whole-level runs: with no ball in play, a ball is served
    // from above the bat onto the last brick that must be destroyed; the bat stays under the
    // balls. False when no such brick is left to serve onto.
    static bool serveAndFollow() {
        if (ballCount == 0) {
            const GameObject* target = nullptr;
            for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
                if (o->kind == OBJ_BRICK && mustBeDestroyed(o->subtype))
                    target = o;
            }
            if (target == nullptr)
                return false;
            putBallInPlay(target->x, 120, 0, gameSession.ballSpeed);
        }
        for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_BALL && worldBat != nullptr)
                worldBat->x = o->x;
        }
        return true;
    }

    // One frame of the play step 0.01 s after the last.
    static void stepFrame(platform::SteppedClock& clock) {
        clock.advance(0.01);
        runGameFrame();
    }

    // The loaded level played through the play step: its intro, then balls served by
    // serveAndFollow until no brick that must be destroyed is left, and the frame that runs
    // the level end.
    static void playLevelToItsEnd(platform::SteppedClock& clock) {
        for (int i = 0; i < 600 && !playStarted; ++i)
            stepFrame(clock);
        ASSERT_EQ(playStarted, 1);
        for (int i = 0; i < 60000 && countRequiredBricks() > 0; ++i) {
            if (gameSession.levelEndState == LEVEL_RUNNING) {
                ASSERT_TRUE(serveAndFollow());
            }
            stepFrame(clock);
        }
        ASSERT_EQ(countRequiredBricks(), 0);
        stepFrame(clock);
    }

    // startTrack and startLevel as the level load does; the level's result.
    static bool loadLevelNow() {
        startTrack();
        return startLevel();
    }

    testsupport::TempDir dataHome;
    testsupport::ScopedEnv xdg;
    GameTestWorld world;
    testsupport::RecordingFrontEnd frontEnd;
    String logPath;
    std::vector<MessageBoxCall> questions;
    int answer = IDYES;
};

} // namespace flowtest
