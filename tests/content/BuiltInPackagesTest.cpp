// The built-in level packages "Demo" and "Main" in the built data pack: both lists read back
// with the game's own reader with every level file present; every level parses and builds its
// bricks; the packages hold what the game relies on (sizes, every brick code and item type, gold
// possible on the first two levels, the tour's bricks on the first); and every Demo level draws
// into the 640 x 480 back buffer with the pack's brick images.
#include "framework/DynArray.h"
#include "framework/FileSource.h"
#include "framework/String.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/LevelPackages.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCodeTable.h"
#include "game/world/GameObject.h"
#include "game/bricks/LevelContainer.h"
#include "game/items/PowerItemType.h"
#include "game/world/WorldList.h"
#include "graphics/ScreenBitmaps.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <bitset>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path CONTENT_DIR = std::filesystem::path(QUIB_BIN_DIR) / ".." / "content";

struct BuiltLevel {
    std::string name;
    std::vector<BrickPlacement> placements;
    int8_t itemCounts[LEVEL_ITEM_COUNTS] = {};
};

// The game's view of the content folder: the current folder is build/content and files come
// from zorp.pak only, so nothing loose beside it can stand in for a missing entry.
class BuiltInPackagesTest : public testing::Test {
protected:
    BuiltInPackagesTest() : oldFolder(std::filesystem::current_path()) {
        std::filesystem::current_path(CONTENT_DIR);
        oldPack = setPackSource(true);
        oldLoose = setLooseFileSource(false);
        oldZip = setZipSource(false);
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            boxes.push_back(call.text);
            return IDOK;
        });
        renderWidth = 640;
        renderHeight = 480;
        screenBitmap.create(640, 480);
        container = std::make_unique<LevelContainer>();
        levelContainer = container.get();
    }
    ~BuiltInPackagesTest() override {
        clearWorld();
        levelContainer = nullptr;
        container.reset();
        screenBitmap.release();
        setMessageBoxResponder(nullptr);
        setZipSource(oldZip);
        setLooseFileSource(oldLoose);
        setPackSource(oldPack);
        std::filesystem::current_path(oldFolder);
    }

    static void clearWorld() {
        while (worldHead != nullptr)
            deleteObject(worldHead);
    }

    // The package's levels as the game reads them: the list, then each file parsed.
    std::vector<BuiltLevel> readPackage(const char* package) {
        std::vector<BuiltLevel> levels;
        DynArray<String> names;
        EXPECT_TRUE(readPackageLevelList(String(package), names)) << package;
        for (int i = 0; i < names.count; ++i) {
            const String& name = *names.at(i);
            SCOPED_TRACE(name.cStr());
            const char* data = nullptr;
            uint32_t size = 0;
            const String path = levelFilePath(String(package), name);
            EXPECT_EQ(readResourceFile(path.cStr(), getDataPackPath().cStr(), data, size), S_OK);
            const std::vector<uint8_t> bytes(data, data + size);
            EXPECT_TRUE(parseLevelData(*container, bytes.data(), static_cast<uint32_t>(bytes.size())));
            BuiltLevel level;
            level.name = name.cStr();
            for (int k = 0; k < container->placements.count; ++k)
                level.placements.push_back(*container->placements.at(k));
            std::copy(std::begin(container->itemCounts), std::end(container->itemCounts), level.itemCounts);
            EXPECT_EQ(container->version, 3);
            EXPECT_EQ(bytes.size(), 72 + 6 * level.placements.size());
            levels.push_back(level);
        }
        return levels;
    }

    static int itemTotal(const BuiltLevel& level) {
        int total = 0;
        for (int8_t count : level.itemCounts)
            total += count;
        return total;
    }
    static int carriers(const BuiltLevel& level) {
        int n = 0;
        for (const BrickPlacement& p : level.placements)
            n += canCarryItem(p.code) ? 1 : 0;
        return n;
    }
    static int required(const BuiltLevel& level) {
        int n = 0;
        for (const BrickPlacement& p : level.placements)
            n += mustBeDestroyed(brickCodeRow(p.code).type) ? 1 : 0;
        return n;
    }

    std::unique_ptr<LevelContainer> container;
    std::vector<std::string> boxes;

private:
    std::filesystem::path oldFolder;
    bool oldPack, oldLoose, oldZip;
};

} // namespace

TEST_F(BuiltInPackagesTest, BothListsReadBackWithEveryLevelFile) {
    const std::vector<BuiltLevel> demo = readPackage("Demo");
    const std::vector<BuiltLevel> main = readPackage("Main");
    // Forty levels bring every blend mode of the drifting backgrounds round (index / 10).
    EXPECT_GE(demo.size(), 40u);
    EXPECT_GE(main.size(), 50u);
    EXPECT_TRUE(boxes.empty());
    for (const std::vector<BuiltLevel>* package : {&demo, &main}) {
        for (const BuiltLevel& level : *package) {
            SCOPED_TRACE(level.name);
            // The player sees the base name, cut at 31 characters: names must fit.
            ASSERT_GT(level.name.size(), 4u);
            EXPECT_EQ(level.name.substr(level.name.size() - 4), ".lvl");
            EXPECT_LE(level.name.size() - 4, 31u);
            EXPECT_GT(required(level), 0);
            // Items beyond the bricks that can carry one would be lost.
            EXPECT_LE(itemTotal(level), carriers(level));
        }
    }
}

