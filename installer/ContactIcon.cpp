// Icon 102: a white envelope on a rounded blue tile, 32 x 32 pixels.
#include "installer/ContactIcon.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace installer {

namespace {

constexpr int SIZE = 32;

std::array<uint32_t, SIZE * SIZE> drawIcon() {
    std::array<uint32_t, SIZE * SIZE> pixels{};
    constexpr uint32_t tile = 0xFF1E5AA8;
    constexpr uint32_t paper = 0xFFFFFFFF;
    constexpr uint32_t fold = 0xFF9DB7DB;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Rounded corners of radius 5.
            int cx = x < 5 ? 5 - x : (x > SIZE - 6 ? x - (SIZE - 6) : 0);
            int cy = y < 5 ? 5 - y : (y > SIZE - 6 ? y - (SIZE - 6) : 0);
            uint32_t colour = cx * cx + cy * cy <= 25 ? tile : 0;
            if (x >= 5 && x <= 26 && y >= 9 && y <= 22) {
                colour = paper;
                // The flap: two lines from the top corners to the middle.
                int dx = std::abs(x - 15) + std::abs(x - 16) - 1;
                if (std::abs((y - 9) * 2 - (21 - dx)) <= 1) {
                    colour = fold;
                }
            }
            pixels[y * SIZE + x] = colour;
        }
    }
    return pixels;
}

} // namespace

platform::DialogIcon loadContactIcon() {
    static const std::array<uint32_t, SIZE* SIZE> pixels = drawIcon();
    return platform::DialogIcon{SIZE, SIZE, pixels.data()};
}

} // namespace installer
