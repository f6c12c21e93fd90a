// The tractor beam in a played level, through the real play step on a stepped clock: an item
// falling through the bat's band is held by one lightning arc drawn into the back buffer, and
// catching it takes the arc and the hum away, as heard through the sound manager.
#include "AudibleFrontEnd.h"
#include "LevelFlowTestWorld.h"

#include "game/ball/LightningArcs.h"
#include "game/items/PowerItem.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/Playfield.h"
#include "graphics/LightningBolt.h"
#include "graphics/ScreenBitmaps.h"

#include <algorithm>

namespace {

using flowtest::LevelFlowTest;

class TractorBeamTest : public LevelFlowTest {
protected:
    TractorBeamTest() {
        // A bright green dot, so that the beam's stamps stand out from every test image.
        world.writeImage("gui\\bolt green small.bmp", 5, 5, 0x0000C000);
        removeArcs(-1, nullptr);
    }
    ~TractorBeamTest() override { removeArcs(-1, nullptr); }

    // The play screen's background is not drawn here: the back buffer is cleared instead, so
    // that it shows this frame's drawing only.
    void frame() {
        screenBitmap.clear();
        clock.advance(0.01);
        runGameFrame();
    }

    // Back-buffer pixels inside the rectangle whose green stands well above red and blue.
    static int greenPixels(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(y0, 0); y <= std::min(y1, 479); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, 639); ++x) {
                const uint32_t p = screenBitmap.getPixel(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                n += g >= 0x80 && g > r + 0x40 && g > b + 0x40 ? 1 : 0;
            }
        return n;
    }

    // The frame around the field has its own green (the zapper's gauge).
    static int fieldGreenPixels() {
        return greenPixels(playfield::LEFT, playfield::TOP, playfield::RIGHT - 1, playfield::BOTTOM - 1);
    }

    platform::SteppedClock clock;
};

TEST_F(TractorBeamTest, AFallingItemIsHeldByOneArcUntilTheBatCatchesIt) {
    gameSession.starField = 0;
    gameSession.profile.hintsSeen[8] = 1;
    gameSession.profile.hintsSeen[10] = 1;
    ASSERT_TRUE(loadLevelNow());
    for (int i = 0; i < 600 && !playStarted; ++i)
        frame();
    ASSERT_EQ(playStarted, 1);
    ASSERT_NE(worldBat, nullptr);

    AudibleFrontEnd sounds({"ARC_WELD.wav"});
    Bat& bat = *worldBat;
    bat.tractorTimer = 20;
    const float batX = bat.x;
    // Beside the bat, so that it falls through the band without touching it.
    AnimatedSprite* item =
        spawnItem(ITEM_POINTS_100, static_cast<int>(batX + 90), static_cast<int>(bat.y + 60), nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(fieldGreenPixels(), 0);

    int framesHeld = 0;
    for (int i = 0; i < 300 && framesHeld < 10; ++i) {
        bat.x = batX;
        frame();
        if (findArc(1, nullptr) >= 0) {
            ++framesHeld;
            ASSERT_EQ(arcList.count, 1);
            ASSERT_EQ(findArc(1, item), 0);
        }
    }
    ASSERT_EQ(framesHeld, 10) << "the item reached the band and kept one arc";
    EXPECT_EQ(sounds.playCount("ARC_WELD.wav"), 1);
    EXPECT_TRUE(AudibleFrontEnd::sounding("ARC_WELD.wav")) << "the beam hums";
    EXPECT_LT(item->y, bat.y + bat.height);

    // Green stamps between the item and the bat's end beside it, on the screen (y down).
    const int itemX = static_cast<int>(item->x);
    const int itemY = 480 - static_cast<int>(item->y);
    const int batEndX = static_cast<int>(bat.x + bat.width * 0.5f);
    const int batEndY = 480 - static_cast<int>(bat.y);
    const int between = greenPixels(std::min(itemX, batEndX) - 8, std::min(itemY, batEndY) - 30,
                                    std::max(itemX, batEndX) + 8, std::max(itemY, batEndY) + 30);
    EXPECT_GT(between, 30);
    EXPECT_EQ(fieldGreenPixels(), between) << "and nowhere else";

    // The bat moves under the item and catches it: the arc goes with the item.
    for (int i = 0; i < 5 && countKind(OBJ_ITEM) > 0; ++i) {
        bat.x = item->x;
        frame();
    }
    EXPECT_EQ(countKind(OBJ_ITEM), 0);
    EXPECT_EQ(arcList.count, 0);
    EXPECT_EQ(findArc(1, nullptr), -1);
    EXPECT_FALSE(AudibleFrontEnd::sounding("ARC_WELD.wav")) << "no beam arc is left, so the hum stops";
    frame();
    EXPECT_EQ(fieldGreenPixels(), 0);
    EXPECT_EQ(sounds.playCount("ARC_WELD.wav"), 1);
}

} // namespace
