// The URL query helpers: escaping with its held-back room, query parameters, and reading a
// small file whole into a caller's buffer.
#include "web/UrlQuery.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Pins the results of urlEscape, appendQueryParam and readFileToBuffer by calling them directly on
// small inputs. The escape tests compare both the returned number and the text left in a stack
// array. The parameter tests append to one String repeatedly, so an expected text contains the
// earlier appends too. The file tests write their input into a fixture's temporary folder and look
// at the buffer after refusals as well as after successes.
TEST(UrlEscapeTest, OnlyLettersAndDigitsStayAsTheyAre) {
    struct Case {
        const char* text;
        int flags;
        const char* escaped;
    };
    // Flag 1 changes just the space, to + instead of %20. A complete result returns 1 whatever its
    // length, and the empty text counts as complete.
    const Case cases[] = {
        {"a b", 0, "a%20b"}, {"a b", 1, "a+b"},      {"\xE9", 0, "%E9"}, {"-._~", 0, "%2D%2E%5F%7E"},
        {"Az09", 0, "Az09"}, {"\x01/", 0, "%01%2F"}, {"", 0, ""},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(urlEscape(c.text, out, sizeof out, c.flags), 1) << c.text;
        EXPECT_STREQ(out, c.escaped) << c.text;
    }
}

TEST(UrlEscapeTest, FourBytesOfTheCapacityAreHeldBack) {
    char out[6];
    std::memset(out, 'z', sizeof out);
    // Capacity 6 less the 4 held back leaves 2 characters, so the text is cut to "xy" and the
    // result is that length.
    EXPECT_EQ(urlEscape("xyz", out, 6, 0), 2);
    EXPECT_STREQ(out, "xy");
    char tight[8];
    // Budget 4 + 3 for the first escape reaches 7: the second escape still fits; then 10 >= 8.
    EXPECT_EQ(urlEscape("  a", tight, 8, 0), 6);
    EXPECT_STREQ(tight, "%20%20");
}

TEST(UrlEscapeTest, NullArgumentsAndNoRoomGiveZero) {
    char out[8] = "keep";
    EXPECT_EQ(urlEscape(nullptr, out, 8, 0), 0);
    EXPECT_EQ(urlEscape("a", nullptr, 8, 0), 0);
    EXPECT_EQ(urlEscape("a", out, 0, 0), 0);
    EXPECT_EQ(urlEscape("a", out, -1, 0), 0);
    // The refused calls must not write even a NUL, so the starting text survives them.
    EXPECT_STREQ(out, "keep");
}

TEST(AppendQueryParamTest, SeparatorNameAndEscapedValue) {
    String url("x");
    appendQueryParam(url, "a", "1");
    appendQueryParam(url, "b", "2");
    EXPECT_EQ(std::string(url.cStr()), "x?a=1&b=2");

    String empty("x");
    appendQueryParam(empty, "a", "");
    EXPECT_EQ(std::string(empty.cStr()), "x?a=");
    // A null value gives the same result as an empty one: the name and = are still appended.
    appendQueryParam(empty, "b", nullptr);
    EXPECT_EQ(std::string(empty.cStr()), "x?a=&b=");

    String spaced("http://h/p?q=1");
    appendQueryParam(spaced, "name", "J\xF6rg Smith-Jones");
    EXPECT_EQ(std::string(spaced.cStr()), "http://h/p?q=1&name=J%F6rg%20Smith%2DJones");

    // Every byte an escape: the buffer of 3 x length + 2 still holds all of it.
    std::string hostile(300, '\x80');
    String whole("u");
    appendQueryParam(whole, "v", hostile.c_str());
    // 1 for "u", 3 for "?v=" and 900 for the escapes make 904.
    EXPECT_EQ(whole.length, 1 + 3 + 3 * 300);
}

class ReadFileToBufferTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(ReadFileToBufferTest, AFileMustFitWithItsTerminator) {
    struct Case {
        int size;
        HRESULT result;
    };
    // Capacity 10: up to 9 bytes fit with the NUL; 10 or more are refused and leave the
    // buffer untouched.
    const Case cases[] = {{0, S_OK}, {5, S_OK}, {9, S_OK}, {10, E_OUTOFMEMORY}, {11, E_OUTOFMEMORY}};
    for (const Case& c : cases) {
        auto path = dir.write("f.txt", std::string(static_cast<size_t>(c.size), 'b'));
        // The buffer is longer than the capacity of 10 passed below, so the refusal check also
        // covers the bytes past it.
        std::string buffer(16, 'Z');
        ASSERT_EQ(readFileToBuffer(path.c_str(), buffer.data(), 10), c.result) << c.size;
        if (c.result == S_OK) {
            EXPECT_EQ(buffer.substr(0, static_cast<size_t>(c.size)),
                      std::string(static_cast<size_t>(c.size), 'b'));
            // With 9 bytes the NUL lands at index 9, the last place within the capacity.
            EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '\0') << c.size;
        } else {
            EXPECT_EQ(buffer, std::string(16, 'Z')) << c.size;
        }
    }
}

TEST_F(ReadFileToBufferTest, MissingFilesFoldersAndNullArgumentsFail) {
    char buffer[16];
    EXPECT_EQ(readFileToBuffer(nullptr, buffer, 16), E_INVALIDARG);
    EXPECT_EQ(readFileToBuffer("x", nullptr, 16), E_INVALIDARG);
    EXPECT_EQ(readFileToBuffer((dir.path() / "absent").c_str(), buffer, 16), E_FAIL);
    EXPECT_EQ(readFileToBuffer(dir.path().c_str(), buffer, 16), E_FAIL);
}

} // namespace
