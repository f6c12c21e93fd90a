// The package tools on packages made in the test beside the built content: the contact sheet's
// layout and refusals, the statistics table, the category rule, the dealing, the sequenced
// list read back, the messages, and package names that are not plain file names.
#include "GameAppTestSupport.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/PackageTools.h"
#include "frontend/state/LevelPackages.h"
#include "game/bricks/LevelContainer.h"
#include "game/bricks/LevelFileImage.h"
#include "game/items/PowerItemType.h"
#include "graphics/JpegCodec.h"
#include "graphics/ScreenBitmaps.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Brick codes by what they behave as.
constexpr uint16_t PLAIN = 9;
constexpr uint16_t METAL = 21;
constexpr uint16_t GLOW = 37;
constexpr uint16_t SLOT = 64;
constexpr uint16_t KEY = 67;

// One level to be written as a file: the name serves both as the file name and as its line in the
// package list. An item type missing from the map has count zero, and counts may be negative.
struct TestLevel {
    std::string name;
    std::vector<BrickPlacement> bricks;
    std::map<int, int8_t> items;
};

// One brick of the given code at grid column column (x = 81 + 25 column) on the row y = 300.
BrickPlacement brickAt(uint16_t code, int column = 0, uint16_t y = 300) {
    return BrickPlacement{static_cast<uint16_t>(81 + 25 * column), y, code};
}

// Each test writes its own packages into the content folder, runs a tool on them and then inspects
// the files in the user folder, the printed text or the recorded message boxes. The bitmap, the
// render size and the random generator are globals that the fixture sets up before the test body
// runs.
class PackageToolsTest : public gameapptest::GameAppRun {
protected:
    void SetUp() override {
        installContent();
        // As the tools find things at start-up: the pack on, a 640 x 480 back buffer, the
        // generator not yet seeded.
        setPackSource(true);
        screenBitmap.create(640, 480);
        renderWidth = 640;
        renderHeight = 480;
        // Seed 1 gives the C runtime generator the state it has before any srand call, which is
        // how the tools would meet it.
        crtSrand(1);
    }
    // These globals outlive the fixture, so they are put back for the next test. The loose file
    // source is switched off as well, whatever switched it on.
    void TearDown() override {
        screenBitmap.release();
        setPackSource(false);
        setLooseFileSource(false);
    }

    // Builds each level image with the game's own builder and stores it under levels/<package>/,
    // then writes the list that names the files in the given order. With no levels the list still
    // exists but ends after "Levels:". A failed build leaves only this helper, before the list is
    // written, and the calling test continues.
    void writePackage(const std::string& package, const std::vector<TestLevel>& levels) {
        std::string list = "A package made by the test\r\nLevels:\r\n";
        for (const TestLevel& level : levels) {
            // The array is indexed by item type without a range check, so the types in the map
            // must lie below LEVEL_ITEM_COUNTS.
            int8_t counts[LEVEL_ITEM_COUNTS] = {};
            for (const auto& [type, count] : level.items)
                counts[type] = count;
            const uint8_t header[LEVEL_HEADER_BLOCK_SIZE] = {};
            std::vector<uint8_t> image;
            ASSERT_TRUE(buildLevelFileImage(header, counts, level.bricks, image));
            // The string is built from the iterator pair because the image can hold zero bytes,
            // which a C string would end at.
            writeFile("levels/" + package + "/" + level.name, std::string(image.begin(), image.end()));
            list += level.name + "\r\n";
        }
        writeFile("levels/" + package + ".package", list);
    }

