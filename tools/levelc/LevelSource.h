// The level source: the text a person writes for one level (the format is described at the top
// of levelc.cpp and in content/levels/README.md), parsed and checked, then turned into the
// version-3 level file image the game reads.
#pragma once

#include "game/bricks/LevelFileImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace levelc {

// The editor's grid: 20 columns by 14 rows of 25 x 14 design units.
inline constexpr int GRID_COLUMNS = 20;
inline constexpr int GRID_ROWS = 14;
// Longest level name the player is shown (the file's base name).
inline constexpr size_t MAX_LEVEL_NAME = 31;
inline constexpr int MAX_ITEM_COUNT = 127;

// Cell centres in design units, y up from the bottom; row 0 is the top row.
constexpr int cellX(int column) {
    return 81 + 25 * column;
}
constexpr int cellY(int row) {
    return 203 + 14 * (GRID_ROWS - 1 - row);
}

// The name a source uses for a power item type: the type's name without its "ITEM_" prefix
// ("POINTS_500"); null outside 0..25.
const char* itemTypeName(int type);
// The type of a source's item name (exact, upper case); -1 when there is none.
int findItemType(std::string_view name);

// Where a refusal points: the source file and its line (1-based; 0 for the file as a whole).
struct SourceError {
    std::string file;
    int line = 0;
    std::string message;

    // "file:line: message", the form editors and terminals recognise.
    std::string describe() const;
};

struct LevelSource {
    std::string name; // the level's name, without ".lvl"
    std::array<int8_t, LEVEL_ITEM_COUNTS> itemCounts{};
    std::vector<BrickPlacement> placements; // top row first, left to right

    // "name.lvl", the level's file name in its package.
    std::string fileName() const { return name + ".lvl"; }
    // The version-3 image; an empty header block.
    std::vector<uint8_t> fileImage() const;
};

// Parses and checks the text of one source; fileName is only used in messages. False with the
// first fault in error: an unknown line or character, a legend entry that is not a brick code,
// a brick off the grid, an item count outside 0..127, more items than bricks that may carry one,
// a door that only a key opens without a key, no brick that must be destroyed, a missing or
// unusable name.
bool parseLevelSource(std::string_view text, std::string_view fileName, LevelSource& level,
                      SourceError& error);

} // namespace levelc
