// The queue set up as the menus set it up, from the built data pack: the "gui\blue\" skins
// and tabs, font 3 with its spacing and line gap, button width 80, the widest box three
// quarters of 640 and the margin (640 + 480) / 140. A question drawn into a 640x480 Bitmap
// shows the frame, both buttons with their labels and the text; a click on YES answers once.
#include "BitmapTestSupport.h"

#include "framework/FileSourceTestSupport.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"
#include "graphics/ImageLoader.h"
#include "graphics/gui/MessageBoxQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string PACK_PATH = std::string(QUIB_BIN_DIR) + "/../content/zorp.pak";
constexpr uint32_t BACKGROUND = 0x203040;
constexpr uint32_t INK = 0x000000;
constexpr uint32_t SHADOW = 0x67D6FF;
constexpr int BUTTON_WIDTH = 80;

// Skin column or row of a frame position: corners as they are, the middle tiled.
int sliceIndex(int p, int size, int corner, int middle) {
    if (p < corner)
        return p;
    if (p >= size - corner)
        return corner + middle + p - (size - corner);
    return corner + (p - corner) % middle;
}

class MessageBoxSkinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        filesourcetest::resetFileLayer();
        setPackSource(true);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(imageLoader.load(String(SKINS[i]), skins[i], PACK_PATH.c_str()), 0) << SKINS[i];
        }
        Bitmap* fontImage = nullptr;
        ASSERT_EQ(imageLoader.load(String("fonts\\Trebuchet MS 12 bold.bmp"), fontImage, PACK_PATH.c_str()),
                  0);
        font.image.moveFrom(*fontImage);
        imageLoader.release(String(), fontImage);
        ASSERT_TRUE(font.buildGlyphTable());
        font.setSpacing(1);
        font.setLineGap(-2);
        ASSERT_TRUE(screen.create(640, 480));
        screen.fill(BACKGROUND);
        font.setTarget(&screen);

        ASSERT_TRUE(queue.init(&font, skins[0], skins[1], skins[2], skins[3], BUTTON_WIDTH, 640 * 3 / 4,
                               (640 + 480) / 140));
        queue.setButtonLabels("Yes", "No", "OK");
        queue.setTextStyle(TextStyle{TEXT_SILHOUETTE, 1, 1, 1, SHADOW, 0, nullptr});
    }
    void TearDown() override {
        for (Bitmap*& skin : skins)
            imageLoader.release(String(), skin);
        filesourcetest::resetFileLayer();
    }

    // The pixel the skin frame (left, top) to (right, bottom) puts at (x, y), or the
    // background where the skin is black.
    uint32_t framePixel(const Bitmap& skin, int left, int top, int right, int bottom, int x, int y) const {
        const int cw = skin.width / 3, ch = skin.height / 3;
        const uint32_t p = skin.getPixel(sliceIndex(x - left, right - left, cw, cw),
                                         sliceIndex(y - top, bottom - top, ch, ch));
        return p != 0 ? p : BACKGROUND;
    }

    static constexpr const char* SKINS[4] = {"gui\\blue\\dialog.bmp", "gui\\blue\\button.bmp",
                                             "gui\\blue\\tt arrow up.bmp", "gui\\blue\\tt arrow down.bmp"};
    Bitmap* skins[4] = {};
    BitmapFont font;
    Bitmap screen;
    MessageBoxQueue queue;
};

