// The level compiler: a source's grid, legend and items become the level file the game reads;
// every faulty source is refused with its file, line and fault; packages are checked against
// their lists and staged; and every real source of the built-in packages compiles.
#include "tools/levelc/LevelPackageBuild.h"
#include "tools/levelc/LevelSource.h"

#include "game/bricks/LevelFileImage.h"
#include "game/items/PowerItemType.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace levelc;

namespace {

// Level sources are put together as text, compiled, and compared with the expected placements,
// bytes or faults. The parser tests hand their text to parseLevelSource, the package tests write
// it to a temporary folder for buildLevelPackages, and the last test runs the levelc program on
// such a folder. This helper joins a header and grid rows into one source; the header has to end
// with a line break, or grid: would run on into its last line. The row at index i then stands i +
// 2 lines below the header's last line.
std::string source(const std::string& header, const std::vector<std::string>& rows) {
    std::string text = header + "grid:\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

const std::string PLAIN_HEADER = "name: Test Level\nlegend: a=7 m=21 k=67 d=70 e=73 s=64\n";

} // namespace

TEST(LevelSource, GridLegendAndItemsBecomeTheLevelFile) {
    // Mixes what the parser has to accept: a comment line, CRLF endings, legend and items spread
    // over two lines each, short and blank rows, and spaces as empty cells. The row with q and z
    // is the 14th and last of the grid; the two rows after it are allowed because they hold no
    // brick.
    const std::string text = "# a comment\r\n"
                             "name: Corner Cases\r\n"
                             "legend: a=7 M=21\r\n"
                             "legend: z=79 q=30\r\n"
                             "items: POINTS_500 1, MULTIBALL 1\r\n"
                             "items: TRACTOR 0\r\n"
                             "grid:\r\n"
                             "a..................a\r\n"
                             " M  \r\n"
                             "\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "....................\r\n"
                             "q..................z\r\n"
                             "\r\n"
                             "....................\r\n";
    LevelSource level;
    SourceError error;
    ASSERT_TRUE(parseLevelSource(text, "corner.txt", level, error)) << error.describe();
    EXPECT_EQ(level.name, "Corner Cases");
    EXPECT_EQ(level.fileName(), "Corner Cases.lvl");
    EXPECT_EQ(level.itemCounts[ITEM_POINTS_500], 1);
    EXPECT_EQ(level.itemCounts[ITEM_MULTIBALL], 1);
    EXPECT_EQ(level.itemCounts[ITEM_TRACTOR], 0);
    // The first grid line is the top row (y 385), column 0 is x 81; the last row is y 203.
    const std::vector<std::vector<int>> expected = {
        {81, 385, 7}, {556, 385, 7}, {106, 371, 21}, {81, 203, 30}, {556, 203, 79}};
    // Placements come row by row from the top, left to right. Columns are 25 apart and rows 14, so
    // M in column 1 of row 1 lands at 81 + 25 = 106 and 385 - 14 = 371, and row 13 at 385 - 182 =
    // 203. The size is asserted because the loop indexes by it.
    ASSERT_EQ(level.placements.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(level.placements[i].x, expected[i][0]) << i;
        EXPECT_EQ(level.placements[i].y, expected[i][1]) << i;
        EXPECT_EQ(level.placements[i].code, expected[i][2]) << i;
    }

    const std::vector<uint8_t> image = level.fileImage();
    // A 72-byte header and 6 bytes for each brick: 72 + 30 = 102 for these five.
    ASSERT_EQ(image.size(), 72 + 6 * expected.size());
    LevelFileHeader header;
    ASSERT_EQ(readLevelFileHeader(image, header), LevelFileError::NONE);
    EXPECT_EQ(header.version, 3);
    EXPECT_EQ(header.placementCount, expected.size());
    EXPECT_EQ(header.itemCounts[ITEM_POINTS_500], 1);
    // The bytes go back through the game's own header and placement readers, so the compiler and
    // the game have to agree on the layout. Index 4 is the last brick, z.
    const BrickPlacement last = levelFilePlacement(image, header, 4);
    EXPECT_EQ(last.x, 556);
    EXPECT_EQ(last.y, 203);
    EXPECT_EQ(last.code, 79);
}

TEST(LevelSource, ItemTypeNamesFollowTheTypeOrder) {
    EXPECT_STREQ(itemTypeName(ITEM_BAT_FASTER), "BAT_FASTER");
    EXPECT_STREQ(itemTypeName(ITEM_POINTS_500), "POINTS_500");
    EXPECT_STREQ(itemTypeName(ITEM_TRACTOR), "TRACTOR");
    // A number past the known types gives null, not a substitute name.
    EXPECT_EQ(itemTypeName(26), nullptr);
    // Name and number have to map back to each other for each type, which also shows that no two
    // types share a name.
    for (int type = 0; type < POWER_ITEM_TYPE_COUNT; ++type)
        EXPECT_EQ(findItemType(itemTypeName(type)), type);
    // Item names in a source are written without the ITEM_ prefix and in capitals; other spellings
    // give -1.
    EXPECT_EQ(findItemType("ITEM_LASER"), -1);
    EXPECT_EQ(findItemType("laser"), -1);
}

// The line is the one the error has to carry, counted from 1; 0 stands for a fault of the source
// as a whole, such as a missing name or grid.
struct HostileSource {
    const char* what;
    std::string text;
    int line;
    const char* message; // a part of the expected message
};

TEST(LevelSource, FaultySourcesAreRefusedWithFileLineAndFault) {
    // One character more than the 20 columns, with a brick in the surplus one.
    const std::string twentyOne = "aaaaaaaaaaaaaaaaaaaaa";
    std::vector<std::string> fifteenRows(14, "....................");
    fifteenRows.push_back(".........a..........");
    std::string tooManyItems = "name: Test Level\nlegend: a=7 m=21 s=64\nitems: LASER 2, MULTIBALL 1\n";
    const std::vector<HostileSource> cases = {
        {"unknown character", source(PLAIN_HEADER, {"aaaa", "aaxa"}), 5, "unknown character 'x' in column 3"},
        {"tab in the grid", source(PLAIN_HEADER, {"a\ta"}), 4, "unknown character 0x09 in column 2"},
        {"brick right of the grid", source(PLAIN_HEADER, {"....", twentyOne}), 5,
         "off the grid at column 21"},
        {"brick below the grid", source(PLAIN_HEADER, fifteenRows), 18,
         "off the grid at column 10 of row 15"},
        {"count above 127", source(PLAIN_HEADER + "items: LASER 128\n", {"aaaa"}), 3,
         "LASER is 128, outside 0..127"},
        {"negative count", source(PLAIN_HEADER + "items: TNT -1\n", {"aaaa"}), 3,
         "TNT is -1, outside 0..127"},
        {"count not a number", source(PLAIN_HEADER + "items: TNT many\n", {"aaaa"}), 3, "not a whole number"},
        {"unknown item", source(PLAIN_HEADER + "items: POINTS_1000 1\n", {"aaaa"}), 3,
         "unknown item type \"POINTS_1000\""},
        {"item given twice", source(PLAIN_HEADER + "items: TNT 1\nitems: TNT 1\n", {"aaaa"}), 4,
         "given twice (first on line 3)"},
        // Three items, but metal and slot bricks never carry one: two carriers.
        {"more items than carriers", source(tooManyItems, {"amsa", "mmss"}), 3,
         "3 items but only 2 bricks that can carry one"},
        {"key-only door without a key", source(PLAIN_HEADER, {"aaaa", "", "adea"}), 6,
         "only a key opens (codes 70..72), but no key"},
        {"only bricks that need not be destroyed", source(PLAIN_HEADER, {"mmmm", "skks"}), 3,
         "no brick that must be destroyed"},
        {"empty grid", source(PLAIN_HEADER, {}), 3, "no brick that must be destroyed"},
        {"code above 79", source("name: Test Level\nlegend: a=80\n", {"a"}), 2, "brick code must be 0..79"},
        {"legend character twice", source("name: Test Level\nlegend: a=7 a=8\n", {"a"}), 2,
         "'a' is given twice"},
        {"reserved legend character", source("name: Test Level\nlegend: .=7\n", {"a"}), 2,
         "cannot stand for a brick"},
        {"malformed legend entry", source("name: Test Level\nlegend: a7\n", {"a"}), 2,
         "not of the form x=code"},
        {"unknown line", "name: Test Level\nlegend: a=7\ntitle: Other\ngrid:\naa\n", 3,
         "unknown line \"title: Other\""},
        {"no name", "legend: a=7\ngrid:\naa\n", 0, "no name: line"},
        {"no grid", "name: Test Level\nlegend: a=7\n", 0, "no grid: line"},
        {"second name", "name: One\nname: Two\nlegend: a=7\ngrid:\na\n", 2, "a second name"},
        {"name too long", source("name: " + std::string(32, 'n') + "\nlegend: a=7\n", {"a"}), 1,
         "longer than 31 characters"},
        {"name with a path", source("name: ..\\Main\\x\nlegend: a=7\n", {"a"}), 1,
         "a character a file name cannot"},
        {"name ending with a dot", source("name: Done.\nlegend: a=7\n", {"a"}), 1,
         "end with a space or a dot"},
    };
    for (const HostileSource& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSource level;
        SourceError error;
        EXPECT_FALSE(parseLevelSource(c.text, "content/levels/Demo/bad.txt", level, error));
        EXPECT_EQ(error.file, "content/levels/Demo/bad.txt");
        EXPECT_EQ(error.line, c.line);
        // Only a part of the message is compared, so its wording around that part may change
        // without breaking the case.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        const std::string described = error.describe();
        const std::string where = c.line > 0 ? "content/levels/Demo/bad.txt:" + std::to_string(c.line) + ": "
                                             : "content/levels/Demo/bad.txt: ";
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(described.rfind(where, 0), 0u) << described;
    }
}

TEST(LevelSource, LimitsThatAreAllowed) {
    // 127 of a type, exactly as many items as carriers, a key-only door with its key, a door
    // that any hit opens without one, a 31-character name.
    std::string rows;
    std::vector<std::string> grid(7, "aaaaaaaaaaaaaaaaaaaa"); // 140 carriers
    // The 140 bricks above fall two short of the 127 + 15 = 142 items, so bricks in this row have
    // to count as carriers too. The k supplies the key without which d would be refused.
    grid.push_back("kde");
    LevelSource level;
    SourceError error;
    const std::string header =
        "name: " + std::string(31, 'N') + "\nlegend: a=7 k=67 d=70 e=73\n" + "items: LASER 127, TNT 15\n";
    EXPECT_TRUE(parseLevelSource(source(header, grid), "ok.txt", level, error)) << error.describe();
    EXPECT_EQ(level.itemCounts[ITEM_LASER], 127);
    // The door e stands alone here, so it needs no key and also counts as a brick that must be
    // destroyed; otherwise this source would be refused.
    EXPECT_TRUE(parseLevelSource(source(PLAIN_HEADER, {"e"}), "ok.txt", level, error)) << error.describe();
}

TEST(LevelPackages, ListNamesFollowTheGamesReadingRules) {
    std::vector<std::string> names;
    // Text before the Levels: line is skipped, blank lines between names are ignored, both kinds
    // of line ending are taken, and the last name counts although no line break follows it.
    EXPECT_TRUE(packageListNames("Title line\r\nLevels:\r\n\r\nOne.lvl\r\n\r\nTwo Words.lvl", names));
    EXPECT_EQ(names, (std::vector<std::string>{"One.lvl", "Two Words.lvl"}));
    // The vector still holds the two names from the call before, so this also shows that old
    // contents are dropped.
    EXPECT_TRUE(packageListNames("Levels:", names));
    EXPECT_TRUE(names.empty());
    // The heading has to match in case; without it the call fails.
    EXPECT_FALSE(packageListNames("levels:\nOne.lvl\n", names));
}

namespace {

// Gives each test a fresh folder, with sources and lists under src and the build's result under
// stage. Tests write their inputs first, then call build, which fills errors, and then look there
// with hasError or under stage.
class PackageBuildTest : public testing::Test {
protected:
    // The source's file name and the level's name are separate: lists refer to the level by its
    // name plus .lvl, so Demo/a.txt can be listed as Alpha.lvl. The grid has four bricks.
    void writeLevel(const std::string& relative, const std::string& name) const {
        folder.write("src/" + relative, source("name: " + name + "\nlegend: a=7\n", {"aaaa"}));
    }
    void writeList(const std::string& package, const std::string& names) const {
        folder.write("src/" + package + ".package", "Title\nLevels:\n" + names);
    }
    bool build(std::vector<std::string> packages = {"Demo", "Main"}) {
        return buildLevelPackages(folder.path() / "src", folder.path() / "stage", packages, errors);
    }
    // Searches the described text, so a part may include the file and line as well as the message.
    bool hasError(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(), [&](const SourceError& e) {
            return e.describe().find(part) != std::string::npos;
        });
    }
    fs::path stage(const std::string& relative) const { return folder.path() / "stage" / relative; }

