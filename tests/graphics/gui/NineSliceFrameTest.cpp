// The nine-slice frame against a reference model, on a 9 x 9 fixture skin whose nine cells
// have distinct colours and every pixel of a cell its own shade: corners kept, edges and the
// middle tiled from their start with the last tile cut, tabs chosen by the anchor, held on
// the straight edge and put in place of one middle tile. Also the bevelled button.
#include "BitmapTestSupport.h"

#include "framework/Rect.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"
#include "graphics/gui/BevelButton.h"
#include "graphics/gui/NineSliceFrame.h"
#include "support/TestMessageBoxQueue.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr uint32_t BACKGROUND = 0x123456;
constexpr uint32_t TAB_UP = 0xAA0000;
constexpr uint32_t TAB_DOWN = 0x00AA00;
constexpr int CELL = 3; // corner and middle sizes of the skin

// Cell (i, j) has colour 0x100000 * (1 + i + 3j); its pixel (u, v) adds u * 16 + v.
uint32_t skinPixel(int x, int y) {
    return 0x100000u * static_cast<uint32_t>(1 + x / CELL + 3 * (y / CELL)) + (x % CELL) * 16u + (y % CELL);
}

class NineSliceFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        bitmaptest::fillWith(skin, 3 * CELL, 3 * CELL, skinPixel);
        ASSERT_TRUE(up.create(CELL, 2 * CELL));
        up.fill(TAB_UP);
        ASSERT_TRUE(down.create(CELL, 2 * CELL));
        down.fill(TAB_DOWN);
        ASSERT_TRUE(screen.create(64, 48));
        screen.fill(BACKGROUND);
    }

    // Skin column of a frame column: corners as they are, the middle tiled from `from`.
    static int skinColumn(int px, int width, std::optional<int> tabX) {
        if (px < CELL)
            return px;
        if (px >= width - CELL)
            return 2 * CELL + px - (width - CELL);
        if (tabX && px >= *tabX + CELL)
            return CELL + (px - *tabX - CELL) % CELL;
        return CELL + (px - CELL) % CELL;
    }
    static int skinRow(int py, int height) {
        if (py < CELL)
            return py;
        if (py >= height - CELL)
            return 2 * CELL + py - (height - CELL);
        return CELL + (py - CELL) % CELL;
    }
    // What the frame (left, top) to (left + w, top + h) shows at (x, y), with an optional tab
    // at tabX in the top (up) or bottom band.
    uint32_t expected(int x, int y, int left, int top, int w, int h, std::optional<int> tabX,
                      bool tabIsUp) const {
        const int px = x - left, py = y - top;
        if (tabX && px >= *tabX && px < *tabX + CELL) {
            if (tabIsUp && py >= -CELL && py < CELL)
                return TAB_UP;
            if (!tabIsUp && py >= h - CELL && py < h + CELL)
                return TAB_DOWN;
        }
        if (px < 0 || py < 0 || px >= w || py >= h)
            return BACKGROUND;
        const bool tabBand = tabX && (tabIsUp ? py < CELL : py >= h - CELL);
        return skinPixel(skinColumn(px, w, tabBand ? tabX : std::nullopt), skinRow(py, h));
    }
    void expectFrame(int left, int top, int w, int h, std::optional<int> tabX = std::nullopt,
                     bool tabIsUp = true) {
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                ASSERT_EQ(screen.getPixel(x, y), expected(x, y, left, top, w, h, tabX, tabIsUp))
                    << "at " << x << ", " << y;
    }
    void draw(int left, int top, int right, int bottom, int ax, int ay) {
        screen.fill(BACKGROUND);
        drawNineSliceFrame(screen, &skin, &up, &down, left, top, right, bottom, ax, ay, 255, 0, true, 0, 0);
    }

    Bitmap skin, up, down, screen;
};

