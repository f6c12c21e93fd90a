// Writing and caching the brick and item test images.
#include "LevelTestImages.h"

#include "GameTestWorld.h"

#include "game/bricks/BrickCodeTable.h"
#include "game/items/PowerItem.h"
#include "game/items/PowerItemType.h"
#include "graphics/ImageLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace leveltest {

std::string frameName(const char* first, int frame) {
    std::string name(first);
    size_t digits = name.find("0000");
    // The longer run is tried first and only its last two digits are replaced: frame 7 of
    // "balls\ball0000.bmp" is "balls\ball0007.bmp". A name with just "00" takes the number there.
    // The name must contain one of the two.
    digits = digits != std::string::npos ? digits + 2 : name.find("00");
    // Two digits and the terminator, so frames run from 0 to 99.
    char number[3];
    std::snprintf(number, sizeof number, "%02d", frame);
    name[digits] = number[0];
    name[digits + 1] = number[1];
    return name;
}

namespace {
void writeAndCache(const GameTestWorld& world, const std::string& name, int w, int h, uint32_t colour) {
    // The file must exist before getImage asks for it, as a failed name is remembered.
    world.writeKeyedImage(name, w, h, colour, KEY_COLOUR);
    ASSERT_TRUE(getImage(name.c_str())) << name;
}
} // namespace

void cacheLevelImages(const GameTestWorld& world) {
    static bool cached = false;
    if (cached)
        return;
    // Set before the work, so a failed write is not tried again by later tests.
    cached = true;
    std::set<std::string> written;
    for (int code = 0; code < BRICK_CODE_COUNT; ++code) {
        const BrickCodeRow& row = brickCodeTable[code];
        if (row.frames == 0) {
            // Codes 40/41 and 42/43 share an image; the first code's colour stays.
            if (written.insert(row.image).second)
                writeAndCache(world, row.image, BRICK_IMAGE_WIDTH, BRICK_IMAGE_HEIGHT, brickColour(code, 0));
            continue;
        }
        // Each frame has a colour of its own: code 3, frame 2 is 0x800302.
        for (int f = 0; f < row.frames; ++f)
            writeAndCache(world, frameName(row.image, f), BRICK_IMAGE_WIDTH, BRICK_IMAGE_HEIGHT,
                          brickColour(code, f));
    }
    for (int type = 0; type < POWER_ITEM_TYPE_COUNT; ++type) {
        const PowerItemLook& look = powerItemLook(type);
        for (int f = 0; f < look.frames; ++f)
            writeAndCache(world, frameName(look.image, f), ITEM_IMAGE_SIZE, ITEM_IMAGE_SIZE,
                          itemColour(type, f));
    }
    writeAndCache(world, "gui\\brick star.bmp", 8, 8, MARKER_COLOUR);
}

} // namespace leveltest
