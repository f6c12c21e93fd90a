// The screen buttons: placing, the strict hit test, the hover frames and the disabled veil,
// and the play screen's level-end sets.
#include "frontend/HotSpotList.h"
#include "GameAppTestSupport.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"
#include "support/TestMessageBoxQueue.h"

#include <gtest/gtest.h>

namespace {

// Three button images 40x20, 60x20 and 80x30 in one grey, keyed corners left out.
class HotSpotListTest : public ::testing::Test {
protected:
    // The list stores pointers to these bitmaps, so the fixture keeps them as members declared
    // ahead of the list; they are destroyed after it.
    void SetUp() override {
        const int sizes[3][2] = {{40, 20}, {60, 20}, {80, 30}};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(images[i].create(sizes[i][0], sizes[i][1]));
            images[i].fill(0x404040);
            list.images.append(&images[i]);
        }
        ASSERT_TRUE(target.create(200, 100));
        target.fill(0x102030);
    }
    Bitmap images[3];
    Bitmap target;
    BitmapFont font;
    HotSpotList list;
};

TEST_F(HotSpotListTest, PlacingHitTestAndImageHeights) {
    list.add(7, 10, 20, 0, "");
    // The right and bottom edges follow from the image: 10 + 40 = 50 and 20 + 20 = 40.
    const HotSpot& b = *list.buttons.at(0);
    EXPECT_EQ(b.right, 50);
    EXPECT_EQ(b.bottom, 40);
    EXPECT_EQ(list.imageHeight(2), 30);
    EXPECT_EQ(list.imageHeight(3), 0);
    EXPECT_EQ(list.imageHeight(-1), 0);

    struct Case {
        int x, y, id;
    } cases[] = {{11, 21, 7}, {10, 30, -1}, {50, 30, -1}, {30, 20, -1}, {30, 40, -1}, {49, 39, 7}};
    // All four edges are outside: x must lie between 10 and 50 and y between 20 and 40, both
    // exclusive. So (11,21) and (49,39) hit, while (10,30) and (50,30) miss.
    for (const Case& c : cases) {
        EXPECT_EQ(list.hitTest(c.x, c.y), c.id) << c.x << "," << c.y;
    }
    list.setEnabled(7, false);
    EXPECT_EQ(list.hitTest(30, 30), -1) << "a disabled button is never hit";
    list.setEnabled(99, true); // no such button: nothing changes
    // Button 7 is still disabled from above, which shows that enabling an unknown id did not fall
    // back on another button.
    EXPECT_EQ(list.buttons.at(0)->enabled, 0);
    list.setCaption(7, "new");
    EXPECT_STREQ(list.buttons.at(0)->caption.cStr(), "new");
}

TEST_F(HotSpotListTest, HoverFramesAndTheDisabledVeil) {
    list.add(1, 10, 10, 0, "");
    list.add(2, 100, 10, 0, "");
    list.setEnabled(2, false);
    // The pointer at (30,20) is inside button 1, which covers 10 to 50 across and 10 to 30 down;
    // button 2 is disabled and away from it.
    list.draw(&target, font, 30, 20);
    const uint32_t grey = 0x404040;
    // Blends 0xE8 over the grey by alpha and compares the lowest byte. For alpha 185 that is (232
    // * 185 + 64 * 70) / 255 = 185, for 115 it is 139 and for 45 it is 93. The tolerance of 2
    // allows for rounding. Row 20 is halfway down the button, so only the left sides of the frames
    // cross it.
    auto expectFrame = [&](int inset, uint32_t alpha) {
        const uint32_t got = target.getPixel(10 + inset, 20) & 0xFF;
        const uint32_t want = (0xE8 * alpha + (grey & 0xFF) * (255 - alpha)) / 255;
        EXPECT_NEAR(static_cast<int>(got), static_cast<int>(want), 2) << "inset " << inset;
    };
    expectFrame(1, 185);
    expectFrame(2, 115);
    expectFrame(3, 45);
    EXPECT_EQ(target.getPixel(10 + 4, 20) & 0xFFFFFF, grey) << "inside the frames";
    EXPECT_EQ(target.getPixel(10, 20) & 0xFFFFFF, grey) << "the image's own border";

    // The disabled button: darkened inside, its border line untouched, no hover frames.
    const uint32_t veiled = target.getPixel(101, 20) & 0xFF;
    // The veil leaves 191/255 of the colour: 64 becomes 47.
    EXPECT_NEAR(static_cast<int>(veiled), 0x40 * 191 / 255, 2);
    EXPECT_EQ(target.getPixel(100, 20) & 0xFFFFFF, grey);
    EXPECT_EQ(font.style.textColour, 0xFFFFFFu);
    EXPECT_EQ(font.style.shadow, 1);
    EXPECT_EQ(font.style.shadowColour, 0u);
}

