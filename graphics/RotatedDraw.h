// Drawing an image turned by whole degrees about its centre, through a square work image.
#pragma once

class Bitmap;

// Draws image turned by angle degrees (the sine table's whole degrees, so initMathTables must
// have run) and scaled about its centre, centred at (x, y): the image is drawn at full alpha
// into a black square work image whose side is the image's diagonal (truncated), and that
// square is combined into destination at (x - side / 2, y - side / 2) with blitBlend's mode.
// Parts of a scaled-up image beyond the square are cut. Nothing is drawn when the work image
// cannot be made.
void drawRotated(Bitmap& destination, const Bitmap& image, int x, int y, int angle, int blendMode,
                 float scale);
