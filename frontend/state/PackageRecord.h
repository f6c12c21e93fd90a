// PackageRecord: a player's progress through one level package (next level, carried score,
// tanks, ammo, streaks and meters) and one LevelRecord per level played, with its saved
// block, its checksum and its validation against the package's files.
#pragma once

#include "framework/DynArray.h"
#include "framework/Serializable.h"
#include "framework/String.h"
#include "frontend/state/LevelRecord.h"

#include <cstdint>

class PackageRecord : public Serializable {
public:
    // CRC-32 of the package name followed by all its level names.
    uint32_t packageChecksum = 0;
    // Levels in the package's list when the checksum was made.
    uint16_t levelCount = 0;
    // Score carried into the next level.
    uint32_t totalScore = 0;
    // Index of the level the player plays next.
    uint16_t nextLevel = 0;
    uint16_t timesCompleted = 0;
    uint8_t redTank = 100;
    uint8_t blueTank = 100;
    uint8_t ammo[3] = {50, 50, 50};
    // The six streak counters, carried between levels (a 12-byte run).
    uint16_t streakCounters[6] = {};
    // The five power meters and the ZorpMode count (a 6-byte run).
    uint8_t meterState[6] = {};
    String name;
    // Set by validate at load; not saved.
    uint8_t valid = 0;
    // One record per level index played.
    DynArray<LevelRecord> levelRecords;

    PackageRecord() = default;
    explicit PackageRecord(const String& packageName) : name(packageName) {}
    ~PackageRecord() override;
    PackageRecord(const PackageRecord&) = delete;
    PackageRecord& operator=(const PackageRecord&) = delete;

    // The package block; the bytes moved, or a negative result from the stream. A loaded block
    // whose checksum does not match is emptied (progress gone, name kept).
    int serialize(SerialStream& stream) override;
    // Frees the level records and zeroes every saved field but the name.
    void clear();
    // Reads the package's files: false when its list or a level file cannot be read. Resets the
    // stored result of every level whose file changed, and wraps nextLevel past the end to 0.
    bool validate();
    // The checksum over the saved fields (not the name).
    uint32_t recordChecksum() const;
};

// levelCount = the number of names; packageChecksum = CRC-32 of the package name followed by
// every level name, with no separators.
bool computePackageChecksum(PackageRecord& record, const DynArray<String>& levelNames);