    // Takes a path relative to the content folder and replaces a file already there. Tests rely on
    // that to spoil one level after writePackage has made a good package. Binary mode keeps the CR
    // LF pairs exactly as given.
    void writeFile(const std::string& relative, const std::string& bytes) const {
        const fs::path path = contentFolder() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string dataFile(const std::string& name) const {
        return testsupport::readFileBytes(userFolder() / name);
    }
    // A folder of that name would count as existing too.
    bool dataFileExists(const std::string& name) const { return fs::exists(userFolder() / name); }

    // Runs the sequencer and returns what it printed.
    static std::string sequence(const char* package) {
        // Seeding before each run makes the dealing depend on the package alone, not on what ran
        // earlier in the test.
        crtSrand(1);
        ::testing::internal::CaptureStdout();
        sequencePackage(package);
        return ::testing::internal::GetCapturedStdout();
    }

    // The level names after "Levels:" of a list text, in order.
    static std::vector<std::string> listedLevels(const std::string& list) {
        std::vector<std::string> names;
        const size_t at = list.find("Levels:");
        if (at == std::string::npos)
            return names;
        // Skips the seven characters of "Levels:", so the rest normally starts with the line end
        // of that line.
        std::string rest = list.substr(at + 7);
        size_t pos = 0;
        while (pos < rest.size()) {
            size_t end = rest.find("\r\n", pos);
            // The last name may have no line end, so the end of the text closes it.
            if (end == std::string::npos)
                end = rest.size();
            // Empty lines are dropped, above all the one left behind "Levels:". For
            // "\r\na.lvl\r\nb.lvl" the first find gives 0 and adds nothing, the next name spans 2
            // to 7, and the last one spans 9 to the end at 14.
            if (end > pos)
                names.push_back(rest.substr(pos, end - pos));
            pos = end + 2;
        }
        return names;
    }

    // The category head lines ("// n NAME") of a sequenced list.
    static std::map<std::string, int> categoryCounts(const std::string& list) {
        std::map<std::string, int> counts;
        std::istringstream in(list);
        std::string line;
        std::getline(in, line); // the title
        // The title starts with "// " as well, so it has to be read off first. The first line
        // without that prefix ends the heads.
        while (std::getline(in, line) && line.rfind("// ", 0) == 0) {
            std::istringstream fields(line.substr(3));
            int n = 0;
            std::string name;
            // Reading with >> stops at white space, so the CR that getline leaves on the line does
            // not get into the name: "2 BONUS\r" gives 2 and "BONUS".
            fields >> n >> name;
            counts[name] = n;
        }
        return counts;
    }
};

// The largest of the three colour channels, with the top byte ignored. It answers "is anything lit
// here" for a brick of whatever colour.
uint32_t brightest(uint32_t p) {
    return std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
}

} // namespace

// Seven levels in five columns of 502 x 196 cells need two rows, hence a sheet of 2510 x 392 whose
// last three cells have no level.
TEST_F(PackageToolsTest, SevenLevelsMakeTwoRowsOfFivePicturesInListOrder) {
    std::vector<TestLevel> levels;
    // Each level has its single brick in a different column, 50 pixels from its neighbour's, so
    // the brick's place tells which level a cell shows. Level 6 uses column 14, x = 431.
    for (int k = 0; k < 7; ++k)
        levels.push_back({"level " + std::to_string(k) + ".lvl", {brickAt(PLAIN, 2 + 2 * k)}, {}});
    writePackage("Seven", levels);
    makePackageShots("Seven", 5, 30, 502, 196);

    const std::string bytes = dataFile("Seven levels.jpg");
    ASSERT_FALSE(bytes.empty());
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    ASSERT_EQ(
        decodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &pixels, &width, &height),
        0);
    Bitmap sheet;
    sheet.attach(pixels, width, height);
    EXPECT_EQ(width, 2510);
    EXPECT_EQ(height, 392);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const int cellX = (k % 5) * 502;
        const int cellY = (k / 5) * 196;
        // For k = 6 the cell starts at (502, 196) and the brick's centre is expected at x = 502 +
        // 431 - 68 = 865 and y = 196 + 180 - 88 = 288. Level heights count upwards and picture
        // rows downwards, hence 480 - 300.
        if (k < 7) {
            // The brick's centre, brick field (68, 88) to picture (0, 0).
            const int x = cellX + 81 + 25 * (2 + 2 * k) - 68;
            const int y = cellY + (480 - 300) - 88;
            EXPECT_GT(brightest(sheet.getPixel(x, y)), 64u);
            // Thirty pixels to the left is more than a whole 25-pixel column away, so it must be
            // dark. The limits are loose because JPEG does not keep exact values.
            EXPECT_LT(brightest(sheet.getPixel(x - 30, y)), 24u);
            continue;
        }
        // An unused cell is searched whole, since a stray picture could light it anywhere.
        uint32_t brightestInCell = 0;
        for (int y = cellY; y < cellY + 196; ++y)
            for (int x = cellX; x < cellX + 502; ++x)
                brightestInCell = std::max(brightestInCell, brightest(sheet.getPixel(x, y)));
        EXPECT_LT(brightestInCell, 24u);
    }
    EXPECT_EQ(levelContainer, nullptr);
}

