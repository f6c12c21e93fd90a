// The player list operations in a temporary data folder with real saved games: new players,
// loading with its fallbacks, switching, renaming, deleting, the start-up scan and the
// current player's packages.
#include "frontend/state/PlayerList.h"
#include "FrontendTestSupport.h"
#include "framework/Crc32.h"
#include "framework/LogFile.h"
#include "framework/SerialStream.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/PlayerProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using frontendtest::FrontendStateTest;
using frontendtest::u16At;
using frontendtest::u32At;
using frontendtest::u8At;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
bool isGuidText(const std::string& text) {
    // Each star stands for one hexadecimal digit and every other character for itself.
    const std::string shape = "{********-****-****-****-************}";
    // Equal lengths are needed before the loop, which indexes both strings with the same i.
    if (text.size() != shape.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (shape[i] == '*' ? !hex : c != shape[i]) {
            return false;
        }
    }
    return true;
}

// Works on real files in the temporary data folder and on the global gameSession. Most tests put
// files in place, call scanPlayersAndPackages so that the session lists them, and then act on the
// current player.
class PlayerListTest : public FrontendStateTest {
protected:
    void SetUp() override {
        FrontendStateTest::SetUp();
        writeBuiltInPackages();
        // The default name is asked for at run time, so tests build the expected names from base,
        // such as base + "2", instead of spelling them out.
        base = defaultPlayerName().cStr();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dataDir() / name); }
    // The index must be below playerNames.count, because the entry is dereferenced unchecked.
    std::string listed(int i) const { return gameSession.playerNames.at(i)->cStr(); }

    // A saved player file of the given version for the name, holding one "Demo" record.
    void writePlayer(const std::string& name, uint32_t version, int32_t currentPackage = 0) {
        // The file is saved by the real code and then only its version number is changed. A
        // "version 1" file made here therefore has the current layout behind an old number, which
        // is enough for tests of how versions are sorted out.
        PlayerProfile p;
        p.gameGuid = "{00000000-0000-4000-8000-000000000000}";
        p.currentPackage = currentPackage;
        auto* record = new PackageRecord(String("Demo"));
        DynArray<String> names;
        names.append("demo01.lvl");
        names.append("demo02.lvl");
        // The checksum covers the package name and its level names, so the names must match the
        // built-in Demo package for the record to agree with it.
        computePackageChecksum(*record, names);
        p.packages.append(record);
        dataFolder();
        const String path = savedGamePath(name.c_str());
        ASSERT_GT(saveObject(p, path.cStr()), 0);
        std::string bytes = readData(name + ".savedgame");
        // The version is the first four bytes of the file. Replacing them in place keeps the
        // length and all later offsets.
        bytes.replace(0, 4, std::string(reinterpret_cast<const char*>(&version), 4));
        writeData(name + ".savedgame", bytes);
    }

    std::string base;
};

