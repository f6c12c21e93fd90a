// Line scanning over the texts of the level package lists.
#include "framework/TextParsing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Pins the results of the scanning functions on null-terminated text: copying a line, searching,
// moving a cursor, trimming, looking up keys and cutting out braced blocks. The cursor functions
// advance the caller's own pointer, while the copying ones fill a caller's buffer whose size is
// passed in. Failures come back as negative numbers, false or null. Texts that get changed in
// place are char arrays, because a string literal must not be written to.
TEST(TextParsing, CopyLineTable) {
    struct Case {
        const char* text;
        // Counts characters without the terminator: "abc" fits a maxLen of 3, while 2 gives -1 and
        // still leaves the terminated start "ab".
        int maxLen;
        int result;
        const char* copied;
    };
    const Case cases[] = {
        {"abc\r\nnext", 10, 3, "abc"},
        {"abc\r\nnext", 3, 3, "abc"},
        {"abc\r\nnext", 2, -1, "ab"},
        {"abc\nnext", 10, 3, "abc"},
        {"abc", 10, 3, "abc"},
        {"\r\nabc", 10, 0, ""},
        {"", 0, 0, ""},
        {"x", 0, -1, ""},
    };
    for (const Case& c : cases) {
        char dst[16];
        // The fill holds no zero byte, so the string comparison below holds only if copyLine wrote
        // the terminator itself, even with maxLen 0.
        std::memset(dst, '#', sizeof dst);
        EXPECT_EQ(copyLine(c.text, dst, c.maxLen), c.result) << c.text << " / " << c.maxLen;
        EXPECT_STREQ(dst, c.copied) << c.text << " / " << c.maxLen;
    }
}

// A line longer than the room never writes past maxLen characters and the terminator.
TEST(TextParsing, CopyLineNeverWritesPastItsRoom) {
    const std::string longLine(200, 'z');
    // Room for 8 characters and the terminator, then 16 guard bytes that must still be '#'
    // afterwards.
    char room[8 + 1 + 16];
    std::memset(room, '#', sizeof room);
    EXPECT_EQ(copyLine(longLine.c_str(), room, 8), -1);
    EXPECT_STREQ(room, "zzzzzzzz");
    for (size_t i = 9; i < sizeof room; ++i)
        EXPECT_EQ(room[i], '#') << "byte " << i;
}

TEST(TextParsing, FindAfter) {
    const char* text = "name=Demo\r\nlevel=a.lvl";
    EXPECT_STREQ(findAfter(text, "level="), "a.lvl");
    // The result points into the searched text and runs to its end, not to the end of the line.
    EXPECT_STREQ(findAfter(text, "name="), "Demo\r\nlevel=a.lvl");
    EXPECT_EQ(findAfter(text, "missing"), nullptr);
    // A match at the very end gives a pointer to the terminator, which callers can tell from the
    // null of a failed search.
    EXPECT_STREQ(findAfter(text, "a.lvl"), "");
}

TEST(TextParsing, LineBreaksAndNextLine) {
    const char* text = "first\r\n\r\nsecond\nlast";
    const char* cursor = text;
    // One call passes the whole run "\r\n\r\n", so empty lines are never stopped at.
    nextLine(cursor);
    EXPECT_STREQ(cursor, "second\nlast");
    nextLine(cursor);
    EXPECT_STREQ(cursor, "last");
    nextLine(cursor);
    EXPECT_EQ(*cursor, '\0');
    EXPECT_EQ(cursor, text + std::strlen(text));
    // At the end of the text the cursor stays on the terminator, so a further call cannot run past
    // it.
    nextLine(cursor);
    EXPECT_EQ(cursor, text + std::strlen(text));

    const char* breaks = "\r\n\n\rword";
    skipLineBreaks(breaks);
    EXPECT_STREQ(breaks, "word");
    skipLineBreaks(breaks);
    EXPECT_STREQ(breaks, "word");
}

TEST(TextParsing, BlanksAndCharacterReplacement) {
    EXPECT_TRUE(isBlank(' '));
    EXPECT_TRUE(isBlank('\t'));
    EXPECT_FALSE(isBlank('\r'));
    EXPECT_FALSE(isBlank('\0'));
    const char* cursor = " \t \tvalue";
    EXPECT_EQ(skipBlanks(cursor), 'v');
    EXPECT_STREQ(cursor, "value");
    const char* none = "";
    // The return value is the character the cursor stops on, so '\0' tells the caller that the
    // text is used up.
    EXPECT_EQ(skipBlanks(none), '\0');

    char text[] = "a b \t \t";
    trimRightBlanks(text);
    EXPECT_STREQ(text, "a b");
    char blanks[] = " \t ";
    trimRightBlanks(blanks);
    EXPECT_STREQ(blanks, "");
    trimRightBlanks(nullptr);

    char path[] = "levels/Demo/a.lvl";
    // The result is the number of characters replaced; null text counts as 0.
    EXPECT_EQ(replaceCharInText(path, '/', '\\'), 2);
    EXPECT_STREQ(path, "levels\\Demo\\a.lvl");
    EXPECT_EQ(replaceCharInText(path, '#', '_'), 0);
    EXPECT_EQ(replaceCharInText(nullptr, 'a', 'b'), 0);
}