TEST_F(PackageToolsTest, NoSheetIsWrittenWhenALevelFailsOrTheSheetCannotBeMade) {
    writePackage("Good", {{"a.lvl", {brickAt(PLAIN)}, {}}, {"b.lvl", {brickAt(PLAIN)}, {}}});
    writePackage("Empty", {});
    writePackage("Broken", {{"a.lvl", {brickAt(PLAIN)}, {}}, {"b.lvl", {brickAt(PLAIN)}, {}}});
    // Only the second level is spoiled, after the list was written, so the tool has already
    // handled a good level when it fails.
    writeFile("levels/Broken/b.lvl", "not a level file, but long enough to be read as one at all");
    struct Case {
        const char* what;
        const char* package;
        int columns, width, height;
    } cases[] = {
        {"a level that does not parse", "Broken", 5, 502, 196},
        {"no levels", "Empty", 5, 502, 196},
        {"no such package", "Absent", 5, 502, 196},
        {"wider than a JPEG file holds", "Good", 5, 13101, 196},
        {"higher than a Bitmap holds", "Good", 1, 502, 32768},
        {"no columns", "Good", 0, 502, 196},
    };
    // The two size cases multiply out to the whole sheet: five columns of 13101 are 65505 pixels
    // wide, and the two levels of "Good" in one column give two rows of 32768, 65536 high. The
    // cells alone would not show the problem.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makePackageShots(c.package, c.columns, 30, c.width, c.height);
        EXPECT_FALSE(dataFileExists(std::string(c.package) + " levels.jpg"));
        // The global container must be empty after a refusal as well as after success.
        EXPECT_EQ(levelContainer, nullptr);
    }
    // The boxes add up over the whole loop, so this also says that the other five cases are
    // refused without a message box.
    EXPECT_EQ(boxes.size(), 1u); // the parse's own message, once
    // The sizes were the only fault.
    makePackageShots("Good", 5, 30, 100, 40);
    EXPECT_TRUE(dataFileExists("Good levels.jpg"));
}

TEST_F(PackageToolsTest, ThePackageNameMustBeAPlainFileName) {
    writePackage("Good", {{"a.lvl", {brickAt(PLAIN)}, {}}});
    // A package list one folder up, which "..\Good" would reach if names could be paths.
    writeFile("levels/../Good.package", "Levels:\r\na.lvl\r\n");
    // The names cover both separators, a drive colon, the empty name and the two folder names. The
    // colon case has no separator at all, so a check for slashes alone would let it through.
    for (const char* name : {"..\\Good", "../Good", "a/b", "a\\b", "c:x", "", ".", ".."}) {
        SCOPED_TRACE(name);
        makePackageShots(name, 5, 30, 502, 196);
        EXPECT_EQ(sequence(name), "Invalid package name.\n");
    }
    // A null name gets the same answer as an empty one.
    EXPECT_EQ(sequence(nullptr), "Invalid package name.\n");
    makePackageShots(nullptr, 5, 30, 502, 196);
    // Nothing was written anywhere: neither in the data folder nor beside it.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(temp.path())) {
        // The walk starts at the temporary root, so a file that escaped from the user folder would
        // be found too. It looks for the endings the tools give their output files.
        const std::string file = e.path().filename().string();
        EXPECT_EQ(file.find(" levels.jpg"), std::string::npos) << e.path();
        EXPECT_EQ(file.find(" stats.csv"), std::string::npos) << e.path();
        EXPECT_EQ(file.find(" sequenced.package"), std::string::npos) << e.path();
    }
}

