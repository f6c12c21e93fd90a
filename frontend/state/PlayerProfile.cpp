// PlayerProfile: the ".savedgame" layout, the profile checksum and the operations on the
// current profile's package records.
#include "frontend/state/PlayerProfile.h"

#include "framework/Crc32.h"
#include "framework/SerialStream.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LevelPackages.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <new>

namespace {

// The smallest package block: the fixed fields and an empty name (H = 7, then 43 bytes).
constexpr uint32_t MIN_PACKAGE_BLOCK = 50;

// Hashes the raw bytes of the value as it lies in memory, so the field's type and width are part
// of the result. Widening a field that profileChecksum covers would change the checksum of
// profiles already saved.
template <typename T> uint32_t crcOf(const T& value) {
    return crc32(&value, sizeof(value));
}

enum class AddResult { ADDED, UNREADABLE, NO_MEMORY };

// Reads the level list before anything is allocated, so an unreadable package leaves the profile
// untouched. The record belongs to this function until append succeeds; from then on the profile's
// package list owns it.
AddResult addPackageRecordFor(const String& packageName) {
    DynArray<String> names;
    if (!readPackageLevelList(packageName, names)) {
        return AddResult::UNREADABLE;
    }
    auto* record = new (std::nothrow) PackageRecord(packageName);
    // A name copy whose length differs from the source is handled like a failed allocation.
    // Deleting a null record is harmless, so both cases share one exit.
    if (record == nullptr || record->name.length != packageName.length) {
        delete record;
        return AddResult::NO_MEMORY;
    }
    // The append is tried only once the checksum is done, so a record without one never enters the
    // list. On either failure the list does not hold the record, and it must be deleted here.
    if (!computePackageChecksum(*record, names) || !gameSession.profile.packages.append(record)) {
        delete record;
        return AddResult::NO_MEMORY;
    }
    return AddResult::ADDED;
}

} // namespace

SYSTEMTIME currentSystemTime() {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps only the part below one second: 1234567 ms gives 567. For a clock before 1970 the
    // remainder can be negative, which the last assignment turns into 0.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    SYSTEMTIME t{};
    // tm_year counts from 1900 and tm_mon from 0, while SYSTEMTIME holds the full year and months
    // from 1: 124 and 0 become 2024 and 1. The weekday needs no shift, as both start with Sunday
    // as 0.
    t.wYear = static_cast<WORD>(utc.tm_year + 1900);
    t.wMonth = static_cast<WORD>(utc.tm_mon + 1);
    t.wDayOfWeek = static_cast<WORD>(utc.tm_wday);
    t.wDay = static_cast<WORD>(utc.tm_mday);
    t.wHour = static_cast<WORD>(utc.tm_hour);
    t.wMinute = static_cast<WORD>(utc.tm_min);
    t.wSecond = static_cast<WORD>(utc.tm_sec);
    t.wMilliseconds = static_cast<WORD>(millis < 0 ? 0 : millis);
    return t;
}

// The array holds plain pointers, so the records have to be deleted one by one before it goes
// away.
PlayerProfile::~PlayerProfile() {
    deletePackages();
    gameGuid.clear();
}

// Leaves currentPackage as it is; currentRecord tests the index against the count and so returns
// null while the list is empty. Pointers obtained from currentRecord earlier are dangling
// afterwards.
void PlayerProfile::deletePackages() {
    for (int i = 0; i < packages.count; ++i) {
        delete *packages.at(i);
    }
    packages.clear();
}

// Keeps the package records, currentPackage, the GUID and the hint flags. serialize calls it for a
// loaded profile whose stored checksum does not match.
void PlayerProfile::resetProgress() {
    lastPlayed = created;
    reservedCountB = reservedCountA;
    levelsStarted = 0;
    skill = 1;
}

// Adds four separate CRCs, wrapping at 32 bits. The skill, the times, the hint flags,
// currentPackage and the package records are not part of it, so a difference in them causes no
// reset. Adding a field here would make existing files mismatch and lose their progress counters
// on load.
uint32_t PlayerProfile::profileChecksum() const {
    return crcOf(reservedCountA) + crcOf(reservedCountB) +
           crc32(gameGuid.data, static_cast<size_t>(gameGuid.length)) + crcOf(levelsStarted);
}

