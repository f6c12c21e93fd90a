// makepak end to end: a folder packed by the program and every entry read back byte for byte
// through the game's pack reader; entry lists; the names it must refuse.
#include "framework/FileSource.h"
#include "framework/PackReader.h"
#include "framework/PackWriter.h"
#include "platform/ReplacementFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

// Packs made by the makepak program, or by writePack directly, are checked against the input files
// and the expected refusals. Through this fixture a test writes its inputs into a temporary
// folder, runs the program, which leaves its error text in errors, and reads entries back with
// readEntry. The reader, packReader, is a global that stays loaded after a read, so it is closed
// before and after each test to keep one test's pack out of the next. The tests at the end call
// the pack writer without the program or the fixture.
class MakepakTest : public ::testing::Test {
protected:
    void SetUp() override { packReader.close(); }
    void TearDown() override { packReader.close(); }

    // Runs makepak with the arguments; returns its exit status, its error output in errors.
    // Under a time limit the arguments are those of timeout(1), makepak's path included.
    int makepak(const std::string& arguments, bool underTimeout = false) {
        std::string errFile = (dir.path() / "stderr.txt").string();
        // The shell runs this line, so paths stand in single quotes; a path with such a quote in
        // it would break the command.
        std::string command =
            (underTimeout ? std::string("timeout ") : std::string("'") + QUIB_BIN_DIR + "/makepak' ") +
            arguments + " 2>'" + errFile + "'";
        int status = std::system(command.c_str());
        errors = dir.read("stderr.txt");
        // An end other than a normal exit gives -1, which matches none of the statuses the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string quoted(const std::filesystem::path& p) const { return "'" + p.string() + "'"; }

    std::string readEntry(const std::string& pack, const std::string& name, HRESULT& hr) {
        std::vector<char> buffer(1 << 20);
        // Passes in the room in the buffer and comes back as the number of bytes read. The
        // buffer's 1048576 bytes are ample for the largest entry here, 70000.
        uint32_t size = static_cast<uint32_t>(buffer.size());
        hr = readFromPack(name.c_str(), pack.c_str(), buffer.data(), &size);
        return SUCCEEDED(hr) ? std::string(buffer.data(), size) : std::string();
    }

    testsupport::TempDir dir;
    std::string errors;
};

TEST_F(MakepakTest, RoundTripsAFolder) {
    std::string binary;
    // 7 shares no factor with 256, so each run of 256 steps yields every byte value once, zero and
    // line breaks included; three runs give 768 bytes.
    for (int i = 0; i < 256 * 3; ++i) {
        binary.push_back(static_cast<char>(i * 7));
    }
    const std::vector<std::pair<std::string, std::string>> files = {
        {"gui/stub.bmp", "BM stub"},
        {"gui/Title Screen.jpg", binary},
        {"levels/Main/level01.lvl", std::string(70000, 'L')},
        {"levels/Main.package", "Levels:\r\nlevel01.lvl\r\n"},
        {"empty.txt", ""},
        {"zorp.txt", "last"},
    };
    for (const auto& [path, bytes] : files) {
        dir.write("root/" + path, bytes);
    }
    // The pack is written beside root, not in it, so it cannot become one of its own inputs.
    std::string pack = (dir.path() / "out.pak").string();
    ASSERT_EQ(makepak(quoted(pack) + " " + quoted(dir.path() / "root")), 0) << errors;

    ASSERT_TRUE(packReader.open(pack.c_str()));
    std::vector<std::string> names;
    for (int i = 0; i < packReader.entries.count; ++i) {
        names.push_back(packReader.entries.at(i)->name.cStr());
    }
    // Entries are sorted by byte value, whatever order the files were made in: T comes before s,
    // and the dot of Main.package before the backslash of Main\level01.lvl. Folder separators are
    // stored as backslashes.
    EXPECT_EQ(names,
              (std::vector<std::string>{"empty.txt", "gui\\Title Screen.jpg", "gui\\stub.bmp",
                                        "levels\\Main.package", "levels\\Main\\level01.lvl", "zorp.txt"}));
    for (const auto& [path, bytes] : files) {
        std::string name = path;
        std::replace(name.begin(), name.end(), '/', '\\');
        HRESULT hr = E_FAIL;
        EXPECT_EQ(readEntry(pack, name, hr), bytes) << name;
        // readEntry also returns an empty string on failure, so for empty.txt only this status
        // tells a good read from a failed one.
        EXPECT_EQ(hr, S_OK) << name;
    }
    // The index is followed directly by the data, entry after entry.
    uint32_t expectedOffset = PACK_HEADER_BYTES;
    for (const std::string& n : names) {
        // An index record takes the name's length plus 9 bytes. The six names have 91 characters,
        // so the index is 91 + 54 = 145 bytes long.
        expectedOffset += static_cast<uint32_t>(n.size()) + 1 + 8;
    }
    EXPECT_EQ(packReader.entries.at(0)->offset, expectedOffset);
    // The data follows without padding: 70801 bytes in all, with nothing added for the empty file.
    EXPECT_EQ(std::filesystem::file_size(pack), expectedOffset + 7 + 768 + 70000 + 22 + 4);
}

TEST_F(MakepakTest, TakesAListOfEntries) {
    dir.write("a.bin", "first");
    dir.write("b.bin", "second");
    // An entry line is the name in the pack, a tab and the file to read. The text mixes both kinds
    // of line ending and has a blank line, which is skipped.
    dir.write("list.txt", "sounds\\Hit.wav\t" + (dir.path() / "a.bin").string() + "\r\n\r\nfonts\\big.bmp\t" +
                              (dir.path() / "b.bin").string() + "\n");
    std::string pack = (dir.path() / "list.pak").string();
    ASSERT_EQ(makepak(quoted(pack) + " --list " + quoted(dir.path() / "list.txt")), 0) << errors;
    HRESULT hr = E_FAIL;
    // Looking up an entry ignores case, while the pack keeps the spelling given in the list, as
    // checked below.
    EXPECT_EQ(readEntry(pack, "sounds\\hit.wav", hr), "first");
    EXPECT_EQ(readEntry(pack, "FONTS\\BIG.BMP", hr), "second");
    ASSERT_TRUE(packReader.isLoaded());
    EXPECT_EQ(std::string(packReader.entries.at(0)->name.cStr()), "sounds\\Hit.wav") << "list order is kept";
}

TEST_F(MakepakTest, RefusesNamesTheReaderCannotFind) {
    dir.write("x.bin", "x");
    std::string file = (dir.path() / "x.bin").string();
    struct Case {
        std::string list;
        std::string named;
    };
    // In turn: a byte outside ASCII in a name, two names equal but for case, and a line without a
    // tab, which is reported by list file and line number.
    const Case cases[] = {
        {"gui\\bad\xFFname.bmp\t" + file + "\n", "gui\\bad\xFFname.bmp"},
        {"gui\\Same.bmp\t" + file + "\nGUI\\same.BMP\t" + file + "\n", "GUI\\same.BMP"},
        {"no tab here\n", "list.txt:1"},
    };
    for (const Case& c : cases) {
        dir.write("list.txt", c.list);
        std::string pack = (dir.path() / "refused.pak").string();
        EXPECT_EQ(makepak(quoted(pack) + " --list " + quoted(dir.path() / "list.txt")), 1);
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        EXPECT_FALSE(std::filesystem::exists(pack)) << "no pack is written";
    }
    // The same checks for a folder: two files equal but for case.
    dir.write("root/Gui/a.bmp", "1");
    dir.write("root/gui/A.bmp", "2");
    EXPECT_EQ(makepak(quoted(dir.path() / "f.pak") + " " + quoted(dir.path() / "root")), 1);
    EXPECT_NE(errors.find("differ only in case"), std::string::npos) << errors;
    // A missing input is a usage error with its own status, 2, apart from the 1 for refused
    // contents.
    EXPECT_EQ(makepak(quoted(dir.path() / "f.pak")), 2) << "usage";
}

// Only regular files inside the folder are packed: a link to a file inside it is packed as
// that file; a link out of it, to a folder or to nothing, and a pipe or device, are errors
// naming the path, and no pack is written. A pipe is never opened (the run would wait).
TEST_F(MakepakTest, PacksRegularFilesInsideTheFolderOnly) {
    const std::filesystem::path root = dir.path() / "root";
    dir.write("root/gui/real.bmp", "real");
    dir.write("outside/secret.txt", "not for the pack");
    // The target is given as a full path but lies under root, so the link counts as inside; the
    // entry takes the link's name.
    std::filesystem::create_symlink(root / "gui" / "real.bmp", root / "alias.bmp");
    std::string pack = (dir.path() / "linked.pak").string();
    ASSERT_EQ(makepak("'" + pack + "' " + quoted(root)), 0) << errors;
    HRESULT hr = E_FAIL;
    EXPECT_EQ(readEntry(pack, "alias.bmp", hr), "real");
    packReader.close();

    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> plant;
        const char* named;
    };
    // Each case puts one thing at the same path in the folder and names the text the error has to
    // hold. Where a link leads is judged before what it leads to: the link to a device is refused
    // for leaving the folder, not for being a device.
    const Case cases[] = {
        {"a link out of the folder",
         [&](const std::filesystem::path& at) {
             std::filesystem::create_symlink(dir.path() / "outside" / "secret.txt", at);
         },
         "leaves the folder"},
        {"a relative link out of the folder",
         [](const std::filesystem::path& at) {
             // A relative link is resolved from the folder it stands in, so two steps up from
             // root/gui lead to the folder that holds outside.
             std::filesystem::create_symlink("../../outside/secret.txt", at);
         },
         "leaves the folder"},
        {"a link to a system file",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/etc/passwd", at); },
         "leaves the folder"},
        {"a link to a folder inside",
         [&](const std::filesystem::path& at) { std::filesystem::create_symlink(root / "gui", at); },
         "other than a file"},
        {"a link to nothing",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("missing.bmp", at); },
         "link to nothing"},
        {"a named pipe", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "not a regular file"},
        {"a link to a device",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); },
         "leaves the folder"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path planted = root / "gui" / "planted.bmp";
        c.plant(planted);
        std::string refused = (dir.path() / "refused.pak").string();
        // timeout ends the program after 20 seconds, and by force 9 seconds later if need be. Its
        // own status then differs from 1, so a run stuck on a pipe or an endless device fails the
        // check instead of stalling the suite.
        EXPECT_EQ(makepak("-k 9 20 '" + std::string(QUIB_BIN_DIR) + "/makepak' " + quoted(refused) + " " +
                              quoted(root),
                          true),
                  1)
            << c.what;
        EXPECT_NE(errors.find(c.named), std::string::npos) << c.what << ": " << errors;
        EXPECT_NE(errors.find(planted.string()), std::string::npos) << c.what << ": " << errors;
        EXPECT_FALSE(std::filesystem::exists(refused)) << c.what;
        // Removes the link or pipe itself, not what a link points to. The next case needs the path
        // free, as creating a link over an existing one fails.
        std::filesystem::remove(planted);
    }

    // A list names its files itself, but a pipe or a device there is refused the same way.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0644), 0);
    for (const std::string& path : {(dir.path() / "pipe").string(), std::string("/dev/zero")}) {
        dir.write("list.txt", "gui\\x.bmp\t" + path + "\n");
        std::string refused = (dir.path() / "refused.pak").string();
        EXPECT_EQ(makepak("-k 9 20 '" + std::string(QUIB_BIN_DIR) + "/makepak' " + quoted(refused) +
                              " --list " + quoted(dir.path() / "list.txt"),
                          true),
                  1)
            << path;
        // No folder bounds the files of a list, so the device is refused here for its kind, under
        // the path as listed.
        EXPECT_NE(errors.find("not a regular file: " + path), std::string::npos) << errors;
        EXPECT_FALSE(std::filesystem::exists(refused));
    }
}

