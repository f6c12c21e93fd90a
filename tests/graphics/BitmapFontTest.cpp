// BitmapFont: the glyph table from the marker row, measuring, the four draw modes into a
// Bitmap, alignment, the bounded printf forms and the word wrap, with small synthetic fonts.
#include "graphics/BitmapFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t CYAN = 0x00FFFF;
constexpr uint32_t MAGENTA = 0xFF00FF;

// A font image from a marker row (one character per pixel: 'c' cyan, anything else black)
// and a height; the glyph rows are left black.
void setMarkerRow(BitmapFont& font, const std::string& row, int height = 2) {
    ASSERT_TRUE(font.image.create(static_cast<int>(row.size()), height));
    font.image.fill(0);
    for (size_t x = 0; x < row.size(); ++x) {
        font.image.pixels[x] = row[x] == 'c' ? CYAN : 0;
    }
}

struct Glyph {
    int x;
    int width;
};

std::vector<Glyph> glyphTable(const BitmapFont& font) {
    std::vector<Glyph> glyphs;
    for (int i = 0; i < font.glyphX.count; ++i) {
        glyphs.push_back({*font.glyphX.at(i), *font.glyphWidths.at(i)});
    }
    return glyphs;
}

bool operator==(const Glyph& a, const Glyph& b) {
    return a.x == b.x && a.width == b.width;
}

// 224 glyphs, all 3 pixels wide except the space (4 wide), cells 7 rows high. Every glyph
// pixel of a character other than the space is `ink`; the rest of its cell is `paper`.
void makeSyntheticFont(BitmapFont& font, uint32_t ink, uint32_t paper) {
    constexpr int cellHeight = 7;
    std::vector<int> widths(224, 3);
    widths[0] = 4;
    int width = 0;
    for (int w : widths) {
        width += w + 1;
    }
    --width; // the image ends right after the last run
    ASSERT_TRUE(font.image.create(width, cellHeight + 1));
    font.image.fill(0);
    int x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        for (int c = 0; c < widths[i]; ++c) {
            font.image.pixels[x + c] = CYAN;
            for (int y = 1; y <= cellHeight; ++y) {
                font.image.pixels[y * width + x + c] = i == 0 ? paper : ink;
            }
        }
        x += widths[i] + 1;
    }
    ASSERT_TRUE(font.buildGlyphTable());
    ASSERT_EQ(font.glyphWidths.count, 224);
}

class BitmapFontDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.create(64, 16));
        screen.fill(BACKGROUND);
    }
    uint32_t at(int x, int y) const { return screen.getPixel(x, y); }
    int countColour(uint32_t colour) const {
        int n = 0;
        for (int i = 0; i < screen.width * screen.height; ++i) {
            n += screen.pixels[i] == colour ? 1 : 0;
        }
        return n;
    }

    static constexpr uint32_t BACKGROUND = 0x203040;
    Bitmap screen;
    BitmapFont font;
};

} // namespace

TEST(BitmapFontTableTest, MarkerRowGivesGlyphRuns) {
    const struct {
        std::string row;
        std::vector<Glyph> glyphs;
    } cases[] = {
        {"cccbbc", {{0, 3}, {5, 1}}},
        {"cccbbcb", {{0, 3}, {5, 1}, {7, 0}}},
        {"bbbb", {{4, 0}}},
        {"c", {{0, 1}}},
        {"bcbcb", {{1, 1}, {3, 1}, {5, 0}}},
        {std::string(300, 'c'), {{0, 300 % 256}}},
    };
    for (const auto& c : cases) {
        BitmapFont font;
        setMarkerRow(font, c.row);
        ASSERT_TRUE(font.buildGlyphTable()) << c.row;
        EXPECT_EQ(glyphTable(font), c.glyphs) << c.row;
        // Building again describes the same image again.
        ASSERT_TRUE(font.buildGlyphTable());
        EXPECT_EQ(glyphTable(font), c.glyphs) << c.row;
    }
}

TEST(BitmapFontTableTest, EmptyImageFailsAndEverythingIsZero) {
    BitmapFont font;
    EXPECT_FALSE(font.buildGlyphTable());
    Bitmap screen;
    ASSERT_TRUE(screen.create(8, 8));
    EXPECT_EQ(font.textWidth("abc"), 0);
    EXPECT_EQ(font.charAdvance('a'), 0);
    EXPECT_EQ(font.drawTextTo(&screen, 0, 0, 0, "abc"), 0);
    EXPECT_EQ(font.printfTo(&screen, 0, 0, 0, "%d", 5), 0);
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, -1, -1, 0, "abc"), 0);
    EXPECT_EQ(font.printfWrapped(0, 0, -1, -1, "x"), 0);
    EXPECT_EQ(font.averageCharWidth(), 0);
}

