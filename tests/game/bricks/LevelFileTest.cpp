// Level files: the version rules, hostile files, the file image, loading by name, from memory
// and for the editor, saving through the file dialog, and level base names.
#include "LevelFileTestSupport.h"
#include "framework/InputHelpers.h"

#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PackageRecord.h"
#include "game/bricks/LevelFile.h"
#include "game/editor/LevelEditor.h"
#include "game/world/WorldList.h"
#include "platform/ReplacementFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace leveltest;

namespace {
// Builds level files byte by byte from a RawLevel, hands them to the parser, the loaders and the
// save path, and compares the resulting map, world and disk contents with known values. Parsing
// fills the container's placements and item counts, a load for play goes on to turn them into
// bricks in the world, and saving turns the container back into bytes. Message boxes and file
// dialogs are recorded instead of shown, and their answers come from boxAnswer and dialogAnswer,
// which have to be set before the call that asks. The recorded boxes pile up until cleared, so a
// test that counts them depends on what ran before.
class LevelFileTest : public LevelTestBase {
protected:
    // Creates the parent folders first because an ofstream does not make them. The stream is a
    // temporary that closes at the end of its statement, so the bytes are on disk before the
    // caller loads the file. Binary mode keeps newline bytes in a level image from being
    // translated.
    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty contents
    // also proves that the file exists.
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Gives an absolute path in the current folder, the same folder that relative names such as
    // levels\bad.lvl are resolved against.
    static std::filesystem::path here(const std::string& name) {
        return std::filesystem::current_path() / name;
    }

    const char* text(int n) { return languageTable.text(n).cStr(); }

    // Checks that exactly one box was shown since the last clearing, then empties the list so the
    // next call counts from zero. The ASSERT leaves only this helper: after a wrong count the
    // calling test goes on and the boxes stay in the list.
    void expectOneErrorBox(int textNumber) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text(textNumber));
        EXPECT_EQ(boxes[0].caption, text(339));
        EXPECT_EQ(boxes[0].style & MB_TYPEMASK, MB_OK);
        boxes.clear();
    }
};

RawLevel levelWith(std::vector<BrickPlacement> placements) {
    RawLevel level;
    level.placements = std::move(placements);
    return level;
}
} // namespace

TEST_F(LevelFileTest, Version3WithoutPlacementsIs72BytesAndBuildsNothing) {
    const std::string bytes = levelBytes(RawLevel());
    // 72 bytes is the fixed part of 46 plus one byte for each of the 26 item counts.
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_TRUE(parse(bytes));
    EXPECT_EQ(container->placements.count, 0);
    EXPECT_EQ(container->version, 3);
    EXPECT_EQ(container->headerBlock[31], 0x10 + 31);
    // An empty level still counts as loaded: the result is 1 although no brick is built.
    EXPECT_EQ(loadLevel("x", reinterpret_cast<const uint8_t*>(bytes.data()), 72), 1);
    EXPECT_EQ(brickCount(), 0);
    EXPECT_TRUE(boxes.empty());
}

// The file's count for type 12 ends up at type 15, and those for 13, 14 and 15 each move down by
// one: 1, 2, 3, 4 in the file become 2, 3, 4, 1 in the container. Types 0 to 11 keep their places,
// and so do the brick codes of the placements.
TEST_F(LevelFileTest, Version2MovesItsOlderOrderOfTypes12To15) {
    RawLevel level;
    level.version = 2;
    level.counts.assign(16, 0);
    level.counts[0] = 7;
    level.counts[11] = 9;
    level.counts[12] = 1;
    level.counts[13] = 2;
    level.counts[14] = 3;
    level.counts[15] = 4;
    level.placements = {{100, 300, 5}};
    ASSERT_TRUE(parse(levelBytes(level)));
    const int8_t* c = container->itemCounts;
    EXPECT_EQ(c[0], 7);
    EXPECT_EQ(c[11], 9);
    EXPECT_EQ(c[12], 2);
    EXPECT_EQ(c[13], 3);
    EXPECT_EQ(c[14], 4);
    EXPECT_EQ(c[15], 1);
    // A version 2 file has only 16 counts, so the types above 15 must come out as zero.
    for (int t = 16; t < 26; ++t)
        EXPECT_EQ(c[t], 0) << t;
    ASSERT_EQ(container->placements.count, 1);
    EXPECT_EQ(container->placements.at(0)->code, 5);
}

