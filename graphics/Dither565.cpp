// Ordered dithering into 5:6:5 with the 4 x 4 Bayer matrix.
#include "graphics/Dither565.h"

#include <algorithm>

namespace {

// The 4 x 4 Bayer matrix, thresholds 0..15.
constexpr int BAYER[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};

int dithered(int value, int threshold, int bits, int maximum) {
    // Inputs outside 0..255 give the same bits as the nearest channel value.
    return std::min((std::clamp(value, 0, 255) + threshold) >> (8 - bits), maximum);
}

} // namespace

uint16_t convertTo565Dithered(int red, int green, int blue, int x, int y) {
    const int threshold = BAYER[y & 3][x & 3];
    const int r = dithered(red, threshold >> 1, 5, 31);
    const int g = dithered(green, threshold >> 2, 6, 63);
    const int b = dithered(blue, threshold >> 1, 5, 31);
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}