    testsupport::TempDir folder;
    std::vector<SourceError> errors;
};

} // namespace

TEST_F(PackageBuildTest, SharedLevelsAreStagedForEveryPackageThatListsThem) {
    writeLevel("Demo/a.txt", "Alpha");
    writeLevel("Demo/b.txt", "Beta");
    writeLevel("Main/c.txt", "Gamma");
    writeList("Demo", "Beta.lvl\nAlpha.lvl\n");
    // Beta and Alpha have their sources under Demo, yet Main may list them: names are looked up
    // across the packages of one build.
    writeList("Main", "Alpha.lvl\r\nGamma.lvl\r\nBeta.lvl");
    ASSERT_TRUE(build()) << (errors.empty() ? "" : errors[0].describe());
    // The staged list has the same bytes as its source, with the order of names kept.
    EXPECT_EQ(testsupport::readFileBytes(stage("levels/Demo.package")),
              "Title\nLevels:\nBeta.lvl\nAlpha.lvl\n");
    for (const char* path : {"levels/Demo/Alpha.lvl", "levels/Demo/Beta.lvl", "levels/Main/Alpha.lvl",
                             "levels/Main/Beta.lvl", "levels/Main/Gamma.lvl"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::exists(stage(path)));
        // Four bricks each: 72 + 24 = 96 bytes.
        EXPECT_EQ(fs::file_size(stage(path)), 72u + 6 * 4);
    }
    EXPECT_FALSE(fs::exists(stage("levels/Demo/Gamma.lvl")));

    // A level dropped from the sources and the list leaves the stage at the next build.
    fs::remove(folder.path() / "src/Demo/a.txt");
    // Both lists have to drop Alpha along with its source, since a listed name without a source is
    // a fault.
    writeList("Demo", "Beta.lvl\n");
    writeList("Main", "Gamma.lvl\nBeta.lvl\n");
    // This build runs over the stage of the first one, so files that are no longer listed have to
    // be removed, not just left unwritten.
    ASSERT_TRUE(build());
    EXPECT_FALSE(fs::exists(stage("levels/Demo/Alpha.lvl")));
    EXPECT_FALSE(fs::exists(stage("levels/Main/Alpha.lvl")));
}

