// Windows-1252 <-> UTF-8 at the operating-system boundary.
#include "platform/TextCodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodePage, ToUtf8) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"Plain ASCII 123", "Plain ASCII 123"},
        {"\xE9", "\xC3\xA9"},     // e acute
        {"\x80", "\xE2\x82\xAC"}, // euro
        {"\x9F", "\xC5\xB8"},     // Y diaeresis
        {"a\x81z", "az"},         // unassigned byte dropped
        {"\xFF", "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
    }
}

TEST(TextCodePage, FromUtf8) {
    struct Case {
        std::string utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"Plain", "Plain"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"\xE2\x82\xAC", "\x80"},
        {"x\xE6\x97\xA5y", "xy"},   // a CJK character has no byte
        {"\xF0\x9F\x98\x80!", "!"}, // nor has an emoji
        {"a\xC3", "a"},             // truncated sequence
        {"\x80z", "z"},             // stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(TextCodePage, EveryAssignedByteRoundTrips) {
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(one)), unassigned ? "" : one) << b;
    }
}

} // namespace