PackageRecord* PlayerProfile::currentRecord() {
    if (currentPackage < 0 || currentPackage >= packages.count) {
        return nullptr;
    }
    return *packages.at(currentPackage);
}

// One routine for both directions, so the order of the transfers is the file format. The version
// read decides which later groups are expected.
int PlayerProfile::serialize(SerialStream& stream) {
    const uint32_t start = stream.transferred;
    const bool loading = stream.loading != 0;
    // When saving, the value is computed before anything is moved; when loading, it is filled from
    // the stream and compared only at the end.
    uint32_t checksum = loading ? 0 : profileChecksum();
    // A save carries the newest version even if the profile came from an older file; when loading,
    // the transfer below replaces this value.
    version = PROFILE_VERSION;
    if (loading) {
        // Whatever the file holds, a loaded profile never keeps another player's packages.
        deletePackages();
    }
    if (stream.transferValue(version) < 0) {
        return -1;
    }
    if (version > 0) {
        if (stream.transferValue(currentPackage) < 0 || stream.transferValue(reservedCountA) < 0 ||
            stream.transferValue(reservedCountB) < 0 || stream.transferValue(levelsStarted) < 0 ||
            stream.transferString(gameGuid) < 0 || stream.transferValue(checksum) < 0) {
            return -1;
        }
        uint32_t count = static_cast<uint32_t>(packages.count);
        if (loading) {
            deletePackages();
            if (stream.transferValue(count) < 0) {
                return -1;
            }
            // The count comes from the file: every block takes at least 50 bytes, so a count the
            // remaining bytes cannot hold is refused before anything is allocated.
            if (count > stream.remaining / MIN_PACKAGE_BLOCK) {
                return -1;
            }
            // With 1000 bytes remaining, the test above lets at most 20 records through, so the
            // capacity requested here stays in proportion to the file.
            if (!packages.setCapacity(static_cast<int>(count), false)) {
                return -1;
            }
            // Each early exit leaves fewer records than the file announced, so later code has to
            // go by packages.count.
            for (uint32_t i = 0; i < count; ++i) {
                auto* record = new (std::nothrow) PackageRecord();
                if (record == nullptr) {
                    break;
                }
                if (record->serialize(stream) < 0) {
                    // The records before it stay; reading of packages stops.
                    delete record;
                    break;
                }
                if (!packages.append(record)) {
                    delete record;
                    break;
                }
            }
        } else {
            if (stream.transferValue(count) < 0) {
                return -1;
            }
            // The count is already in the stream, so a record that fails cannot be left out; the
            // whole save fails instead.
            for (int i = 0; i < packages.count; ++i) {
                if ((*packages.at(i))->serialize(stream) < 0) {
                    return -1;
                }
            }
        }
    }
    // The times came with version 4 but lie before the hint flags, which came with version 2. A
    // version 3 file therefore gets the current time for both dates and still has its hints and
    // skill read; a version 1 file gets defaults for all of them.
    if (version >= 4) {
        if (stream.transferValue(created) < 0 || stream.transferValue(lastPlayed) < 0) {
            return -1;
        }
    } else {
        created = currentSystemTime();
        lastPlayed = created;
    }
    if (version >= 2) {
        if (stream.transfer(hintsSeen, sizeof(hintsSeen)) < 0 || stream.transferValue(skill) < 0) {
            return -1;
        }
    } else {
        skill = 1;
        std::memset(hintsSeen, 0, sizeof(hintsSeen));
    }
    // Has to come after the last transfer: resetProgress copies created and sets skill, and
    // reading those fields later would undo it. A mismatch does not fail the load.
    if (loading && checksum != profileChecksum()) {
        resetProgress();
    }
    return static_cast<int>(stream.transferred - start);
}