// Version 1 holds 15 counts and its placements start at 61; 0 and -1 read the same way.
TEST_F(LevelFileTest, Version1AndBelowHold15Counts) {
    for (int32_t version : {1, 0, -1}) {
        SCOPED_TRACE(version);
        RawLevel level;
        level.version = version;
        level.counts.assign(15, 3);
        level.placements = {{120, 250, 9}, {160, 250, 21}};
        const std::string bytes = levelBytes(level);
        // One count fewer than version 2 and eleven fewer than version 3 give 72 - 11 = 61 bytes
        // before the placements. Each placement takes 6 bytes, with its code starting 4 bytes in,
        // after x and y.
        ASSERT_EQ(bytes.size(), 61u + 12u);
        ASSERT_EQ(static_cast<uint8_t>(bytes[61 + 4]), 9);
        ASSERT_TRUE(parse(bytes));
        EXPECT_EQ(container->version, version);
        EXPECT_EQ(container->itemCounts[14], 3);
        // Type 15 has no count in these files and reads as zero; the byte at that place already
        // belongs to what follows the counts.
        EXPECT_EQ(container->itemCounts[15], 0);
        ASSERT_EQ(container->placements.count, 2);
        EXPECT_EQ(container->placements.at(0)->x, 120);
        EXPECT_EQ(container->placements.at(1)->code, 21);
    }
}

TEST_F(LevelFileTest, Version4IsRefused) {
    RawLevel level = levelWith({{100, 300, 1}});
    level.version = 4;
    // A brick is put in the map first, so that the zero count below shows that a refused file
    // empties the map and not merely that nothing was added.
    container->setBrick(2, 10, 10);
    EXPECT_FALSE(parse(levelBytes(level)));
    expectOneErrorBox(340);
    EXPECT_EQ(container->placements.count, 0);
}

// The later code wins but takes over the earlier slot: code 7 lands at index 0, and the brick at x
// 140 stays at index 1 with no third entry.
TEST_F(LevelFileTest, SecondPlacementAtAPositionReplacesTheFirst) {
    ASSERT_TRUE(parse(levelBytes(levelWith({{100, 300, 1}, {140, 300, 2}, {100, 300, 7}}))));
    ASSERT_EQ(container->placements.count, 2);
    EXPECT_EQ(container->placements.at(0)->code, 7);
    EXPECT_EQ(container->placements.at(1)->code, 2);
}

// A file shorter than its header or than its placements need is refused like a wrong magic
// number, building nothing, rather than read past its end.
TEST_F(LevelFileTest, HostileFilesAreRefusedWithTheWrongMagicBox) {
    RawLevel wrongMagic = levelWith({{100, 300, 1}});
    wrongMagic.magic = 0x8144;
    RawLevel countTooLarge = levelWith({{100, 300, 1}});
    // The file claims one placement more than it carries, so the length check has to use the
    // stated count.
    countTooLarge.extraCount = 1;
    RawLevel hugeCount;
    hugeCount.extraCount = 65535;
    RawLevel lastPlacementCut = levelWith({{100, 300, 1}, {140, 300, 2}});
    // A single missing byte in the last placement is enough to refuse the whole file; the complete
    // first placement is not kept.
    lastPlacementCut.cut = 1;
    RawLevel headerCut;
    headerCut.cut = 30;
    RawLevel magicOnly;
    magicOnly.cut = 68;
    const std::string cases[] = {
        levelBytes(wrongMagic),     levelBytes(countTooLarge),
        levelBytes(hugeCount),      levelBytes(lastPlacementCut),
        levelBytes(headerCut),      levelBytes(magicOnly),
        std::string("\x43\x81", 2), std::string(),
    };
    int index = 0;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(index++);
        // The map is filled again for each case, since the refusal before it has left it empty.
        container->setBrick(2, 10, 10);
        EXPECT_FALSE(parse(bytes));
        expectOneErrorBox(338);
        EXPECT_EQ(container->placements.count, 0);
        EXPECT_EQ(container->itemCounts[0], 0);
    }
    // From disk: the world keeps the bricks it had.
    createBrick(300, 300, 4, -1);
    writeFile(here("levels/bad.lvl"), levelBytes(countTooLarge));
    EXPECT_FALSE(loadLevelFile("levels\\bad.lvl"));
    expectOneErrorBox(338);
    // The count of 1 is the brick created above: a bad file on disk is refused before the world is
    // cleared, unlike the image passed in memory below.
    EXPECT_EQ(brickCount(), 1);
    // From memory the old bricks are gone before the image is read.
    const std::string bad = levelBytes(wrongMagic);
    EXPECT_EQ(
        loadLevel("bad", reinterpret_cast<const uint8_t*>(bad.data()), static_cast<uint32_t>(bad.size())), 0);
    expectOneErrorBox(338);
    EXPECT_EQ(brickCount(), 0);
}

