// KeyBindings: key names and "controls.dat" on disk (the layout, short, foreign and hostile
// files), and the 18 defaults the application sets.
#include "frontend/state/KeyBindings.h"
#include "FrontendTestSupport.h"
#include "framework/SerialStream.h"
#include "frontend/GameApp.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/LanguageTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using frontendtest::FrontendStateTest;
using frontendtest::u32At;

// Puts the global key table through the application's defaults, its save and load call, and
// loadObject on files assembled word by word. Keys and flags are read back as plain vectors and
// compared with this list, whose position is the action's number. The loader is held to one rule:
// a complete key list replaces the defaults, with -1 for actions it does not reach, while a
// refused file changes nothing. Key names are checked on separate local tables.
constexpr int32_t DEFAULT_KEYS[18] = {0x0D, 0x25, 0x26, 0x27, 0x28, 0x2E, 0x22, 0x10, 0x1B,
                                      0x52, 0x4D, 0x78, 0x79, 0x7A, 0x70, 0x71, 0x72, 0x73};

// Copies the words in the machine's own byte order, four bytes each. The cut-off cases write the
// low byte first by hand, so both agree only on a little-endian machine.
std::string words(const std::vector<uint32_t>& values) {
    std::string bytes(values.size() * 4, '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Reads from the first element's address onwards, so it relies on the list being contiguous. The
// length is the list's own count, which lets a test notice extra or lost keys.
std::vector<int32_t> keysOf(KeyBindings& b) {
    return std::vector<int32_t>(b.actionKeys.at(0), b.actionKeys.at(0) + b.actionKeys.count);
}
std::vector<int32_t> flagsOf(KeyBindings& b) {
    return std::vector<int32_t>(b.actionFlags.at(0), b.actionFlags.at(0) + b.actionFlags.count);
}

// The application's defaults in the global table and a copy of them to compare with.
class KeyBindingsTest : public FrontendStateTest {
protected:
    void SetUp() override {
        FrontendStateTest::SetUp();
        app.setDefaultKeyBindings();
    }
    void TearDown() override {
        // The table is global, so keys loaded by one test would otherwise reach the next.
        app.setDefaultKeyBindings();
        FrontendStateTest::TearDown();
    }
    std::string path() const { return controlsFilePath().cStr(); }
    // Calls loadObject directly to see its raw result, where a value above zero means the file was
    // accepted. The name written here must be the file that path() points to.
    int load(const std::string& bytes) {
        writeData("controls.dat", bytes);
        return loadObject(keyBindings, path().c_str());
    }
    std::vector<int32_t> defaults() const { return std::vector<int32_t>(DEFAULT_KEYS, DEFAULT_KEYS + 18); }

    GameApp app;
};

TEST(KeyBindingsNames, KeyNameTakesTheTableFirstThenThePrintableCharacter) {
    KeyBindings b;
    b.addKeyName(0x20, String("Space bar"));
    b.addKeyName(0x70, String("F1"));
    b.addKeyName(0x41, String("first A"));
    b.addKeyName(0x41, String("second A"));
    b.addKeyName(-1, String("none"));
    // Of the two names added for 0x41 the first wins. Codes 33 and 126 give their own character,
    // while 127 gives an empty name. Code 32 + 256 = 288 must not be cut to a byte, which would
    // turn it into a space. -1 is named only because it was added; -2 is not.
    struct Case {
        int32_t code;
        const char* name;
    } cases[] = {
        {0x20, "Space bar"}, {0x70, "F1"},   {0x41, "first A"}, {0x42, "B"},  {33, "!"}, {126, "~"},
        {0x7F, ""},          {32 + 256, ""}, {0x0D, ""},        {-1, "none"}, {-2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(b.keyName(c.code).cStr(), c.name) << c.code;
    }
    // With no names added, 0x41 falls back to its character and -1 to an empty string.
    KeyBindings empty;
    EXPECT_STREQ(empty.keyName(0x41).cStr(), "A");
    EXPECT_STREQ(empty.keyName(-1).cStr(), "");
}

TEST_F(KeyBindingsTest, DefaultsAreEighteenActionsNamedFromTheLanguage) {
    ASSERT_EQ(keyBindings.actionNames.count, 18);
    EXPECT_EQ(keysOf(keyBindings), defaults());
    EXPECT_EQ(flagsOf(keyBindings), std::vector<int32_t>(18, 0));
    // Text numbers do not follow the action numbers: action 2 uses text 506 and action 17 text 23.
    EXPECT_STREQ(keyBindings.actionNames.at(2)->cStr(), languageTable.text(506).cStr());
    EXPECT_STREQ(keyBindings.actionNames.at(17)->cStr(), languageTable.text(23).cStr());
}

TEST_F(KeyBindingsTest, SavedDefaultsAreTheLayoutsHundredAndFiftySixBytes) {
    ASSERT_TRUE(app.loadSaveKeyBindings(true));
    const std::string bytes = readData("controls.dat");
    // Version 4, key count 4, keys 72, flag count 4 and flags 72 make 156. Keys therefore start at
    // byte 8, the flag count at 80 and the flags at 84.
    ASSERT_EQ(bytes.size(), 156u);
    EXPECT_EQ(u32At(bytes, 0), 1u);
    EXPECT_EQ(u32At(bytes, 4), 18u);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(u32At(bytes, 8 + 4 * i), static_cast<uint32_t>(DEFAULT_KEYS[i])) << i;
        EXPECT_EQ(u32At(bytes, 80 + 4 + 4 * i), 0u) << i;
    }
    EXPECT_EQ(u32At(bytes, 80), 18u);

    // Read back into changed keys, the file gives them back.
    *keyBindings.actionKeys.at(8) = 0x51;
    EXPECT_TRUE(app.loadSaveKeyBindings(false));
    EXPECT_EQ(keysOf(keyBindings), defaults());
}

TEST_F(KeyBindingsTest, AMissingFileKeepsTheDefaults) {
    EXPECT_FALSE(app.loadSaveKeyBindings(false));
    EXPECT_EQ(keysOf(keyBindings), defaults());
}

TEST_F(KeyBindingsTest, TenKeysLeaveTheOtherActionsWithoutAKey) {
    std::vector<uint32_t> file = {1, 10};
    for (int i = 0; i < 10; ++i) {
        file.push_back(0x41 + i);
    }
    file.push_back(10);
    file.insert(file.end(), 10, 0);
    EXPECT_GT(load(words(file)), 0);
    std::vector<int32_t> expected;
    for (int i = 0; i < 18; ++i) {
        // Keys 0 to 9 become 0x41 to 0x4A. Actions 10 to 17 get -1 instead of keeping their
        // defaults, because the shorter list was complete.
        expected.push_back(i < 10 ? 0x41 + i : -1);
    }
    EXPECT_EQ(keysOf(keyBindings), expected);
    EXPECT_EQ(flagsOf(keyBindings), std::vector<int32_t>(18, 0));
}

TEST_F(KeyBindingsTest, ExtraKeysAndFlagsAreKeptAndSavedBack) {
    std::vector<uint32_t> file = {1, 20};
    for (int i = 0; i < 20; ++i) {
        file.push_back(0x41 + i);
    }
    // Fewer flags than keys: the three given are kept and the other 17 are filled with 0.
    file.push_back(3);
    file.insert(file.end(), {1, 0, 1});
    EXPECT_GT(load(words(file)), 0);
    EXPECT_EQ(keyBindings.actionKeys.count, 20);
    EXPECT_EQ(flagsOf(keyBindings),
              (std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(app.loadSaveKeyBindings(true));
    const std::string saved = readData("controls.dat");
    // All 20 keys and 20 flags are written, although only 18 actions have names: 172 bytes in all.
    EXPECT_EQ(saved.size(), 4u + 4 + 80 + 4 + 80);
    // The last key lies at 8 + 76 = 84 and holds 0x41 + 19 = 0x54.
    EXPECT_EQ(u32At(saved, 8 + 19 * 4), 0x41u + 19);
}

TEST_F(KeyBindingsTest, NoKeysAtAllLeavesEveryActionKeyless) {
    // A count of zero is a complete, empty list, unlike a file that ends before the count, which
    // leaves the defaults in place.
    EXPECT_GT(load(words({1, 0, 0})), 0);
    EXPECT_EQ(keysOf(keyBindings), std::vector<int32_t>(18, -1));
    EXPECT_EQ(flagsOf(keyBindings), std::vector<int32_t>(18, 0));
}

// Damaged and foreign files: the defaults stay wherever the file could not be read whole.
TEST_F(KeyBindingsTest, ShortForeignAndHostileFilesKeepTheDefaults) {
    std::vector<uint32_t> whole = {1, 18};
    whole.insert(whole.end(), 18, 0x51);
    whole.push_back(18);
    whole.insert(whole.end(), 18, 1);
    // The first 80 bytes: version, count and 18 keys, ending right before the flag count.
    std::string keysOnly = words(whole).substr(0, 8 + 72);
    std::vector<int32_t> allQ(18, 0x51);
    // The 257 keys are all present, so that file is refused for its count alone. A flag count of
    // 0x40000000 times 4 bytes is 2^32, which wraps to 0 in 32 bits, so a size check done that way
    // would let it through. With the last flag cut, even the complete keys must not be applied.
    struct Case {
        const char* what;
        std::string bytes;
        // Tells whether the file was accepted, not whether it brought keys: the version alone is
        // accepted and changes nothing.
        bool loaded;
        std::vector<int32_t> keys;
        std::vector<int32_t> flags;
    } cases[] = {
        {"empty file", "", false, defaults(), std::vector<int32_t>(18, 0)},
        {"two bytes of the version", std::string("\x01\x00", 2), false, defaults(),
         std::vector<int32_t>(18, 0)},
        {"version 2", words({2, 18}) + keysOnly.substr(8), false, defaults(), std::vector<int32_t>(18, 0)},
        {"version 0", words({0, 18}), false, defaults(), std::vector<int32_t>(18, 0)},
        {"the version alone", words({1}), true, defaults(), std::vector<int32_t>(18, 0)},
        {"key count cut", words({1}) + std::string("\x12\x00", 2), true, defaults(),
         std::vector<int32_t>(18, 0)},
        {"keys without flags", keysOnly, true, allQ, std::vector<int32_t>(18, 0)},
        {"keys cut short", keysOnly.substr(0, 40), false, defaults(), std::vector<int32_t>(18, 0)},
        {"key count huge", words({1, 0xFFFFFFFF, 0x51, 0x51}), false, defaults(),
         std::vector<int32_t>(18, 0)},
        {"key count over 256", words({1, 257}) + std::string(257 * 4, '\x51') + words({0}), false, defaults(),
         std::vector<int32_t>(18, 0)},
        {"flag count huge", keysOnly + words({0x40000000, 1}), false, defaults(),
         std::vector<int32_t>(18, 0)},
        {"flags cut short", words(whole).substr(0, words(whole).size() - 2), false, defaults(),
         std::vector<int32_t>(18, 0)},
        {"whole", words(whole), true, allQ, std::vector<int32_t>(18, 1)},
    };
    for (const Case& c : cases) {
        // An accepted file leaves its keys in the table, so the defaults must be back before the
        // next case.
        app.setDefaultKeyBindings();
        EXPECT_EQ(load(c.bytes) > 0, c.loaded) << c.what;
        EXPECT_EQ(keysOf(keyBindings), c.keys) << c.what;
        EXPECT_EQ(flagsOf(keyBindings), c.flags) << c.what;
        // The file carries no names, so loading must leave them alone, and setting the defaults
        // repeatedly must not pile them up.
        EXPECT_EQ(keyBindings.actionNames.count, 18) << c.what;
    }
}

} // namespace
