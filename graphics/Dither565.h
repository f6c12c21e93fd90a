// Ordered dithering of a 24-bit colour into a 16-bit 5:6:5 pixel.
#pragma once

#include <cstdint>

// The 5:6:5 value of (red, green, blue), each channel raised by the 4 x 4 Bayer threshold of
// the position (x, y), scaled to the channel's step (0..7 for the 5-bit channels, 0..3 for
// the 6-bit one), then cut to its bits and clamped to 31, 63 and 31. A flat colour thus
// averages to itself over any 4 x 4 block.
uint16_t convertTo565Dithered(int red, int green, int blue, int x, int y);