TEST(TextParsing, KeyValues) {
    struct Case {
        const char* text;
        const char* key;
        // Includes the terminator, unlike copyLine's maxLen: "abcd" needs 5, and 4 gives -2.
        int outSize;
        // The value's length once the blanks on both sides are dropped, so "  Demo level \t" gives
        // 10; -1 means the key was not found.
        int result;
        const char* value;
    };
    const Case cases[] = {
        {"speed 12\r\nname  Demo level \t\r\n", "name", 64, 10, "Demo level"},
        {"speed 12\r\nname Demo\r\n", "speed", 64, 2, "12"},
        // Only an occurrence followed by a blank counts.
        {"speedy 1\r\nspeed\t7\r\n", "speed", 64, 1, "7"},
        {"speedy 1\r\n", "speed", 64, -1, ""},
        {"", "speed", 64, -1, ""},
        // Without a CR the value ends at the first LF, else at the end of the text.
        {"a 1\nb 2\n", "a", 64, 1, "1"},
        {"a last", "a", 64, 4, "last"},
        // The first CR wins over a nearer LF.
        {"a 1\nb 2\r\n", "a", 64, 5, "1\nb 2"},
        // Room for the value and its terminator, or -2.
        {"k abcd\r\n", "k", 5, 4, "abcd"},
        {"k abcd\r\n", "k", 4, -2, ""},
        {"k \r\n", "k", 1, 0, ""},
    };
    for (const Case& c : cases) {
        // Starts empty so that a partly copied value would show up in the failing cases, which
        // expect "".
        char out[64] = "";
        EXPECT_EQ(findKeyValue(c.text, c.key, out, c.outSize), c.result) << c.text;
        EXPECT_STREQ(out, c.value) << c.text;
    }

    int i = -1;
    float f = -1;
    EXPECT_EQ(findKeyInt("lives 3\r\n", "lives", i), 1);
    EXPECT_EQ(i, 3);
    // "-9.5" has four characters, so the 1 means success and is not a length as in findKeyValue.
    EXPECT_EQ(findKeyFloat("gravity -9.5\r\n", "gravity", f), 1);
    EXPECT_FLOAT_EQ(f, -9.5f);
    // The key is there but its value is no number: -3, and i keeps its earlier 3.
    EXPECT_EQ(findKeyInt("lives many\r\n", "lives", i), -3);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(findKeyInt("none\r\n", "lives", i), -1);
    // 300 digits are too long for the lookup and give -2, not the -3 of a failed conversion.
    EXPECT_EQ(findKeyInt(("lives " + std::string(300, '1') + "\r\n").c_str(), "lives", i), -2);

    // Leading blanks are skipped and parsing ends at the first character that does not fit, so "
    // 42x" gives 42.
    EXPECT_TRUE(parseInt(" 42x", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(parseInt("x42", i));
    EXPECT_FALSE(parseInt("", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(parseFloat("2.5", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_FALSE(parseFloat("-", f));
}

TEST(TextParsing, BracedBlocks) {
    char text[] = "head { x } colours { red 1 green 2 } tail";
    char* start = nullptr;
    char* end = nullptr;
    // The brace is looked for after the key, so the earlier "head" block is passed over. The
    // closing brace is overwritten with a terminator, which makes start a string of its own until
    // writeBlockEnd puts the brace back.
    ASSERT_EQ(findBlock(text, "colours", start, end), 0);
    EXPECT_STREQ(start, " red 1 green 2 ");
    EXPECT_EQ(*end, '\0');
    writeBlockEnd(end);
    EXPECT_STREQ(text, "head { x } colours { red 1 green 2 } tail");

    char noKey[] = "head { x }";
    EXPECT_EQ(findBlock(noKey, "colours", start, end), -1);
    // A missing opening brace gives the same -1 as a missing key; only a missing closing brace
    // gives -2, and then the text is left unchanged.
    char noOpen[] = "colours red }";
    EXPECT_EQ(findBlock(noOpen, "colours", start, end), -1);
    char noClose[] = "colours { red";
    EXPECT_EQ(findBlock(noClose, "colours", start, end), -2);
    EXPECT_STREQ(noClose, "colours { red");
}
