// The player list operations: scanning the saved players and added packages, loading,
// creating, switching, renaming and deleting players, and the current player's packages.
#include "frontend/state/PlayerList.h"

#include "framework/SerialStream.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LevelPackages.h"
#include "frontend/state/PlayerProfile.h"
#include "platform/FileSystem.h"
#include "platform/UserInfo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return suffix.size() <= text.size() &&
           platform::equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// Index of the player name in the list, ignoring case; -1 when absent. skip is left out.
int findPlayerIgnoringCase(const String& name, int skip = -1) {
    const DynArray<String>& names = gameSession.playerNames;
    for (int i = 0; i < names.count; ++i) {
        if (i != skip && sameFileName(*names.at(i), name)) {
            return i;
        }
    }
    return -1;
}

// Index of the current player's name (exact), -1 when absent.
int currentPlayerIndex() {
    const DynArray<String>& names = gameSession.playerNames;
    for (int i = 0; i < names.count; ++i) {
        if (*names.at(i) == gameSession.currentPlayerName) {
            return i;
        }
    }
    return -1;
}

// Reads the level list of the profile's current package into levelNames and takes its checksum.
bool loadCurrentPackageLevels() {
    PackageRecord* record = gameSession.profile.currentRecord();
    if (record == nullptr) {
        return false;
    }
    if (!readPackageLevelList(record->name, gameSession.levelNames)) {
        return false;
    }
    return computePackageChecksum(*record, gameSession.levelNames);
}

// Loads one named player's file and puts its packages in order; false when the player cannot
// be used (the caller falls back).
bool tryLoadPlayer(const String& name) {
    gameSession.currentPlayerName = name;
    PlayerProfile& profile = gameSession.profile;
    const String path = savedGamePath(name);
    if (path.length == 0 || loadObject(profile, path.cStr()) <= 0) {
        return false;
    }
    if (profile.version == 0) {
        // A damaged file, not an old format: nothing of the player was read.
        return false;
    }
    loadCurrentPackageLevels();
    if (!addMissingPackageRecords()) {
        return false;
    }
    const bool outOfRange = profile.currentPackage >= profile.packages.count || profile.currentPackage < 0;
    profile.validatePackages();
    if (profile.packages.count == 0) {
        return false;
    }
    if (outOfRange) {
        // Moved to the first package: load its level list so that play never uses another
        // package's names.
        loadCurrentPackageLevels();
    }
    return true;
}

bool loadPlayerWithFallback(const char* name, bool fallingBack) {
    DynArray<String>& names = gameSession.playerNames;
    String wanted(name);
    if (wanted.length == 0 || !isPlainFileName(wanted)) {
        if (names.count == 0 || names.at(0)->length == 0) {
            return createPlayer(false);
        }
        wanted = *names.at(0);
    }
    if (tryLoadPlayer(wanted)) {
        return true;
    }
    // The first listed player is the fallback; when that one fails too, a new player ends the
    // chain instead of trying the same file again and again.
    const bool wasFirst = names.count > 0 && *names.at(0) == wanted;
    if (fallingBack || wasFirst) {
        return createPlayer(false);
    }
    return loadPlayerWithFallback(nullptr, true);
}

} // namespace

bool sameFileName(const String& a, const String& b) {
    return platform::equalIgnoringAsciiCase(a.view(), b.view());
}

void listFiles(const String& folder, const char* pattern, DynArray<String>& names, bool stripExtension) {
    names.clear();
    names.growBy = 16;
    // Patterns are of the form "*<suffix>", matched without regard to case.
    std::string_view suffix = pattern != nullptr ? pattern : "";
    if (!suffix.empty() && suffix.front() == '*') {
        suffix.remove_prefix(1);
    }
    std::vector<platform::FolderEntry> entries;
    if (!platform::listFolder(folder.cStr(), entries)) {
        return;
    }
    for (const platform::FolderEntry& entry : entries) {
        if (entry.isFolder || !endsWithIgnoringCase(entry.name, suffix)) {
            continue;
        }
        std::string name = entry.name;
        if (stripExtension) {
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos) {
                name.erase(dot);
            }
        }
        if (!names.append(String(name.data(), static_cast<int>(name.size())))) {
            return;
        }
    }
}

