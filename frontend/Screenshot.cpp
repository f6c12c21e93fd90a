// Screenshots: the back buffer written as the next free "shot" file of the data folder.
#include "frontend/Screenshot.h"

#include "frontend/GameApp.h"
#include "frontend/state/DataFolder.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/ScreenBitmaps.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace {

// Saves the screen bitmap as a numbered image file. saveScreenshot takes the folder from
// dataFolder, has nextFreeFileName find an unused path in it, and passes that path to the BMP or
// JPEG writer. When no number is free, neither writer is called.
constexpr int SCREENSHOT_QUALITY = 95;
constexpr int SCREENSHOT_DIGITS = 4;

} // namespace

bool nextFreeFileName(const char* folder, const char* name, const char* extension, int digits, String& out) {
    // Nine digits is the most that keeps limit, 10 to the power of digits, inside a 32-bit int; a
    // tenth would overflow it.
    if (folder == nullptr || name == nullptr || extension == nullptr || digits < 1 || digits > 9)
        return false;
    int limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    // The search restarts at 0 on each call, so gaps are filled first: with shot0000 and shot0002
    // present, the result is shot0001.
    for (int n = 0; n < limit; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", digits, n);
        const String candidate = String(folder) + name + number + extension;
        // Any entry under the name counts as taken, so nothing already there is written over.
        if (!platform::fileExists(candidate.view())) {
            out = candidate;
            return true;
        }
    }
    return false;
}

void GameApp::saveScreenshot(int format) {
    if (screenBitmap.pixels == nullptr || (format != 0 && format != 1))
        return;
    const String folder = dataFolder();
    String path;
    // Format 1 is BMP; 0, the only other value let through above, is JPEG.
    if (format == 1) {
        if (nextFreeFileName(folder.cStr(), "shot", ".bmp", SCREENSHOT_DIGITS, path))
            writeBmp(path.cStr(), &screenBitmap);
        return;
    }
    if (nextFreeFileName(folder.cStr(), "shot", ".jpg", SCREENSHOT_DIGITS, path))
        writeJpeg(path.cStr(), screenBitmap.pixels, screenBitmap.width, screenBitmap.height,
                  SCREENSHOT_QUALITY);
}
