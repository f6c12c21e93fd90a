// The message-box queue on a 640x480 target with a block font (4-pixel glyphs, 8-pixel
// lines) and a frame skin 12 wide and 9 high (corners 4 x 3): the layout of centred boxes and
// tooltips, the clicks that answer and close, the opening, the results queue, plain texts,
// and the set-up that must come first.
#include "graphics/gui/MessageBoxQueue.h"

#include "BitmapTestSupport.h"
#include "framework/Allocation.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"
#include "support/TestMessageBoxQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t BACKGROUND = 0x123456;
constexpr uint32_t SKIN = 0x808080;
constexpr uint32_t BUTTON = 0x404040;
constexpr uint32_t TEXT = 0x00FF00;
constexpr uint32_t SHADOW = 0x0000FF;
constexpr int BUTTON_WIDTH = 40;
constexpr int MAX_WIDTH = 200;
constexpr int MARGIN = 5;

struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

Box rectOf(const MessageBox& b) {
    return {b.left, b.top, b.right, b.bottom};
}

class MessageBoxQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::makeBlockFont(font, 4, 8, 0xFFFFFF));
        ASSERT_EQ(font.lineHeight(), 8);
        ASSERT_TRUE(screen.create(640, 480));
        screen.fill(BACKGROUND);
        ASSERT_TRUE(frame.create(12, 9));
        frame.fill(SKIN);
        ASSERT_TRUE(button.create(6, 6));
        button.fill(BUTTON);
        ASSERT_TRUE(queue.init(&font, &frame, &button, nullptr, nullptr, BUTTON_WIDTH, MAX_WIDTH, MARGIN));
        ASSERT_EQ(queue.cornerWidth, 4);
        ASSERT_EQ(queue.cornerHeight, 3);
        queue.setTextStyle(TextStyle{TEXT_SILHOUETTE, 1, 1, 1, SHADOW, TEXT, nullptr});
    }

    MessageBox& first() { return **queue.boxes.at(0); }
    // Opens the first box at once.
    void open() {
        ASSERT_GT(queue.count(), 0);
        first().openTime = queue.openDuration;
    }
    int countColour(uint32_t colour, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += screen.getPixel(x, y) == colour ? 1 : 0;
        return n;
    }

    BitmapFont font;
    Bitmap screen, frame, button;
    MessageBoxQueue queue;
};

