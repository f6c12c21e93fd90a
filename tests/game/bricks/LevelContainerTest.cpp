// The level container: its map, building a level's bricks with the pop-in times, dealing the
// power items, and drawing a loaded level into the 640 x 480 back buffer.
#include "LevelFileTestSupport.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "game/bricks/Brick.h"
#include "game/bricks/LevelFile.h"
#include "game/items/PowerItemType.h"
#include "game/play/LevelStart.h"
#include "game/world/WorldList.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace leveltest;

namespace {
// Follows a level from the container's map of placements and item counts, through buildLevelBricks
// or a level file, to the bricks in the world list and their pixels on the screen. Placements hold
// only a position and a code; the bricks made from them carry the timers, items and sequence
// numbers. The editor's drawing takes another path, showing templates and adding no bricks to the
// world. Results are read back by walking the world list, so a test clears the world before it
// builds a second time.
class LevelContainerTest : public LevelTestBase {
protected:
    // The list can hold other kinds of object, so the kind is tested before the cast. The pointers
    // are good only until the world is cleared.
    static std::vector<Brick*> bricks() {
        std::vector<Brick*> found;
        for (GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_BRICK)
                found.push_back(static_cast<Brick*>(o));
        }
        return found;
    }

    // The colour a brick shows now: its image's (codes 41 and 43 share 40's and 42's).
    static uint32_t shownColour(const Brick& brick) {
        // Codes past the table show code 0's image, so a brick with code 250 is expected in the
        // colour of code 0.
        int code = brick.code < BRICK_CODE_COUNT ? brick.code : 0;
        if (code == 41 || code == 43)
            --code;
        return brickColour(code, brick.animation ? brick.animation->currentFrame : 0);
    }

    static uint32_t pixelAtDesign(int x, int y) { return screenBitmap.getPixel(x, renderHeight - y); }
};
} // namespace

TEST_F(LevelContainerTest, MapReplacesAtAPositionAndClears) {
    container->setTemplateCodes();
    container->modified = 0;
    container->setBrick(5, 100, 200);
    container->setBrick(21, 140, 200);
    // The position is already taken by code 5, so the entry is overwritten in place: the count
    // stays at 2 and the new code is found at index 0.
    container->setBrick(66, 100, 200);
    EXPECT_EQ(container->modified, 1);
    ASSERT_EQ(container->placements.count, 2);
    EXPECT_EQ(container->placements.at(0)->code, 66);
    EXPECT_EQ(container->placedBrickKind(0), BRICK_SEQUENCE);
    EXPECT_EQ(container->placedBrickKind(1), BRICK_METAL);
    // An index at or past the count gives -1 and not a brick type.
    EXPECT_EQ(container->placedBrickKind(2), -1);
    container->setBrick(90, 10, 10);
    // Code 90 lies beyond the table and counts as plain.
    EXPECT_EQ(container->placedBrickKind(2), BRICK_PLAIN);
    container->itemCounts[3] = 4;
    container->modified = 0;
    // Clearing empties the item counts along with the placements and marks the container as
    // modified.
    container->clear();
    EXPECT_EQ(container->placements.count, 0);
    EXPECT_EQ(container->itemCounts[3], 0);
    EXPECT_EQ(container->modified, 1);
    EXPECT_EQ(container->placements.growBy, 16);
}

TEST_F(LevelContainerTest, ReplacingACodeLeavesModifiedAndRemovingKeepsTheOrder) {
    for (int i = 0; i < 4; ++i)
        container->setBrick(10 + i, 100 + 25 * i, 200);
    container->modified = 0;
    container->setBrick(30, 125, 200);
    // Writing a new code over an existing placement does not set the flag, unlike adding or
    // removing one.
    EXPECT_EQ(container->modified, 0);
    // Nothing is placed at this height, so the call returns false and changes nothing.
    EXPECT_FALSE(container->removeBrick(125, 214));
    EXPECT_EQ(container->modified, 0);
    EXPECT_TRUE(container->removeBrick(125, 200));
    EXPECT_EQ(container->modified, 1);
    ASSERT_EQ(container->placements.count, 3);
    EXPECT_EQ(container->placements.at(0)->code, 10);
    // The entries behind the removed one move up a place, so code 12 goes from index 2 to index 1.
    EXPECT_EQ(container->placements.at(1)->code, 12);
    EXPECT_EQ(container->placements.at(2)->code, 13);
    // The three removals take the last entry, then the first, then the only one left.
    EXPECT_TRUE(container->removeBrick(175, 200));
    EXPECT_TRUE(container->removeBrick(100, 200));
    EXPECT_TRUE(container->removeBrick(150, 200));
    EXPECT_EQ(container->placements.count, 0);
    EXPECT_FALSE(container->removeBrick(150, 200));
}

