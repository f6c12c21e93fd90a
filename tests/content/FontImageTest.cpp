// The font images made by fontgen: exactly one marker run per character code 32..255, the
// same bytes on every run, the looks their draw modes need, line heights that fit the
// screens, and English texts drawn with them into a Bitmap.
#include "frontend/state/LanguageTable.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"
#include "graphics/BmpCodec.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

// Runs fontgen once for the whole suite, decodes its four BMP files into a shared array of
// BitmapFont and checks the result. SetUpTestSuite does the run, the loading and the settings of
// each font, so the tests read fonts already in their final state and should leave them unchanged.
// The position in this list is the font number used throughout: file name, font and style at one
// index belong together. The tests go from glyph tables and raw pixels to line heights, text
// widths and a page drawn into a Bitmap.
const char* const FONT_FILES[4] = {"BreakawayCapsSSK 24.bmp", "Trebuchet MS 14 bold outlined.bmp",
                                   "Arial Black 34 bold outlined.bmp", "Trebuchet MS 12 bold.bmp"};

const std::string ENGLISH_PATH = std::string(QUIB_FIXTURES_DIR) + "/../../../content/languages/English.txt";

// Gives -1 when the command did not exit normally, for instance when a signal ended it, which no
// real exit status of 0 to 255 can be mistaken for. The single quotes keep a path with spaces in
// one argument.
int runFontgen(const std::filesystem::path& out) {
    const std::string command = std::string("'") + QUIB_BIN_DIR + "/fontgen' '" + out.string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// False when the BMP does not decode or the glyph table cannot be built. The table comes from the
// image, so attach has to run before buildGlyphTable.
bool loadFontImage(const std::filesystem::path& path, BitmapFont& font) {
    const std::string bytes = testsupport::readFileBytes(path);
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    if (decodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &pixels, &width, &height) !=
        S_OK) {
        return false;
    }
    font.image.attach(pixels, width, height);
    return font.buildGlyphTable();
}

// The four fonts, set up as the game sets them up at start.
class FontImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        stage = std::make_unique<testsupport::TempDir>();
        // A failed ASSERT leaves this method at once, so the settings below are not applied to
        // fonts that did not load.
        ASSERT_EQ(runFontgen(stage->path()), 0);
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(loadFontImage(stage->path() / "fonts" / FONT_FILES[i], fonts[i])) << FONT_FILES[i];
            fonts[i].setSpacing(1);
        }
        // Font 1 is given no style here and keeps the one BitmapFont starts with.
        fonts[0].style = {TEXT_SILHOUETTE, 1, 2, 2, 0, 0xFFFFFF, nullptr};
        fonts[3].style = {TEXT_SILHOUETTE, 1, 1, 1, 0, 0xFFFFFF, nullptr};
        fonts[2].style = {TEXT_OPAQUE, 1, 1, 1, 0, 0xFFFFFF, nullptr};
        // Replaces the spacing of 1 set in the loop, so it must stay after it; the other three
        // fonts keep 1.
        fonts[0].setSpacing(3);
        fonts[0].setLineGap(3);
        fonts[1].setLineGap(-3);
        fonts[3].setLineGap(-2);
        ASSERT_EQ(english.load(ENGLISH_PATH.c_str()), S_OK);
    }
    // The fonts are static and outlive the suite, so their images and tables are emptied here by
    // hand.
    static void TearDownTestSuite() {
        for (BitmapFont& font : fonts) {
            font.image.release();
            font.glyphX.clear();
            font.glyphWidths.clear();
        }
        stage.reset();
    }

    static std::unique_ptr<testsupport::TempDir> stage;
    static BitmapFont fonts[4];
    static LanguageTable english;
};

std::unique_ptr<testsupport::TempDir> FontImageTest::stage;
BitmapFont FontImageTest::fonts[4];
LanguageTable FontImageTest::english;

} // namespace

