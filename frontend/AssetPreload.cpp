// The frame-by-frame image preload of the waiting screens.
#include "frontend/AssetPreload.h"

#include "graphics/ImageLoader.h"

#include <cstdio>

// Loads numbered frames family by family from a position the caller keeps, checking the budget
// before each load, so the next call resumes where this one stopped.
bool preloadImageFamilies(std::span<const ImageFamily> families, PreloadPosition& position, Stopwatch& watch,
                          double budget) {
    const int count = static_cast<int>(families.size());
    while (position.family < count && watch.elapsed() < budget) {
        const ImageFamily& family = families[static_cast<size_t>(position.family)];
        char name[64];
        std::snprintf(name, sizeof name, "%s%02d.bmp", family.prefix, position.frame);
        // A failed load jumps to the frame count, which makes the test below advance the family.
        position.frame = getImage(name) ? position.frame + 1 : family.frames;
        if (position.frame >= family.frames) {
            ++position.family;
            position.frame = 0;
        }
    }
    return position.family >= count;
}