// Checks the saved bytes at fixed offsets twice, first for a fresh player and then after one
// finished level, so a change of the file layout shows up even if saving and loading still agree
// with each other.
TEST_F(PlayerListTest, NewPlayerRecordsAFinishedLevelThatReloadsAtItsOffsets) {
    scanPlayersAndPackages();
    ASSERT_TRUE(createPlayer(false));
    GameSession& s = gameSession;
    EXPECT_EQ(s.currentPlayerName, base.c_str());
    ASSERT_EQ(s.playerNames.count, 1);
    ASSERT_EQ(s.levelNames.count, 2);
    EXPECT_EQ(*s.levelNames.at(0), "demo01.lvl");

    std::string f = readData(base + ".savedgame");
    // 67 bytes are the fixed part plus the 38 characters of the GUID text, and the first package
    // block starts right after them.
    ASSERT_GE(f.size(), 29u + 38u);
    EXPECT_EQ(u32At(f, 0), 4u);
    EXPECT_EQ(u32At(f, 4), 0u) << "currentPackage";
    // Joining the three values with "or" gives zero only if each of them is zero.
    EXPECT_EQ(u32At(f, 8) | u32At(f, 12) | u32At(f, 16), 0u);
    const std::string guid = f.substr(20, 38);
    EXPECT_TRUE(isGuidText(guid)) << guid;
    EXPECT_EQ(f[58], '\0');
    EXPECT_EQ(u32At(f, 63), 1u) << "one package block";
    const size_t block = 67;
    // The name stands in the block with its terminator, so what follows starts at 6 + 5 = 11 for
    // "Demo". A package with a longer name would shift all later offsets.
    const size_t H = 11;
    EXPECT_EQ(f.substr(block + 6, 5), std::string("Demo\0", 5));
    EXPECT_EQ(u16At(f, block + 4), 2) << "levelCount";
    EXPECT_EQ(u8At(f, block + H + 6), 100);
    EXPECT_EQ(u8At(f, block + H + 7), 100);
    // 0x32 is 50, the starting ammunition of each of the three kinds.
    EXPECT_EQ(f.substr(block + H + 8, 3), "\x32\x32\x32");
    // The CRC runs over the names joined without separators: 4 + 10 + 10 = 24 characters.
    EXPECT_EQ(u32At(f, block + H + 17), crc32("Demodemo01.lvldemo02.lvl", 24));
    // Read from the end of the file, because its offset depends on the length of the package
    // blocks.
    EXPECT_EQ(u32At(f, f.size() - 4), 1u) << "skill";

    // The play code finishes the first level of the Demo package.
    LevelRecord& live = s.liveLevelRecord;
    // The reset comes first so that fields not set below have known values in the saved record.
    live.reset();
    live.totalScore = 5000;
    live.levelScore = 4200;
    live.levelTimeTenths = 1234;
    live.batBounces = 17;
    live.itemCounts[3] = 2;
    live.skill = 1;
    live.redTankAtStart = 100;
    live.ammoAtStart[0] = 50;
    PackageRecord* demo = currentPackageRecord();
    ASSERT_NE(demo, nullptr);
    // The array must reach nextLevel before the record is stored there. nextLevel is still 0 at
    // this point, so one entry is made, and the counter moves on only after the copy.
    ASSERT_TRUE(demo->levelRecords.setSize(demo->nextLevel + 1, true));
    *demo->levelRecords.at(demo->nextLevel) = live;
    demo->nextLevel = 1;
    demo->totalScore = 5000;
    ASSERT_TRUE(savePlayer());

    // Reload it from the file as a player switch would.
    resetOptions();
    // The packages in memory are dropped first, so that the values checked below can come only
    // from the file.
    s.profile.deletePackages();
    ASSERT_TRUE(loadPlayer(base.c_str()));
    demo = currentPackageRecord();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->nextLevel, 1);
    ASSERT_EQ(demo->levelRecords.count, 1);
    EXPECT_EQ(demo->levelRecords.at(0)->levelScore, 4200u);
    EXPECT_EQ(demo->levelRecords.at(0)->crcKnown, 1) << "the level file's CRC was filled in at the save";

    f = readData(base + ".savedgame");
    // The record starts at 67 + 11 + 43 = 121, behind the record count at block + H + 39, and
    // takes 147 bytes, so the file must have at least 268.
    const size_t record = block + H + 43;
    EXPECT_EQ(u32At(f, block + H + 39), 1u);
    ASSERT_GE(f.size(), record + 147);
    EXPECT_EQ(u32At(f, record + 0), 5000u);
    EXPECT_EQ(u32At(f, record + 4), 4200u);
    EXPECT_EQ(u32At(f, record + 8), 1234u);
    // The CRC is that of the level file's own content, a text of 16 bytes. The test did not set
    // it: the save filled it in.
    EXPECT_EQ(u32At(f, record + 12), crc32("first demo level", 16));
    // The record stores its own size.
    EXPECT_EQ(u16At(f, record + 16), 147);
    EXPECT_EQ(u16At(f, record + 18), 17);
    // The item counts are 16-bit values starting at offset 30, so type 3 is found at 36.
    EXPECT_EQ(u16At(f, record + 30 + 2 * 3), 2);
    EXPECT_EQ(u8At(f, record + 133), 1);
    EXPECT_EQ(u8At(f, record + 139), 100);
    EXPECT_EQ(u8At(f, record + 141), 50);
    EXPECT_EQ(u8At(f, record + 146), 1);
    EXPECT_EQ(u32At(f, block + H), 5000u) << "totalScore";
    EXPECT_EQ(u16At(f, block + H + 4), 1) << "nextLevel";
}