TEST_F(MessageBoxQueueTest, LayoutOfCentredBoxesAndTooltips) {
    const std::string wrapped = std::string(25, 'a') + " " + std::string(25, 'b');
    struct Case {
        const char* what;
        std::string text;
        int x, y, flags;
        Box box;
    } cases[] = {
        // 4 characters: 16 pixels of text, one line.
        {"centred note", "abcd", -1, -1, MB_NOTE, {308, 233, 332, 247}},
        // The button row adds a line and two corner heights, and widens the box to the buttons.
        {"centred question", "abcd", -1, -1, MB_BUTTONS_YESNO, {274, 226, 366, 254}},
        {"centred notice", "abcd", -1, -1, MB_BUTTON_OK, {274, 226, 366, 254}},
        // 25 + 1 + 25 characters do not fit the 182 pixels left by the corners and margins.
        {"wrapped note", wrapped, -1, -1, MB_NOTE, {266, 229, 374, 251}},
        // Above its point, the tab pointing down at it: one corner width clear of it.
        {"tooltip, tab down", "abcd", 100, 300, MB_NOTE, {96, 282, 120, 296}},
        // No room above: below the point at ay + cornerWidth, the tab pointing up.
        {"tooltip near the top, tab up", "abcd", 100, 10, MB_NOTE, {96, 14, 120, 28}},
        {"tooltip at the right edge", "abcd", 630, 300, MB_NOTE, {611, 282, 635, 296}},
        {"tooltip at the left edge", "abcd", 2, 300, MB_NOTE, {5, 282, 29, 296}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.clear();
        queue.add(&screen, c.text.c_str(), c.x, c.y, c.flags, 0);
        ASSERT_EQ(queue.count(), 1);
        EXPECT_EQ(rectOf(first()), c.box);
        EXPECT_EQ(first().width, c.box.right - c.box.left);
        EXPECT_EQ(first().height, c.box.bottom - c.box.top);
    }
}

// The question of the layout table: YES spans x 278..317, NO 322..361; the drawn buttons
// start at y 240 and their answers reach up to y 237; the row ends before y 251.
TEST_F(MessageBoxQueueTest, ClicksOnAQuestion) {
    struct Case {
        const char* what;
        int x, y;
        bool taken;
        bool closed;
        int answer;
    } cases[] = {
        {"YES", 290, 245, true, true, MB_RESULT_YES},
        {"NO", 330, 245, true, true, MB_RESULT_NO},
        {"YES, first column", 278, 245, true, true, MB_RESULT_YES},
        {"NO, last column", 361, 245, true, true, MB_RESULT_NO},
        {"between the buttons", 320, 245, false, false, 0},
        {"beside YES", 276, 245, false, false, 0},
        {"one corner height above YES", 290, 237, true, true, MB_RESULT_YES},
        {"just above that", 290, 236, false, false, 0},
        {"below the buttons", 290, 251, false, false, 0},
        {"in the text", 300, 230, false, false, 0},
        {"outside", 400, 245, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.clear();
        queue.ask(&screen, "abcd", 9, -1, -1);
        open();
        EXPECT_EQ(queue.click(IntVec2(c.x, c.y)), c.taken);
        EXPECT_EQ(queue.count(), c.closed ? 0 : 1);
        EXPECT_EQ(queue.takeResult(9), c.answer);
        EXPECT_EQ(queue.takeResult(9), 0);
    }
}

// The note of the layout table: (308, 233) to (332, 247).
TEST_F(MessageBoxQueueTest, ClicksOnANoteAndOnTheBoxBehindIt) {
    struct Case {
        const char* what;
        int x, y;
        bool taken;
        bool closed;
    } cases[] = {
        {"inside", 320, 240, true, true},
        {"top left corner", 308, 233, true, true},
        {"on the right edge line", 332, 240, true, false},
        {"on the bottom edge line", 320, 247, true, false},
        {"past the right edge", 333, 240, false, false},
        {"above the top edge", 320, 232, false, false},
        {"inside only the second box", 100, 290, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.clear();
        queue.add(&screen, "abcd", -1, -1, MB_NOTE, 0);
        queue.add(&screen, "abcd", 100, 300, MB_NOTE, 0); // (96, 282) to (120, 296)
        EXPECT_EQ(queue.click(IntVec2(c.x, c.y)), c.taken);
        EXPECT_EQ(queue.count(), c.closed ? 1 : 2);
    }
    EXPECT_EQ(queue.hitTest(IntVec2(100, 290)), nullptr);
    EXPECT_EQ(queue.hitTest(IntVec2(332, 247)), *queue.boxes.at(0));
}

TEST_F(MessageBoxQueueTest, UpdateIsTrueOnceAtThreeTenthsPerBox) {
    EXPECT_FALSE(queue.update(0.1f)); // no box
    queue.add(&screen, "one", -1, -1, MB_NOTE, 0);
    queue.add(&screen, "two", -1, -1, MB_NOTE, 0);
    queue.update(0.0f);
    std::vector<bool> calls;
    for (int i = 0; i < 5; ++i)
        calls.push_back(queue.update(0.1f));
    EXPECT_EQ(calls, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FLOAT_EQ((*queue.boxes.at(1))->openTime, 0.0f); // waits while it is second
    ASSERT_TRUE(queue.click(IntVec2(320, 240)));
    EXPECT_FALSE(queue.update(0.25f));
    EXPECT_TRUE(queue.update(0.25f)); // past 0.3 counts too
    EXPECT_FALSE(queue.update(0.25f));
}

TEST_F(MessageBoxQueueTest, AnswersAreTakenInOrderPerIdAndOutliveClear) {
    queue.ask(&screen, "first", 7, -1, -1);
    queue.ask(&screen, "second", 7, -1, -1);
    queue.ask(&screen, "third", 8, -1, -1);
    open();
    const Box q = rectOf(first());
    const int gap = (q.right - q.left - 2 * BUTTON_WIDTH) / 3;
    const IntVec2 yes(q.left + gap + 1, q.bottom - 5);
    const IntVec2 no(q.left + 2 * gap + BUTTON_WIDTH + 1, q.bottom - 5);
    ASSERT_TRUE(queue.click(no));
    open();
    ASSERT_TRUE(queue.click(yes));
    open();
    ASSERT_TRUE(queue.click(yes));
    queue.ask(&screen, "unanswered", 9, -1, -1);
    queue.clear();
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.takeResult(9), 0);
    EXPECT_EQ(queue.takeResult(7), MB_RESULT_NO);
    EXPECT_EQ(queue.takeResult(8), MB_RESULT_YES);
    EXPECT_EQ(queue.takeResult(7), MB_RESULT_YES);
    EXPECT_EQ(queue.takeResult(7), 0);
    EXPECT_EQ(queue.results.count, 0);
}

TEST_F(MessageBoxQueueTest, AnAnswerThatCannotBeStoredIsLostButTheBoxCloses) {
    queue.ask(&screen, "abcd", 3, -1, -1);
    open();
    setAllocationFailureCountdown(1); // the results queue's first block
    EXPECT_TRUE(queue.click(IntVec2(290, 245)));
    setAllocationFailureCountdown(0);
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.takeResult(3), 0);
}

TEST_F(MessageBoxQueueTest, NothingIsQueuedBeforeInitOrWhenMemoryRunsOut) {
    MessageBoxQueue fresh;
    fresh.add(&screen, "early", -1, -1, MB_NOTE, 0);
    fresh.ask(&screen, "early?", 1, -1, -1);
    EXPECT_EQ(fresh.count(), 0);
    EXPECT_FALSE(fresh.init(nullptr, &frame, &button, nullptr, nullptr, 80, 480, 8));
    EXPECT_EQ(fresh.frameSkin, nullptr);
    EXPECT_EQ(fresh.cornerWidth, 0);
    fresh.add(&screen, "still early", -1, -1, MB_NOTE, 0);
    EXPECT_EQ(fresh.count(), 0);
    fresh.draw(&screen, 255);
    EXPECT_FALSE(fresh.click(IntVec2(320, 240)));
    ASSERT_TRUE(fresh.init(&font, &frame, &button, nullptr, nullptr, 80, 480, 8));
    fresh.add(&screen, "now", -1, -1, MB_NOTE, 0);
    EXPECT_EQ(fresh.count(), 1);

    for (int n = 1; n <= 2; ++n) { // the text's copy, then the queue's block
        SCOPED_TRACE(n);
        queue.clear();
        queue.boxes.clear();
        setAllocationFailureCountdown(n);
        queue.add(&screen, "abcd", -1, -1, MB_NOTE, 0);
        setAllocationFailureCountdown(0);
        EXPECT_EQ(queue.count(), 0);
    }
}

TEST_F(MessageBoxQueueTest, OpeningDrawsOnlyTheFrameScaledAboutTheCentre) {
    queue.ask(&screen, "abcd", 1, -1, -1); // (274, 226) to (366, 254)
    first().openTime = queue.openDuration * 0.5f;
    queue.draw(&screen, 254);
    // Half size about (320, 240): (297, 233) to (343, 247), at alpha 127.
    const uint32_t half = screen.getPixel(297, 233);
    EXPECT_NE(half, BACKGROUND);
    EXPECT_NE(half, SKIN);
    EXPECT_EQ(countColour(half), (343 - 297) * (247 - 233));
    EXPECT_EQ(countColour(BACKGROUND), 640 * 480 - (343 - 297) * (247 - 233));
}

TEST_F(MessageBoxQueueTest, AnOpenQuestionShowsFrameButtonsLabelsAndText) {
    queue.setButtonLabels("Y", "NN", "OK");
    queue.ask(&screen, "%d", 1, -1, -1); // the two characters: 8 pixels of text
    open();
    const TextStyle before = font.style;
    queue.draw(&screen, 255);
    EXPECT_EQ(std::memcmp(&font.style, &before, sizeof before), 0); // restored
    const Box q = rectOf(first());
    EXPECT_EQ(screen.getPixel(q.left, q.top), SKIN);
    EXPECT_EQ(screen.getPixel(q.right - 1, q.bottom - 1), SKIN);
    EXPECT_EQ(screen.getPixel(q.left - 1, q.top), BACKGROUND);
    EXPECT_EQ(screen.getPixel(q.right, q.bottom - 1), BACKGROUND);
    // The text at (left + cornerWidth, top + cornerHeight), its shadow one pixel down and right.
    EXPECT_EQ(bitmaptest::countNear(screen, TEXT, q.left, q.top, q.right, q.top + 3 + 8), 8 * 8);
    EXPECT_TRUE(bitmaptest::nearColour(screen.getPixel(q.left + 4, q.top + 3), TEXT));
    EXPECT_TRUE(bitmaptest::nearColour(screen.getPixel(q.left + 4 + 8, q.top + 3 + 8), SHADOW));
    // The buttons from y 240 to 251, each with its label centred; labels are 4 pixels per
    // character, drawn from bt + lineGap / 2 + cornerHeight / 2 = 241.
    const int gap = (q.right - q.left - 2 * BUTTON_WIDTH) / 3;
    const int yes = q.left + gap, no = q.left + 2 * gap + BUTTON_WIDTH;
    EXPECT_EQ(countColour(BUTTON, yes, 240, yes + BUTTON_WIDTH, 251) +
                  bitmaptest::countNear(screen, TEXT, yes, 240, yes + BUTTON_WIDTH, 251) +
                  bitmaptest::countNear(screen, SHADOW, yes, 240, yes + BUTTON_WIDTH, 251),
              BUTTON_WIDTH * 11);
    EXPECT_EQ(bitmaptest::countNear(screen, TEXT, yes, 240, yes + BUTTON_WIDTH, 251), 4 * 8);
    EXPECT_EQ(bitmaptest::countNear(screen, TEXT, no, 240, no + BUTTON_WIDTH, 251), 8 * 8);
    EXPECT_TRUE(bitmaptest::nearColour(screen.getPixel(yes + 20 - 2, 241), TEXT));
    EXPECT_EQ(screen.getPixel(yes + 20 - 3, 241), BUTTON);
    EXPECT_EQ(screen.getPixel(yes - 1, 245), SKIN);
    EXPECT_EQ(screen.getPixel(yes, 239), SKIN);
}

TEST_F(MessageBoxQueueTest, RemoveByIdAndDropFirst) {
    queue.add(&screen, "a", -1, -1, MB_NOTE, 1);
    queue.add(&screen, "b", -1, -1, MB_NOTE, 2);
    queue.add(&screen, "c", -1, -1, MB_NOTE, 1);
    queue.add(&screen, "d", -1, -1, MB_NOTE, 3);
    EXPECT_EQ(queue.removeById(1), 2);
    ASSERT_EQ(queue.count(), 2);
    EXPECT_EQ((*queue.boxes.at(0))->text, "d"); // the last box fills the first gap
    EXPECT_EQ((*queue.boxes.at(1))->text, "b");
    EXPECT_EQ(queue.removeById(5), 0);
    MessageBox* dropped = queue.dropFirst();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->text, "d");
    delete dropped; // the caller owns it now
    EXPECT_EQ(queue.count(), 1);
    queue.clear();
    EXPECT_EQ(queue.dropFirst(), nullptr);
}

} // namespace
