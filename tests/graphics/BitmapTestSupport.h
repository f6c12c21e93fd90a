// Small helpers shared by the Bitmap suites: building bitmaps from a pixel function and
// reading them back.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Bitmap.h"

namespace bitmaptest {

// A width x height Bitmap whose pixel (x, y) is at(x, y).
inline void fillWith(Bitmap& b, int width, int height, const std::function<uint32_t(int, int)>& at) {
    ASSERT_TRUE(b.create(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.pixels[y * width + x] = at(x, y);
}

// A distinct value for every source pixel, with bits 24-31 set so copies show they keep them.
inline uint32_t sourcePattern(int x, int y) {
    return 0xA5000000u | (uint32_t(y) << 8) | uint32_t(x) | 0x00100000u;
}

inline std::vector<uint32_t> snapshot(const Bitmap& b) {
    return std::vector<uint32_t>(b.pixels, b.pixels + b.width * b.height);
}

} // namespace bitmaptest
