// Shared set-up of the game-object tests: a temporary folder of real BMP images read as
// loose files through the image cache, a 640x480 back buffer, and an emptied world list.
#pragma once

#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>

// While alive: the current folder is a temporary one holding "gui\stub.bmp" (8x8, STUB_COLOUR),
// loose files are read from it, the back buffer is 640x480 black, renderWidth/renderHeight
// are 640x480 and the world list is empty. Everything is put back afterwards. The image
// cache remembers names for the life of the process, so every test uses names of its own.
class GameTestWorld {
public:
    static constexpr uint32_t STUB_COLOUR = 0x00FF00FF;

    GameTestWorld();
    ~GameTestWorld();
    GameTestWorld(const GameTestWorld&) = delete;
    GameTestWorld& operator=(const GameTestWorld&) = delete;

    // Writes a width x height BMP filled with colour under its Windows-form name; a key
    // colour, when given, goes into the top-left pixel and the whole left column.
    void writeImage(const std::string& name, int width, int height, uint32_t colour) const;
    void writeKeyedImage(const std::string& name, int width, int height, uint32_t colour, uint32_t key) const;

    // Deletes every object of the world list.
    static void clearWorld();
    // Drops the image from the cache and from its list of names that failed to load, so that
    // the next use reads it again.
    static void forgetImage(const std::string& name);

private:
    testsupport::TempDir folder;
    std::filesystem::path oldFolder;
    bool oldLooseSource;
};
