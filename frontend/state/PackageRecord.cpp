// PackageRecord: the saved package block, its checksum and its validation.
#include "frontend/state/PackageRecord.h"

#include "framework/Crc32.h"
#include "framework/SerialStream.h"
#include "frontend/state/LevelPackages.h"

#include <cstring>
#include <vector>

namespace {

// Written at the head of each block. On loading, any version above 0 is read with the same layout,
// and 0 counts as damaged.
constexpr uint32_t PACKAGE_BLOCK_VERSION = 1;

// Hashes the value's bytes as they lie in memory, so changing a field's type or width changes the
// checksum of records already saved.
template <typename T> uint32_t crcOf(const T& value) {
    return crc32(&value, sizeof(value));
}

} // namespace

PackageRecord::~PackageRecord() {
    levelRecords.clear();
    name.clear();
}

// Tanks and ammo end at 0 here, not at the 100 and 50 a new record starts with;
// resetPackageProgress is what restores those.
void PackageRecord::clear() {
    levelRecords.clear();
    packageChecksum = 0;
    levelCount = 0;
    totalScore = 0;
    nextLevel = 0;
    timesCompleted = 0;
    redTank = 0;
    blueTank = 0;
    std::memset(ammo, 0, sizeof(ammo));
    std::memset(streakCounters, 0, sizeof(streakCounters));
    std::memset(meterState, 0, sizeof(meterState));
}

uint32_t PackageRecord::recordChecksum() const {
    // Each field has its own CRC-32 and the results are added with wraparound, so the order of the
    // terms is free, but dropping or adding one makes saved blocks fail the comparison in
    // serialize.
    uint32_t sum = crcOf(levelCount) + crcOf(totalScore) + crcOf(nextLevel) + crcOf(timesCompleted) +
                   crcOf(redTank) + crcOf(blueTank) + crc32(ammo, sizeof(ammo)) + crcOf(packageChecksum) +
                   crc32(streakCounters, sizeof(streakCounters)) + crc32(meterState, sizeof(meterState));
    // The level records enter as one run of 147 bytes each, as the file holds them.
    const size_t runLength = static_cast<size_t>(levelRecords.count) * LEVEL_RECORD_SIZE;
    if (runLength == 0) {
        return sum + crc32(nullptr, 0);
    }
    std::vector<uint8_t> run(runLength);
    for (int i = 0; i < levelRecords.count; ++i) {
        // Records are 148 bytes apart in the array but 147 in the run: record 2 moves from offset
        // 296 to 294, leaving the padding bytes out of the checksum.
        std::memcpy(run.data() + static_cast<size_t>(i) * LEVEL_RECORD_SIZE, levelRecords.at(i),
                    LEVEL_RECORD_SIZE);
    }
    return sum + crc32(run.data(), run.size());
}

// One chain of transfers serves both directions, so its order is the file layout and must stay the
// same for saving and loading.
int PackageRecord::serialize(SerialStream& stream) {
    const uint32_t start = stream.transferred;
    const bool loading = stream.loading != 0;
    uint32_t version = PACKAGE_BLOCK_VERSION;
    uint32_t checksum = loading ? 0 : recordChecksum();
    bool complete = stream.transferValue(version) >= 0;
    if (complete && version > 0) {
        complete = stream.transferValue(levelCount) >= 0 && stream.transferString(name) >= 0 &&
                   stream.transferValue(totalScore) >= 0 && stream.transferValue(nextLevel) >= 0 &&
                   stream.transferValue(redTank) >= 0 && stream.transferValue(blueTank) >= 0 &&
                   stream.transfer(ammo, sizeof(ammo)) >= 0 && stream.transferValue(timesCompleted) >= 0 &&
                   stream.transferValue(checksum) >= 0 && stream.transferValue(packageChecksum) >= 0 &&
                   stream.transfer(streakCounters, sizeof(streakCounters)) >= 0 &&
                   stream.transfer(meterState, sizeof(meterState)) >= 0;
        if (complete) {
            uint32_t records = static_cast<uint32_t>(levelRecords.count);
            if (loading) {
                levelRecords.clear();
                complete = stream.transferValue(records) >= 0;
                // The count comes from the file: it must fit the bytes that are left before
                // anything is allocated for it.
                if (complete && records > stream.remaining / LEVEL_RECORD_SIZE) {
                    // With 300 bytes left, 300 / 147 allows 2 records and a count of 3 is refused.
                    // Dividing also avoids the overflow that multiplying a huge count could cause.
                    complete = false;
                }
                if (complete && !levelRecords.setSize(static_cast<int>(records), false)) {
                    complete = false;
                }
            } else {
                complete = stream.transferValue(records) >= 0;
            }
            for (int i = 0; complete && i < static_cast<int>(records); ++i) {
                if (stream.transfer(levelRecords.at(i), LEVEL_RECORD_SIZE) < 0) {
                    if (loading) {
                        levelRecords.count = i;
                    }
                    complete = false;
                }
            }
        }
    }
    // The checksum is recomputed from the fields just loaded, and only when the whole block
    // arrived. A mismatch alone empties the record but still returns the bytes moved, since the
    // stream has passed the block; only a failed transfer gives -1.
    if (loading) {
        // A damaged block, or one that does not match its checksum, loses its progress.
        if (!complete || version == 0 || checksum != recordChecksum()) {
            clear();
        }
    }
    if (!complete) {
        return -1;
    }
    return static_cast<int>(stream.transferred - start);
}

bool PackageRecord::validate() {
    DynArray<String> names;
    DynArray<uint32_t> checksums;
    // On success both lists have the same length and order, so one index serves both below. On
    // failure the record is left untouched.
    if (!readPackageLevelList(name, names, &checksums)) {
        return false;
    }
    for (int i = 0; i < names.count; ++i) {
        const uint32_t crc = *checksums.at(i);
        if (i < nextLevel && i < levelRecords.count) {
            LevelRecord& record = *levelRecords.at(i);
            if (record.crcKnown == 1 && record.levelFileCrc != crc) {
                // The level was changed since the result was stored.
                record.reset();
            }
        }
    }
    // This must follow the loop: wrapping nextLevel to 0 first would make i < nextLevel false for
    // every level, and no stored result would be compared.
    if (nextLevel >= names.count) {
        nextLevel = 0;
    }
    return true;
}

bool computePackageChecksum(PackageRecord& record, const DynArray<String>& levelNames) {
    String text = record.name;
    // A copy that came out short shows only in its length, so it is checked before anything is
    // hashed.
    if (text.length != record.name.length) {
        return false;
    }
    for (int i = 0; i < levelNames.count; ++i) {
        const String& level = *levelNames.at(i);
        if (level.length > 0 && text.append(level) != level.length) {
            return false;
        }
    }
    // Both fields are set only once the text is complete, so a false return keeps the old values.
    // For "Demo" with levels "a" and "b" the CRC covers "Demoab"; reordering the levels changes
    // it.
    record.levelCount = static_cast<uint16_t>(levelNames.count);
    record.packageChecksum = crc32(text.data, static_cast<size_t>(text.length));
    return true;
}
