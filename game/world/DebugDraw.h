// Debug drawing into the back buffer from design coordinates (y upward from the bottom
// edge), for looking at hit boxes and paths while working on the game.
#pragma once

#include <cstdint>

// Outline of the rectangle between two corners given in any order, drawn opaque with the
// right and bottom screen edges exclusive.
void debugFrameRect(int x0, int y0, int x1, int y1, uint32_t colour);
// Line from (x0, y0) up to, not including, (x1, y1).
void debugLine(int x0, int y0, int x1, int y1, uint32_t colour);