TEST_F(LevelFileTest, TheErrorBoxIsOwnedByTheGameWindow) {
    // Whichever window is active: the box belongs to the game's own.
    char token = 0;
    // The address of a local stands in as a window handle that is only compared, never used as a
    // window. The real handle is put back before the ASSERT, which could otherwise leave the test
    // with the global pointing at a dead local.
    const HWND oldWindow = gameWindow;
    gameWindow = reinterpret_cast<HWND>(&token);
    RawLevel wrong = levelWith({{100, 300, 1}});
    wrong.magic = 0x8144;
    EXPECT_FALSE(parse(levelBytes(wrong)));
    gameWindow = oldWindow;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, reinterpret_cast<HWND>(&token));
}

TEST_F(LevelFileTest, FileImageLayout) {
    // 65535 is the largest x that fits the 16-bit field, and the count of -2 below checks that
    // negative counts keep their byte value.
    RawLevel level = levelWith({{100, 300, 1}, {65535, 2, 79}});
    level.counts[0] = 1;
    level.counts[25] = 127;
    level.counts[3] = -2;
    uint8_t header[32];
    // These are the header bytes a default RawLevel carries, which lets the two images be compared
    // whole.
    for (int i = 0; i < 32; ++i)
        header[i] = static_cast<uint8_t>(0x10 + i);
    std::vector<uint8_t> image;
    ASSERT_TRUE(buildLevelFileImage(header, std::span<const int8_t, 26>(level.counts.data(), 26),
                                    level.placements, image));
    EXPECT_EQ(image, asBytes(levelBytes(level)));
    EXPECT_EQ(image.size(), 72u + 12u);

    // The placement count is stored in 16 bits, so 65536 is the first number that does not fit.
    // The image still holds the 84 bytes of the earlier call, so finding it empty shows that a
    // refusal clears the output.
    std::vector<BrickPlacement> tooMany(65536);
    EXPECT_FALSE(
        buildLevelFileImage(header, std::span<const int8_t, 26>(level.counts.data(), 26), tooMany, image));
    EXPECT_TRUE(image.empty());
}

