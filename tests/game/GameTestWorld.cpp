// The game-object tests' temporary image folder and world.
#include "GameTestWorld.h"

#include "framework/FileSource.h"
#include "framework/VirtualResolution.h"
#include "game/world/GameObject.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
void writeBmpFile(const std::filesystem::path& root, std::string name, const Bitmap& image) {
    // Callers pass names such as "gui\stub.bmp"; with forward slashes, parent_path() sees "gui" as
    // a folder on every platform and the folder can be created before the file is written.
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path full = root / name;
    std::filesystem::create_directories(full.parent_path());
    ASSERT_TRUE(writeBmp(full.string().c_str(), &image)) << full;
}
} // namespace

GameTestWorld::GameTestWorld() : oldFolder(std::filesystem::current_path()) {
    // The old folder was saved in the initialiser list, before this change. Relative names resolve
    // in the temporary folder from here on.
    std::filesystem::current_path(folder.path());
    oldLooseSource = setLooseFileSource(true);
    writeImage("gui\\stub.bmp", 8, 8, STUB_COLOUR);
    renderWidth = 640;
    renderHeight = 480;
    screenBitmap.create(640, 480);
    screenBitmap.clear();
    clearWorld();
}

// This body runs before the members are destroyed, so the process has already left the temporary
// folder when its TempDir goes.
GameTestWorld::~GameTestWorld() {
    clearWorld();
    screenBitmap.release();
    setLooseFileSource(oldLooseSource);
    std::filesystem::current_path(oldFolder);
}

void GameTestWorld::writeImage(const std::string& name, int width, int height, uint32_t colour) const {
    Bitmap image;
    ASSERT_TRUE(image.create(width, height));
    image.fill(colour);
    writeBmpFile(folder.path(), name, image);
}

void GameTestWorld::writeKeyedImage(const std::string& name, int width, int height, uint32_t colour,
                                    uint32_t key) const {
    Bitmap image;
    ASSERT_TRUE(image.create(width, height));
    image.fill(colour);
    // Rows are stored without padding, so an 8-pixel-wide image gets the key at 0, 8, 16 and so
    // on.
    for (int row = 0; row < height; ++row)
        image.pixels[row * width] = key;
    writeBmpFile(folder.path(), name, image);
}

void GameTestWorld::clearWorld() {
    while (worldHead != nullptr)
        deleteObject(worldHead);
    // newBall may point at an object the loop has just deleted.
    newBall = nullptr;
}

void GameTestWorld::forgetImage(const std::string& name) {
    unloadImage(name.c_str());
    // Going backwards, a removal shifts only entries that were already checked.
    for (int i = imageCache.failedNames.count - 1; i >= 0; --i)
        if (*imageCache.failedNames.at(i) == name.c_str())
            imageCache.failedNames.removeAt(i, 1);
}