TEST_F(BitmapFontDrawTest, MeasuresAdvancesSpacingAndControlCharacters) {
    makeSyntheticFont(font, 0xFFFFFF, 0);
    font.setSpacing(1);
    EXPECT_EQ(font.textWidth("  "), 10);
    EXPECT_EQ(font.textWidth("ab"), 8);
    EXPECT_EQ(font.textWidth(""), 0);
    EXPECT_EQ(font.textWidth(nullptr), 0);
    EXPECT_EQ(font.textWidth("\t\r\n\x01"), 0);
    EXPECT_EQ(font.charAdvance('\xFF'), 4);
    EXPECT_EQ(font.firstWordWidth("ab cd"), 8);
    EXPECT_EQ(font.lineHeight(), 7);
    EXPECT_EQ(font.setLineGap(-2), -2);
    EXPECT_EQ(font.lineHeight(), 5);
    EXPECT_EQ(font.averageCharWidth(), font.image.width / 224);

    // Control characters draw nothing and leave the pen in place.
    font.style.drawMode = TEXT_OPAQUE;
    EXPECT_EQ(font.drawTextTo(&screen, 0, 0, 0, "\t\t"), 0);
    EXPECT_EQ(countColour(BACKGROUND), screen.width * screen.height);
    EXPECT_EQ(font.drawTextTo(&screen, 0, 0, 0, "a\tb"), 8);
    EXPECT_EQ(at(2, 0), 0xFFFFFFu);
    EXPECT_EQ(at(3, 0), BACKGROUND); // the spacing gap, not filled without a shadow
    EXPECT_EQ(at(4, 0), 0xFFFFFFu);  // "b" right after it
    EXPECT_EQ(at(7, 0), BACKGROUND);
}

TEST_F(BitmapFontDrawTest, AlignmentMovesTheStart) {
    makeSyntheticFont(font, 0xFFFFFF, 0);
    font.style.drawMode = TEXT_KEYED;
    font.setSpacing(1);
    const char* text = "a"; // 4 wide with spacing
    struct {
        int flags;
        int firstInk;
    } cases[] = {{0, 20}, {TEXT_CENTRE, 18}, {TEXT_RIGHT, 16}, {TEXT_CENTRE | TEXT_RIGHT, 14}};
    for (const auto& c : cases) {
        screen.fill(BACKGROUND);
        EXPECT_EQ(font.drawTextTo(&screen, 20, 0, c.flags, text), 4);
        int first = -1;
        for (int x = 0; x < screen.width && first < 0; ++x) {
            first = at(x, 0) == 0xFFFFFFu ? x : -1;
        }
        EXPECT_EQ(first, c.firstInk) << c.flags;
    }
    // A text 7 wide centred starts 3 pixels left of x (width / 2 truncated).
    BitmapFont seven;
    setMarkerRow(seven, "cccccccbc", 3); // glyph 0 is 7 wide: a text of one space
    ASSERT_TRUE(seven.buildGlyphTable());
    seven.style.drawMode = TEXT_OPAQUE;
    seven.image.pixels[seven.image.width * 1] = 0x123456; // column 0 of the space's cell
    screen.fill(BACKGROUND);
    EXPECT_EQ(seven.drawTextTo(&screen, 20, 0, TEXT_CENTRE, " "), 7);
    EXPECT_EQ(at(17, 0), 0x123456u);
    EXPECT_EQ(at(16, 0), BACKGROUND);
    // Measuring draws nothing.
    screen.fill(BACKGROUND);
    EXPECT_EQ(font.drawTextTo(&screen, 0, 0, TEXT_MEASURE, "abc"), 12);
    EXPECT_EQ(countColour(BACKGROUND), screen.width * screen.height);
}

TEST_F(BitmapFontDrawTest, KeyedModeLeavesTheKeyColourOut) {
    makeSyntheticFont(font, 0x00FF00, MAGENTA);
    font.image.pixels[font.image.width * 2 + *font.glyphX.at(1)] = MAGENTA; // a hole in "!"
    font.style.drawMode = TEXT_KEYED;
    EXPECT_EQ(font.drawTextTo(&screen, 0, 0, 0, " !"), 7);
    EXPECT_EQ(at(0, 0), BACKGROUND); // the space's cell is all key
    EXPECT_EQ(at(4, 0), 0x00FF00u);
    EXPECT_EQ(at(4, 1), BACKGROUND); // the hole
    EXPECT_EQ(at(6, 6), 0x00FF00u);
}