TEST_F(PackageBuildTest, ListFaultsAreAllReportedAndNothingIsWritten) {
    writeLevel("Demo/a.txt", "Alpha");
    writeLevel("Demo/b.txt", "Beta");
    writeLevel("Demo/c.txt", "Forgotten");
    writeLevel("Main/a.txt", "ALPHA"); // the same file where names are found without regard to case
    folder.write("src/Main/bad.txt", "name: Broken\nlegend: a=7\ngrid:\nab\n");
    writeList("Demo", "Alpha.lvl\nBeta.lvl\nBeta.lvl\nMissing.lvl\nalpha.lvl\n");
    writeList("Main", "Alpha.lvl\n");
    // One run has to gather the faults of sources and lists together; stopping at the first would
    // fail the checks below.
    EXPECT_FALSE(build());
    EXPECT_TRUE(hasError("Main/a.txt: the level name \"ALPHA\" is also the name of"));
    EXPECT_TRUE(hasError("Main/bad.txt:4: unknown character 'b'"));
    EXPECT_TRUE(hasError("Demo.package:5: \"Beta.lvl\" is listed twice"));
    EXPECT_TRUE(hasError("Demo.package:6: \"Missing.lvl\" is no level source's name"));
    EXPECT_TRUE(hasError("Demo.package:7: \"alpha.lvl\" is listed twice"));
    EXPECT_TRUE(hasError("Demo/c.txt: the level \"Forgotten.lvl\" is not listed in"));
    // Even the good levels are held back: the folder for them is not created.
    EXPECT_FALSE(fs::exists(stage("levels")));
}