TEST_F(FontImageTest, EveryImageHoldsExactly224Glyphs) {
    for (int i = 0; i < 4; ++i) {
        const BitmapFont& font = fonts[i];
        // Codes 32 to 255 make 255 - 32 + 1 = 224 glyphs, and glyph g stands for code g + 32, so
        // 'W' (87) is glyph 55. This is an ASSERT because the lines below index up to glyph 223.
        ASSERT_EQ(font.glyphWidths.count, 224) << FONT_FILES[i];
        for (int g = 0; g < 224; ++g) {
            EXPECT_GE(*font.glyphWidths.at(g), 1) << FONT_FILES[i] << " glyph " << g;
        }
        // The image ends right after the last run.
        EXPECT_EQ(*font.glyphX.at(223) + *font.glyphWidths.at(223), font.image.width) << FONT_FILES[i];
        // Undefined codes and DEL are narrow blanks; letters are wider.
        EXPECT_LT(*font.glyphWidths.at(0x81 - 32), *font.glyphWidths.at('W' - 32)) << FONT_FILES[i];
    }
}

TEST_F(FontImageTest, TwoRunsGiveTheSameBytes) {
    testsupport::TempDir again;
    ASSERT_EQ(runFontgen(again.path()), 0);
    for (const char* name : FONT_FILES) {
        const std::string first = testsupport::readFileBytes(stage->path() / "fonts" / name);
        // Two empty results would also compare equal, so the first run's file must hold something.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, testsupport::readFileBytes(again.path() / "fonts" / name)) << name;
    }
}

TEST_F(FontImageTest, CellsHaveTheLookTheirDrawModeNeeds) {
    for (int i = 0; i < 4; ++i) {
        const Bitmap& image = fonts[i].image;
        int keyed = 0;
        int black = 0;
        int grey = 0;
        int inked = 0;
        // Row 0 is left out, and the cell total below uses height - 1 to match.
        for (int y = 1; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint32_t p = image.getPixel(x, y);
                keyed += p == BitmapFont::KEY_COLOUR ? 1 : 0;
                black += p == 0 ? 1 : 0;
                const uint32_t b = p & 0xFF;
                // Grey means equal red, green and blue with a zero top byte: 0x808080 is rebuilt
                // from b = 0x80 and matches, 0x808180 does not. Black counts as grey too, so the
                // counters overlap and do not add up to the total.
                grey += p == ((b << 16) | (b << 8) | b) ? 1 : 0;
                inked += p != 0 && p != BitmapFont::KEY_COLOUR ? 1 : 0;
            }
        }
        const int cells = image.width * (image.height - 1);
        EXPECT_GT(inked, cells / 20) << FONT_FILES[i];
        // Fonts 0 and 3, the silhouettes, must be grey in every cell. Font 1 needs a background of
        // the key colour and no pure black, while the opaque font 2 needs a black background and
        // no key colour at all.
        if (i == 0 || i == 3) {
            EXPECT_EQ(grey, cells) << FONT_FILES[i] << ": coverage is grey, read from the blue channel";
        } else if (i == 1) {
            EXPECT_EQ(black, 0) << FONT_FILES[i];
            EXPECT_GT(keyed, cells / 2) << FONT_FILES[i];
        } else {
            EXPECT_EQ(keyed, 0) << FONT_FILES[i];
            EXPECT_GT(black, cells / 2) << FONT_FILES[i];
        }
    }
}

TEST_F(FontImageTest, LineHeightsFitTheScreens) {
    EXPECT_LE(fonts[0].lineHeight(), 26); // eight menu rows above the tooltip line
    EXPECT_GE(fonts[1].lineHeight(), 16);
    EXPECT_LE(fonts[1].lineHeight(), 20);
    EXPECT_GE(fonts[3].lineHeight(), 11);
    EXPECT_LT(fonts[3].lineHeight(), fonts[1].lineHeight());
    // The limits hang together: with font 1 at 18, font 3 must lie between 11 and 17 and font 2 at
    // 37 or more.
    EXPECT_GT(fonts[2].lineHeight(), fonts[1].lineHeight() * 2);
}

