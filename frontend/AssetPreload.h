// Preloading sprite frames into the image cache a few at a time, within each frame's budget,
// for the screens that wait for the player (title and players screens).
#pragma once

#include "framework/Stopwatch.h"

#include <span>

// A sprite family: its name prefix and frame count; frame n is "<prefix><nn>.bmp".
struct ImageFamily {
    const char* prefix;
    int frames;
};

// Where a screen's preload stands: it only moves forward, across frames and visits.
struct PreloadPosition {
    int family = 0;
    int frame = 0;
};

// Loads the next frames of the families while the watch shows less than the budget (one load
// may overrun it); a frame that fails to load ends its family. True once every family is done.
bool preloadImageFamilies(std::span<const ImageFamily> families, PreloadPosition& position, Stopwatch& watch,
                          double budget);
