// The per-value scrambling of the statistics requests, checked against the test's own
// decoder: every character changes, stays printable and comes back; the keys and checksum.
#include "web/StatsScrambling.h"

#include "framework/CrtRandom.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// The service's side of the rule, written out independently of the game's code.
std::string unscramble(const std::string& text, uint32_t key) {
    std::string out = text;
    for (size_t p = 0; p < out.size(); ++p) {
        // The shift runs from 1 to 94 within 95 printable characters, so it is neither nothing nor
        // a full circle, and the character must change.
        const int shift = 1 + static_cast<int>((key + 7u * static_cast<uint32_t>(p)) % 94u);
        // Adding 95 first keeps the remainder's operand positive: at the least 0 + 95 - 94 = 1.
        out[p] = static_cast<char>(' ' + ((static_cast<unsigned char>(out[p]) - ' ') + 95 - shift) % 95);
    }
    return out;
}

TEST(StatsScramblingTest, EveryCharacterChangesStaysPrintableAndComesBack) {
    // The last text holds both ends of the printable range, space and tilde, where the shift has
    // to wrap.
    const char* texts[] = {"0", "4294967295", "1234567890", "147", "~ !az{|}"};
    for (const char* text : texts) {
        // 93 and 94 lie on either side of the modulus. 9999 + 37 x 67 = 12478 is the largest key a
        // request can reach, and with 0xFFFFFFFF the sum key + 7p wraps at 32 bits.
        for (uint32_t key : {0u, 1u, 93u, 94u, 1000u, 9999u + 37u * 67u, 0xFFFFFFFFu}) {
            const String scrambled = scrambleStatValue(String(text), key);
            ASSERT_EQ(scrambled.length, static_cast<int>(std::string(text).size()));
            for (int p = 0; p < scrambled.length; ++p) {
                EXPECT_GE(scrambled.data[p], ' ') << text << " key " << key;
                EXPECT_LE(scrambled.data[p], '~') << text << " key " << key;
                EXPECT_NE(scrambled.data[p], text[p]) << text << " key " << key;
            }
            EXPECT_EQ(unscramble(std::string(scrambled.view()), key), text) << "key " << key;
        }
    }
    EXPECT_EQ(scrambleStatValue(String(), 5).length, 0);
}

TEST(StatsScramblingTest, AValueIsFoldedScrambledNamedAndCounted) {
    String url("http://h/stats.asp?x=1");
    uint32_t index = 41;
    uint32_t checksum = 7;
    // Index 41 gives the name a41 and the key 1234 + 37 x 41 = 2751. The index then moves on by
    // one.
    addScrambledStat(url, index, 1234, 4000000000u, checksum);
    EXPECT_EQ(index, 42u);
    EXPECT_EQ(checksum, 7u * 31u + 4000000000u);
    const std::string text(url.view());
    const std::string prefix = "http://h/stats.asp?x=1&a41=";
    ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
    // Every scrambled character that is not a letter or digit arrives percent-escaped.
    std::string value;
    for (size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] == '%') {
            value += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Steps over the two hex digits; the loop itself steps over the percent sign.
            i += 2;
        } else {
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(text[i]))) << text;
            value += text[i];
        }
    }
    EXPECT_EQ(unscramble(value, 1234u + 37u * 41u), "4000000000");
}

TEST(StatsScramblingTest, RequestKeysComeFromTheGameGeneratorInTheirRange) {
    crtSrand(5);
    int expected[50];
    for (int& value : expected) {
        value = 1000 + crtRand() % 9000;
    }
    // The same seed again, so the draws below must repeat the sequence just stored.
    crtSrand(5);
    for (int value : expected) {
        const int32_t key = drawStatsRequestKey();
        EXPECT_EQ(key, value);
        EXPECT_GE(key, 1000);
        EXPECT_LE(key, 9999);
    }
    EXPECT_EQ(statValueKey(1000, 67), 1000u + 37u * 67u);
    // The fold wraps modulo 2^32: 0xFFFFFFFF counts as -1, giving -31 + 2 = -29, or 0xFFFFFFE3.
    EXPECT_EQ(foldStatChecksum(0xFFFFFFFFu, 2), 0xFFFFFFFFu * 31u + 2u);
}

} // namespace
