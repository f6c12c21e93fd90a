// The level file format (".lvl"): a little-endian image of a magic number, a version, the
// written size, a 32-byte header block carried unchanged, one count byte per power item type
// and the brick placements. Written as version 3, 72 + 6n bytes; versions 1 and 2 (and 0 or
// below, read as 1) are still read. Shared by the game, the editor and the content tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr uint32_t LEVEL_FILE_MAGIC = 0x00008143;
inline constexpr int32_t LEVEL_FILE_VERSION = 3;
inline constexpr int LEVEL_HEADER_BLOCK_SIZE = 32;
inline constexpr int LEVEL_ITEM_COUNTS = 26;
// Offset of the item counts; the placement count and the placements follow them.
inline constexpr size_t LEVEL_COUNTS_OFFSET = 44;
inline constexpr size_t LEVEL_PLACEMENT_SIZE = 6;
inline constexpr size_t LEVEL_MAX_PLACEMENTS = 65535;

// One brick of a level: design units, y measured up from the bottom; the brick code.
struct BrickPlacement {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t code = 0;
};

// The version-3 image of 72 + 6n bytes: magic, version 3, total size, the header block, the 26
// counts, n and the placements in order. False (image emptied) for more than 65535 placements,
// which the 16-bit count cannot hold.
bool buildLevelFileImage(std::span<const uint8_t, LEVEL_HEADER_BLOCK_SIZE> headerBlock,
                         std::span<const int8_t, LEVEL_ITEM_COUNTS> itemCounts,
                         std::span<const BrickPlacement> placements, std::vector<uint8_t>& image);

enum class LevelFileError {
    NONE,
    BAD_MAGIC,   // not a level file
    BAD_VERSION, // a version of 4 or above
    TRUNCATED,   // shorter than its header or than its placements need
};

// What the fixed part of a level file holds, with the counts in the current type order.
struct LevelFileHeader {
    int32_t version = 0; // as stored
    uint8_t headerBlock[LEVEL_HEADER_BLOCK_SIZE] = {};
    int8_t itemCounts[LEVEL_ITEM_COUNTS] = {};
    uint16_t placementCount = 0;
    size_t placementsOffset = 0;
};

// Number of count bytes a version stores: 15 for version 1 (and 0 or below), 16 for 2, 26 for 3.
size_t levelFileCountBytes(int32_t version);

// Reads and checks the fixed part: the magic, the version, and that the image holds the header
// and all n placements. Version 2 stores the counts of types 12..15 in an older order; they are
// moved into place. Counts a version does not store are 0.
LevelFileError readLevelFileHeader(std::span<const uint8_t> image, LevelFileHeader& header);
// Placement i of an image whose header was read successfully.
BrickPlacement levelFilePlacement(std::span<const uint8_t> image, const LevelFileHeader& header, int i);
