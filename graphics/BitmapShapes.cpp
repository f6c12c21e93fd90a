// Circles, discs and quadrilaterals of Bitmap.
#include "graphics/Bitmap.h"

// Will plot the midpoint circle's points inside the clip rectangle; until the raster
// primitives exist nothing is drawn.
void Bitmap::circle(int, int, int, uint32_t, uint32_t) {}

// Will fill the disc row by row with spans; until the raster primitives exist nothing is drawn.
void Bitmap::fillCircle(int, int, int, uint32_t, uint32_t) {}

// Will scan-convert the quadrilateral into spans; until the scan converter exists nothing is
// drawn.
void Bitmap::fillQuad(int, int, int, int, int, int, int, int, uint32_t, uint32_t) {}
