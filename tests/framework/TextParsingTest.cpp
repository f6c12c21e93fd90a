// Line scanning over the texts of the level package lists.
#include "framework/TextParsing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(TextParsing, CopyLineTable) {
    struct Case {
        const char* text;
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
        std::memset(dst, '#', sizeof dst);
        EXPECT_EQ(copyLine(c.text, dst, c.maxLen), c.result) << c.text << " / " << c.maxLen;
        EXPECT_STREQ(dst, c.copied) << c.text << " / " << c.maxLen;
    }
}

// A line longer than the room never writes past maxLen characters and the terminator.
TEST(TextParsing, CopyLineNeverWritesPastItsRoom) {
    const std::string longLine(200, 'z');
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
    EXPECT_STREQ(findAfter(text, "name="), "Demo\r\nlevel=a.lvl");
    EXPECT_EQ(findAfter(text, "missing"), nullptr);
    EXPECT_STREQ(findAfter(text, "a.lvl"), "");
}

TEST(TextParsing, LineBreaksAndNextLine) {
    const char* text = "first\r\n\r\nsecond\nlast";
    const char* cursor = text;
    nextLine(cursor);
    EXPECT_STREQ(cursor, "second\nlast");
    nextLine(cursor);
    EXPECT_STREQ(cursor, "last");
    nextLine(cursor);
    EXPECT_EQ(*cursor, '\0');
    EXPECT_EQ(cursor, text + std::strlen(text));
    nextLine(cursor);
    EXPECT_EQ(cursor, text + std::strlen(text));

    const char* breaks = "\r\n\n\rword";
    skipLineBreaks(breaks);
    EXPECT_STREQ(breaks, "word");
    skipLineBreaks(breaks);
    EXPECT_STREQ(breaks, "word");
}