// The levels are chosen to fill different columns. Plain.lvl has 2 + 1 + 3 + 1 = 7 power items,
// which split into 3 standard and 4 advanced. Its steel brick does not set onlyMetal because a
// slot brick is there too, while the second level, steel and plain bricks only, does set it. That
// level's name has a comma and quotes, so its field is quoted and the inner quotes are doubled.
TEST_F(PackageToolsTest, TheTableHasItsHeadAndARowPerLevelEndingInCrLf) {
    writePackage("Stats", {
                              {"Plain.lvl",
                               {brickAt(PLAIN, 0), brickAt(PLAIN, 1), brickAt(METAL, 2), brickAt(SLOT, 3)},
                               {{ITEM_BAT_SLOWER, 2}, {ITEM_RED_ENERGY, 1}, {ITEM_ZAPPER, 3}, {ITEM_TNT, 1}}},
                              {"Steel, \"cold\".lvl", {brickAt(METAL, 0), brickAt(PLAIN, 1)}, {}},
                              {"Keys.lvl", {brickAt(KEY, 0), brickAt(GLOW, 1)}, {{ITEM_LASER_GEM, -2}}},
                          });
    EXPECT_EQ(sequence("Stats"), "Output for package Stats done.\n");
    const std::string table = dataFile("Stats stats.csv");
    const std::string head = "Stats Package Level Stats\r\n3 levels\r\n\r\n"
                             "Name,bricks,standard bricks,advanced bricks,ether bricks,power items,"
                             "standard items,advanced items,bad items,ether,points,guns,gems,zapper,gluon,"
                             "laser,movingBricks,explodingBricks,fieldBricks,bounceBricks,slotBricks,"
                             "keyBricks,switchBricks,seqBricks,onlyMetal,onlyGlass,onlyGlow,onlyGhost,"
                             "onlyCrackle,bonus,multi,refuel,demoRating\r\n";
    // This has to stop the test on failure: substr with a start beyond the end of a shorter table
    // would throw.
    ASSERT_EQ(table.substr(0, head.size()), head);
    // Item counts are signed: the -2 gems are summed as they stand.
    EXPECT_EQ(
        table.substr(head.size()),
        "Plain.lvl,4,3,1,0,7,3,4,2,1,0,3,0,3,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,1\r\n"
        "\"Steel, \"\"cold\"\".lvl\",2,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0\r\n"
        "Keys.lvl,2,1,1,0,-2,0,-2,0,0,0,0,-2,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,-2\r\n");
}

// Several levels fit more than one category, and the counts show which test wins: "BoNuS Steel" is
// all metal yet counts as BONUS, and "multiball" has a glow brick yet counts as MULTI. The mixed
// case also shows that names are matched without regard to case.
TEST_F(PackageToolsTest, TheCategoryRuleTakesTheFirstTestThatApplies) {
    writePackage("Kinds", {
                              {"BoNuS Steel.lvl", {brickAt(METAL)}, {}},
                              {"Steel.lvl", {brickAt(METAL, 0), brickAt(PLAIN, 1)}, {}},
                              {"Slots.lvl", {brickAt(SLOT, 0), brickAt(PLAIN, 1)}, {}},
                              {"Keys and slots.lvl", {brickAt(SLOT, 0), brickAt(KEY, 1)}, {}},
                              {"Guns.lvl", {brickAt(PLAIN)}, {{ITEM_GLUON, 1}}},
                              {"Gems.lvl", {brickAt(PLAIN)}, {{ITEM_LASER_GEM, 1}}},
                              {"Refuel me.lvl", {brickAt(PLAIN)}, {}},
                              {"multiball.lvl", {brickAt(GLOW)}, {}},
                          });
    sequence("Kinds");
    // Categories without levels are printed with 0, so the whole map can be compared and an extra
    // or absent head fails the test.
    const std::map<std::string, int> expected = {
        {"BONUS", 1}, {"MULTI", 1}, {"REFUEL", 1}, {"METAL_GLOW", 1},   {"SLOT_KEY_SWITCH_SEQ", 1},
        {"GUN", 1},   {"GEM", 1},   {"MISC", 1},   {"EXPLODE_MOVE", 0}, {"FIELD_BOUNCE_GHOST", 0},
    };
    EXPECT_EQ(categoryCounts(dataFile("Kinds sequenced.package")), expected);
}

// Runs once with guns and once with gems. The level in front has the smaller count, 1 against 2,
// so the order cannot come from sorting by number of items, and the other two keep their list
// order.
TEST_F(PackageToolsTest, AZapperLevelGoesToTheFrontOfItsCategory) {
    for (const bool gems : {false, true}) {
        SCOPED_TRACE(gems);
        const int plain = gems ? ITEM_LASER_GEM : ITEM_LASER;
        const int front = gems ? ITEM_ZAPPER_GEM : ITEM_ZAPPER;
        writePackage("Guns", {{"first.lvl", {brickAt(PLAIN)}, {{plain, 2}}},
                              {"second.lvl", {brickAt(PLAIN)}, {{front, 1}}},
                              {"third.lvl", {brickAt(PLAIN)}, {{plain, 1}}}});
        sequence("Guns");
        EXPECT_EQ(listedLevels(dataFile("Guns sequenced.package")),
                  (std::vector<std::string>{"second.lvl", "first.lvl", "third.lvl"}));
    }
}

