// Images for the brick, item and level tests: every image the 80 brick codes and the 26 power
// item types ask for, written once per test program into the image cache (the cache outlives
// each test's temporary folder, and a name that failed to load once would fail for good).
#pragma once

#include <cstdint>
#include <string>

class GameTestWorld;

namespace leveltest {

constexpr int BRICK_IMAGE_WIDTH = 32;
constexpr int BRICK_IMAGE_HEIGHT = 16;
constexpr int ITEM_IMAGE_SIZE = 12;
// The key colour of every keyed test image: its left column (and so its pixel (0, 0)).
constexpr uint32_t KEY_COLOUR = 0x000000;
constexpr uint32_t MARKER_COLOUR = 0x00FFFF00;

// The fill colour of frame f of code c's image (f = 0 for a single image).
constexpr uint32_t brickColour(int code, int frame) {
    return 0x800000u | (static_cast<uint32_t>(code) << 8) | static_cast<uint32_t>(frame);
}
constexpr uint32_t itemColour(int type, int frame) {
    return 0x400000u | (static_cast<uint32_t>(type) << 8) | static_cast<uint32_t>(frame);
}

// The name of frame f of a numbered animation ("0000" or "00" take the frame number).
std::string frameName(const char* first, int frame);

// Writes and caches the brick images (32 x 16, left column keyed), the item frames (12 x 12)
// and the item marker "gui\brick star.bmp" (8 x 8, MARKER_COLOUR, keyed) the first time it is
// called in the program.
void cacheLevelImages(const GameTestWorld& world);

} // namespace leveltest
