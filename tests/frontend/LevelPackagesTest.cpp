// Level packages and the data folder: ".package" lists from the pack and from loose files,
// hostile lists, level checksums, the package checksum and the per-user folder.
#include "frontend/state/LevelPackages.h"
#include "FrontendTestSupport.h"
#include "framework/Crc32.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/PackageRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontendtest::FrontendStateTest;

// Copies the names into standard strings so that one EXPECT_EQ can compare a whole list with a
// braced one and print both when they differ.
std::vector<std::string> toVector(const DynArray<String>& names) {
    std::vector<std::string> out;
    for (int i = 0; i < names.count; ++i) {
        out.emplace_back(names.at(i)->cStr());
    }
    return out;
}

class LevelPackagesTest : public FrontendStateTest {};

TEST_F(LevelPackagesTest, PathsAreBuiltInWindowsForm) {
    EXPECT_EQ(packageFilePath("Extra"), "levels\\Extra.package");
    EXPECT_EQ(levelFilePath("Extra", "one two.lvl"), "levels\\Extra\\one two.lvl");
}

TEST_F(LevelPackagesTest, ListsOfLooseAndBuiltInPackages) {
    writeBuiltInPackages();
    // The list mixes "\n" and "\r\n", has a title before the marker, blank lines on both sides of
    // a name and no line end after the last name. Exactly two names must still come out, neither
    // of them the title.
    dir.write("levels/Extra.package", "My package\nLevels:\n\nfirst.lvl\r\n\r\nsecond one.lvl");
    dir.write("levels/Extra/first.lvl", "1");
    dir.write("levels/Extra/second one.lvl", "2");
    dir.write("levels/main.package", "Levels:\r\nloose.lvl\r\n");
    dir.write("levels/main/loose.lvl", "loose");

    DynArray<String> names;
    ASSERT_TRUE(readPackageLevelList("Extra", names));
    EXPECT_EQ(toVector(names), (std::vector<std::string>{"first.lvl", "second one.lvl"}));
    EXPECT_EQ(names.growBy, 16);

    // The built-in package comes from the pack with the loose source off.
    ASSERT_TRUE(readPackageLevelList("Demo", names));
    // The array still held the names of "Extra", so an exact match also shows that a read replaces
    // the old contents instead of adding to them.
    EXPECT_EQ(toVector(names), (std::vector<std::string>{"demo01.lvl", "demo02.lvl"}));

    // "main" is not the built-in "Main": it is read from loose files.
    ASSERT_TRUE(readPackageLevelList("main", names));
    EXPECT_EQ(toVector(names), (std::vector<std::string>{"loose.lvl"}));
    EXPECT_TRUE(packSourceOn) << "the switches are restored after the read";
    EXPECT_FALSE(looseFileSourceOn);
}

TEST_F(LevelPackagesTest, HostileAndBrokenListsAreRefusedWhole) {
    // The files that the leaving names point to exist: from levels/P, "..\x.lvl" is levels/x.lvl
    // and "..\..\x.lvl" is x.lvl. Those refusals therefore rest on the form of the name and not on
    // a missing file.
    dir.write("levels/P/a.lvl", "a");
    dir.write("levels/P/b.lvl", "b");
    dir.write("levels/x.lvl", "outside the package folder");
    dir.write("x.lvl", "outside the levels folder");
    struct Case {
        const char* what;
        std::string list;
        bool ok;
        std::vector<std::string> names;
    };
    // The last case needs its explicit length, since a plain literal would end at the NUL: 8 bytes
    // for the marker line, 6 for "a.lvl", 1 for the NUL and 6 for "b.lvl" make 21.
    const Case cases[] = {
        {"two names", "title\nLevels:\n\na.lvl\nb.lvl\n", true, {"a.lvl", "b.lvl"}},
        {"second level missing", "Levels:\na.lvl\nmissing.lvl\n", false, {}},
        {"no Levels: marker", "a.lvl\nb.lvl\n", false, {}},
        {"Levels: with nothing after it", "Levels:", true, {}},
        {"a name leaving the folder", "Levels:\na.lvl\n..\\x.lvl\n", false, {}},
        {"a name leaving the levels folder", "Levels:\n..\\..\\x.lvl\n", false, {}},
        {"a slash path", "Levels:\n../x.lvl\n", false, {}},
        {"a parent folder as name", "Levels:\n..\n", false, {}},
        {"a drive path", "Levels:\nC:x.lvl\n", false, {}},
        {"a control character", "Levels:\na\x01.lvl\n", false, {}},
        {"an overlong line ends the list",
         "Levels:\na.lvl\n" + std::string(256, 'z') + "\nb.lvl\n",
         true,
         {"a.lvl"}},
        {"a NUL ends the text", std::string("Levels:\na.lvl\n\0b.lvl\n", 21), true, {"a.lvl"}},
    };
    for (const Case& c : cases) {
        dir.write("levels/P.package", c.list);
        DynArray<String> names;
        // A name left from before must vanish in both outcomes: replaced by an accepted list,
        // cleared by a refused one.
        names.append("stale");
        EXPECT_EQ(readPackageLevelList("P", names), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(toVector(names), c.names) << c.what;
        } else {
            EXPECT_EQ(names.count, 0) << c.what << ": a refused list gives no names";
        }
    }
    DynArray<String> names;
    EXPECT_FALSE(readPackageLevelList("Missing", names));
    // The path leads back to the package file the last case wrote, whose list is accepted, so only
    // the form of the package name can make this fail.
    EXPECT_FALSE(readPackageLevelList("..\\levels\\P", names)) << "a package name is no path";
}

