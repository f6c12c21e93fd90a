// The title logo's bolt sets: their images and parameters. The bolts themselves are placed,
// moved and drawn with the title screen's lightning.
#include "frontend/LogoBoltSet.h"

#include "graphics/ImageLoader.h"

LogoBoltSet titleBoltsGreen;
LogoBoltSet titleBoltsCyan;

void LogoBoltSet::setup(const char* maskName, const char* stampName, int32_t count, int32_t speedMin,
                        int32_t speedMax, int32_t treeDepth, float stampSpacing, int32_t atX, int32_t atY) {
    clear();
    Bitmap* maskImage = nullptr;
    Bitmap* stampImage = nullptr;
    if (getImage(maskName, &maskImage)) {
        mask = maskImage;
    }
    if (getImage(stampName, &stampImage)) {
        stamp = stampImage;
    }
    boltCount = count;
    minSpeed = speedMin;
    maxSpeed = speedMax;
    depth = treeDepth;
    spacing = stampSpacing;
    x = atX;
    y = atY;
}

void LogoBoltSet::clear() {
    mask = nullptr;
}
