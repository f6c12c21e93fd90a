// Small helpers shared by the Bitmap suites: building bitmaps from a pixel function and
// reading them back.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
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

// A width x height Bitmap of one colour.
inline void fillSolid(Bitmap& b, int width, int height, uint32_t colour) {
    fillWith(b, width, height, [=](int, int) { return colour; });
}

// A distinct value for every source pixel, with bits 24-31 set so copies show they keep them.
inline uint32_t sourcePattern(int x, int y) {
    return 0xA5000000u | (uint32_t(y) << 8) | uint32_t(x) | 0x00100000u;
}

inline std::vector<uint32_t> snapshot(const Bitmap& b) {
    return std::vector<uint32_t>(b.pixels, b.pixels + b.width * b.height);
}

// The bitmap as text, one line per row: '.' where the pixel equals background, '#' elsewhere.
inline std::string picture(const Bitmap& b, uint32_t background) {
    std::string text;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x)
            text += b.pixels[y * b.width + x] == background ? '.' : '#';
        text += '\n';
    }
    return text;
}

// Joins picture rows for comparison with picture().
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        (text += line) += '\n';
    return text;
}

// The positions whose pixel differs from background, in reading order.
inline std::vector<std::pair<int, int>> litPoints(const Bitmap& b, uint32_t background) {
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.pixels[y * b.width + x] != background)
                points.emplace_back(x, y);
    return points;
}

// Within `steps` per channel: glyphs drawn at full coverage blend to about their colour.
inline bool nearColour(uint32_t a, uint32_t b, int steps = 2) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -steps || d > steps)
            return false;
    }
    return true;
}

// The pixels of (x0, y0) to (x1, y1), right and bottom exclusive, near the colour.
inline int countNear(const Bitmap& b, uint32_t colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += nearColour(b.getPixel(x, y), colour) ? 1 : 0;
    return n;
}

} // namespace bitmaptest