TEST_F(LevelContainerTest, BricksPopInOneAfterAnother) {
    // The three values start away from zero so that the resets made by building can be seen.
    playStarted = 1;
    bricksReady = 1;
    introTimer = 3;
    for (int i = 0; i < 8; ++i)
        container->setBrick(i, 80 + 40 * i, 300);
    buildLevelBricks();
    EXPECT_EQ(playStarted, 0);
    EXPECT_EQ(bricksReady, 0);
    EXPECT_FLOAT_EQ(introTimer, 0);
    std::vector<Brick*> built = bricks();
    ASSERT_EQ(built.size(), 8u);
    for (Brick* brick : built) {
        // Each brick's code doubles as its placement index, so the check does not depend on the
        // order of the world list.
        const int i = brick->code;
        EXPECT_FLOAT_EQ(brick->x, static_cast<float>(80 + 40 * i));
        EXPECT_FLOAT_EQ(brick->popInTimer, 0.7f);
        EXPECT_FLOAT_EQ(brick->popInDuration, 0.7f);
        // Start delays rise by half a second for each brick, with up to another half at random:
        // brick 3 waits between 1.5 and 2 s.
        EXPECT_GE(brick->startDelay, i * 0.5f);
        EXPECT_LE(brick->startDelay, i * 0.5f + 0.5f);
        EXPECT_EQ(brick->carriedItem, -1);
    }
}

// Only codes 0, 33 and 70 can carry here. Three lasers and two TNT items make five, so all three
// bricks get one and two items are left over. The count of -4 must add nothing to the deal.
TEST_F(LevelContainerTest, FiveItemsForThreeEligibleBricks) {
    container->setBrick(21, 100, 300); // metal
    container->setBrick(0, 140, 300);
    container->setBrick(29, 180, 300); // metal
    container->setBrick(33, 220, 300);
    container->setBrick(64, 260, 300); // slot
    container->setBrick(70, 300, 300);
    container->itemCounts[ITEM_LASER] = 3;
    container->itemCounts[ITEM_TNT] = 2;
    container->itemCounts[ITEM_MULTIBALL] = -4;
    buildLevelBricks();
    int carrying = 0;
    for (Brick* brick : bricks()) {
        if (canCarryItem(brick->code)) {
            EXPECT_TRUE(brick->carriedItem == ITEM_LASER || brick->carriedItem == ITEM_TNT) << brick->code;
            ++carrying;
        } else {
            EXPECT_EQ(brick->carriedItem, -1) << brick->code;
        }
    }
    EXPECT_EQ(carrying, 3);
}

// Random levels are checked by rules that hold for any deal, not by fixed results. The level and
// the deal use separate seeds, so one level can be dealt again.
TEST_F(LevelContainerTest, DealingByItsProperties) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        GameTestWorld::clearWorld();
        container->clear();
        crtSrand(seed * 7919);
        // Between 5 and 34 bricks in rows of twelve, so no two share a position and none replaces
        // another.
        const int placed = 5 + crtRand() % 30;
        for (int i = 0; i < placed; ++i)
            container->setBrick(crtRand() % 80, 70 + (i % 12) * 40, 200 + (i / 12) * 20);
        std::map<int, int> offered;
        int itemTotal = 0;
        for (int t = 0; t < 26; ++t) {
            // About one item type in five is given a count, from 0 to 3; the others stay at 0.
            const int n = crtRand() % 5 == 0 ? crtRand() % 4 : 0;
            container->itemCounts[t] = static_cast<int8_t>(n);
            offered[t] = n;
            itemTotal += n;
        }
        // Rebuilds the same level from an empty world and returns the carried items in world-list
        // order, which lets two deals be compared entry by entry.
        auto deal = [&](uint32_t dealSeed) {
            GameTestWorld::clearWorld();
            crtSrand(dealSeed);
            buildLevelBricks();
            std::vector<int> carried;
            for (Brick* brick : bricks())
                carried.push_back(brick->carriedItem);
            return carried;
        };
        const std::vector<int> first = deal(seed);
        int candidates = 0;
        int dealt = 0;
        std::map<int, int> given;
        // Taken straight after the deal, so index i means the same brick here as in first. The
        // second deal at the end clears the world, after which these pointers must not be used.
        const std::vector<Brick*> built = bricks();
        for (size_t i = 0; i < built.size(); ++i) {
            candidates += canCarryItem(built[i]->code) ? 1 : 0;
            if (first[i] != -1) {
                EXPECT_TRUE(canCarryItem(built[i]->code)) << built[i]->code;
                ++dealt;
                ++given[first[i]];
            }
        }
        // Items run out or bricks do, whichever comes first: 10 items for 6 eligible bricks deal
        // 6, and 4 items deal 4.
        EXPECT_EQ(dealt, std::min(itemTotal, candidates));
        for (const auto& [type, n] : given)
            EXPECT_LE(n, offered[type]) << type;
        // The same seed must give the same deal.
        EXPECT_EQ(deal(seed), first);
    }
}