TEST_F(PackageBuildTest, MissingListOrFolderAndAListWithoutLevels) {
    writeLevel("Demo/a.txt", "Alpha");
    folder.write("src/Demo.package", "Alpha.lvl\n");
    EXPECT_FALSE(build());
    EXPECT_TRUE(hasError("Demo.package: has no \"Levels:\" line"));
    // Main has neither a folder nor a list here, and the two are reported separately.
    EXPECT_TRUE(hasError("Main: cannot read the package's source folder"));
    EXPECT_TRUE(hasError("Main.package: cannot be read"));
    // Blank lines are not names, so this list has its heading but nothing to build.
    writeList("Demo", "\n\n");
    // Only Demo is asked for, so Main's absence plays no part in this failure.
    EXPECT_FALSE(build({"Demo"}));
    EXPECT_TRUE(hasError("Demo.package: lists no level"));
}

TEST(BuiltInLevelSources, EverySourceCompilesAndBothPackagesBuild) {
    int sources = 0;
    for (const char* package : {"Demo", "Main"}) {
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(QUIB_LEVEL_SOURCES) / package)) {
            if (entry.path().extension() != ".txt")
                continue;
            SCOPED_TRACE(entry.path().string());
            LevelSource level;
            SourceError error;
            EXPECT_TRUE(parseLevelSource(testsupport::readFileBytes(entry.path()), entry.path().string(),
                                         level, error))
                << error.describe();
            ++sources;
        }
    }
    // Keeps the loop from passing on a nearly empty folder, where it would have checked next to
    // nothing.
    EXPECT_GE(sources, 50);
    testsupport::TempDir stage;
    std::vector<SourceError> errors;
    // Parsing looks at one source at a time; this second pass checks the lists and names that tie
    // the sources together.
    EXPECT_TRUE(buildLevelPackages(QUIB_LEVEL_SOURCES, stage.path(), {"Demo", "Main"}, errors))
        << (errors.empty() ? "" : errors[0].describe());
}

TEST(LevelcProgram, RefusesWithTheFaultsOnStandardErrorAndWritesNothing) {
    testsupport::TempDir folder;
    folder.write("src/Demo.package", "Levels:\nBad.lvl\n");
    folder.write("src/Demo/bad.txt", "name: Bad\nlegend: a=7\nitems: LASER 2\ngrid:\na\n");
    // popen reads only standard output, so standard error is joined to it; the quotes keep paths
    // with spaces whole.
    const std::string command = std::string("\"") + QUIB_BIN_DIR + "/levelc\" \"" +
                                (folder.path() / "src").string() + "\" \"" +
                                (folder.path() / "stage").string() + "\" Demo 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    // Reads to the end before closing, so the program can write out its messages in full.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    // pclose returns a wait status, not the bare exit code, so it is unpacked with the macros
    // below.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(output.find("Demo/bad.txt:3: 2 items but only 1 brick that can carry one"), std::string::npos)
        << output;
    EXPECT_NE(output.find("no level was written"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(folder.path() / "stage"));
}
