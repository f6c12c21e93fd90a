// LogoBoltSet: one set of lightning bolts crawling over one half of the title logo, its mask
// and glow images and the parameters the title screen gives it; and the two global sets.
#pragma once

#include <cstdint>

class Bitmap;

class LogoBoltSet {
public:
    LogoBoltSet() = default;
    ~LogoBoltSet() { clear(); }
    LogoBoltSet(const LogoBoltSet&) = delete;
    LogoBoltSet& operator=(const LogoBoltSet&) = delete;

    // Takes the mask and stamp images from the image cache and the parameters; the bolts are
    // placed by the title screen's first frame. The mask stays null when it cannot be loaded.
    void setup(const char* maskName, const char* stampName, int32_t count, int32_t speedMin, int32_t speedMax,
               int32_t treeDepth, float stampSpacing, int32_t atX, int32_t atY);
    // Frees the bolts and leaves the set idle (no mask).
    void clear();

    Bitmap* mask = nullptr; // null: the set is idle
    Bitmap* stamp = nullptr;
    int32_t minSpeed = 100;
    int32_t maxSpeed = 200;
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 5;
    // Distance between the glow stamps along a bolt.
    float spacing = 4.0f;
    int32_t boltCount = 10;
};

extern LogoBoltSet titleBoltsGreen;
extern LogoBoltSet titleBoltsCyan;
