// Frames cut from a 3 x 3 skin image: corners kept, edges and middle tiled, with an optional
// tab (an arrow towards an anchor point) in place of one tile of the top or bottom band.
#pragma once

#include <cstdint>

class Bitmap;

// Draws the frame (left, top) to (right, bottom), right and bottom exclusive. A middle size
// of 0 means a third of the skin's. With an anchor (neither coordinate -1) above the frame
// the up tab is drawn in the top band, below it the down tab in the bottom band, at the
// anchor's x held inside the frame's straight edge. Corners and tabs are always keyed; the
// middle tiles only when keyedMiddle is set. A null skin draws nothing.
void drawNineSliceFrame(Bitmap& target, const Bitmap* skin, const Bitmap* tabUp, const Bitmap* tabDown,
                        int left, int top, int right, int bottom, int anchorX, int anchorY, uint32_t alpha,
                        uint32_t key, bool keyedMiddle, int middleWidth, int middleHeight);

// One horizontal band of a frame: the skin's band from (skinX, skinY), bandHeight rows, drawn
// totalWidth wide at (x, y). With a tab image, the tab is drawn whole at (x + tabX, y +
// tabYOffset) and takes the place of one middle tile.
void drawNineSliceRow(const Bitmap& skin, Bitmap& target, int skinX, int skinY, int x, int y, int cornerWidth,
                      int bandHeight, int middleWidth, int totalWidth, uint32_t alpha, uint32_t key,
                      bool keyedMiddle, int tabX, const Bitmap* tab, int tabYOffset);
