// The keyboard picture's hit test on a synthetic picture 42 wide whose five marker lines
// repeat two marked pixels and one blank: key 0 covers x 0..1, key j >= 1 covers x 3j - 1
// to 3j + 1. Also the image button.
#include "graphics/gui/OnScreenKeyboard.h"
#include "graphics/Bitmap.h"
#include "graphics/gui/ImageButton.h"

#include <gtest/gtest.h>

namespace {

constexpr int KX = 100, KY = 200;

class OnScreenKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(picture.create(42, 90));
        picture.fill(0);
        for (int line : {1, 18, 34, 50, 66})
            for (int x = 0; x < picture.width; ++x)
                picture.pixels[line * picture.width + x] = x % 3 == 2 ? 0 : 0x808080;
        keyboard.x = KX;
        keyboard.y = KY;
    }
    // A click on key `key` of row `row`.
    int hit(int row, int key) {
        return keyboard.hitKey(KX + (key == 0 ? 0 : 3 * key), KY + 17 * row + 5, &picture);
    }

    Bitmap picture;
    OnScreenKeyboard keyboard;
};

TEST_F(OnScreenKeyboardTest, KeysOfEveryRowShiftAndBackspace) {
    struct Case {
        int row, key;
        int unshifted, shifted;
    } cases[] = {
        {0, 0, -1, -1},     {0, 1, '1', '!'}, {0, 10, '0', ')'}, {0, 12, '=', '+'}, {0, 13, 8, 8},
        {0, 14, -1, -1},    {1, 1, 'q', 'Q'}, {1, 12, ']', '}'}, {1, 13, -1, -1},   {2, 1, 'a', 'A'},
        {2, 11, '\'', '"'}, {2, 12, -1, -1},  {3, 1, 'z', 'Z'},  {3, 10, '/', '?'}, {3, 11, -1, -1},
        {4, 1, -1, -1},     {4, 2, '`', '~'}, {4, 3, '\\', '|'}, {4, 4, ' ', ' '},  {4, 5, -1, -1},
    };
    for (bool shifted : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "row " << c.row << " key " << c.key << (shifted ? " shifted" : ""));
            EXPECT_EQ(hit(c.row, c.key), shifted ? c.shifted : c.unshifted);
        }
        EXPECT_EQ(hit(2, 0), -1); // shift
        EXPECT_EQ(keyboard.shifted, shifted ? 0 : 1);
    }
}

TEST_F(OnScreenKeyboardTest, KeyBordersAndTheEdgesOfThePicture) {
    EXPECT_EQ(keyboard.hitKey(KX + 1, KY + 5, &picture), -1); // key 0 of row 0
    EXPECT_EQ(keyboard.hitKey(KX + 2, KY + 5, &picture), '1');
    EXPECT_EQ(keyboard.hitKey(KX + 4, KY + 5, &picture), '1');
    EXPECT_EQ(keyboard.hitKey(KX + 5, KY + 5, &picture), '2');
    EXPECT_EQ(keyboard.hitKey(KX - 1, KY + 5, &picture), -1);
    EXPECT_EQ(keyboard.hitKey(KX + 42, KY + 5, &picture), -1);
    EXPECT_EQ(keyboard.hitKey(KX + 5, KY - 1, &picture), -1);
    EXPECT_EQ(keyboard.hitKey(KX + 5, KY + 85, &picture), -1); // below the five rows
    EXPECT_EQ(keyboard.hitKey(KX + 5, KY + 90, &picture), -1);
    EXPECT_EQ(keyboard.hitKey(KX + 5, KY + 5, nullptr), -1);
    // Blank pixels side by side each start a key: x 3 and 4 blank make keys of one pixel.
    picture.pixels[18 * picture.width + 3] = 0;
    picture.pixels[18 * picture.width + 4] = 0;
    // Borders now 0, 2, 3, 4, 5, 8, 11: x 4 is key 3, x 6 key 4, x 9 key 5.
    EXPECT_EQ(keyboard.hitKey(KX + 4, KY + 17 + 5, &picture), 'e');
    EXPECT_EQ(keyboard.hitKey(KX + 6, KY + 17 + 5, &picture), 'r');
    EXPECT_EQ(keyboard.hitKey(KX + 9, KY + 17 + 5, &picture), 't');
}

TEST(ImageButtonTest, DrawsThePictureOfItsState) {
    Bitmap target, up, down;
    ASSERT_TRUE(target.create(10, 10));
    target.fill(0);
    ASSERT_TRUE(up.create(2, 2));
    up.fill(0x0000FF);
    ASSERT_TRUE(down.create(2, 2));
    down.fill(0xFF0000);
    ImageButton button;
    EXPECT_EQ(button.pressed, 1);
    button.x = 3;
    button.y = 4;
    button.draw(target, &up, &down);
    EXPECT_EQ(target.getPixel(3, 4), 0xFF0000u);
    EXPECT_EQ(target.getPixel(5, 4), 0u);
    button.pressed = 0;
    button.draw(target, &up, &down);
    EXPECT_EQ(target.getPixel(4, 5), 0x0000FFu);
    button.draw(target, nullptr, &down);
    EXPECT_EQ(target.getPixel(4, 5), 0x0000FFu);
}

} // namespace