TEST(PackWriterTest, CheckPackNames) {
    // An empty result means the names are acceptable; otherwise the text says what is wrong.
    EXPECT_EQ(checkPackNames(std::vector<PackInput>{{"a", "x"}, {"b", "y"}}), "");
    EXPECT_NE(checkPackNames(std::vector<PackInput>{{"", "x"}}), "");
    // A clash has to name both spellings, so the user can find the two files.
    EXPECT_NE(checkPackNames(std::vector<PackInput>{{"Ab", "x"}, {"aB", "y"}}).find("Ab and aB"),
              std::string::npos);
}

TEST(PackWriterTest, AFailedWriteKeepsThePackThatWasThere) {
    testsupport::TempDir dir;
    const std::string pak = (dir.path() / "zorp.pak").string();
    const std::vector<PackInput> first{{"a.txt", dir.write("a.txt", "first").string()}};
    std::string error;
    ASSERT_TRUE(writePack(pak, first, error)) << error;
    const std::string before = dir.read("zorp.pak");

    const std::vector<PackInput> second{{"b.txt", dir.write("b.txt", std::string(5000, 'b')).string()}};
    platform::setReplacementWriteLimit(100); // the write fails part-way
    // An EXPECT lets the test go on after a failure, so the limit below is lifted in either case.
    EXPECT_FALSE(writePack(pak, second, error));
    // The limit is set through a free function, not on one writer, so left in place it would reach
    // later writes in this process.
    platform::setReplacementWriteLimit(-1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.read("zorp.pak"), before);
    // The three are a.txt, b.txt and zorp.pak; a temporary file left by the failed write would
    // make four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3)
        << "no temporary file left";
}

} // namespace
