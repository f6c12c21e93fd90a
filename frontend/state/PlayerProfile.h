// PlayerProfile: one player's saved game (identity, counters, skill, times, first-time hint
// flags and the package records), its ".savedgame" layout and its checksum.
#pragma once

#include "framework/DynArray.h"
#include "framework/Serializable.h"
#include "framework/String.h"
#include "frontend/state/PackageRecord.h"
#include "platform/Win32Types.h"

#include <cstdint>

// The version PlayerProfile::serialize writes.
constexpr uint32_t PROFILE_VERSION = 4;

class PlayerProfile : public Serializable {
public:
    // Version of the loaded file; 0 after construction.
    uint32_t version = 0;
    // Index into packages of the package in play; -1 none.
    int32_t currentPackage = -1;
    uint32_t reservedCountA = 0;
    uint32_t reservedCountB = 0;
    // +1 at every level start.
    int32_t levelsStarted = 0;
    // The text form of a GUID: the player's game identity.
    String gameGuid;
    // 0..3.
    int32_t skill = 1;
    SYSTEMTIME created = {};
    SYSTEMTIME lastPlayed = {};
    // First-time hint flags.
    uint8_t hintsSeen[256] = {};
    // Owned records.
    DynArray<PackageRecord*> packages;

    PlayerProfile() = default;
    ~PlayerProfile() override;
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // The ".savedgame" layout; the bytes moved or a negative result from the stream.
    int serialize(SerialStream& stream) override;
    // lastPlayed = created, reservedCountB = reservedCountA, levelsStarted = 0, skill = 1.
    void resetProgress();
    // Every record's valid flag from validate; then currentPackage put in range. True.
    bool validatePackages();
    // Deletes every package record.
    void deletePackages();
    uint32_t profileChecksum() const;
    // The record at currentPackage, or null when currentPackage is not a valid index.
    PackageRecord* currentRecord();
};

// The current time (UTC) as a SYSTEMTIME.
SYSTEMTIME currentSystemTime();

// The GameSession's profile, and its record at currentPackage (null when there is none).
PlayerProfile* currentPlayerProfile();
PackageRecord* currentPackageRecord();
// The levels the current player has reached in the current package (its nextLevel), 0 without
// a record.
int currentLevelsReached();
// The LevelRecord of the attempt in play, inside the GameSession (the play code does not ask
// for it).
LevelRecord* liveLevelRecord();
// Stores into the record's totalScore the sum of its level records' level scores (0 without
// any); the game does not call it.
void packageRecordTotal(PackageRecord& record);

// Appends a new record for the package when its level list can be read; false otherwise or
// when memory runs out.
bool addPackageRecord(const String& packageName);
// A record for every added package that the current profile lacks; false at the first failure.
bool addMissingPackageRecords();
// Fills in the level-file CRC of every stored level result that lacks one.
void resolveLevelChecksums();
// resolveLevelChecksums, then saves the current profile to its player's file; true when saved.
bool resolveLevelChecksumsAndSave();
// The save the play code makes after level start, level end, game end and statistics.
bool savePlayer();
