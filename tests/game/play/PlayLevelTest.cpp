// A whole level played in-process: a real level file is loaded into the world, the intro
// starts play, a ball is put in play and a scripted bat follows the lowest ball until no brick
// that must be destroyed is left; the live LevelRecord's counters tell what happened.
#include "GameTestWorld.h"
#include "LevelPlayState.h"
#include "LevelTestImages.h"

#include "framework/CrtRandom.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/play/GameMode.h"
#include "game/bricks/LevelContainer.h"
#include "game/bricks/LevelFile.h"
#include "game/bricks/LevelFileImage.h"
#include "game/play/LevelStart.h"
#include "game/play/PlayStep.h"
#include "game/hud/ScoreDisplay.h"
#include "game/world/WorldList.h"
#include "graphics/MathTables.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int MAX_FRAMES = 60 * 60 * 10; // ten minutes of play

// Rows of plain, dirt (two hits) and glass bricks with two metal bricks that need not be
// destroyed, written as a version-3 level file.
std::vector<BrickPlacement> levelPlacements() {
    std::vector<BrickPlacement> placements;
    const uint16_t rowCodes[] = {0, 32, 9, 35};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            placements.push_back({static_cast<uint16_t>(180 + 40 * column),
                                  static_cast<uint16_t>(250 + 24 * row), rowCodes[row]});
        }
    }
    placements.push_back({140, 200, 21});
    placements.push_back({500, 200, 21});
    return placements;
}

void writeLevel(const std::filesystem::path& file) {
    std::array<uint8_t, LEVEL_HEADER_BLOCK_SIZE> header{};
    std::array<int8_t, LEVEL_ITEM_COUNTS> counts{};
    const std::vector<BrickPlacement> placements = levelPlacements();
    std::vector<uint8_t> image;
    ASSERT_TRUE(buildLevelFileImage(header, counts, placements, image));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

Ball* lowestBall() {
    Ball* lowest = nullptr;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BALL && (lowest == nullptr || o->y < lowest->y))
            lowest = static_cast<Ball*>(o);
    }
    return lowest;
}

void resetPlayState() {
    resetLevelPlayState();
    timingResetRequested = 1;
}

TEST(PlayLevelTest, AWholeLevelIsClearedWithAScriptedBat) {
    platform::SteppedClock clock;
    GameTestWorld world;
    leveltest::cacheLevelImages(world);
    initMathTables();
    crtSrand(7);
    resetPlayState();
    writeLevel(std::filesystem::current_path() / "levels" / "Test" / "one.lvl");

    // The world the level start would build: the map, the score panel and the bat.
    LevelContainer* container = new LevelContainer();
    container->setTemplateCodes();
    insertObject(container);
    levelContainer = container;
    ScoreDisplay* score = new ScoreDisplay();
    insertObject(score);
    worldScore = score;
    Bat* bat = new Bat();
    bat->width = 60;
    bat->height = 12;
    bat->x = bat->prevX = 320;
    bat->y = bat->prevY = 50;
    bat->mascotTimer = 1e9f; // no mascot walk-ins
    insertObject(bat);
    worldBat = bat;
    ASSERT_TRUE(loadLevelFile("levels\\Test\\one.lvl"));
    const int required = countRequiredBricks();
    ASSERT_EQ(required, 32);
    ASSERT_EQ(playStarted, 0);

    // The intro pops the bricks in and then starts play; the ball is put in play at once.
    int frame = 0;
    for (; frame < 60 * 20 && !playStarted; ++frame) {
        clock.advance(FRAME);
        runGameFrame();
    }
    ASSERT_EQ(playStarted, 1);
    Ball* ball = new Ball();
    ball->width = ball->height = 10;
    ball->radius = 5;
    ball->x = ball->prevX = 320;
    ball->y = ball->prevY = 70;
    ball->vx = 110;
    ball->vy = 235;
    insertObject(ball);

    int played = 0;
    for (; played < MAX_FRAMES && countRequiredBricks() > 0; ++played) {
        const Ball* lowest = lowestBall();
        ASSERT_NE(lowest, nullptr) << "the ball was lost after " << played << " frames";
        // Follow the ball, touching it a little off centre so that it never settles into a loop.
        bat->x = bat->prevX = lowest->x + 14.0f * std::sin(static_cast<float>(played) * 0.013f);
        bat->vx = 0;
        clock.advance(FRAME);
        runGameFrame();
    }
    ASSERT_EQ(countRequiredBricks(), 0) << "bricks left after " << played << " frames";

    int metalDestroyed = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BRICK && o->subtype == BRICK_METAL && o->dead)
            ++metalDestroyed;
    }
    const LevelRecord& record = gameSession.liveLevelRecord;
    EXPECT_EQ(record.brickHits, required + metalDestroyed) << "every required brick fell to the ball";
    EXPECT_GT(record.batBounces, 0);
    EXPECT_GT(record.wallBounces, 0);
    EXPECT_GT(record.levelTimeTenths, 0u);
    EXPECT_LE(record.levelTimeTenths, static_cast<uint32_t>(played / 6 + 1));
    EXPECT_EQ(record.maxBallsInPlay, 1);
    EXPECT_EQ(gameSession.ballLost, 0);
    EXPECT_GT(score->totalScore, 0);
    EXPECT_GT(record.totalScore, 0u);
    EXPECT_GE(score->bricksLeft, 1) << "as counted at the start of the last frame";

    // The level end sees the cleared level on the next frame.
    clock.advance(FRAME);
    runGameFrame();
    EXPECT_EQ(gameSession.levelCleared, 1);
    EXPECT_GT(gameSession.levelOverTimer, 0);

    GameTestWorld::clearWorld();
    levelContainer = nullptr;
    worldBat = nullptr;
    worldScore = nullptr;
}

} // namespace
