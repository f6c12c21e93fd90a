// What the benchmarks that draw the built data pack's images share: the way they give up,
// and a cleared 640 x 480 back buffer with the pack as the source of every file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/FileSource.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "graphics/ScreenBitmaps.h"

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// Works from the built content folder, reads through its data pack and draws whole frames
// into a cleared 640 x 480 back buffer.
inline void useBuiltPackAndBackBuffer() {
    std::error_code error;
    std::filesystem::current_path(QUIB_CONTENT_DIR, error);
    if (error)
        fail("no content folder: build the content first");
    setPackSource(true);
    renderWidth = 640;
    renderHeight = 480;
    if (!screenBitmap.create(640, 480))
        fail("no back buffer");
    screenBitmap.clear();
    partialFrame = 0;
}
