// Writing and reading the level file image.
#include "game/bricks/LevelFileImage.h"

#include <algorithm>
#include <cstring>

namespace {
// Converts a level between its fields and the bytes of a level file, moving each number byte by
// byte so that neither the machine's byte order nor alignment matters. Writing works out the total
// size first and then fills a zeroed image from front to back. Reading takes two steps:
// readLevelFileHeader checks every length and finds where the placements start, then
// levelFilePlacement picks them out without checks of its own. It may therefore be called only
// after NONE was returned, with i from 0 to placementCount - 1.
void putU16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void putU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    // Lowest byte first: 0x00008143 is stored as 43 81 00 00.
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t getU16(std::span<const uint8_t> in, size_t at) {
    return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

// Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 as a plain
// int would run into the sign bit.
uint32_t getU32(std::span<const uint8_t> in, size_t at) {
    return static_cast<uint32_t>(in[at]) | (static_cast<uint32_t>(in[at + 1]) << 8) |
           (static_cast<uint32_t>(in[at + 2]) << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}
} // namespace

bool buildLevelFileImage(std::span<const uint8_t, LEVEL_HEADER_BLOCK_SIZE> headerBlock,
                         std::span<const int8_t, LEVEL_ITEM_COUNTS> itemCounts,
                         std::span<const BrickPlacement> placements, std::vector<uint8_t>& image) {
    image.clear();
    if (placements.size() > LEVEL_MAX_PLACEMENTS)
        return false;
    // 44 + 26 + 2 = 72, so a map of three placements takes 72 + 18 = 90 bytes.
    const size_t placementsOffset = LEVEL_COUNTS_OFFSET + LEVEL_ITEM_COUNTS + 2;
    const size_t total = placementsOffset + LEVEL_PLACEMENT_SIZE * placements.size();
    image.assign(total, 0);
    putU32(image, 0, LEVEL_FILE_MAGIC);
    putU32(image, 4, static_cast<uint32_t>(LEVEL_FILE_VERSION));
    putU32(image, 8, static_cast<uint32_t>(total));
    // The three 4-byte numbers before it end at 12, and 12 + 32 = 44 is exactly where the counts
    // begin.
    std::memcpy(image.data() + 12, headerBlock.data(), LEVEL_HEADER_BLOCK_SIZE);
    std::memcpy(image.data() + LEVEL_COUNTS_OFFSET, itemCounts.data(), LEVEL_ITEM_COUNTS);
    putU16(image, LEVEL_COUNTS_OFFSET + LEVEL_ITEM_COUNTS, static_cast<uint16_t>(placements.size()));
    size_t at = placementsOffset;
    for (const BrickPlacement& p : placements) {
        putU16(image, at, p.x);
        putU16(image, at + 2, p.y);
        putU16(image, at + 4, p.code);
        at += LEVEL_PLACEMENT_SIZE;
    }
    return true;
}

size_t levelFileCountBytes(int32_t version) {
    if (version == 2)
        return 16;
    if (version == 3)
        return 26;
    return 15;
}

LevelFileError readLevelFileHeader(std::span<const uint8_t> image, LevelFileHeader& header) {
    // Starting from zeros leaves the counts that an older version does not store at 0, and nothing
    // of an earlier file survives in a reused header.
    header = LevelFileHeader();
    if (image.size() < 4 || getU32(image, 0) != LEVEL_FILE_MAGIC)
        return LevelFileError::BAD_MAGIC;
    if (image.size() < 8)
        return LevelFileError::TRUNCATED;
    // Read as signed, so a stored FF FF FF FF becomes -1 and is accepted with the 15-count layout.
    header.version = static_cast<int32_t>(getU32(image, 4));
    if (header.version >= 4)
        return LevelFileError::BAD_VERSION;
    const size_t countBytes = levelFileCountBytes(header.version);
    // The placement count sits at 59, 60 or 70 for versions 1, 2 and 3, and the placements start
    // two bytes later. The count may be read only once the image is known to reach past it.
    const size_t countOffset = LEVEL_COUNTS_OFFSET + countBytes;
    if (image.size() < countOffset + 2)
        return LevelFileError::TRUNCATED;
    header.placementCount = getU16(image, countOffset);
    header.placementsOffset = countOffset + 2;
    // Only a shortage is refused; extra bytes after the last placement are accepted.
    if (image.size() < header.placementsOffset + LEVEL_PLACEMENT_SIZE * header.placementCount)
        return LevelFileError::TRUNCATED;
    std::memcpy(header.headerBlock, image.data() + 12, LEVEL_HEADER_BLOCK_SIZE);
    std::memcpy(header.itemCounts, image.data() + LEVEL_COUNTS_OFFSET, countBytes);
    if (header.version == 2) {
        // Version 2 kept the zapper (15) before the three points items (12, 13, 14).
        const int8_t* stored = reinterpret_cast<const int8_t*>(image.data() + LEVEL_COUNTS_OFFSET);
        // Taken from the image rather than from header.itemCounts, where the first move would
        // overwrite a count still needed. Stored counts 7, 1, 2, 3 at 12 to 15 become 1, 2, 3, 7.
        header.itemCounts[12] = stored[13];
        header.itemCounts[13] = stored[14];
        header.itemCounts[14] = stored[15];
        header.itemCounts[15] = stored[12];
    }
    return LevelFileError::NONE;
}

BrickPlacement levelFilePlacement(std::span<const uint8_t> image, const LevelFileHeader& header, int i) {
    // In a version 3 file placement 2 starts at 72 + 12 = 84.
    const size_t at = header.placementsOffset + LEVEL_PLACEMENT_SIZE * static_cast<size_t>(i);
    BrickPlacement p;
    p.x = getU16(image, at);
    p.y = getU16(image, at + 2);
    p.code = getU16(image, at + 4);
    return p;
}