// Invalid records are only flagged and stay in the list, so the indexes do not shift. With 3
// records a currentPackage of 7 becomes 0, whether or not record 0 is valid.
bool PlayerProfile::validatePackages() {
    for (int i = 0; i < packages.count; ++i) {
        PackageRecord* record = *packages.at(i);
        record->valid = record->validate() ? 1 : 0;
    }
    if (packages.count == 0) {
        currentPackage = -1;
    } else if (currentPackage >= packages.count || currentPackage < 0) {
        // A negative index read from a file counts as out of range too.
        currentPackage = 0;
    }
    return true;
}

PlayerProfile* currentPlayerProfile() {
    return &gameSession.profile;
}

// The pointer refers to a record the profile owns; do not keep it across a load or deletePackages.
PackageRecord* currentPackageRecord() {
    return gameSession.profile.currentRecord();
}

int currentLevelsReached() {
    const PackageRecord* record = currentPackageRecord();
    return record != nullptr ? record->nextLevel : 0;
}

LevelRecord* liveLevelRecord() {
    return &gameSession.liveLevelRecord;
}

// Sums from zero each time, so repeated calls do not add up; the 32-bit total wraps on overflow.
void packageRecordTotal(PackageRecord& record) {
    uint32_t total = 0;
    for (int i = 0; i < record.levelRecords.count; ++i) {
        total += record.levelRecords.at(i)->levelScore;
    }
    record.totalScore = total;
}

// Does not look for an existing record of the same name; addMissingPackageRecords makes that test
// before it adds one.
bool addPackageRecord(const String& packageName) {
    return addPackageRecordFor(packageName) == AddResult::ADDED;
}

// The search covers records appended during this same call, so a name listed twice still gets one
// record. Records added before a memory failure stay in the profile.
bool addMissingPackageRecords() {
    const DynArray<String>& names = gameSession.packageNames;
    PlayerProfile& profile = gameSession.profile;
    for (int i = 0; i < names.count; ++i) {
        const String& name = *names.at(i);
        bool present = false;
        for (int j = 0; j < profile.packages.count && !present; ++j) {
            present = (*profile.packages.at(j))->name == name;
        }
        if (present) {
            continue;
        }
        // An added package whose list cannot be read gets no record; only running out of
        // memory fails, so that one broken package does not make every player unloadable.
        if (addPackageRecordFor(name) == AddResult::NO_MEMORY) {
            return false;
        }
    }
    return true;
}

void resolveLevelChecksums() {
    PlayerProfile& profile = gameSession.profile;
    for (int i = 0; i < profile.packages.count; ++i) {
        PackageRecord& record = **profile.packages.at(i);
        bool missing = false;
        // Looks for a first missing CRC so that the package's files are read only when there is
        // something to fill in.
        for (int k = 0; k < record.levelRecords.count && !missing; ++k) {
            missing = record.levelRecords.at(k)->crcKnown == 0;
        }
        if (!missing) {
            continue;
        }
        DynArray<String> names;
        DynArray<uint32_t> checksums;
        // An unreadable package keeps its gaps, and the next call tries it again; the other
        // packages are still handled.
        if (!readPackageLevelList(record.name, names, &checksums)) {
            continue;
        }
        // Names, checksums and level records are matched by position, and the shorter list ends
        // the loop.
        for (int k = 0; k < names.count && k < record.levelRecords.count; ++k) {
            LevelRecord& level = *record.levelRecords.at(k);
            // A CRC already known is kept, even if the level file now gives another one.
            if (level.crcKnown == 0) {
                level.levelFileCrc = *checksums.at(k);
                level.crcKnown = 1;
            }
        }
    }
}

// The CRCs are filled in first so that the save works on the completed records. They stay in
// memory even when no player name is set and nothing is written.
bool resolveLevelChecksumsAndSave() {
    resolveLevelChecksums();
    const String path = savedGamePath(gameSession.currentPlayerName);
    if (gameSession.currentPlayerName.length == 0 || path.length == 0) {
        return false;
    }
    return saveObject(gameSession.profile, path.cStr()) > 0;
}

bool savePlayer() {
    return resolveLevelChecksumsAndSave();
}