TEST_F(LevelFileTest, LoadLevelFileBuildsTheBricksAndRemembersTheName) {
    createBrick(300, 300, 4, -1);
    writeFile(here("levels/Test/First Level.lvl"), levelBytes(levelWith({{100, 300, 1}, {140, 300, 2}})));
    ASSERT_TRUE(loadLevelFile("levels\\Test\\First Level.lvl"));
    EXPECT_EQ(gameSession.levelFileName, "First Level");
    // Two bricks and not three: the one created before the load is gone. The container is empty
    // too, because building the world uses up its placements.
    EXPECT_EQ(brickCount(), 2);
    EXPECT_EQ(container->placements.count, 0);
    EXPECT_TRUE(boxes.empty());

    // A missing file fails without a box and keeps the bricks.
    EXPECT_FALSE(loadLevelFile("levels\\Test\\missing.lvl"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(brickCount(), 2);
    EXPECT_EQ(gameSession.levelFileName, "First Level");

    // The name keeps at most 31 characters.
    const std::string longName(40, 'n');
    writeFile(here("levels/" + longName + ".lvl"), levelBytes(RawLevel()));
    ASSERT_TRUE(loadLevelFile(("levels\\" + longName + ".lvl").c_str()));
    // Of the 40 letters the first 31 remain, which with the closing null fill a 32-byte name.
    EXPECT_EQ(gameSession.levelFileName, longName.substr(0, 31).c_str());
}

TEST_F(LevelFileTest, LoadLevelByNameReadsFromTheCurrentPackage) {
    gameSession.profile.packages.append(new PackageRecord(String("Pack")));
    // Index 0 is the record just appended; its name, Pack, is the folder under levels where the
    // file is looked for.
    gameSession.profile.currentPackage = 0;
    writeFile(here("levels/Pack/two.lvl"), levelBytes(levelWith({{100, 300, 1}, {140, 300, 2}})));
    EXPECT_EQ(loadLevel("two.lvl", nullptr, 0), 1);
    EXPECT_EQ(brickCount(), 2);
    EXPECT_EQ(loadLevel("three.lvl", nullptr, 0), 0);
    gameSession.profile.deletePackages();
    gameSession.profile.currentPackage = -1;
    // The file is still on disk, so this failure comes from having no current package, not from a
    // missing file.
    EXPECT_EQ(loadLevel("two.lvl", nullptr, 0), 0);
}

TEST_F(LevelFileTest, LoadForTheEditorKeepsTheMapAndBuildsNothing) {
    RawLevel level = levelWith({{100, 300, 1}, {140, 300, 66}});
    level.counts[4] = 2;
    writeFile(here("edit.lvl"), levelBytes(level));
    container->setBrick(3, 10, 10);
    // setBrick and loading both touch the map, so the flag is zeroed here to show that the load
    // itself leaves it at 1.
    container->modified = 0;
    ASSERT_TRUE(loadLevelForEditor(here("edit.lvl").c_str()));
    EXPECT_EQ(container->placements.count, 2);
    EXPECT_EQ(container->itemCounts[4], 2);
    EXPECT_EQ(container->modified, 1);
    EXPECT_EQ(brickCount(), 0);
    EXPECT_FALSE(loadLevelForEditor(here("nothing.lvl").c_str()));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LevelFileTest, SaveWritesVersion3AndClearsModified) {
    RawLevel level = levelWith({{100, 300, 1}, {140, 300, 2}});
    // Starting from an old version with 15 counts shows that a save does not keep the version it
    // loaded but writes the current layout.
    level.version = 1;
    level.counts.assign(15, 1);
    ASSERT_TRUE(parse(levelBytes(level)));
    ASSERT_EQ(container->modified, 1);
    fileDialogShown = 0;
    dialogAnswer = here("saved").string(); // no extension typed
    ASSERT_TRUE(saveLevelFile());
    EXPECT_EQ(fileDialogShown, 0); // the chooser kept its own click: nothing to swallow
    EXPECT_EQ(container->modified, 0);
    EXPECT_TRUE(boxes.empty()); // a new file needs no question
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, text(369));

    // The expected file is a default version 3 level: types 0 to 14 keep their count of 1, the
    // other eleven are written as zero, and the size grows from 61 + 12 to 72 + 12 bytes.
    RawLevel expected = levelWith(level.placements);
    for (int t = 0; t < 15; ++t)
        expected.counts[static_cast<size_t>(t)] = 1;
    EXPECT_EQ(readFile(here("saved.lvl")), levelBytes(expected));
    EXPECT_TRUE(testsupport::temporariesBeside(here("saved.lvl")).empty());
}

TEST_F(LevelFileTest, SavingOverAnExistingFileAsksFirst) {
    ASSERT_TRUE(parse(levelBytes(levelWith({{100, 300, 1}}))));
    writeFile(here("old.lvl"), "old contents");
    dialogAnswer = here("old.lvl").string();

    // Refusing comes first, while the old contents are still there to be found unchanged; the
    // accepted save afterwards replaces them.
    boxAnswer = IDNO;
    EXPECT_FALSE(saveLevelFile());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text(486));
    EXPECT_EQ(boxes[0].caption, text(487));
    EXPECT_EQ(boxes[0].style & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONQUESTION);
    // The second button is No, so pressing Enter without reading does not overwrite the file.
    EXPECT_EQ(boxes[0].style & MB_DEFMASK, MB_DEFBUTTON2);
    EXPECT_EQ(readFile(here("old.lvl")), "old contents");
    EXPECT_EQ(container->modified, 1);

    boxAnswer = IDYES;
    EXPECT_TRUE(saveLevelFile());
    EXPECT_EQ(readFile(here("old.lvl")), levelBytes(levelWith({{100, 300, 1}})));
    EXPECT_EQ(container->modified, 0);
}

