// Check values of the game's CRC-32/MPEG-2.
#include "framework/Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Crc32Test, CheckValues) {
    struct Case {
        std::string bytes;
        uint32_t crc;
    };
    const Case cases[] = {
        {"123456789", 0x0376E6E7u},
        {"abc", 0x9B73448Cu},
        {"", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crc32(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes;
    }
}

TEST(Crc32Test, BytesAboveSevenBitsCountUnsigned) {
    // A high byte must not sign-extend into the register: compare with the bitwise definition.
    const unsigned char bytes[] = {0xFF, 0x80, 0x7F, 0x00};
    uint32_t expected = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        expected ^= uint32_t(b) << 24;
        for (int i = 0; i < 8; ++i) {
            expected = (expected & 0x80000000u) ? (expected << 1) ^ 0x04C11DB7u : expected << 1;
        }
    }
    EXPECT_EQ(crc32(bytes, sizeof bytes), expected);
}

} // namespace