TEST_F(HotSpotListTest, AButtonsCaptionIsCentredOnItsKeyedImage) {
    // A font of 5-pixel glyphs 8 rows high with a line gap of 4: line height 12.
    ASSERT_TRUE(testsupport::makeBlockFont(font, 5, 8, 0xFFFFFF));
    font.setLineGap(4);
    // A shadow would count as ink in the scan below and widen the measured box.
    font.style.shadow = 0;
    images[2].pixels[0] = 0xFF00FF;
    list.drawButton(&target, 2, font, 10, 20, "I");
    EXPECT_EQ(target.getPixel(10, 20) & 0xFFFFFF, 0x102030u) << "the keyed colour is left out";
    // Ink rows: from y + (30 + 4 - 12) / 2, eight of them; ink columns around x + 40.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
    // Scans the 80x30 area of the button and treats everything that is not its grey as ink, except
    // the keyed corner. Rows come in rising order, so the first hit gives the top and the last one
    // the bottom; left and right need a real minimum and maximum.
    for (int y = 20; y < 50; ++y) {
        for (int x = 10; x < 90; ++x) {
            if ((target.getPixel(x, y) & 0xFFFFFF) != 0x404040u && !(x == 10 && y == 20)) {
                top = top < 0 ? y : top;
                bottom = y;
                left = left < 0 || x < left ? x : left;
                right = x > right ? x : right;
            }
        }
    }
    EXPECT_EQ(top, 20 + 11);
    EXPECT_EQ(bottom - top + 1, 8);
    EXPECT_EQ(right - left + 1, 5);
    EXPECT_NEAR((left + right) / 2, 50, 1);
    // An image outside the list draws nothing.
    target.fill(0x102030);
    list.drawButton(&target, 3, font, 10, 20, "I");
    EXPECT_EQ(target.getPixel(12, 22) & 0xFFFFFF, 0x102030u);
}

class LevelEndButtonsTest : public gameapptest::GameAppRun {
protected:
    // The session is global, so a level left as lost or cleared would reach the tests that run
    // after this one.
    void TearDown() override { gameSession.levelEndState = LEVEL_RUNNING; }
};

TEST_F(LevelEndButtonsTest, GameOverPairIsBuiltOnceThenALevelClearRebuilds) {
    GameApp app;
    Bitmap large;
    ASSERT_TRUE(large.create(120, 40));
    // The same bitmap three times is enough, as only its 120x40 size matters for the placing.
    for (int i = 0; i < 3; ++i)
        app.hotSpots.images.append(&large);
    renderWidth = 640;
    renderHeight = 480;
    gameSession.levelEndState = LEVEL_RUNNING;
    app.drawLevelEndButtons();
    EXPECT_EQ(app.hotSpots.buttons.count, 0);

    gameSession.levelEndState = LEVEL_LOST;
    app.drawLevelEndButtons();
    ASSERT_EQ(app.hotSpots.buttons.count, 2);
    EXPECT_EQ(app.hotSpots.page, 6);
    EXPECT_EQ(app.hotSpots.buttons.at(0)->id, 26);
    EXPECT_EQ(app.hotSpots.buttons.at(0)->left, 80);
    EXPECT_EQ(app.hotSpots.buttons.at(1)->id, 27);
    // With images 120 wide the pair covers 80 to 200 and 420 to 540.
    EXPECT_EQ(app.hotSpots.buttons.at(1)->right, 540);
    // The disabled state serves as a marker: a rebuild on the next draw would create the button
    // afresh and lose it.
    app.hotSpots.setEnabled(26, false);
    app.drawLevelEndButtons();
    EXPECT_EQ(app.hotSpots.buttons.count, 2);
    EXPECT_EQ(app.hotSpots.buttons.at(0)->enabled, 0) << "not rebuilt while the page stays";

    gameSession.levelEndState = LEVEL_CLEARED;
    app.drawLevelEndButtons();
    ASSERT_EQ(app.hotSpots.buttons.count, 1);
    // The page number tells the sets apart: a change from 6 to 7 replaces the pair by the single
    // button instead of adding to it.
    EXPECT_EQ(app.hotSpots.page, 7);
    EXPECT_EQ(app.hotSpots.buttons.at(0)->id, 25);
    EXPECT_EQ(app.hotSpots.buttons.at(0)->top, 400);
    EXPECT_EQ(app.hotSpots.buttons.growBy, 16);
    // The bitmap is declared after the app and so destroyed before it; clearing the list keeps the
    // app from holding pointers to it.
    app.hotSpots.images.clear();
}

} // namespace
