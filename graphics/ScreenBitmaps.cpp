// The global back-buffer and work images, created empty before the program starts and
// destroyed at exit.
#include "graphics/ScreenBitmaps.h"

Bitmap screenBitmap;
Bitmap cacheSurface;
