// The title logo's bolt sets: their images and parameters, and the lightning that crawls over
// the logo and is drawn to the mouse pointer.
#include "frontend/TitleBolts.h"

#include "graphics/Bitmap.h"
#include "graphics/ImageLoader.h"

LogoBoltSet titleBoltsGreen;
LogoBoltSet titleBoltsCyan;
uint8_t humPlaying = 0;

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

namespace {

bool isOrigin(IntVec2 p) {
    return p.x == 0 && p.y == 0;
}

// Only a bolt whose line enters and leaves the logo is drawn.
bool crossesLogo(const LogoBolt& bolt) {
    return !isOrigin(bolt.firstOpaque) && !isOrigin(bolt.nextClear);
}

Vec2 onScreen(const LogoBoltSet& set, IntVec2 maskPoint) {
    return Vec2(static_cast<float>(set.x + maskPoint.x), static_cast<float>(set.y + maskPoint.y));
}

} // namespace

int updateLogoBoltSet(LogoBoltSet& set, Vec2 pointer, int radius, float dt) {
    if (set.mask == nullptr) {
        return 0;
    }
    if (set.bolts.count < set.boltCount) {
        // Without memory for the bolts the set rests this frame.
        if (!set.bolts.setSize(set.boltCount, false)) {
            return 0;
        }
        for (int i = 0; i < set.bolts.count; ++i) {
            placeLogoBolt(set, *set.bolts.at(i));
        }
    }
    for (int i = 0; i < set.bolts.count; ++i) {
        LogoBolt& bolt = *set.bolts.at(i);
        bolt.start += bolt.startDrift * dt;
        bolt.end += bolt.endDrift * dt;
        scanOpaqueSpan(set, bolt);
    }
    const float reach = static_cast<float>(radius) * static_cast<float>(radius);
    int attracted = 0;
    for (int i = 0; i < set.bolts.count; ++i) {
        LogoBolt& bolt = *set.bolts.at(i);
        if (isOrigin(bolt.firstOpaque) && isOrigin(bolt.nextClear)) {
            placeLogoBolt(set, bolt);
        }
        Vec2 a = onScreen(set, bolt.firstOpaque);
        Vec2 b = onScreen(set, bolt.nextClear);
        // A bolt that is not drawn pulls nothing: its ends lie on the mask's corner.
        if (crossesLogo(bolt)) {
            if (pointer.distanceSquared(a) < reach) {
                a = pointer;
                ++attracted;
            } else if (pointer.distanceSquared(b) < reach) {
                b = pointer;
                ++attracted;
            }
        }
        bolt.bolt.setEndpoints(a, b, true);
        bolt.bolt.root.update(dt);
    }
    return attracted;
}

void drawLogoBoltSet(const LogoBoltSet& set, Bitmap& target) {
    if (set.mask == nullptr) {
        return;
    }
    for (int i = 0; i < set.bolts.count; ++i) {
        const LogoBolt& bolt = *set.bolts.at(i);
        if (crossesLogo(bolt)) {
            bolt.bolt.draw(target);
        }
    }
}
