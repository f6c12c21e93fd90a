// The ordered dither into 5:6:5: flat colours average to themselves, the ends clamp.
#include "graphics/Dither565.h"

#include <gtest/gtest.h>

TEST(Dither565Test, AFlatGreyAveragesToItsValueOverFourByFourPixels) {
    for (int value : {0, 1, 7, 100, 101, 128, 203, 247, 248}) {
        SCOPED_TRACE(value);
        int red = 0, green = 0, blue = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Any 4 x 4 block will do, not only the one at the origin.
                const uint16_t p = convertTo565Dithered(value, value, value, x + 13, y + 6);
                red += (p >> 11) * 8;
                green += ((p >> 5) & 63) * 4;
                blue += (p & 31) * 8;
            }
        EXPECT_EQ(red, 16 * value);
        EXPECT_EQ(green, 16 * value);
        EXPECT_EQ(blue, 16 * value);
    }
}

TEST(Dither565Test, ChannelsClampAtTheirTop) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(convertTo565Dithered(255, 255, 255, x, y), 0xFFFF);
            EXPECT_EQ(convertTo565Dithered(0, 0, 0, x, y), 0);
            EXPECT_EQ(convertTo565Dithered(255, 0, 0, x, y), 0xF800);
            EXPECT_EQ(convertTo565Dithered(0, 255, 0, x, y), 0x07E0);
            EXPECT_EQ(convertTo565Dithered(300, -5, 1000, x, y), 0xF81F);
        }
}
