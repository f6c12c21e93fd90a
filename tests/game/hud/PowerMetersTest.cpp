// The power-meter bars in the back buffer: the fill in each meter's colour, the sub-progress
// mark, the pulse and the glow of a full bar, the labels and captions of the pause screen only,
// and nothing on a playfield-only frame or without the bar image.
#include "support/RecordingFrontEnd.h"
#include "GameTestWorld.h"

#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/hud/Hud.h"
#include "game/hud/PowerMeters.h"
#include "game/hud/Scoring.h"
#include "graphics/ImageLoader.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int BAR_W = 21;
constexpr int BAR_H = 9;
constexpr int ROW = 58;
constexpr uint32_t BAR = 0x101010;
constexpr uint32_t GLOW = 0x000030;
constexpr uint32_t WHITE = 0xFFFFFF;

uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// The front end of the pause screen (or not), recording the texts drawn.
class TextRecorder : public testsupport::RecordingFrontEnd {
public:
    struct Text {
        int font;
        std::string text;
        int x, y, flags;
    };
    bool isPauseScreen() override { return paused; }
    int fontLineHeight(int) override { return 16; }
    int drawText(int font, const char* text, int x, int y, int flags) override {
        texts.push_back({font, text, x, y, flags});
        return 0;
    }
    bool paused = false;
    std::vector<Text> texts;
};

class PowerMetersTest : public ::testing::Test {
protected:
    PowerMetersTest() {
        for (const char* name : {"gui\\zorpoff.bmp", "gui\\zorp bar glow.bmp"})
            unloadImage(name);
        world.writeImage("gui\\zorpoff.bmp", BAR_W, BAR_H, BAR);
        world.writeImage("gui\\zorp bar glow.bmp", BAR_W + 14, BAR_H + 12, GLOW);
        languageTable.entries.clear();
        for (int n = 0; n < 400; ++n)
            languageTable.entries.append(String(("text " + std::to_string(n)).c_str()));
        GameSession& s = gameSession;
        s.ZorpMode = 0;
        // Wall 10 of 20 and 7 of 10 bricks towards the next step; saucers full; points 0 with
        // 3 of 5; power items over the maximum; bat 0 with 25 bricks (5 of 10 past a step).
        const uint8_t meters[5] = {10, 5, 0, 7, 0};
        std::memcpy(s.powerMeters, meters, sizeof meters);
        s.hitsSinceWall = 17;
        s.pointItemStreak = 3;
        s.powerItemStreak = 0;
        s.hitsSinceBat = 25;
        hudPulse = 0;
        partialFrame = 0;
    }
    ~PowerMetersTest() override {
        for (const char* name : {"gui\\zorpoff.bmp", "gui\\zorp bar glow.bmp"})
            unloadImage(name);
        languageTable.entries.clear();
        gameSession.ZorpMode = 0;
        std::memset(gameSession.powerMeters, 0, sizeof gameSession.powerMeters);
        hudPulse = 0;
        partialFrame = 0;
    }

    static uint32_t at(int x, int y) { return screenBitmap.getPixel(x, y); }
    static int litPixels() {
        int n = 0;
        for (int i = 0; i < screenBitmap.width * screenBitmap.height; ++i)
            n += screenBitmap.pixels[i] != 0 ? 1 : 0;
        return n;
    }

    GameTestWorld world;
};