TEST_F(BitmapFontDrawTest, SilhouetteDrawsShadowThenTextByBlueCoverage) {
    // Coverage 255 in the blue channel; red and green are ignored. Weight 255 blends to
    // 254/255 of the colour over black (the blits' rule has no exact-copy case).
    makeSyntheticFont(font, 0x1234FF, 0);
    screen.fill(0);
    font.style.drawMode = TEXT_SILHOUETTE;
    font.style.textColour = 0xFFFF00;
    font.style.shadow = 1;
    font.style.shadowDx = 2;
    font.style.shadowDy = 1;
    font.style.shadowColour = 0x000080;
    font.drawTextTo(&screen, 10, 2, 0, "!");
    EXPECT_EQ(at(10, 2), 0xFEFE00u);
    EXPECT_EQ(at(11, 8), 0xFEFE00u);
    EXPECT_EQ(at(13, 3), 0x00007Fu); // shadow beside the text
    EXPECT_EQ(at(12, 9), 0x00007Fu); // shadow below the last row
    EXPECT_EQ(at(9, 2), 0u);
    // Without the shadow flag only the text.
    screen.fill(0);
    font.style.shadow = 0;
    font.drawTextTo(&screen, 10, 2, 0, "!");
    EXPECT_EQ(countColour(0x00007F), 0);
    EXPECT_EQ(countColour(0xFEFE00), 3 * 7);
}

TEST_F(BitmapFontDrawTest, TexturedNeedsATextureOfTheImageSize) {
    makeSyntheticFont(font, 0x0000FF, 0);
    screen.fill(0);
    Bitmap texture;
    ASSERT_TRUE(texture.create(font.image.width, font.image.height));
    texture.fill(0xAA5500);
    font.style.drawMode = TEXT_TEXTURED;
    font.style.texture = &texture;
    font.style.shadow = 1;
    font.style.shadowColour = 0x808080;
    font.drawTextTo(&screen, 0, 0, 0, "!");
    EXPECT_EQ(at(0, 0), 0xA95400u);
    EXPECT_EQ(at(3, 1), 0x7F7F7Fu);
    // Another size: only the shadow.
    Bitmap small;
    ASSERT_TRUE(small.create(4, 4));
    small.fill(0xAA5500);
    font.style.texture = &small;
    screen.fill(0);
    font.drawTextTo(&screen, 0, 0, 0, "!");
    EXPECT_EQ(countColour(0xA95400), 0);
    EXPECT_EQ(at(1, 1), 0x7F7F7Fu);
    EXPECT_EQ(at(0, 0), 0u);
}

TEST_F(BitmapFontDrawTest, OpaqueCopiesCellsAndFillsTheSpacingGapWithTheShadow) {
    makeSyntheticFont(font, 0xFFFFFF, 0);
    font.style.drawMode = TEXT_OPAQUE;
    font.style.shadow = 1;
    font.style.shadowColour = 0x550000;
    font.setSpacing(2);
    EXPECT_EQ(font.drawTextTo(&screen, 0, 0, 0, " !"), 11);
    EXPECT_EQ(at(0, 0), 0u);        // the space's black cell is copied
    EXPECT_EQ(at(4, 3), 0x550000u); // the gap after the space
    EXPECT_EQ(at(5, 6), 0x550000u);
    EXPECT_EQ(at(5, 7), BACKGROUND); // the gap is one cell high
    EXPECT_EQ(at(6, 0), 0xFFFFFFu);
    EXPECT_EQ(at(9, 0), 0x550000u);
    // Spacing 0: nothing beside the glyphs.
    screen.fill(BACKGROUND);
    font.setSpacing(0);
    font.drawTextTo(&screen, 0, 0, 0, "!");
    EXPECT_EQ(countColour(0x550000), 0);
    EXPECT_EQ(at(3, 0), BACKGROUND);
}

TEST_F(BitmapFontDrawTest, UnknownModeDrawsNothingButAdvances) {
    makeSyntheticFont(font, 0xFFFFFF, 0);
    font.style.drawMode = 7;
    EXPECT_EQ(font.drawTextTo(&screen, 0, 0, 0, "ab"), 6);
    EXPECT_EQ(countColour(BACKGROUND), screen.width * screen.height);
}