TEST_F(BuiltInPackagesTest, EveryLevelBuildsItsBricksAndDealsEveryItem) {
    for (const char* package : {"Demo", "Main"}) {
        for (const BuiltLevel& level : readPackage(package)) {
            SCOPED_TRACE(std::string(package) + "\\" + level.name);
            clearWorld();
            container->clear();
            for (const BrickPlacement& p : level.placements)
                container->setBrick(p.code, p.x, p.y);
            std::copy(std::begin(level.itemCounts), std::end(level.itemCounts), container->itemCounts);
            buildLevelBricks();
            int bricks = 0;
            int dealt = 0;
            for (GameObject* o = worldHead; o != nullptr; o = o->next) {
                if (o->kind != OBJ_BRICK)
                    continue;
                ++bricks;
                dealt += static_cast<Brick*>(o)->carriedItem >= 0 ? 1 : 0;
            }
            EXPECT_EQ(bricks, static_cast<int>(level.placements.size()));
            EXPECT_EQ(dealt, itemTotal(level));
        }
    }
    clearWorld();
}

TEST_F(BuiltInPackagesTest, EveryBrickCodeAndItemTypeAppears) {
    for (const char* package : {"Demo", "Main"}) {
        SCOPED_TRACE(package);
        std::bitset<BRICK_CODE_COUNT> codes;
        std::bitset<POWER_ITEM_TYPE_COUNT> items;
        for (const BuiltLevel& level : readPackage(package)) {
            for (const BrickPlacement& p : level.placements) {
                ASSERT_LT(p.code, BRICK_CODE_COUNT);
                codes.set(p.code);
            }
            for (int t = 0; t < POWER_ITEM_TYPE_COUNT; ++t) {
                if (level.itemCounts[t] > 0)
                    items.set(t);
            }
        }
        for (int code = 0; code < BRICK_CODE_COUNT; ++code)
            EXPECT_TRUE(codes.test(code)) << "brick code " << code;
        if (std::string(package) == "Demo") {
            for (int t = 0; t < POWER_ITEM_TYPE_COUNT; ++t)
                EXPECT_TRUE(items.test(t)) << "item type " << t;
        }
    }
}

TEST_F(BuiltInPackagesTest, FirstDemoLevelsAllowGoldAndTheTour) {
    const std::vector<BuiltLevel> demo = readPackage("Demo");
    ASSERT_GE(demo.size(), 2u);
    // No saucer drops a 500-points item before level 2: the levels must deal one.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(demo[i].itemCounts[ITEM_POINTS_500], 1);
        EXPECT_GE(carriers(demo[i]), itemTotal(demo[i]));
    }
    // The tour points at a brick that must be destroyed and carries no item, and at one that
    // carries an item: more required bricks than items, and every item dealt.
    EXPECT_GT(required(demo[0]), itemTotal(demo[0]));
    EXPECT_GE(itemTotal(demo[0]), 1);
}

TEST_F(BuiltInPackagesTest, EveryDemoLevelDrawsWithThePacksBrickImages) {
    container->setTemplateCodes();
    for (int code = 0; code < BRICK_CODE_COUNT; ++code) {
        const Brick& brick = container->templates[code];
        // A missing image would have fallen back to the 8 x 8 stub.
        EXPECT_GT(brick.width, 8) << "brick code " << code;
    }
    for (const BuiltLevel& level : readPackage("Demo")) {
        SCOPED_TRACE(level.name);
        container->clear();
        for (const BrickPlacement& p : level.placements)
            container->setBrick(p.code, p.x, p.y);
        screenBitmap.clear();
        container->draw(255);
        for (const BrickPlacement& p : level.placements) {
            // Most of the brick's cell shows something.
            int lit = 0;
            for (int dy = -5; dy <= 5; ++dy) {
                for (int dx = -10; dx <= 10; ++dx)
                    lit +=
                        (screenBitmap.getPixel(p.x + dx, renderHeight - (p.y + dy)) & 0xFFFFFF) != 0 ? 1 : 0;
            }
            EXPECT_GT(lit, 21 * 11 / 2) << "code " << p.code << " at " << p.x << ", " << p.y;
        }
        // Nothing is drawn below the grid, where the bat plays.
        int below = 0;
        for (int y = 0; y < 190; ++y) {
            for (int x = 0; x < 640; ++x)
                below += (screenBitmap.getPixel(x, renderHeight - y) & 0xFFFFFF) != 0 ? 1 : 0;
        }
        EXPECT_EQ(below, 0);
    }
}
