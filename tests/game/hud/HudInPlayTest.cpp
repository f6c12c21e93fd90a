// The instruments of a real level: the first Demo level started with the HUD images of the
// built data pack, then a play frame drawn into the 640x480 back buffer. The score panel's
// texts, both tanks at half (the lower half of the picture drawn, the upper not), the three
// LEDs, the ammunition gauges and the live trophy stand at their places.
#include "BuiltPackLevelTest.h"
#include "LevelPlayState.h"

#include "frontend/state/FrameGlobals.h"
#include "game/ball/NewBall.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/ScoreDisplay.h"
#include "game/items/PowerItemType.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> hudImageNames() {
    std::vector<std::string> names = {"gui\\border.jpg",
                                      "gui\\border bottom.jpg",
                                      "gui\\tankRed.bmp",
                                      "gui\\tankBlue.bmp",
                                      "gui\\led on.bmp",
                                      "gui\\led off.bmp",
                                      "gui\\gem tank.bmp",
                                      "gui\\zorpoff.bmp",
                                      "gui\\trophy small gold.bmp",
                                      "gui\\trophy small silver.bmp",
                                      "gui\\trophy small bronze.bmp"};
    for (int f = 0; f < 5; ++f)
        names.push_back(leveltest::frameName("gui\\eye00.bmp", f));
    return names;
}

uint32_t addSaturated(uint32_t a, uint32_t b) {
    uint32_t sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        sum |= std::min<uint32_t>((a >> shift & 0xFF) + (b >> shift & 0xFF), 0xFF) << shift;
    return sum;
}

class HudInPlay : public flowtest::BuiltPackLevelTest {
protected:
    HudInPlay() : BuiltPackLevelTest(hudImageNames()) {
        *languageTable.entries.at(334) = String("Level %d");
        *languageTable.entries.at(335) = String("Score %d");
        *languageTable.entries.at(336) = String("Bricks %d");
    }

    static const Bitmap& image(const char* name) {
        Bitmap* bitmap = nullptr;
        EXPECT_TRUE(getImage(name, &bitmap)) << name;
        static Bitmap none;
        return bitmap != nullptr ? *bitmap : none;
    }

    static uint32_t screen(int x, int y) { return screenBitmap.getPixel(x, y); }

    // Rows sy.. of the keyed picture whose top-left corner sits at (x, y): how many of their
    // non-key pixels the screen shows, and how many there are.
    static std::pair<int, int> shownRows(const Bitmap& picture, int x, int y, int sy, int rows) {
        int same = 0, total = 0;
        for (int r = sy; r < sy + rows; ++r)
            for (int c = 0; c < picture.width; ++c) {
                const uint32_t p = picture.getPixel(c, r);
                if (p == 0)
                    continue;
                ++total;
                same += screen(x + c, y + r) == p ? 1 : 0;
            }
        return {same, total};
    }

    platform::SteppedClock clock;
};

