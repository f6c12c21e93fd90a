// A grey bevelled push button with a centred label, drawn with the raster primitives.
#pragma once

class Bitmap;
class BitmapFont;
struct Rect;

// The button (x, y) to (x + width, y + height): a dark face, a light inner top and left edge,
// a dark inner bottom and right edge, a black outline and the label centred in the font's
// current style. A disabled button is darkened by half. The label is plain text.
void drawBevelButton(Bitmap& target, BitmapFont* font, int x, int y, int width, int height, const char* label,
                     bool disabled);
// drawBevelButton on the rectangle (right and bottom exclusive).
void drawBevelButtonRect(Bitmap& target, BitmapFont* font, const Rect& rect, const char* label,
                         bool disabled);
