// The title logo's bolt sets: their images and parameters. The bolts themselves are placed,
// moved and drawn with the title screen's lightning.
#include "frontend/TitleBolts.h"

#include "graphics/ImageLoader.h"

LogoBoltSet titleBoltsGreen;
LogoBoltSet titleBoltsCyan;

void setupLogoBoltSet(LogoBoltSet& set, const char* maskName, const char* stampName, int32_t count,
                      int32_t speedMin, int32_t speedMax, int32_t treeDepth, float stampSpacing, int32_t atX,
                      int32_t atY) {
    set.clear();
    Bitmap* maskImage = nullptr;
    Bitmap* stampImage = nullptr;
    if (getImage(maskName, &maskImage))
        set.mask = maskImage;
    if (getImage(stampName, &stampImage))
        set.stamp = stampImage;
    set.boltCount = count;
    set.minSpeed = speedMin;
    set.maxSpeed = speedMax;
    set.depth = treeDepth;
    set.spacing = stampSpacing;
    set.x = atX;
    set.y = atY;
}