TEST_F(MessageBoxSkinsTest, AQuestionIsDrawnAndAnsweredOnYes) {
    const int cw = queue.cornerWidth, ch = queue.cornerHeight, lh = font.lineHeight();
    ASSERT_EQ(cw, skins[0]->width / 3);
    ASSERT_GT(cw, 0);
    queue.ask(&screen, "Would you like a guided tour of the play screen?", 2, -1, -1);
    ASSERT_EQ(queue.count(), 1);
    const MessageBox& box = **queue.boxes.at(0);
    // One line, centred.
    EXPECT_EQ(box.height, lh + 2 * ch + lh + 2 * ch);
    EXPECT_EQ(box.left, (640 - box.width) / 2);
    EXPECT_EQ(box.top, (480 - box.height) / 2);

    EXPECT_FALSE(queue.update(0.2f));
    EXPECT_TRUE(queue.update(0.1f));
    queue.draw(&screen, 255);

    // The frame: its corners, and the whole row between the text and the buttons.
    for (int j = 0; j < ch; ++j) {
        for (int i = 0; i < cw; ++i) {
            for (auto [x, y] :
                 {std::pair{box.left + i, box.top + j}, std::pair{box.right - 1 - i, box.bottom - 1 - j}})
                ASSERT_EQ(screen.getPixel(x, y),
                          framePixel(*skins[0], box.left, box.top, box.right, box.bottom, x, y))
                    << x << ", " << y;
        }
    }
    const int gapRow = box.top + ch + lh + ch / 2 + 2;
    for (int x = box.left - 1; x <= box.right; ++x) {
        const uint32_t expected =
            x < box.left || x >= box.right
                ? BACKGROUND
                : framePixel(*skins[0], box.left, box.top, box.right, box.bottom, x, gapRow);
        ASSERT_EQ(screen.getPixel(x, gapRow), expected) << x;
    }

    // The buttons: skin pixels on their left and right bands, the label inked and shadowed.
    const int buttonTop = box.bottom - 2 * ch - lh, buttonBottom = box.bottom - ch;
    const int gap = (box.right - box.left - 2 * BUTTON_WIDTH) / 3;
    const int yes = box.left + gap, no = box.left + 2 * gap + BUTTON_WIDTH;
    const Bitmap& buttonSkin = *skins[1];
    const int bcw = buttonSkin.width / 3;
    for (int left : {yes, no}) {
        SCOPED_TRACE(left);
        const int right = left + BUTTON_WIDTH;
        for (int y = buttonTop; y < buttonBottom; ++y) {
            for (int x : {left + 1, left + bcw - 1, right - bcw, right - 2}) {
                const uint32_t skinPixel =
                    buttonSkin.getPixel(sliceIndex(x - left, BUTTON_WIDTH, bcw, bcw),
                                        sliceIndex(y - buttonTop, buttonBottom - buttonTop,
                                                   buttonSkin.height / 3, buttonSkin.height / 3));
                if (skinPixel != 0)
                    ASSERT_EQ(screen.getPixel(x, y), skinPixel) << x << ", " << y;
            }
        }
        EXPECT_GT(bitmaptest::countNear(screen, INK, left, buttonTop, right, buttonBottom), 10);
        EXPECT_GT(bitmaptest::countNear(screen, SHADOW, left, buttonTop, right, buttonBottom), 0);
    }
    // Nothing inked between and beside the buttons.
    EXPECT_EQ(bitmaptest::countNear(screen, INK, box.left, buttonTop, yes, buttonBottom), 0);
    EXPECT_EQ(bitmaptest::countNear(screen, INK, yes + BUTTON_WIDTH, buttonTop, no, buttonBottom), 0);

    // The text, from (left + cornerWidth, top + cornerHeight).
    const int textWidth = font.textWidth(box.text.cStr());
    EXPECT_GT(bitmaptest::countNear(screen, INK, box.left + cw, box.top + ch, box.left + cw + textWidth,
                                    box.top + ch + lh),
              100);
    EXPECT_GT(bitmaptest::countNear(screen, SHADOW, box.left + cw, box.top + ch,
                                    box.left + cw + textWidth + 1, box.top + ch + lh + 2),
              50);
    EXPECT_EQ(bitmaptest::countNear(screen, INK, box.left, box.top, box.left + cw, box.top + ch + lh), 0);

    // A click on YES answers once and closes the box.
    EXPECT_TRUE(queue.click(IntVec2(yes + BUTTON_WIDTH / 2, (buttonTop + buttonBottom) / 2)));
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.takeResult(2), MB_RESULT_YES);
    EXPECT_EQ(queue.takeResult(2), 0);
}

TEST_F(MessageBoxSkinsTest, ATooltipCarriesItsTab) {
    // Anchored low on the screen: the box sits above the point, the down tab at its x.
    queue.add(&screen, "A hint", 200, 400, MB_NOTE, 0);
    const MessageBox& box = **queue.boxes.at(0);
    ASSERT_LT(box.bottom, 400);
    queue.update(0.3f);
    queue.draw(&screen, 255);
    const Bitmap& tab = *skins[3];
    const int tabX = 200, tabY = box.bottom - queue.cornerHeight;
    for (int y = 0; y < tab.height; ++y)
        for (int x = 0; x < tab.width; ++x)
            if (tab.getPixel(x, y) != 0)
                ASSERT_EQ(screen.getPixel(tabX + x, tabY + y), tab.getPixel(x, y)) << x << ", " << y;
}

} // namespace