// Two bonus levels and three plain ones give passes of two, two and one level.
TEST_F(PackageToolsTest, EachPassDealsOneLevelOfEveryCategory) {
    writePackage("Mix", {{"bonus 1.lvl", {brickAt(PLAIN)}, {}},
                         {"plain 1.lvl", {brickAt(PLAIN)}, {}},
                         {"bonus 2.lvl", {brickAt(PLAIN)}, {}},
                         {"plain 2.lvl", {brickAt(PLAIN)}, {}},
                         {"plain 3.lvl", {brickAt(PLAIN)}, {}}});
    sequence("Mix");
    const std::string list = dataFile("Mix sequenced.package");
    const std::vector<std::string> order = listedLevels(list);
    ASSERT_EQ(order.size(), 5u);
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    const auto isBonus = [](const std::string& name) { return name.rfind("bonus", 0) == 0; };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Which category comes first within a pass is up to the generator, so only the presence of
        // one of each is checked.
        EXPECT_NE(isBonus(order[2 * pass]), isBonus(order[2 * pass + 1]));
    }
    // The bonus levels are used up after two passes, which leaves the third plain level alone in
    // the last one.
    EXPECT_EQ(order[4], "plain 3.lvl");
    // Within a category the levels keep their order.
    EXPECT_LT(std::find(order.begin(), order.end(), "bonus 1.lvl"),
              std::find(order.begin(), order.end(), "bonus 2.lvl"));
    EXPECT_LT(std::find(order.begin(), order.end(), "plain 1.lvl"),
              std::find(order.begin(), order.end(), "plain 2.lvl"));
    // The generator's state decides the dealing: the same start gives the same bytes.
    sequence("Mix");
    EXPECT_EQ(dataFile("Mix sequenced.package"), list);
    // Every line ends with CR LF but the last name.
    EXPECT_EQ(list.rfind("// Quib's Zorp Brikzap Demo 2.1 Level Sequencer\r\n// 2 BONUS\r\n", 0), 0u);
    EXPECT_NE(list.substr(list.size() - 2), "\r\n");
    // Equal counts reveal a line that ends with a bare LF.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), std::count(list.begin(), list.end(), '\r'));
}

TEST_F(PackageToolsTest, TheSequencedListReadsBackWithEveryLevelOnce) {
    std::vector<TestLevel> levels;
    const uint16_t codes[] = {PLAIN, METAL, GLOW, SLOT, KEY};
    // The codes repeat every five levels, so the twelve levels spread over several categories and
    // the dealing really mixes them.
    for (int k = 0; k < 12; ++k)
        levels.push_back(
            {"level " + std::to_string(k) + ".lvl", {brickAt(codes[k % 5]), brickAt(PLAIN, 3)}, {}});
    writePackage("Round", levels);
    sequence("Round");
    // The output takes the place of the package's own list, so the game's reader has to get past
    // the category heads to find the names.
    writeFile("levels/Round.package", dataFile("Round sequenced.package"));
    DynArray<String> names;
    ASSERT_TRUE(readPackageLevelList(String("Round"), names));
    // Multisets ignore the new order but still notice a level listed twice, which a plain set
    // would hide.
    std::multiset<std::string> got, want;
    for (int i = 0; i < names.count; ++i)
        got.insert(std::string(names.at(i)->view()));
    for (const TestLevel& level : levels)
        want.insert(level.name);
    EXPECT_EQ(got, want);
}

TEST_F(PackageToolsTest, MessagesAndAPartialTableWhenALevelFails) {
    EXPECT_EQ(sequence("Absent"), "Failed to get level list of Absent.\n");

    writePackage("Broken", {{"a.lvl", {brickAt(PLAIN)}, {}}, {"b.lvl", {brickAt(PLAIN)}, {}}});
    writeFile("levels/Broken/b.lvl", "not a level file, but long enough to be read as one at all");
    // No closing line is printed when a level fails, although the table has been started by then.
    EXPECT_EQ(sequence("Broken"), "");
    const std::string table = dataFile("Broken stats.csv");
    // The leading line end ties the match to the start of a row.
    EXPECT_NE(table.find("\r\na.lvl,"), std::string::npos);
    EXPECT_EQ(table.find("b.lvl"), std::string::npos);
    EXPECT_FALSE(dataFileExists("Broken sequenced.package"));

    // A folder where the table would go.
    fs::create_directories(userFolder() / "Locked stats.csv");
    // No package "Locked" exists either, yet the complaint is about the output file and not the
    // level list: the table is opened before the list is read.
    const std::string printed = sequence("Locked");
    // The path in the middle depends on the machine, so only the start and the end of the message
    // are compared.
    EXPECT_EQ(printed.rfind("Failed to open output file ", 0), 0u) << printed;
    EXPECT_NE(printed.find("Locked stats.csv\n"), std::string::npos) << printed;
}
