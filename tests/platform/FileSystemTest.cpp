// The file layer's path translation, folder listing, renames and the per-user folder, on a
// real temporary tree.
#include "platform/FileSystem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::toNativePath;

// Runs the file functions on a small tree in a temporary folder. win builds the Windows-style path
// handed to the code under test, while the expected side uses root with forward slashes or reads
// through dir, so that the check does not depend on the resolver it tests. Several tests need a
// file system that tells upper from lower case.
class FileSystemTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string root() const { return dir.path().string(); }
    // The Windows form of a path below the temporary folder.
    std::string win(const std::string& relative) const { return root() + "\\" + relative; }
};

TEST_F(FileSystemTest, ResolvesBackslashPathsIgnoringCase) {
    dir.write("levels/main/level01.lvl", "x");
    struct Case {
        const char* given;
        const char* expected;
    };
    // The tree on disk is all lower case, so the answers show that the spelling comes from the
    // disk and not from the caller. A trailing backslash is kept as a slash.
    const Case cases[] = {
        {"levels\\Main\\Level01.LVL", "levels/main/level01.lvl"},
        {"LEVELS\\MAIN\\LEVEL01.lvl", "levels/main/level01.lvl"},
        {"levels\\main\\level01.lvl", "levels/main/level01.lvl"},
        {"Levels\\Main\\", "levels/main/"},
        // Missing names keep their spelling; the folders above them are still resolved.
        {"Levels\\Main\\New.lvl", "levels/main/New.lvl"},
        {"Nothing\\Here.txt", "Nothing/Here.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toNativePath(win(c.given)), root() + "/" + c.expected) << c.given;
    }
}

// Each part of a path is matched by itself, first exactly and then without regard to case. For
// "DATA\a.TXT" no folder fits exactly; "D" is 0x44 and "d" is 0x64, so "Data" is taken, and inside
// it "a.txt" is the one variant.
TEST_F(FileSystemTest, ExactMatchWinsOverCaseVariant) {
    dir.write("Data/a.txt", "upper");
    dir.write("data/a.txt", "lower");
    dir.write("data/A.TXT", "variant");
    EXPECT_EQ(toNativePath(win("Data\\a.txt")), root() + "/Data/a.txt");
    EXPECT_EQ(toNativePath(win("data\\A.TXT")), root() + "/data/A.TXT");
    // No exact match: the byte-wise smallest variant is taken, so the answer is stable.
    EXPECT_EQ(toNativePath(win("DATA\\a.TXT")), root() + "/Data/a.txt");
}

TEST_F(FileSystemTest, FileReadsThroughTheResolver) {
    dir.write("gui/Stub.bmp", "0123456789");
    platform::File f = platform::File::openRead(win("GUI\\stub.BMP"));
    ASSERT_TRUE(f.isOpen());
    EXPECT_EQ(f.size(), 10);
    ASSERT_TRUE(f.seek(4));
    char buffer[16] = {};
    size_t got = 0;
    // Six bytes are left after the seek to 4, fewer than the 16 asked for. A short read still
    // succeeds, and got tells how many bytes are valid.
    ASSERT_TRUE(f.read(buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "456789");
    EXPECT_EQ(platform::fileSize(win("gui\\stub.bmp")), 10);
    // -1 tells a missing file from an empty one, whose size is 0.
    EXPECT_EQ(platform::fileSize(win("gui\\none.bmp")), -1);
    EXPECT_FALSE(platform::File::openRead(win("gui")).isOpen()) << "a folder is not a file";
}

TEST_F(FileSystemTest, CreateAlwaysReplacesACaseVariant) {
    dir.write("Settings.dat", "old contents");
    // The name resolves to the existing "Settings.dat", which is emptied and keeps its spelling.
    // Using the given spelling would leave two files that differ only in case.
    platform::File f = platform::File::createAlways(win("settings.DAT"));
    ASSERT_TRUE(f.isOpen());
    ASSERT_TRUE(f.write("new", 3));
    // Closed before dir reads it back, so the check does not depend on when the bytes are written
    // out.
    f.close();
    EXPECT_EQ(dir.read("Settings.dat"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.DAT"));
}

TEST_F(FileSystemTest, ListFolderSortsByNameIgnoringCase) {
    dir.write("list/b.package", "");
    dir.write("list/A.package", "");
    dir.write("list/c.package", "");
    std::filesystem::create_directories(dir.path() / "list" / "B folder");
    std::vector<platform::FolderEntry> entries;
    ASSERT_TRUE(platform::listFolder(win("LIST"), entries));
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.name + (e.isFolder ? "/" : ""));
    }
    // With case ignored, "B folder" and "b.package" first differ at the second character, where
    // the space (0x20) sorts before the dot (0x2E). The exact list also shows that "." and ".."
    // are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"A.package", "B folder/", "b.package", "c.package"}));
    EXPECT_FALSE(platform::listFolder(win("missing"), entries));
}

TEST_F(FileSystemTest, FoldersAndRenames) {
    EXPECT_EQ(platform::createDirectory(win("one")), ERROR_SUCCESS);
    EXPECT_EQ(platform::createDirectory(win("ONE\\")), ERROR_ALREADY_EXISTS);
    // A missing parent folder is not created along the way.
    EXPECT_NE(platform::createDirectory(win("missing\\two")), ERROR_SUCCESS);
    EXPECT_TRUE(platform::directoryExists(win("One")));
    // fileExists is true for folders too, although openRead refuses them.
    EXPECT_TRUE(platform::fileExists(win("one")));

    dir.write("one/a.savedgame", "a");
    dir.write("one/b.savedgame", "b");
    EXPECT_FALSE(platform::moveFileNoReplace(win("one\\a.savedgame"), win("one\\b.savedgame")));
    EXPECT_FALSE(platform::moveFileNoReplace(win("one\\a.savedgame"), win("one\\B.savedgame")))
        << "a case variant of another file counts as the same name";
    // The refused moves must have left both files untouched.
    EXPECT_EQ(dir.read("one/a.savedgame"), "a");
    EXPECT_EQ(dir.read("one/b.savedgame"), "b");
    // The target resolves to the source itself, which must not count as a name already taken.
    EXPECT_TRUE(platform::moveFileNoReplace(win("one\\a.savedgame"), win("One\\A.savedgame")))
        << "a change of case only";
    EXPECT_EQ(dir.read("one/A.savedgame"), "a");
    EXPECT_TRUE(platform::moveFileNoReplace(win("one\\A.savedgame"), win("one\\c.savedgame")));
    EXPECT_TRUE(platform::deleteFile(win("ONE\\C.SAVEDGAME")));
    EXPECT_FALSE(platform::fileExists(win("one\\c.savedgame")));
}

TEST_F(FileSystemTest, AppDataFolderFollowsXdgDataHome) {
    {
        // The inner block restores the variable before the next case sets it. The trailing slash
        // is dropped from the answer, and the folder is created together with its parent.
        testsupport::ScopedEnv xdg("XDG_DATA_HOME", root() + "/xdg/data/");
        EXPECT_EQ(platform::appDataFolder(), root() + "/xdg/data");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "xdg" / "data"));
    }
    // A relative XDG_DATA_HOME is ignored, so the answer falls back to ".local/share" below HOME.
    testsupport::ScopedEnv relative("XDG_DATA_HOME", "not/absolute");
    testsupport::ScopedEnv home("HOME", root() + "/home");
    EXPECT_EQ(platform::appDataFolder(), root() + "/home/.local/share");
}

} // namespace