TEST_F(NineSliceFrameTest, CornersTilesAndCutLastTiles) {
    struct Case {
        int w, h;
    } cases[] = {{9, 9}, {14, 11}, {16, 13}, {6, 6}, {31, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        draw(10, 12, 10 + c.w, 12 + c.h, -1, -1);
        expectFrame(10, 12, c.w, c.h);
    }
}

TEST_F(NineSliceFrameTest, TabsByTheAnchorClampedToTheStraightEdge) {
    // Frame (10, 12) to (30, 26): tab x is held in [cw, width - 2 cw] = [3, 14].
    struct Case {
        const char* what;
        int ax, ay;
        std::optional<int> tabX;
        bool up;
    } cases[] = {
        {"above", 20, 2, 10, true},
        {"below", 21, 40, 11, false},
        {"above, far left", 0, 2, 3, true},
        {"below, far right", 60, 40, 14, false},
        {"beside, level with the frame", 50, 20, std::nullopt, true},
        {"on the top edge", 20, 12, std::nullopt, true},
        {"no anchor x", -1, 2, std::nullopt, true},
        {"no anchor y", 20, -1, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw(10, 12, 30, 26, c.ax, c.ay);
        expectFrame(10, 12, 20, 14, c.tabX, c.up);
    }
}

TEST_F(NineSliceFrameTest, OnANarrowFrameTheUpperBoundOfTheTabWins) {
    // Width 7: the bounds are [left + 3, right - 6] = [23, 21]; the tab sits at x 21.
    draw(20, 20, 27, 29, 24, 5);
    EXPECT_EQ(screen.getPixel(21, 17), TAB_UP);
    EXPECT_EQ(screen.getPixel(23, 17), TAB_UP);
    EXPECT_EQ(screen.getPixel(24, 17), BACKGROUND);
    EXPECT_EQ(screen.getPixel(20, 17), BACKGROUND);
}

TEST_F(NineSliceFrameTest, KeyAndAlpha) {
    // Black skin pixels are transparent; the middle tiles only with the keyed flag.
    skin.pixels[CELL * skin.width + CELL] = 0; // a middle pixel
    skin.pixels[0] = 0;                        // a corner pixel
    for (bool keyed : {true, false}) {
        SCOPED_TRACE(keyed);
        screen.fill(BACKGROUND);
        drawNineSliceFrame(screen, &skin, nullptr, nullptr, 0, 0, 9, 9, -1, -1, 255, 0, keyed, 0, 0);
        EXPECT_EQ(screen.getPixel(0, 0), BACKGROUND);
        EXPECT_EQ(screen.getPixel(CELL, CELL), keyed ? BACKGROUND : 0u);
    }
    screen.fill(0);
    drawNineSliceFrame(screen, &skin, nullptr, nullptr, 0, 0, 9, 9, -1, -1, 0, 0, true, 0, 0);
    EXPECT_EQ(screen.getPixel(4, 4), 0u); // alpha 0 leaves the target
    drawNineSliceFrame(screen, nullptr, nullptr, nullptr, 0, 0, 9, 9, -1, -1, 255, 0, true, 0, 0);
    EXPECT_EQ(screen.getPixel(4, 4), 0u); // no skin, no frame
}

TEST(BevelButtonTest, FaceEdgesCornersOutlineLabelAndDisabledShade) {
    Bitmap screen;
    ASSERT_TRUE(screen.create(40, 30));
    screen.fill(BACKGROUND);
    BitmapFont font;
    ASSERT_TRUE(testsupport::makeBlockFont(font, 4, 8, 0xFFFFFF));
    // Keyed: the block glyphs are copied as they are.
    font.style = TextStyle{TEXT_KEYED, 0, 1, 1, 0, 0, nullptr};
    drawBevelButton(screen, &font, 2, 3, 30, 20, "ab", false); // (2, 3) to (32, 23)
    EXPECT_EQ(screen.getPixel(2, 3), 0u);
    EXPECT_EQ(screen.getPixel(31, 22), 0u);
    EXPECT_EQ(screen.getPixel(1, 3), BACKGROUND);
    EXPECT_EQ(screen.getPixel(32, 22), BACKGROUND);
    EXPECT_EQ(screen.getPixel(3, 4), 0x808080u);
    EXPECT_EQ(screen.getPixel(30, 4), 0x404040u);
    EXPECT_EQ(screen.getPixel(3, 21), 0x404040u);
    EXPECT_EQ(screen.getPixel(30, 21), 0u);
    EXPECT_EQ(screen.getPixel(10, 4), 0x606060u);
    EXPECT_EQ(screen.getPixel(3, 10), 0x606060u);
    EXPECT_EQ(screen.getPixel(10, 21), 0x202020u);
    EXPECT_EQ(screen.getPixel(30, 10), 0x202020u);
    EXPECT_EQ(screen.getPixel(5, 6), 0x404040u);
    // "ab" is 8 wide, centred on x 17, from y 3 + (20 - 8) / 2 = 9.
    EXPECT_EQ(screen.getPixel(13, 9), 0xFFFFFFu);
    EXPECT_EQ(screen.getPixel(20, 16), 0xFFFFFFu);
    EXPECT_EQ(screen.getPixel(12, 9), 0x404040u);
    EXPECT_EQ(screen.getPixel(21, 9), 0x404040u);

    // Disabled: the same button under black at half alpha.
    const auto shaded = [](uint32_t colour) {
        Bitmap one;
        one.create(1, 1);
        one.fill(colour);
        one.fillRect(0, 0, 1, 1, 0, 128);
        return one.getPixel(0, 0);
    };
    drawBevelButtonRect(screen, &font, Rect(2, 3, 32, 23), "ab", true);
    EXPECT_EQ(screen.getPixel(5, 6), shaded(0x404040));
    EXPECT_EQ(screen.getPixel(13, 9), shaded(0xFFFFFF));
    EXPECT_EQ(screen.getPixel(3, 4), shaded(0x808080));
    EXPECT_EQ(screen.getPixel(1, 3), BACKGROUND);
}

} // namespace
