// content/languages/English.txt: every number 0..576 present, Windows-1252 with CRLF line
// ends, every printf-formatted string with exactly the conversions its callers pass, and the
// texts within the limits of where they are shown.
#include "framework/LogFile.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/LanguageTableFormats.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

const std::string ENGLISH_PATH = std::string(QUIB_FIXTURES_DIR) + "/../../../content/languages/English.txt";
constexpr int LAST_NUMBER = 576;

// Each test gets a freshly loaded table, and a temporary folder that receives the log. The fatal
// assertion in SetUp keeps a test body from running on a table that failed to load.
class EnglishTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the load, so that what the load logs lands in the temporary folder, where the
        // first test expects log.txt to be empty.
        mainLog.setPath((dir.path() / "log.txt").string().c_str());
        ASSERT_EQ(table.load(ENGLISH_PATH.c_str()), S_OK);
    }
    void TearDown() override { mainLog.setPath(""); }
    std::string text(int n) const { return table.text(n).cStr(); }

    testsupport::TempDir dir;
    LanguageTable table;
};

} // namespace

TEST_F(EnglishTextTest, LoadsCompletelyWithEveryFormatPassing) {
    EXPECT_STREQ(table.languageName.cStr(), "English");
    // Numbers start at 0, so a last number of 576 means 577 entries.
    ASSERT_EQ(table.entries.count, LAST_NUMBER + 1);
    for (int n = 0; n <= LAST_NUMBER; ++n) {
        EXPECT_GT(table.text(n).length, 0) << n;
        EXPECT_NE(text(n), "Todo") << n;
    }
    // Nothing had to be replaced.
    EXPECT_EQ(dir.read("log.txt"), "");
    for (const LanguageFormat& rule : languageFormats()) {
        // These texts serve as printf formats: a conversion that does not match the passed
        // argument would be undefined behaviour.
        EXPECT_TRUE(formatMatches(table.text(rule.number).cStr(), rule.conversions)) << rule.number;
    }
}

TEST_F(EnglishTextTest, BytesAreWindows1252WithCrlfLineEnds) {
    const std::string bytes = testsupport::readFileBytes(ENGLISH_PATH);
    ASSERT_FALSE(bytes.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(bytes.rfind("<LANGUAGE>English</LANGUAGE>\r\n", 0), 0u);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Each half of a line end is checked from its own side: in CR CR LF the LF passes, but the
        // first CR fails.
        if (c == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at " << i;
        } else if (c == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at " << i;
        } else {
            // Tabs and other control bytes fail too; the five values listed above 0x7F have no
            // character in Windows-1252.
            ASSERT_TRUE(c >= 32 && c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
                << "byte " << int(c) << " at " << i;
        }
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "</576>\r\n");
}

TEST_F(EnglishTextTest, StatusLinesFitTheirSixtyThreeCharacters) {
    char line[256];
    for (int meter : {342, 345, 348, 351, 353}) {
        // Text 325 takes another text as its argument, so the limit applies to the finished line.
        // The buffer is far larger than 63, so an overlong line is not cut down to a passing
        // length.
        std::snprintf(line, sizeof line, table.text(325).cStr(), table.text(meter).cStr());
        EXPECT_LE(std::string(line).size(), 63u) << line;
    }
    std::snprintf(line, sizeof line, table.text(360).cStr(), 300);
    EXPECT_LE(std::string(line).size(), 63u) << line;
    // This must stay the last text formatted into line: the prefix comparison below still reads
    // it.
    std::snprintf(line, sizeof line, table.text(362).cStr(), 2.95);
    EXPECT_LE(std::string(line).size(), 63u) << line;
    for (int n : {341, 343, 344, 346, 347, 349, 350, 352, 354, 355, 356, 357, 358, 359, 361,
                  363, 364, 365, 366, 367, 368, 414, 415, 425, 426, 427, 428, 429, 573}) {
        EXPECT_LE(table.text(n).length, 63) << n << " " << text(n);
    }
    // A status line that starts like the "wait" message is replaced once the wait is over.
    EXPECT_EQ(std::string(line).substr(0, 5), text(366).substr(0, 5));
    EXPECT_NE(text(367).substr(0, 5), text(366).substr(0, 5));
}

TEST_F(EnglishTextTest, MenuCommandCaptionsAreDistinct) {
    std::set<std::string> seen;
    for (int n : {89, 85, 16, 28, 26, 32, 91, 20, 138, 136, 77, 95, 79, 103, 58, 251}) {
        // insert reports false for a caption already in the set, so the second of two equal
        // captions fails.
        EXPECT_TRUE(seen.insert(text(n)).second) << n << " " << text(n);
    }
    EXPECT_EQ(seen.count("Language"), 0u);
    // Captions of entries without a command must not act as one.
    for (int n : {30,  48,  50,  52,  54,  56,  60,  62,  64,  66,  68,  73,  75,  81,  97,  99,  101,
                  105, 107, 115, 117, 119, 121, 123, 126, 128, 130, 132, 134, 142, 144, 512, 514, 571}) {
        // The set no longer grows here, so these captions may repeat among themselves.
        EXPECT_EQ(seen.count(text(n)), 0u) << n << " " << text(n);
    }
}