TEST_F(PowerMetersTest, TheBarsOfThePlayScreen) {
    TextRecorder frontEnd;
    drawPowerMeters();
    EXPECT_TRUE(frontEnd.texts.empty()) << "no labels outside the pause screen";

    // Wall, at x 59: filled over (60..68, 59..65), the mark over (60..72, 63..65).
    EXPECT_EQ(at(59, 58), BAR);
    EXPECT_EQ(at(60, 59), rgb(53, 93, 207));
    EXPECT_EQ(at(68, 62), rgb(53, 93, 207));
    EXPECT_EQ(at(69, 62), BAR);
    EXPECT_EQ(at(60, 66), BAR) << "the frame's last row";
    EXPECT_EQ(at(60, 63), WHITE);
    EXPECT_EQ(at(72, 65), WHITE);
    EXPECT_EQ(at(73, 64), BAR);
    EXPECT_EQ(at(64, 62), rgb(53, 93, 207)) << "the mark takes the lower half";

    // Saucers, full at x 174: the whole inside, no mark.
    EXPECT_EQ(at(175, 59), rgb(64, 198, 39));
    EXPECT_EQ(at(193, 65), rgb(64, 198, 39));
    EXPECT_EQ(at(194, 65), BAR);

    // Points, empty at x 289, 3 of 5: the mark alone to 289 + 20 x 3 / 5.
    EXPECT_EQ(at(290, 60), BAR);
    EXPECT_EQ(at(300, 64), WHITE);
    EXPECT_EQ(at(301, 64), BAR);

    // Power items over the maximum count as full.
    EXPECT_EQ(at(423, 60), rgb(205, 43, 238));

    // Bat at x 516: 25 bricks leave 5 of 10 towards the next step.
    EXPECT_EQ(at(525, 64), WHITE);
    EXPECT_EQ(at(526, 64), BAR);
    EXPECT_EQ(at(520, 60), BAR);

    EXPECT_EQ(at(170, 55), 0u) << "no glow outside ZorpMode";
}

TEST_F(PowerMetersTest, AFullBarPulsesTowardsGreyAndGlowsInZorpMode) {
    TextRecorder frontEnd;
    hudPulse = 128;
    gameSession.ZorpMode = 2;
    drawPowerMeters();
    // c + ((128 - c) x 128 >> 8) per channel.
    EXPECT_EQ(at(180, 60), rgb(96, 163, 83) + GLOW) << "pulsed, under the glow";
    EXPECT_EQ(at(170, 55), GLOW) << "the glow reaches 7 left and 6 above";
    EXPECT_EQ(at(167, 52), GLOW);
    EXPECT_EQ(at(166, 52), 0u);
    EXPECT_EQ(at(60, 59), rgb(53, 93, 207)) << "a bar not full neither pulses nor glows";
    EXPECT_EQ(at(58, 57), 0u);
}

TEST_F(PowerMetersTest, ThePauseScreenShowsLabelsAndCaptions) {
    TextRecorder frontEnd;
    frontEnd.paused = true;
    drawPowerMeters();
    struct Expected {
        const char* label;
        const char* caption;
        int centre;
    };
    const Expected expected[] = {
        {"text 327", "10.7/20", 59 + 10}, {"text 328", "5/5", 174 + 10},    {"text 329", "0.6/5", 289 + 10},
        {"text 330", "5/5", 404 + 10},    {"text 331", "0.5/20", 516 + 10},
    };
    ASSERT_EQ(frontEnd.texts.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].label);
        const TextRecorder::Text& label = frontEnd.texts[2 * i];
        const TextRecorder::Text& caption = frontEnd.texts[2 * i + 1];
        EXPECT_EQ(label.text, expected[i].label);
        EXPECT_EQ(caption.text, expected[i].caption);
        for (const TextRecorder::Text* t : {&label, &caption}) {
            EXPECT_EQ(t->font, 1);
            EXPECT_EQ(t->x, expected[i].centre);
            EXPECT_EQ(t->flags, 1) << "centred";
        }
        // 480 - 58 - 30 above the bottom, the caption a line (16) lower; drawn from the top.
        EXPECT_EQ(label.y, 480 - 16 - (480 - ROW - 30));
        EXPECT_EQ(caption.y, label.y + 16);
    }
    EXPECT_EQ(at(60, 59), rgb(53, 93, 207)) << "the bars as on the play screen";
}

TEST_F(PowerMetersTest, NothingOnAPlayfieldOnlyFrameOrWithoutTheBarImage) {
    TextRecorder frontEnd;
    frontEnd.paused = true;
    partialFrame = 1;
    drawPowerMeters();
    EXPECT_EQ(litPixels(), 0);
    partialFrame = 0;

    unloadImage("gui\\zorpoff.bmp");
    std::filesystem::remove("gui/zorpoff.bmp");
    // The cache would remember the failure for the rest of the program.
    imageCache.rememberFailures = false;
    drawPowerMeters();
    imageCache.rememberFailures = true;
    EXPECT_EQ(litPixels(), 0);
    EXPECT_TRUE(frontEnd.texts.empty());
}

} // namespace