TEST_F(HudInPlay, HudFrameOfTheFirstDemoLevelShowsTheInstruments) {
    resetLevelPlayState();
    startDemo();
    for (int i = 0; i < 600 && !playStarted; ++i)
        stepFrame(clock);
    ASSERT_EQ(playStarted, 1);
    ASSERT_NE(redTank, nullptr);
    ASSERT_NE(blueTank, nullptr);
    ASSERT_NE(worldScore, nullptr);

    for (EnergyTank* tank : {redTank, blueTank}) {
        tank->level = tank->shownLevel = 50;
        tank->rising = tank->falling = 0;
    }
    GameSession& s = gameSession;
    ASSERT_LE(s.newBallCost, 50);
    actionTimer = 10;
    s.ammoPools[0] = 0;
    s.ammoPools[1] = 50;
    s.ammoPools[2] = 100;
    s.liveLevelRecord.levelTimeTenths = 0;
    s.liveLevelRecord.itemCounts[ITEM_POINTS_500] = 1;
    worldScore->totalScore = 1234;
    partialFrame = 0;
    frontEnd.clear();
    stepFrame(clock);

    // The score panel: level number, total score and bricks left, centred on the panel's row.
    const std::string bricks = "Bricks " + std::to_string(countRequiredBricks());
    const struct {
        std::string text;
        int x;
    } panel[] = {{"Level 1", 120}, {"Score 1234", 320}, {bricks, 520}};
    for (const auto& p : panel) {
        const auto* t = frontEnd.findText(p.text);
        ASSERT_NE(t, nullptr) << p.text;
        EXPECT_EQ(t->font, 1) << p.text;
        EXPECT_EQ(t->x, p.x) << p.text;
        EXPECT_EQ(t->bottom, 440) << p.text;
        EXPECT_EQ(t->flags, TEXT_CENTRE) << p.text;
    }

    // Both tanks at half: the picture's lower half from the tank's bottom up, not its upper.
    const struct {
        const char* name;
        int x;
    } tanks[] = {{"gui\\tankRed.bmp", 9}, {"gui\\tankBlue.bmp", 611}};
    for (const auto& tank : tanks) {
        const Bitmap& picture = image(tank.name);
        ASSERT_EQ(picture.height, 182) << tank.name;
        const int top = 480 - 229 - picture.height;
        const int half = picture.height / 2;
        const auto lower = shownRows(picture, tank.x, top, half, picture.height - half);
        EXPECT_GT(lower.second, 100) << tank.name;
        EXPECT_EQ(lower.first, lower.second) << tank.name;
        const auto upper = shownRows(picture, tank.x, top, 0, half);
        EXPECT_GT(upper.second, 100) << tank.name;
        EXPECT_LT(upper.first, upper.second / 20) << tank.name;
    }

    // The LEDs: both tanks hold a ball and the action waited long enough, so all three are on.
    const Bitmap& ledOn = image("gui\\led on.bmp");
    for (const auto& [x, y] : {std::pair{11, 277}, std::pair{621, 277}, std::pair{621, 308}}) {
        const auto shown = shownRows(ledOn, x, y, 0, ledOn.height);
        EXPECT_GT(shown.second, 50);
        EXPECT_EQ(shown.first, shown.second) << x << ", " << y;
    }

    // The gauges: zapper empty, gluon half full (40 rows), laser full; the fill is added.
    const Bitmap& gem = image("gui\\gem tank.bmp");
    ASSERT_EQ(gem.height, 80);
    EXPECT_EQ(screen(607, 375), gem.getPixel(0, 0));
    EXPECT_EQ(screen(610, 450), gem.getPixel(3, 75)) << "the zapper's is empty";
    EXPECT_EQ(screen(621, 415), gem.getPixel(3, 40)) << "the gluon's stops at half";
    EXPECT_EQ(screen(621, 416), addSaturated(gem.getPixel(3, 41), 0x00C8C8));
    EXPECT_EQ(screen(621, 453), addSaturated(gem.getPixel(3, 78), 0x00C8C8));
    EXPECT_EQ(screen(632, 376), addSaturated(gem.getPixel(3, 1), 0xC800C8)) << "the laser's is full";
    EXPECT_EQ(screen(632, 454), gem.getPixel(3, 79)) << "the frame's last row is left";
    // The laser's ticks, one per 20 shots' cost (16 rows), darken the fill's first column.
    for (int v = 16; v < 80; v += 16) {
        const uint32_t tick = screen(630, 375 + v);
        const uint32_t beside = screen(630, 375 + v + 1);
        EXPECT_LT(tick & 0xFF, (beside & 0xFF) * 3 / 4) << v;
    }

    // The live trophy: fast and a 500-points item caught, so gold.
    const Bitmap& gold = image("gui\\trophy small gold.bmp");
    const auto trophy = shownRows(gold, 10, 410, 0, gold.height);
    EXPECT_GT(trophy.second, 100);
    EXPECT_EQ(trophy.first, trophy.second);
}

} // namespace
