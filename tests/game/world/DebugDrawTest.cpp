// Debug drawing from design coordinates into the back buffer: scaled to the render surface,
// y flipped, rectangle corners in any order.
#include "GameTestWorld.h"

#include "framework/VirtualResolution.h"
#include "game/world/DebugDraw.h"
#include "graphics/Bitmap.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Points = std::set<std::pair<int, int>>;

Points litScreenPoints() {
    Points points;
    for (int y = 0; y < screenBitmap.height; ++y)
        for (int x = 0; x < screenBitmap.width; ++x)
            if (screenBitmap.pixels[y * screenBitmap.width + x] != 0)
                points.insert({x, y});
    return points;
}

// The outline frameRect draws for the screen rectangle (left, top) .. (right, bottom), both
// far edges exclusive.
Points outline(int left, int top, int right, int bottom) {
    Points points;
    for (int x = left; x < right; ++x) {
        points.insert({x, top});
        points.insert({x, bottom - 1});
    }
    for (int y = top; y < bottom; ++y) {
        points.insert({left, y});
        points.insert({right - 1, y});
    }
    return points;
}

class DebugDrawTest : public testing::Test {
protected:
    GameTestWorld world;
};

} // namespace

TEST_F(DebugDrawTest, FrameRectPutsTheCornersInOrderAndFlipsY) {
    // Design y 20 is screen row 460, y 5 is row 475.
    for (auto [x0, y0, x1, y1] :
         {std::tuple{10, 20, 30, 5}, std::tuple{30, 5, 10, 20}, std::tuple{10, 5, 30, 20}}) {
        screenBitmap.clear();
        debugFrameRect(x0, y0, x1, y1, 0xAB00FF00u);
        EXPECT_EQ(litScreenPoints(), outline(10, 460, 30, 475)) << x0 << "," << y0 << " " << x1 << "," << y1;
        EXPECT_EQ(screenBitmap.getPixel(10, 460), 0xAB00FF00u) << "opaque: all 32 bits";
    }
}

TEST_F(DebugDrawTest, CoordinatesAreScaledToTheRenderSurface) {
    // Half the design size: design (100, 200) is render (50, 100), screen row 240 - 100.
    renderWidth = 320;
    renderHeight = 240;
    debugFrameRect(100, 200, 40, 180, 0xFFFFFF);
    EXPECT_EQ(litScreenPoints(), outline(20, 140, 50, 150));

    screenBitmap.clear();
    debugLine(0, 20, 6, 22, 0xFFFFFF); // render (0, 230) -> (3, 229), the end left out
    EXPECT_EQ(litScreenPoints(), (Points{{0, 230}, {1, 230}, {2, 229}}));
}
