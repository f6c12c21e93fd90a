// The nine-slice frame: a frame image cut into corners, edges and a centre tile and laid over a
// box of any size.
#pragma once

#include <cstdint>

class Bitmap;

// Draws the frame image over the box (x0, y0) .. (x1, y1), right and bottom exclusive. The
// centre tile is tileWidth x tileHeight (a third of the image's width and height when 0 or
// less); each corner is ((image width - tile width) / 2) x ((image height - tile height) / 2).
// The corners sit at the box's corners, the top and bottom edges repeat across the box, the
// left and right ones down it and the centre tile over the inside, the last piece of each run
// cut to end at the box's edge. Every piece is drawn with blitAlphaRect, or with
// blitAlphaKeyedRect and the key when keyed is set.
void drawSlicedFrame(Bitmap& target, const Bitmap& frame, int x0, int y0, int x1, int y1, uint32_t alpha,
                     uint32_t key, bool keyed, int tileWidth = 0, int tileHeight = 0);