void scanPlayersAndPackages() {
    GameSession& s = gameSession;
    const String folder = dataFolder();
    listFiles(folder, "*.savedgame", s.playerNames, true);
    listFiles(String("levels"), "*.package", s.packageNames, true);
    for (int i = 0; i < s.packageNames.count;) {
        if (isBuiltInPackage(*s.packageNames.at(i))) {
            s.packageNames.removeAt(i, 1);
        } else {
            ++i;
        }
    }

    bool changed = false;
    for (int i = 0; i < s.playerNames.count; ++i) {
        const String& name = *s.playerNames.at(i);
        if (name.length == 0) {
            // ".savedgame" has no player name.
            changed |= setFileAside(folder + ".savedgame");
            continue;
        }
        const String path = savedGamePath(name);
        if (path.length == 0) {
            continue;
        }
        PlayerProfile old;
        old.resetProgress();
        if (loadObject(old, path.cStr()) <= 0) {
            // Files that cannot be loaded are left alone.
            continue;
        }
        // Old versions (1 and 2) are no longer used, and version 0 is a damaged file: each
        // leaves the list, kept aside rather than deleted.
        if (old.version <= 2) {
            changed |= setFileAside(path);
        }
    }
    if (changed) {
        listFiles(folder, "*.savedgame", s.playerNames, true);
    }
    // Names that cannot be file names here are not offered.
    for (int i = 0; i < s.playerNames.count;) {
        if (!isPlainFileName(*s.playerNames.at(i))) {
            s.playerNames.removeAt(i, 1);
        } else {
            ++i;
        }
    }
}

String makeGuidString() {
    platform::GUID guid{};
    if (!platform::createGuid(guid)) {
        return String();
    }
    char text[64];
    std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2),
                  static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2],
                  guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return String(text);
}

String playerNameFromLogon(std::string_view logon) {
    String name;
    for (char c : logon) {
        if (isNameChar(c) && name.length < MAX_PLAYER_NAME) {
            name.append(c);
        }
    }
    name.trim(" ");
    if (name.length == 0) {
        return String("Player");
    }
    return name;
}

String defaultPlayerName() {
    std::string logon;
    if (!platform::logonUserName(logon)) {
        logon.clear();
    }
    return playerNameFromLogon(logon);
}

String uniquePlayerName() {
    const String base = defaultPlayerName();
    if (findPlayerIgnoringCase(base) < 0) {
        return base;
    }
    for (int n = 2;; ++n) {
        char digits[16];
        const int width = std::snprintf(digits, sizeof(digits), "%d", n);
        // The number replaces the end of a long name so that names stay within 16 characters.
        const String candidate = base.substring(0, MAX_PLAYER_NAME - width) + digits;
        if (findPlayerIgnoringCase(candidate) < 0) {
            return candidate;
        }
    }
}

bool createPlayer(bool saveCurrentFirst) {
    GameSession& s = gameSession;
    PlayerProfile& profile = s.profile;
    if (saveCurrentFirst) {
        resolveLevelChecksums();
        const String path = savedGamePath(s.currentPlayerName);
        if (path.length > 0) {
            saveObject(profile, path.cStr());
        }
    }
    const String name = uniquePlayerName();
    if (!s.playerNames.append(name)) {
        return false;
    }
    profile.deletePackages();
    profile.created = currentSystemTime();
    profile.lastPlayed = profile.created;
    profile.reservedCountA = 0;
    profile.reservedCountB = 0;
    profile.levelsStarted = 0;
    profile.currentPackage = -1;
    profile.skill = 1;
    std::memset(profile.hintsSeen, 0, sizeof(profile.hintsSeen));

    profile.gameGuid = makeGuidString();
    if (profile.gameGuid.length == 0) {
        return false;
    }
    s.currentPlayerName = name;
    profile.created = currentSystemTime();
    profile.lastPlayed = profile.created;

    if (!addPackageRecord(String("Demo"))) {
        return false;
    }
    profile.currentPackage = 0;
    if (!loadCurrentPackageLevels() || !addMissingPackageRecords()) {
        return false;
    }
    profile.validatePackages();
    return resolveLevelChecksumsAndSave();
}

