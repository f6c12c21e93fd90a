// LevelRecord: the 147-byte record of one level's results, filled by the play code during an
// attempt, kept per level in the player's package record and sent with the statistics. It is
// a plain block whose first 147 bytes are saved and checksummed whole, so its layout is fixed
// to the byte. Every field lies at an offset aligned for its type; the one byte of padding
// behind the last field keeps records in arrays aligned and is never saved.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint16_t LEVEL_RECORD_SIZE = 147;

struct LevelRecord {
    uint32_t totalScore;
    uint32_t levelScore;
    // Play time in tenths of a second.
    uint32_t levelTimeTenths;
    // CRC-32 of the level file, valid when crcKnown is 1.
    uint32_t levelFileCrc;
    // Always 147.
    uint16_t recordSize;
    uint16_t batBounces;
    uint16_t wallBounces;
    uint16_t brickHits;
    uint16_t shotHits;
    uint16_t ballsServed;
    // Kept across attempts at the level.
    uint16_t attempts;
    // Power items caught, indexed by PowerItemType; index 0 stays 0.
    uint16_t itemCounts[26];
    uint8_t reserved82[12];
    uint16_t wallStreakBonuses;
    uint16_t saucersDestroyed;
    uint16_t pointsStreakBonuses;
    uint16_t powerStreakBonuses;
    uint16_t batStreakBonuses;
    uint16_t chainBonuses;
    uint16_t multiballBonuses;
    uint16_t redTankItems;
    uint16_t blueTankItems;
    uint16_t mascotCatches;
    uint16_t reserved114;
    uint16_t slotBonuses;
    uint16_t fullTankBonuses;
    uint16_t mascotBrickHits;
    uint16_t quickMascotHits;
    uint16_t reserved124;
    uint8_t reserved126[7];
    uint8_t skill;
    uint8_t maxBallsInPlay;
    uint8_t redTankDrains;
    uint8_t blueTankDrains;
    uint8_t reserved137;
    uint8_t zorpModeUsed;
    uint8_t redTankAtStart;
    uint8_t blueTankAtStart;
    uint8_t ammoAtStart[3];
    uint8_t consoleUsed;
    // 1 once the record's statistics were delivered.
    uint8_t sent;
    // levelFileCrc holds the level file's CRC-32.
    uint8_t crcKnown;

    // All zero bytes (padding included) with recordSize 147.
    void reset();
};

static_assert(sizeof(LevelRecord) == LEVEL_RECORD_SIZE + 1, "147 bytes of fields and one of padding");
static_assert(offsetof(LevelRecord, levelFileCrc) == 12);
static_assert(offsetof(LevelRecord, recordSize) == 16);
static_assert(offsetof(LevelRecord, itemCounts) == 30);
static_assert(offsetof(LevelRecord, wallStreakBonuses) == 94);
static_assert(offsetof(LevelRecord, quickMascotHits) == 122);
static_assert(offsetof(LevelRecord, skill) == 133);
static_assert(offsetof(LevelRecord, ammoAtStart) == 141);
static_assert(offsetof(LevelRecord, crcKnown) == 146);
