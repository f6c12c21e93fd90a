// Every power item caught and every weapon fired on a real level: a level file is loaded, play
// starts, one item of each of the 26 types falls onto a scripted bat, and the zapper, gluon gun,
// laser and cannon are fired up columns of the level. The live LevelRecord's item counts and
// shot hits and the score follow the items' and shots' rules.
#include "GameTestWorld.h"
#include "LevelPlayState.h"
#include "LevelTestImages.h"

#include "framework/CrtRandom.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/bricks/LevelContainer.h"
#include "game/bricks/LevelFile.h"
#include "game/bricks/LevelFileImage.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItem.h"
#include "game/items/PowerItemType.h"
#include "game/play/GameMode.h"
#include "game/play/LevelStart.h"
#include "game/play/PlayStep.h"
#include "game/world/WorldList.h"
#include "graphics/MathTables.h"
#include "platform/Clock.h"
#include "support/RecordingFrontEnd.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Eight columns of plain, dirt (two hits), plain and glass (two hits) bricks.
void writeLevel(const std::filesystem::path& file) {
    std::vector<BrickPlacement> placements;
    const uint16_t rowCodes[] = {0, 32, 9, 35};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column)
            placements.push_back({static_cast<uint16_t>(180 + 40 * column),
                                  static_cast<uint16_t>(250 + 24 * row), rowCodes[row]});
    }
    std::array<uint8_t, LEVEL_HEADER_BLOCK_SIZE> header{};
    std::array<int8_t, LEVEL_ITEM_COUNTS> counts{};
    std::vector<uint8_t> image;
    ASSERT_TRUE(buildLevelFileImage(header, counts, placements, image));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// A shot's points for a brick it destroyed, and for one it hit that held.
int destroyedPoints(int type) {
    switch (type) {
    case BRICK_METAL:
        return 150;
    case BRICK_DIRT:
    case BRICK_GLASS:
        return 10;
    case BRICK_LIQUID_RED:
    case BRICK_LIQUID_BLUE:
    case BRICK_GLOW:
    case BRICK_LIGHT:
        return 50;
    default:
        return 5;
    }
}
int keptPoints(int type) {
    return type == BRICK_METAL ? 0 : 5;
}

struct BrickState {
    int type;
    float x;
    float y;
    float width;
    int hitPoints;
};

// The live bricks by address; a destroyed brick is deleted by the play step.
std::map<const Brick*, BrickState> liveBricks() {
    std::map<const Brick*, BrickState> all;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BRICK && !o->dead) {
            const auto* b = static_cast<const Brick*>(o);
            all[b] = {b->subtype, b->x, b->y, b->width, b->hitPoints};
        }
    }
    return all;
}

bool itemFalling() {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_ITEM && !o->dead)
            return true;
    }
    return false;
}

bool shotsAlive() {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_SHOT && !o->dead)
            return true;
    }
    return false;
}

class AllItemsTest : public testing::Test {
protected:
    AllItemsTest() {
        leveltest::cacheLevelImages(world);
        initMathTables();
        crtSrand(11);
        languageTable.entries.clear();
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String("text ") + String(static_cast<int32_t>(n)));
        *languageTable.entries.at(360) = String("%d points");
        resetLevelPlayState();
        GameSession& s = gameSession;
        s.scoreMultiplier = 1;
        std::memset(s.powerMeters, 0, sizeof s.powerMeters);
        std::memset(s.ammoPools, 100, sizeof s.ammoPools);
        timingResetRequested = 1;
    }
    ~AllItemsTest() override {
        GameTestWorld::clearWorld();
        levelContainer = nullptr;
        worldBat = nullptr;
        worldScore = nullptr;
        languageTable.entries.clear();
    }

    void frame() {
        clock.advance(FRAME);
        runGameFrame();
    }
    // The item falls onto the bat and is caught within the next frame.
    void catchItem(int type) {
        // Streaks start afresh, so that no streak bonus mixes into the item's own points.
        gameSession.pointItemStreak = gameSession.powerItemStreak = 0;
        AnimatedSprite* item = spawnItem(type, static_cast<int>(bat->x), static_cast<int>(bat->y), nullptr);
        ASSERT_NE(item, nullptr);
        // The play step deletes the caught item.
        for (int i = 0; i < 10 && itemFalling(); ++i)
            frame();
        ASSERT_FALSE(itemFalling()) << "item " << type << " was not caught";
    }
    // Fires the bat's weapon from column x and runs the frames until its shots are gone; the
    // expected points of the bricks its shots destroyed or hit.
    int fireFrom(float x, bool cannon) {
        bat->x = bat->prevX = x;
        const std::map<const Brick*, BrickState> before = liveBricks();
        EXPECT_TRUE(bat->fireWeapon());
        EXPECT_TRUE(shotsAlive());
        for (int i = 0; i < 120 && shotsAlive(); ++i)
            frame();
        EXPECT_FALSE(shotsAlive());
        const std::map<const Brick*, BrickState> after = liveBricks();
        int points = 0;
        float lowestY = 1000;
        for (const auto& [brick, was] : before) {
            const auto now = after.find(brick);
            const bool destroyed = now == after.end();
            if (!destroyed && now->second.hitPoints == was.hitPoints)
                continue;
            const int earned = destroyed ? destroyedPoints(was.type) : keptPoints(was.type);
            if (cannon) {
                // The blast scores nothing; only the struck brick, the lowest in the column.
                if (was.y < lowestY && std::abs(was.x - x) < was.width / 2) {
                    lowestY = was.y;
                    points = earned;
                }
                continue;
            }
            points += earned;
        }
        return points;
    }

    platform::SteppedClock clock;
    GameTestWorld world;
    testsupport::RecordingFrontEnd frontEnd;
    Bat* bat = nullptr;
};

