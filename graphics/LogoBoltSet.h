// One set of lightning bolts over one logo mask: its images, where it lies on the screen, the
// parameters its bolts take, and the bolts.
#pragma once

#include "framework/DynArray.h"
#include "graphics/LogoBolt.h"

#include <cstdint>

class Bitmap;

class LogoBoltSet {
public:
    LogoBoltSet() = default;
    LogoBoltSet(const LogoBoltSet&) = delete;
    LogoBoltSet& operator=(const LogoBoltSet&) = delete;

    // Frees the bolts and leaves the set idle (no mask).
    void clear() {
        bolts.clear();
        mask = nullptr;
    }

    // A pixel that is not 0 is part of the logo; null: the set is idle.
    Bitmap* mask = nullptr;
    // The glow image stamped along each bolt.
    Bitmap* stamp = nullptr;
    // Drift speeds of the bolt ends, pixels per second.
    int32_t minSpeed = 100;
    int32_t maxSpeed = 200;
    // The mask's top-left corner on the screen.
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 5;
    // Distance between the glow stamps along a bolt.
    float spacing = 4.0f;
    int32_t boltCount = 10;
    DynArray<LogoBolt> bolts;
};