TEST_F(BitmapFontDrawTest, PrintfFormsAreBounded) {
    makeSyntheticFont(font, 0xFFFFFF, 0);
    font.setTarget(&screen);
    font.setSpacing(1);
    EXPECT_EQ(font.printf(0, 0, TEXT_MEASURE, "%d-%s", 42, "ab"), 5 * 4);
    const std::string longText(5000, 'x');
    EXPECT_EQ(font.printf(0, 0, TEXT_MEASURE, "%s", longText.c_str()), 1023 * 4);
    EXPECT_EQ(font.printfTo(&screen, 0, 0, TEXT_MEASURE, "%s", longText.c_str()), 1023 * 4);
    int widest = 0;
    // The wrapped form allows strlen(format) + 1023 characters.
    EXPECT_EQ(font.printfWrappedTo(&screen, 0, 0, -1, -1, TEXT_MEASURE, "%s", longText.c_str()), 1);
    const char* stop = nullptr;
    std::string formatted(1025, 'x');
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, -1, -1, TEXT_MEASURE, formatted.c_str(), &stop, &widest), 1);
    EXPECT_EQ(widest, 1025 * 4);
    EXPECT_EQ(font.printfWrappedTo(&screen, 0, 0, -1, -1, 0, nullptr), 0);
    // Formatted text is never read as a format a second time.
    EXPECT_EQ(font.printfWrapped(0, 0, -1, -1, "%s", "100%n%s"), 1);
    EXPECT_EQ(font.wrappedHeight("50%n%s%s", -1), font.lineHeight());
}

TEST_F(BitmapFontDrawTest, WrapsAtTheWidthAndAtParagraphs) {
    makeSyntheticFont(font, 0xFFFFFF, 0);
    font.setSpacing(1); // letters advance 4, the space 5
    const int lh = font.lineHeight();
    const char* stop = nullptr;
    int widest = -1;

    // A word wider than the width: an empty line, then the word unbroken.
    const std::string wide(15, 'w'); // 60 pixels
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, 50, -1, TEXT_MEASURE, wide.c_str(), &stop, &widest), 2);
    EXPECT_EQ(widest, 60);
    EXPECT_EQ(stop, wide.c_str() + 15);

    // Two spaces advance one space; the stop counts both.
    const char* ab = "a  b";
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, -1, -1, TEXT_MEASURE, ab, &stop, &widest), 1);
    EXPECT_EQ(widest, 4 + 5 + 4);
    EXPECT_EQ(stop, ab + 4);

    // Wrapping at the width: "aa aa aa" is 8 + 5 + 8 + 5 + 8; 30 pixels hold two words.
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, 30, -1, TEXT_MEASURE, "aa aa aa", &stop, &widest), 2);
    EXPECT_EQ(widest, 21);

    // Paragraphs: a "\r\n" at the very end opens no empty paragraph.
    const char* two = "one\r\ntwo\r\n";
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, -1, -1, TEXT_MEASURE, two, &stop), 2);
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, -1, -1, TEXT_MEASURE, "one\r\n\r\ntwo"), 3);
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, -1, -1, TEXT_MEASURE, ""), 0);
    // Two line heights of room: only the first paragraph, the stop at the second.
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, -1, 2 * lh, TEXT_MEASURE, two, &stop), 1);
    EXPECT_EQ(stop, two + 5);
    // Stopping inside a paragraph counts the line that did not fit.
    const char* five = "aa aa aa aa aa";
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, 30, 2 * lh, TEXT_MEASURE, five, &stop), 2);
    EXPECT_EQ(stop, five + 6);
    // A trailing space is consumed too, so the stop lands on the next paragraph.
    const char* trailing = "ab \r\ncd";
    EXPECT_EQ(font.drawWrapped(&screen, 0, 0, -1, 2 * lh, TEXT_MEASURE, trailing, &stop), 1);
    EXPECT_EQ(stop, trailing + 5);
}

TEST_F(BitmapFontDrawTest, WrappedLinesStartAtXWhateverTheAlignment) {
    makeSyntheticFont(font, 0xFFFFFF, 0);
    font.style.drawMode = TEXT_OPAQUE;
    font.setSpacing(1);
    ASSERT_TRUE(screen.create(64, 32));
    screen.fill(BACKGROUND);
    // "aa aa aa aa" is 47 wide: centred at 20 the first line starts at -3; wrapped lines
    // start at x = 20 of the 10-pixel box.
    EXPECT_EQ(font.drawWrapped(&screen, 20, 0, 10, -1, TEXT_CENTRE, "aa aa aa aa"), 3);
    EXPECT_EQ(at(1, 0), 0xFFFFFFu);
    EXPECT_EQ(at(0, 0), BACKGROUND);
    EXPECT_EQ(at(20, font.lineHeight()), 0xFFFFFFu);
    EXPECT_EQ(at(19, font.lineHeight()), BACKGROUND);
    EXPECT_EQ(at(20, 2 * font.lineHeight()), 0xFFFFFFu);
}