TEST_F(AllItemsTest, AllItemsAndAllWeaponsOnARealLevel) {
    writeLevel(std::filesystem::current_path() / "levels" / "Test" / "items.lvl");
    LevelContainer* container = new LevelContainer();
    container->setTemplateCodes();
    insertObject(container);
    levelContainer = container;
    ScoreDisplay* score = new ScoreDisplay();
    insertObject(score);
    worldScore = score;
    bat = new Bat();
    bat->width = 60;
    bat->height = 12;
    bat->x = bat->prevX = 320;
    bat->y = bat->prevY = 50;
    bat->mascotTimer = 1e9f;
    insertObject(bat);
    worldBat = bat;
    ASSERT_TRUE(loadLevelFile("levels\\Test\\items.lvl"));
    for (int i = 0; i < 60 * 20 && !playStarted; ++i)
        frame();
    ASSERT_EQ(playStarted, 1);
    // A ball waiting at the side, so that the pool weapons equip and no ball scores.
    Ball* ball = new Ball();
    ball->width = ball->height = 10;
    ball->radius = 5;
    ball->x = ball->prevX = 90;
    ball->y = ball->prevY = 300;
    insertObject(ball);

    int expected = score->totalScore;
    int shotHits = 0;
    // The weapons, each fired up its own column once caught; TNT last, as it lights every fuse.
    const std::map<int, float> columns = {
        {ITEM_ZAPPER, 180}, {ITEM_GLUON, 220}, {ITEM_LASER, 260}, {ITEM_CANNON, 380}};
    std::vector<int> order;
    for (int type = 0; type < POWER_ITEM_TYPE_COUNT; ++type) {
        if (type != ITEM_TNT)
            order.push_back(type);
    }
    order.push_back(ITEM_TNT);
    for (int type : order) {
        SCOPED_TRACE(type);
        bat->x = bat->prevX = 320;
        const int before = score->totalScore;
        catchItem(type);
        switch (type) {
        case ITEM_POINTS_100:
            expected += 100;
            break;
        case ITEM_POINTS_200:
            expected += 200;
            break;
        case ITEM_POINTS_500:
            expected += 500;
            break;
        case ITEM_RANDOM_POINTS: {
            int shown = 0;
            EXPECT_EQ(std::sscanf(statusMessage, "%d points", &shown), 1) << statusMessage;
            EXPECT_TRUE(shown >= 50 && shown <= 300 && shown % 50 == 0) << shown;
            expected += shown;
            break;
        }
        case ITEM_MULTIBALL:
            // The copy would score with the bricks it hits: it leaves at once.
            for (GameObject* o = worldHead; o != nullptr;) {
                GameObject* next = o->next;
                if (o->kind == OBJ_BALL && o != ball)
                    deleteObject(o);
                o = next;
            }
            EXPECT_EQ(ballCount, 1);
            break;
        default:
            break;
        }
        EXPECT_EQ(score->totalScore, expected) << "after catching " << type << " (was " << before << ")";
        const auto column = columns.find(type);
        if (column != columns.end()) {
            EXPECT_EQ(bat->weapon, type);
            const int hitsBefore = gameSession.liveLevelRecord.shotHits;
            expected += fireFrom(column->second, type == ITEM_CANNON);
            EXPECT_GT(gameSession.liveLevelRecord.shotHits, hitsBefore);
            shotHits = gameSession.liveLevelRecord.shotHits;
            EXPECT_EQ(score->totalScore, expected) << "after firing " << type;
        }
    }
    EXPECT_EQ(bat->weapon, 0) << "the cannon's one shot is spent";

    const LevelRecord& record = gameSession.liveLevelRecord;
    EXPECT_EQ(record.itemCounts[ITEM_BAT_FASTER], 0);
    for (int type = 1; type < POWER_ITEM_TYPE_COUNT; ++type)
        EXPECT_EQ(record.itemCounts[type], 1) << type;
    // Zapper: the plain brick and then a hit on the dirt; gluon: the plain; laser: the whole
    // column; cannon: the plain it struck.
    EXPECT_EQ(shotHits, 1 + 1 + 4 + 1);
    EXPECT_EQ(record.shotHits, shotHits);
    EXPECT_EQ(score->totalScore, expected);
}

} // namespace
