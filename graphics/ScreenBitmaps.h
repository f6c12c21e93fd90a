// The game's two global images: the back-buffer Bitmap every frame is drawn into, and the
// cache surface, a second work image of the same size kept by the front end.
#pragma once

#include "graphics/Bitmap.h"

// Empty until the front end gives it the back buffer's pixels (or its own) at start-up.
extern Bitmap screenBitmap;
// Empty unless the front end creates it.
extern Bitmap cacheSurface;