TEST_F(FontImageTest, EnglishTextsFitWhereTheyAreDrawn) {
    // Bonus texts explode from a bitmap 514 pixels wide, in font 2.
    for (int n : {324, 326, 337, 341, 342, 343, 344, 345, 346, 347, 348, 349,
                  350, 351, 352, 353, 358, 359, 414, 425, 426, 427, 428, 429}) {
        EXPECT_LE(fonts[2].textWidth(english.text(n).cStr()), 514) << n << " " << english.text(n).cStr();
    }
    // Tooltips and the title-screen lines are one line of font 1 across the screen.
    for (int n : {27,  29,  31,  33,  34,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  49,  51,
                  53,  55,  57,  59,  61,  63,  65,  67,  69,  72,  74,  76,  78,  80,  82,  86,  87,
                  88,  90,  92,  96,  98,  100, 102, 104, 106, 108, 116, 118, 120, 122, 124, 125, 127,
                  129, 131, 133, 135, 137, 139, 143, 145, 151, 160, 162, 333, 513, 515, 572}) {
        EXPECT_LE(fonts[1].textWidth(english.text(n).cStr()), 620) << n << " " << english.text(n).cStr();
    }
    // Button captions in font 3: medium buttons are 48 pixels wide, large ones 140, the
    // message-box buttons 80.
    for (int n : {172, 173, 174, 175}) {
        // The limits stay a little inside the buttons: 44 of 48 here, then 130 of 140 and 70 of
        // 80.
        EXPECT_LE(fonts[3].textWidth(english.text(n).cStr()), 44) << n << " " << english.text(n).cStr();
    }
    for (int n : {58, 89, 149, 154, 155, 177, 178, 179, 224, 225, 565}) {
        EXPECT_LE(fonts[3].textWidth(english.text(n).cStr()), 130) << n << " " << english.text(n).cStr();
    }
    for (int n : {500, 501, 502}) {
        EXPECT_LE(fonts[3].textWidth(english.text(n).cStr()), 70) << n << " " << english.text(n).cStr();
    }
    // Menu captions in font 0 between x 100 and 540, leaving room for a value.
    for (int n : {14,  16,  20,  26,  28,  30,  32,  48,  50,  52,  54,  56,  58,  60,  62,  64,  66,
                  68,  73,  75,  77,  79,  81,  85,  89,  91,  95,  97,  99,  101, 103, 105, 107, 115,
                  117, 119, 121, 123, 126, 128, 130, 132, 134, 136, 138, 142, 144, 512, 514, 571}) {
        // The column is 540 - 100 = 440 pixels wide, so a caption of 340 leaves 100 for the value.
        EXPECT_LE(fonts[0].textWidth(english.text(n).cStr()), 340) << n << " " << english.text(n).cStr();
    }
}

TEST_F(FontImageTest, DrawsTheInformationPageIntoABitmap) {
    Bitmap screen;
    ASSERT_TRUE(screen.create(640, 480));
    screen.fill(0x102040);
    const int x0 = 40;
    fonts[0].drawTextTo(&screen, x0, 30, 0, english.text(237).cStr());
    const int y = 60 + fonts[1].lineHeight() / 2 + fonts[1].lineHeight();
    // Kept as a pointer because stop is later compared with the end of this same text.
    const char* body = english.text(238).cStr();
    const char* stop = nullptr;
    int widest = 0;
    const int lines =
        fonts[1].drawWrapped(&screen, x0, y, 640 - 2 * x0, 480 - 2 * x0, 0, body, &stop, &widest);
    EXPECT_GE(lines, 8);
    EXPECT_EQ(stop, body + std::strlen(body)) << "the whole page fits its box";
    EXPECT_LE(widest, 640 - x0);
    EXPECT_GT(widest, 640 / 2);
    fonts[3].drawTextTo(&screen, 320, 440, TEXT_CENTRE, english.text(333).cStr());
    fonts[2].drawTextTo(&screen, 320, 380, TEXT_CENTRE, english.text(326).cStr());

    int changed = 0;
    for (int i = 0; i < 640 * 480; ++i) {
        // A pixel counts as drawn when it differs from the fill colour; more than 5000 of the
        // 307200 must.
        changed += screen.pixels[i] != 0x102040 ? 1 : 0;
    }
    EXPECT_GT(changed, 5000);
    EXPECT_EQ(screen.getPixel(5, 5), 0x102040u);
    // Kept for a look when asked: QUIB_SAMPLE_DIR=<folder>.
    if (const char* sampleDir = std::getenv("QUIB_SAMPLE_DIR")) {
        EXPECT_TRUE(writeBmp((std::string(sampleDir) + "/information page.bmp").c_str(), &screen));
    }
}