// Done when a level file loads into a world of bricks that all show in the 640 x 480 back
// buffer.
TEST_F(LevelContainerTest, LoadedLevelShowsEveryPlacement) {
    std::vector<BrickPlacement> placements;
    // Code 66 appears twice to test the numbering, and 80 and 250 lie past the table. The bricks
    // stand ten to a row, 48 apart and so clear of each other.
    const int codes[] = {0,  7,  20, 21, 29, 30, 31, 32, 36, 37, 40, 41, 42, 43, 44, 45, 46, 49, 50,
                         53, 54, 55, 56, 58, 60, 64, 65, 66, 66, 67, 70, 73, 76, 77, 79, 80, 250};
    int i = 0;
    for (int code : codes) {
        placements.push_back({static_cast<uint16_t>(100 + (i % 10) * 48),
                              static_cast<uint16_t>(380 - (i / 10) * 40), static_cast<uint16_t>(code)});
        ++i;
    }
    RawLevel level;
    level.placements = placements;
    level.counts[ITEM_LASER] = 4;
    const std::filesystem::path file = std::filesystem::current_path() / "levels" / "Done" / "all.lvl";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file, std::ios::binary) << levelBytes(level);

    ASSERT_TRUE(loadLevelFile("levels\\Done\\all.lvl"));
    // The session keeps the file's name without its folder and extension.
    EXPECT_EQ(gameSession.levelFileName, "all");
    ASSERT_EQ(brickCount(), static_cast<int>(placements.size()));
    // Let every brick wait out its start delay and pop in; play has not started, so none moves.
    for (int frame = 0; frame < 60; ++frame) {
        for (Brick* brick : bricks())
            brick->update(0.1f);
    }
    screenBitmap.clear();
    // A step of 0 draws the objects without moving time on.
    updateAndDrawObjects(0);
    for (const BrickPlacement& p : placements) {
        SCOPED_TRACE(p.code);
        const Brick* found = nullptr;
        for (Brick* brick : bricks()) {
            // Bricks are found by home position and not by code, because two of them share code
            // 66.
            if (brick->homeX == p.x && brick->homeY == p.y)
                found = brick;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_FLOAT_EQ(found->x, p.x);
        EXPECT_LE(found->popInTimer, 0);
        // The centre shows the brick's image (or the item marker drawn over it).
        const uint32_t centre = pixelAtDesign(p.x, p.y);
        EXPECT_TRUE(centre == shownColour(*found) || (found->carriedItem != -1 && centre == MARKER_COLOUR))
            << std::hex << centre;
        // 12 right and 6 up is still inside the 32 x 16 brick but clear of the marker, so this
        // pixel must show the image even when an item is carried.
        EXPECT_EQ(pixelAtDesign(p.x + 12, p.y + 6), shownColour(*found)) << std::hex;
    }
    int sequence = 1;
    for (const BrickPlacement& p : placements) {
        if (p.code != 66)
            continue;
        for (Brick* brick : bricks()) {
            if (brick->homeX == p.x && brick->homeY == p.y) {
                // The expected number goes up only when a brick is found, so the first code 66
                // placement must hold 1 and the second 2.
                EXPECT_EQ(brick->sequenceNumber, sequence++);
            }
        }
    }
}

TEST_F(LevelContainerTest, EditorMapDrawsEveryPlacementWithItsTemplate) {
    container->setTemplateCodes();
    // Two entries share the template for code 66, and 85 lies past the table and is drawn with
    // template 0.
    const int codes[] = {66, 5, 66, 21, 65, 85};
    for (int i = 0; i < 6; ++i)
        container->setBrick(codes[i], 120 + 60 * i, 300);
    screenBitmap.clear();
    container->draw(255);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(codes[i]);
        const int code = codes[i] < BRICK_CODE_COUNT ? codes[i] : 0;
        const Brick& shown = container->templates[code];
        EXPECT_EQ(pixelAtDesign(120 + 60 * i, 300),
                  brickColour(code, shown.animation ? shown.animation->currentFrame : 0));
    }
    // Sequence templates are numbered in placement order: the last one drawn was the second.
    EXPECT_EQ(container->templates[66].sequenceNumber, 2);
    // Drawing the map must leave the world list without bricks.
    EXPECT_EQ(brickCount(), 0);
}