// "Broken" names a level file that does not exist. It still appears in the session's package names
// but the new player gets no record for it. The loose "Demo" list does not count, so the names are
// Broken and Extra while the records are Demo and Extra.
TEST_F(PlayerListTest, AddedPackagesGetRecordsAndABrokenOneIsSkipped) {
    dir.write("levels/Extra.package", "Levels:\nx1.lvl\n");
    dir.write("levels/Extra/x1.lvl", "extra");
    dir.write("levels/Broken.package", "Levels:\nmissing.lvl\n");
    dir.write("levels/Demo.package", "a loose Demo list is not an added package");
    scanPlayersAndPackages();
    ASSERT_EQ(gameSession.packageNames.count, 2);
    EXPECT_EQ(*gameSession.packageNames.at(0), "Broken");
    ASSERT_TRUE(createPlayer(false));
    const PlayerProfile& p = gameSession.profile;
    ASSERT_EQ(p.packages.count, 2);
    EXPECT_EQ((*p.packages.at(0))->name, "Demo");
    EXPECT_EQ((*p.packages.at(1))->name, "Extra");
    EXPECT_EQ((*p.packages.at(1))->valid, 1);
}

// Letters, digits and inner spaces survive and everything else is dropped, including path
// characters and bytes above 127. The long case is cut to 16 characters, and a name with nothing
// usable left becomes "Player".
TEST_F(PlayerListTest, DefaultAndUniqueNames) {
    struct Case {
        const char* logon;
        const char* name;
    };
    const Case cases[] = {
        {"x.y-z_9", "xyz9"},
        {"!!!", "Player"},
        {"", "Player"},
        {"  ", "Player"},
        {"Ann Lee", "Ann Lee"},
        {"../../etc", "etc"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
        {"\xC4\xE9x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(playerNameFromLogon(c.logon), c.name) << c.logon;
    }

    GameSession& s = gameSession;
    s.playerNames.append(base.c_str());
    s.playerNames.append((base + "2").c_str());
    // With base and base + "2" taken, the next free number is 3.
    EXPECT_EQ(uniquePlayerName(), (base + "3").c_str());

    // A name differing only in case would take the other player's file.
    std::string variant = base;
    // Swaps the case of each letter; upper and lower case lie 32 apart in ASCII, as 'A' = 65 and
    // 'a' = 97.
    for (char& c : variant) {
        c = (c >= 'a' && c <= 'z')   ? static_cast<char>(c - 32)
            : (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32)
                                     : c;
    }
    s.playerNames.clear();
    s.playerNames.append(variant.c_str());
    // A default name without letters has no case variant, and then there is nothing to check.
    if (variant != base) {
        EXPECT_EQ(uniquePlayerName(), (base + "2").c_str());
    }
}

TEST_F(PlayerListTest, ANewPlayerNeverOverwritesACaseVariant) {
    std::string variant = base;
    // Only the first character changes case. A digit stays as it is, since its 0x20 bit is already
    // set; the test then covers an equal name, which must not be overwritten either.
    variant[0] = (variant[0] >= 'a' && variant[0] <= 'z') ? static_cast<char>(variant[0] - 32)
                                                          : static_cast<char>(variant[0] | 0x20);
    writePlayer(variant, 4);
    const std::string before = readData(variant + ".savedgame");
    scanPlayersAndPackages();
    ASSERT_EQ(gameSession.playerNames.count, 1);
    ASSERT_TRUE(createPlayer(false));
    // Both halves matter: the new player got another name, and the old file still has its bytes.
    EXPECT_NE(gameSession.currentPlayerName, variant.c_str());
    EXPECT_EQ(readData(variant + ".savedgame"), before);
}

// Two players are needed, as one rule concerns the names of others. The second is current
// throughout, and the refused renames must leave its name and file alone.
TEST_F(PlayerListTest, RenameRulesAndFailures) {
    scanPlayersAndPackages();
    ASSERT_TRUE(createPlayer(false));
    ASSERT_TRUE(createPlayer(true));
    GameSession& s = gameSession;
    ASSERT_EQ(s.playerNames.count, 2);
    const std::string second = s.currentPlayerName.cStr();

    EXPECT_TRUE(renamePlayer(second.c_str())) << "the same name";
    std::string clash = base;
    for (char& c : clash) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    EXPECT_FALSE(renamePlayer(clash.c_str())) << "another player's name in other case";
    EXPECT_FALSE(renamePlayer("..\\Evil"));
    EXPECT_FALSE(renamePlayer(""));

    // Written after the scan, so the name is not in the player list and only the file on disk can
    // stop the rename.
    writeData("Taken.savedgame", "somebody else's file");
    EXPECT_FALSE(renamePlayer("Taken")) << "the move must not replace a file";
    EXPECT_EQ(readData("Taken.savedgame"), "somebody else's file");
    EXPECT_EQ(s.currentPlayerName, second.c_str());

    ASSERT_TRUE(renamePlayer("Carol"));
    EXPECT_EQ(s.currentPlayerName, "Carol");
    // The list entry is replaced at its old index, 1.
    EXPECT_EQ(listed(1), "Carol");
    EXPECT_TRUE(exists("Carol.savedgame"));
    EXPECT_FALSE(exists(second + ".savedgame"));
}

TEST_F(PlayerListTest, SwitchAndDeletePlayers) {
    scanPlayersAndPackages();
    ASSERT_TRUE(createPlayer(false));
    GameSession& s = gameSession;
    const std::string only = s.currentPlayerName.cStr();
    selectNextPlayer();
    EXPECT_EQ(s.currentPlayerName, only.c_str()) << "a single player stays";
    deletePlayer();
    EXPECT_TRUE(exists(only + ".savedgame")) << "the last player is never deleted";

    ASSERT_TRUE(createPlayer(true));
    ASSERT_TRUE(createPlayer(true));
    // Scanning again puts the list in the order the wrap checks below rely on.
    scanPlayersAndPackages();
    ASSERT_EQ(s.playerNames.count, 3);
    // Copies are kept, since the list changes when a player is deleted.
    const std::string first = listed(0), last = listed(2);
    ASSERT_TRUE(loadPlayer(last.c_str()));
    selectNextPlayer();
    EXPECT_EQ(s.currentPlayerName, first.c_str()) << "wraps to the first";
    selectPreviousPlayer();
    EXPECT_EQ(s.currentPlayerName, last.c_str()) << "wraps to the last";
    EXPECT_NE(currentPackageRecord(), nullptr);

    deletePlayer();
    EXPECT_FALSE(exists(last + ".savedgame"));
    ASSERT_EQ(s.playerNames.count, 2);
    // The last of three was current, and after its deletion the first takes over.
    EXPECT_EQ(s.currentPlayerName, first.c_str());
}

// Old versions and damaged files leave the list but are kept as "<name>.bad", each with a log
// line; files that do not load stay where they are, and current saves are untouched.
TEST_F(PlayerListTest, ScanSetsOldAndDamagedSavesAside) {
    // The log goes to a file in the data folder so that its lines can be searched after the scan.
    mainLog.setPath((dataDir() / "log.txt").c_str());
    writePlayer("One", 1);
    writePlayer("Two", 2);
    writePlayer("Three", 3);
    writePlayer("Four", 4);
    // Damage that happens to read as version 1: the fields, a GUID text and no packages.
    const std::string readsAsOne = std::string("\x01\0\0\0", 4) + std::string(16, '\x5A') +
                                   std::string("Z\0", 2) + std::string(4, '\x5A') + std::string(4, '\0');
    struct Case {
        const char* file;
        std::string bytes; // empty: as written above
        bool setAside;
    };
    const Case cases[] = {
        {"One.savedgame", "", true},
        {"Two.savedgame", "", true},
        {"Three.savedgame", "", false},
        {"Four.savedgame", "", false},
        {"Zero.savedgame", std::string(40, '\0'), true},
        {"Noise.savedgame", readsAsOne, true},
        {".savedgame", std::string("\x04\0\0\0", 4), true},
        {"Junk.savedgame", "xy", false},
    };
    std::vector<std::string> before;
    for (const Case& c : cases) {
        // Files with empty bytes are those written by writePlayer above. The contents of all eight
        // are remembered before the scan, which moves some of them.
        if (!c.bytes.empty()) {
            writeData(c.file, c.bytes);
        }
        before.push_back(readData(c.file));
    }
    scanPlayersAndPackages();
    mainLog.setPath("");
    const std::string log = readData("log.txt");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string bad = std::string(c.file) + ".bad";
        // Exactly one of the two names may exist afterwards, so a file that was copied, or lost,
        // fails here.
        EXPECT_EQ(exists(c.file), !c.setAside) << c.file;
        EXPECT_EQ(exists(bad), c.setAside) << c.file;
        EXPECT_EQ(readData(c.setAside ? bad : c.file), before[i]) << c.file << ": the bytes are kept";
        EXPECT_EQ(log.find(bad) != std::string::npos, c.setAside) << c.file;
    }
    // Of the eight files three stay: versions 3 and 4, and "Junk", whose two bytes are too short
    // to hold a version. It remains listed although it cannot be loaded.
    ASSERT_EQ(gameSession.playerNames.count, 3);
    EXPECT_EQ(listed(0), "Four");
    EXPECT_EQ(listed(1), "Junk");
    EXPECT_EQ(listed(2), "Three");
}

// Loading tries the named player, then the first listed one, and at last creates a new one. It
// returns true at each of these ends, so the current name has to be checked to see who was loaded.
TEST_F(PlayerListTest, LoadFallbacksEnd) {
    GameSession& s = gameSession;
    // The named player cannot be loaded: the first listed one is.
    writePlayer("Alice", 4);
    writePlayer("Bob", 4);
    scanPlayersAndPackages();
    ASSERT_TRUE(loadPlayer("Nobody"));
    EXPECT_EQ(s.currentPlayerName, "Alice");
    ASSERT_TRUE(loadPlayer("..\\..\\Bob"));
    EXPECT_EQ(s.currentPlayerName, "Alice") << "a path is never a player name";
    // A file of version 0 holds nothing of the player: it is not taken as Bob.
    writeData("Bob.savedgame", std::string(4, '\0'));
    ASSERT_TRUE(loadPlayer("Bob"));
    EXPECT_EQ(s.currentPlayerName, "Alice");
    // Bob is whole again, which matters for the next step: Alice fails there and the result is a
    // new player, not Bob, so the chain does not walk through the rest of the list.
    writePlayer("Bob", 4);

    // The first listed player is the unloadable one: a new player ends the chain.
    writeData("Alice.savedgame", "bad");
    ASSERT_TRUE(loadPlayer("Alice"));
    EXPECT_EQ(s.currentPlayerName, base.c_str());
    EXPECT_TRUE(exists(base + ".savedgame"));

    // Both the named and the first player fail.
    scanPlayersAndPackages();
    // Alice is still damaged from before. With Bob and the default player spoiled too, whichever
    // name comes first in the list fails, and the new player has to take the next free name.
    writeData("Bob.savedgame", "bad too");
    writeData(base + ".savedgame", "and this one");
    ASSERT_TRUE(loadPlayer("Bob"));
    EXPECT_EQ(s.currentPlayerName, (base + "2").c_str());
}

// The index is read from a file and would otherwise reach in front of the package array. The two
// level names show that the Demo package was really selected.
TEST_F(PlayerListTest, ANegativeCurrentPackageFromTheFileSelectsTheFirst) {
    writePlayer("Neg", 4, -7);
    scanPlayersAndPackages();
    ASSERT_TRUE(loadPlayer("Neg"));
    EXPECT_EQ(gameSession.currentPlayerName, "Neg");
    EXPECT_EQ(gameSession.profile.currentPackage, 0);
    EXPECT_EQ(gameSession.levelNames.count, 2);
}

// The records are Demo, Extra and More at 0, 1 and 2. selectPackage takes a step, not an index, so
// -1 from 0 leads to 2.
TEST_F(PlayerListTest, PackageSelectionResetAndRemoval) {
    dir.write("levels/Extra.package", "Levels:\nx1.lvl\n");
    dir.write("levels/Extra/x1.lvl", "extra");
    dir.write("levels/More.package", "Levels:\nm1.lvl\nm2.lvl\nm3.lvl\n");
    dir.write("levels/More/m1.lvl", "1");
    dir.write("levels/More/m2.lvl", "2");
    dir.write("levels/More/m3.lvl", "3");
    scanPlayersAndPackages();
    ASSERT_TRUE(createPlayer(false));
    PlayerProfile& p = gameSession.profile;
    ASSERT_EQ(p.packages.count, 3);

    selectPackage(-1);
    EXPECT_EQ(p.currentPackage, 2) << "wraps to the last";
    EXPECT_EQ((*p.packages.at(2))->name, "More");
    // The list of level names follows the selection; More has three levels.
    EXPECT_EQ(gameSession.levelNames.count, 3);
    selectPackage(+1);
    EXPECT_EQ(p.currentPackage, 0) << "wraps to the first";

    // Index 0 is the selected package again, so the reset below works on this record. Each field
    // is first given a value that differs from its starting one.
    PackageRecord& demo = **p.packages.at(0);
    demo.redTank = 3;
    demo.ammo[1] = 0;
    demo.nextLevel = 1;
    demo.totalScore = 99;
    demo.meterState[2] = 4;
    // One level record is put there so that its survival can be checked.
    demo.levelRecords.setSize(1, false);
    resetPackageProgress();
    EXPECT_EQ(demo.redTank, 100);
    EXPECT_EQ(demo.ammo[1], 50);
    EXPECT_EQ(demo.nextLevel, 0);
    EXPECT_EQ(demo.totalScore, 0u);
    EXPECT_EQ(demo.meterState[2], 0);
    EXPECT_EQ(demo.levelRecords.count, 1) << "the level records stay";

    removePackageRecord();
    EXPECT_EQ(p.packages.count, 3) << "index 0 is never removed";
    // Steps from 0 back to More, the last one. Removing it leaves indices 0 and 1, so the current
    // index drops from 2 to 1, which is Extra.
    selectPackage(-1);
    removePackageRecord();
    ASSERT_EQ(p.packages.count, 2);
    EXPECT_EQ(p.currentPackage, 1) << "the index stays on a record";
    EXPECT_NE(currentPackageRecord(), nullptr);
    EXPECT_EQ(currentPackageRecord()->name, "Extra");
}

} // namespace