TEST_F(LevelFileTest, CancelledOrFailedSaveKeepsTheMapModified) {
    ASSERT_TRUE(parse(levelBytes(levelWith({{100, 300, 1}, {140, 300, 2}}))));
    // An empty answer plays the part of a cancelled dialog.
    dialogAnswer.reset();
    fileDialogShown = 0;
    EXPECT_FALSE(saveLevelFile());
    EXPECT_EQ(fileDialogShown, 0);
    EXPECT_EQ(container->modified, 1);

    // The write breaks off after 20 bytes: the old file stays whole and the map unsaved.
    writeFile(here("keep.lvl"), "previous level");
    dialogAnswer = here("keep.lvl").string();
    boxAnswer = IDYES;
    // The image is 72 + 12 = 84 bytes, so a limit of 20 stops the write partway. The limit
    // outlasts the call and has to be lifted with -1 before anything else is saved.
    platform::setReplacementWriteLimit(20);
    EXPECT_FALSE(saveLevelFile());
    platform::setReplacementWriteLimit(-1);
    EXPECT_EQ(container->modified, 1);
    EXPECT_EQ(readFile(here("keep.lvl")), "previous level");
    // The trailing dot in the searched name skips keep.lvl itself and matches only leftovers named
    // after it with something appended.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
        EXPECT_EQ(entry.path().filename().string().find("keep.lvl."), std::string::npos) << entry.path();

    // A folder that does not exist cannot be written.
    dialogAnswer = here("no such folder/x.lvl").string();
    EXPECT_FALSE(saveLevelFile());
    EXPECT_EQ(container->modified, 1);
}

TEST_F(LevelFileTest, FileDialogCopiesThePathBoundedAndRefusesALongerOne) {
    const std::string folder = std::filesystem::current_path().string() + "/";
    // Keeps the unsigned subtractions below from wrapping round: the folder must leave room for
    // the letters and the 4 characters of the extension.
    ASSERT_LT(folder.size(), 200u);
    // 259 characters plus the closing null fill a 260-byte path buffer exactly. With a folder of
    // 100 characters this takes 155 letters, and the longer path takes 156.
    const std::string fits = folder + std::string(259 - folder.size() - 4, 'a') + ".lvl";
    const std::string tooLong = folder + std::string(260 - folder.size() - 4, 'b') + ".lvl";
    ASSERT_EQ(fits.size(), 259u);
    writeFile(fits, "x");
    dialogAnswer = fits;
    const char* chosen = chooseLevelFile(nullptr, false);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), fits);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, text(371));
    ASSERT_EQ(dialogs[0].filters.size(), 2u);
    EXPECT_EQ(dialogs[0].filters[0].first, std::string(text(370)) + " (*.lvl)");
    EXPECT_EQ(dialogs[0].filters[0].second, "*.lvl");
    EXPECT_EQ(dialogs[0].filters[1].first, "All Files (*.*)");
    EXPECT_EQ(dialogs[0].filters[1].second, "*.*");
    EXPECT_EQ(dialogs[0].filterIndex, 0);

    dialogAnswer = tooLong;
    // Asked as a save, because an open dialog would also turn this path down for not existing and
    // so hide the length check.
    EXPECT_EQ(chooseLevelFile(nullptr, true), nullptr);
    EXPECT_EQ(dialogs.back().title, text(369));
    // The open dialog wants an existing file.
    dialogAnswer = folder + "absent.lvl";
    EXPECT_EQ(chooseLevelFile(nullptr, false), nullptr);
}

TEST_F(LevelFileTest, LevelBaseName) {
    struct Case {
        const char* path;
        int size;
        const char* expected; // null: buffer untouched
    };
    // Only the last extension is cut, so mine.v2.lvl keeps its inner dot, and a dot in a folder
    // name does not count as an extension. A size of 5 leaves room for four letters and the null,
    // giving abcd.
    const Case cases[] = {
        {"levels\\Demo\\Tutorial.lvl", 32, "Tutorial"},
        {"/home/me/levels/mine.v2.lvl", 32, "mine.v2"},
        {"plain.lvl", 32, "plain"},
        {"levels\\v1.0\\noext", 32, nullptr},
        {nullptr, 32, nullptr},
        {"abcdefgh.lvl", 5, "abcd"},
        {".lvl", 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "null");
        // One byte more than the largest size used, so that the byte just past the given size can
        // be checked in every case.
        char buffer[33];
        std::memset(buffer, '#', sizeof buffer);
        levelBaseName(c.path, buffer, c.size);
        if (c.expected == nullptr) {
            EXPECT_EQ(buffer[0], '#');
        } else {
            EXPECT_STREQ(buffer, c.expected);
            // The rest of the buffer up to the given size must be zeroed, not just ended with one
            // null: for plain and size 32 that is bytes 5 to 31.
            for (int i = static_cast<int>(std::strlen(c.expected)); i < c.size; ++i)
                EXPECT_EQ(buffer[i], '\0') << i;
            // The filler byte right after the given size must survive, which shows that nothing
            // was written past the end.
            EXPECT_EQ(buffer[c.size], '#');
        }
    }
}