bool loadPlayer(const char* name) {
    return loadPlayerWithFallback(name, false);
}

void selectNextPlayer() {
    const int count = gameSession.playerNames.count;
    if (count == 0) {
        return;
    }
    const int current = currentPlayerIndex();
    const int next = current + 1 >= count ? 0 : current + 1;
    if (next != current) {
        const String name = *gameSession.playerNames.at(next);
        loadPlayer(name.cStr());
    }
}

void selectPreviousPlayer() {
    const int count = gameSession.playerNames.count;
    if (count == 0) {
        return;
    }
    const int current = currentPlayerIndex();
    const int previous = current <= 0 ? count - 1 : current - 1;
    if (previous != current) {
        const String name = *gameSession.playerNames.at(previous);
        loadPlayer(name.cStr());
    }
}

bool renamePlayer(const String& newName) {
    GameSession& s = gameSession;
    if (newName == s.currentPlayerName) {
        return true;
    }
    const int current = currentPlayerIndex();
    if (!isPlainFileName(newName) || findPlayerIgnoringCase(newName, current) >= 0) {
        return false;
    }
    const String from = savedGamePath(s.currentPlayerName);
    const String to = savedGamePath(newName);
    if (from.length == 0 || to.length == 0 || !platform::moveFileNoReplace(from.cStr(), to.cStr())) {
        return false;
    }
    if (current >= 0) {
        *s.playerNames.at(current) = newName;
    }
    s.currentPlayerName = newName;
    return true;
}

void deletePlayer() {
    GameSession& s = gameSession;
    const int current = currentPlayerIndex();
    if (s.playerNames.count < 2 || current < 0) {
        return;
    }
    const String path = savedGamePath(s.currentPlayerName);
    if (path.length == 0 || !platform::deleteFile(path.cStr())) {
        return;
    }
    s.playerNames.removeAt(current, 1);
    scanPlayersAndPackages();
    const String first = s.playerNames.count > 0 ? *s.playerNames.at(0) : String();
    loadPlayer(first.cStr());
}

void selectPackage(int step) {
    PlayerProfile& profile = gameSession.profile;
    const int count = profile.packages.count;
    if (count == 0) {
        profile.currentPackage = -1;
        return;
    }
    int index = profile.currentPackage + step;
    if (index < 0) {
        index = count - 1;
    } else if (index >= count) {
        index = 0;
    }
    profile.currentPackage = index;
    loadCurrentPackageLevels();
}

void resetPackageProgress() {
    PackageRecord* record = currentPackageRecord();
    if (record == nullptr) {
        return;
    }
    record->redTank = 100;
    record->blueTank = 100;
    for (uint8_t& pool : record->ammo) {
        pool = 50;
    }
    record->timesCompleted = 0;
    record->nextLevel = 0;
    record->totalScore = 0;
    std::memset(record->streakCounters, 0, sizeof(record->streakCounters));
    std::memset(record->meterState, 0, sizeof(record->meterState));
}

void removePackageRecord() {
    PlayerProfile& profile = gameSession.profile;
    const int index = profile.currentPackage;
    if (index <= 0 || index >= profile.packages.count) {
        return;
    }
    PackageRecord* record = *profile.packages.at(index);
    if (isBuiltInPackage(record->name)) {
        return;
    }
    delete record;
    profile.packages.removeAt(index, 1);
    // The index stays, unless it was the last record: then it moves to the new last one so
    // that the play code never reads past the records.
    if (profile.currentPackage >= profile.packages.count) {
        profile.currentPackage = profile.packages.count - 1;
    }
}