TEST_F(LevelPackagesTest, LevelChecksumIsTheCrcOfTheFile) {
    dir.write("levels/P/a.lvl", "123456789");
    uint32_t crc = 0;
    ASSERT_TRUE(levelFileChecksum("P", "a.lvl", crc));
    // This is the check value of the unreflected CRC-32 without a final inversion, not the
    // 0xCBF43926 of the zip variant, so the two kinds must not be swapped.
    EXPECT_EQ(crc, 0x0376E6E7u);
    EXPECT_FALSE(levelFileChecksum("P", "missing.lvl", crc));
    // It resolves to the very file read above, yet it is refused because a level name may not hold
    // a path.
    EXPECT_FALSE(levelFileChecksum("P", "..\\P\\a.lvl", crc));
}

TEST_F(LevelPackagesTest, PackageChecksumCoversTheNameAndEveryLevelName) {
    PackageRecord record(String("P"));
    DynArray<String> names;
    names.append("L1");
    names.append("L2");
    ASSERT_TRUE(computePackageChecksum(record, names));
    // The names are joined without separators or terminators: "P", "L1" and "L2" give the 5 bytes
    // "PL1L2". No level file is written here, so the names alone must be enough.
    EXPECT_EQ(record.packageChecksum, crc32("PL1L2", 5));
    EXPECT_EQ(record.levelCount, 2);
}

TEST_F(LevelPackagesTest, DataFolderIsMadeLevelByLevel) {
    const std::string expected =
        (dir.path() / "xdg").string() + "\\Corvane512 Graphics\\Quib's Zorp Brikzap Demo\\";
    EXPECT_EQ(dataFolder(), expected.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(dataDir()));

    // Already there: nothing changes; only the parent there: the last level is made.
    EXPECT_EQ(dataFolder(), expected.c_str());
    // Removes just the last folder, and works only while that is empty, so it has to come before
    // anything is stored there.
    std::filesystem::remove(dataDir());
    EXPECT_EQ(dataFolder(), expected.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(dataDir()));

    EXPECT_EQ(savedGamePath("Bob"), (expected + "Bob.savedgame").c_str());
    EXPECT_EQ(settingsFilePath(), (expected + "settings.dat").c_str());
}

TEST_F(LevelPackagesTest, NamesThatCouldLeaveTheFolderGiveNoPath) {
    for (const char* name : {"", "..", ".", "a/b", "a\\b", "..\\x", "C:x", "tab\there"}) {
        EXPECT_EQ(savedGamePath(name).length, 0) << name;
    }
    EXPECT_GT(savedGamePath("Bob Smith 2").length, 0);
}

TEST_F(LevelPackagesTest, APathTooLongForTheSystemFailsCleanly) {
    // An application-data folder a few bytes short of the system limit.
    std::string deep = dir.path().string();
    // The loop stops no shorter than 30 characters below the limit, while the data folder adds 46
    // to its base, so the result cannot fit. Each component has 200 characters, within the usual
    // 255 for one name.
    while (deep.size() < static_cast<size_t>(maxPathLength()) - 30) {
        deep += "/" + std::string(200, 'd');
    }
    testsupport::ScopedEnv longHome("XDG_DATA_HOME", deep);
    EXPECT_EQ(dataFolder().length, 0) << "the data folder would not fit";
    // A bare file name, unlike the empty path that a refused name gives.
    EXPECT_EQ(savedGamePath("Bob"), "Bob.savedgame") << "per-user files fall back to the current folder";
}

} // namespace
