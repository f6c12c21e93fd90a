// The pre-built glyph forms (runs, pixel list, mask and image) against the keyed copy they
// stand for: the runs of a row, the empty cut-out, the mask's AND and OR, zero sizes, and
// sprites placed or cut partly outside the target or the source.
#include "BitmapTestSupport.h"

#include "graphics/Bitmap.h"
#include "graphics/GlyphSprite.h"
#include "graphics/MaskSprite.h"
#include "graphics/PixelListSprite.h"
#include "graphics/SpanSprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The colours here leave the top byte zero, and A, B and C each fill a different channel, so a
// word in the wrong place shows up in the comparisons below.
constexpr uint32_t KEY = 0xFF00FF;
constexpr uint32_t A = 0x110000, B = 0x002200, C = 0x000033;
constexpr uint32_t PAPER = 0x405060;

struct Kind {
    const char* name;
    std::function<std::unique_ptr<GlyphSprite>()> make;
};
const Kind KINDS[] = {
    {"span", [] { return std::make_unique<SpanSprite>(); }},
    {"pixel list", [] { return std::make_unique<PixelListSprite>(); }},
    {"mask", [] { return std::make_unique<MaskSprite>(); }},
};

// A source whose pixel (x, y) is key where the pattern says so, else a distinct colour.
uint32_t glyphPattern(int x, int y) {
    // The key sits where x + 2y divides by 3, as at (1, 1). Elsewhere the factor 1 + x + 8y is
    // unique only while x stays below 8. For the 7 x 5 source used here it peaks at 39, giving
    // 0x274E75, so no channel carries into the next and no colour equals KEY.
    return (x + 2 * y) % 3 == 0 ? KEY : 0x010203u * static_cast<uint32_t>(1 + x + 8 * y);
}

// What a keyed copy of (sx, sy, w, h) of the source at (dx, dy) gives on a paper target.
std::vector<uint32_t> keyedCopy(const Bitmap& source, int sx, int sy, int w, int h, int dx, int dy, int tw,
                                int th) {
    // The width and height go to the blit as given, so a caller that means "whole source" by zero
    // has to resolve the zero first.
    Bitmap target;
    bitmaptest::fillSolid(target, tw, th, PAPER);
    target.blitKeyedRect(source, sx, sy, w, h, dx, dy, KEY);
    return bitmaptest::snapshot(target);
}

TEST(GlyphSpriteTest, TheBaseFormBuildsAndDrawsNothing) {
    Bitmap source, target;
    bitmaptest::fillSolid(source, 2, 2, A);
    bitmaptest::fillSolid(target, 2, 2, PAPER);
    GlyphSprite base;
    EXPECT_FALSE(base.build(&source, 0, 0, 0, 0));
    base.draw(target, 0, 0, 255);
    EXPECT_EQ(bitmaptest::snapshot(target), std::vector<uint32_t>(4, PAPER));
}

TEST(GlyphSpriteTest, ARowGivesOneRunPerStretchBetweenKeys) {
    Bitmap source;
    // Two stretches of opaque pixels, columns 1 to 2 and column 4, with keys before and between
    // them.
    const uint32_t row[] = {KEY, A, B, KEY, C};
    // Row 0 is all key and adds no run, so the row number stored with each run has to be 1 rather
    // than a default 0.
    bitmaptest::fillWith(source, 5, 2, [&](int x, int y) { return y == 1 ? row[x] : KEY; });
    SpanSprite span;
    ASSERT_TRUE(span.build(&source, 0, 0, 0, 0));
    // The first word is the number of runs. Each run then gives column, row, length and its
    // colours: 1, 1, 2, A, B is the run at column 1 of row 1, and 4, 1, 1, C is the single pixel
    // at column 4.
    EXPECT_EQ(std::vector<uint32_t>(span.words.items, span.words.items + span.words.count),
              (std::vector<uint32_t>{2, 1, 1, 2, A, B, 4, 1, 1, C}));
    PixelListSprite list;
    ASSERT_TRUE(list.build(&source, 0, 0, 0, 0));
    // Positions are column and row pairs, (1, 1), (2, 1) and (4, 1), and colours holds one entry
    // per pair in the same order.
    EXPECT_EQ(std::vector<uint16_t>(list.positions.items, list.positions.items + list.positions.count),
              (std::vector<uint16_t>{1, 1, 2, 1, 4, 1}));
    EXPECT_EQ(std::vector<uint32_t>(list.colours.items, list.colours.items + list.colours.count),
              (std::vector<uint32_t>{A, B, C}));
    EXPECT_EQ(list.positions.growBy, 6);
    EXPECT_EQ(list.colours.growBy, 6);
    // The bounds are inclusive and span the outermost opaque pixels. The key at column 3 lies
    // inside them, so they alone do not say that a pixel is opaque.
    EXPECT_EQ(list.minColumn, 1);
    EXPECT_EQ(list.maxColumn, 4);
    EXPECT_EQ(list.minRow, 1);
    EXPECT_EQ(list.maxRow, 1);
}

TEST(GlyphSpriteTest, AnAllKeyCutOutIsEmptyAndDrawsNothing) {
    Bitmap source;
    bitmaptest::fillSolid(source, 4, 3, KEY);
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        auto sprite = kind.make();
        // A cut-out with no opaque pixel is still a successful build, unlike a missing or empty
        // source, for which build returns false.
        ASSERT_TRUE(sprite->build(&source, 0, 0, 0, 0));
        Bitmap target;
        bitmaptest::fillSolid(target, 6, 5, PAPER);
        sprite->draw(target, 1, 1, 255);
        EXPECT_EQ(bitmaptest::snapshot(target), std::vector<uint32_t>(30, PAPER));
    }
    SpanSprite span;
    ASSERT_TRUE(span.build(&source, 0, 0, 0, 0));
    // Even with no runs the count word is stored, so the list is one word of 0 and not an empty
    // list.
    EXPECT_EQ(std::vector<uint32_t>(span.words.items, span.words.items + span.words.count),
              std::vector<uint32_t>{0});
    PixelListSprite list;
    ASSERT_TRUE(list.build(&source, 0, 0, 0, 0));
    EXPECT_EQ(list.colours.count, 0);
}

TEST(GlyphSpriteTest, MaskAndImageKeepTheDestinationUnderKeyPixels) {
    Bitmap source;
    // Keys fall at (0, 0) and (1, 1); the other pixels are A plus their column.
    bitmaptest::fillWith(source, 3, 2, [](int x, int y) { return x == y ? KEY : A + x; });
    MaskSprite sprite;
    ASSERT_TRUE(sprite.build(&source, 0, 0, 0, 0));
    // The mask is all ones under a key and zero under an opaque pixel. The image is the reverse:
    // zero under a key, the colour elsewhere. Drawing is target AND mask, then OR image, so the
    // zeros in the image matter: a key colour left there would be ORed into the target.
    EXPECT_EQ(bitmaptest::snapshot(sprite.mask), (std::vector<uint32_t>{0xFFFFFF, 0, 0, 0, 0xFFFFFF, 0}));
    EXPECT_EQ(bitmaptest::snapshot(sprite.image), (std::vector<uint32_t>{0, A + 1, A + 2, A, 0, A + 2}));
    Bitmap target;
    // Each target pixel has its own value, so the result shows that a key keeps the pixel beneath
    // it. At (1, 1) that is 0x707070 + 1 + 16 = 0x707081.
    bitmaptest::fillWith(target, 3, 2, [](int x, int y) { return 0x707070u + x + 16 * y; });
    // The last argument is 0 here and 255 in the other tests, yet the mask form still draws its
    // opaque pixels in full.
    sprite.draw(target, 0, 0, 0);
    EXPECT_EQ(bitmaptest::snapshot(target),
              (std::vector<uint32_t>{0x707070, A + 1, A + 2, A, 0x707081, A + 2}));
}

TEST(GlyphSpriteTest, EveryFormDrawsWhatTheKeyedCopyDraws) {
    Bitmap source;
    bitmaptest::fillWith(source, 7, 5, glyphPattern);
    // With the 7 x 5 source, drawing at (-3, -2) leaves source columns 3 to 6 and rows 2 to 4
    // visible; drawing at (6, 5) leaves columns 0 to 3 and rows 0 to 2.
    struct Case {
        const char* what;
        int x, y, w, h; // the cut-out
        int dx, dy;     // where it is drawn on a 10 x 8 target
    } cases[] = {
        {"whole source by zero sizes", 0, 0, 0, 0, 2, 1},
        {"zero width", 1, 1, 0, 2, 1, 1},
        {"zero height", 2, 1, 3, 0, 0, 0},
        {"inner rectangle", 1, 1, 4, 3, 3, 3},
        {"half outside to the left and top", 0, 0, 0, 0, -3, -2},
        {"half outside to the right and bottom", 0, 0, 0, 0, 6, 5},
        {"far outside", 0, 0, 0, 0, 40, -30},
        {"rectangle past the source", 4, 3, 6, 6, 1, 1},
        {"rectangle before the source", -2, -1, 4, 4, 1, 1},
    };
    for (const Kind& kind : KINDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.name << ": " << c.what);
            auto sprite = kind.make();
            ASSERT_TRUE(sprite->build(&source, c.x, c.y, c.w, c.h));
            Bitmap target;
            bitmaptest::fillSolid(target, 10, 8, PAPER);
            sprite->draw(target, c.dx, c.dy, 255);
            // A zero size means the full source size, not what remains after x or y. The "zero
            // width" case starts at column 1 and asks for 7 columns, one past the source, so it
            // also tests clipping at the source edge.
            const int w = c.w == 0 ? source.width : c.w;
            const int h = c.h == 0 ? source.height : c.h;
            EXPECT_EQ(bitmaptest::snapshot(target), keyedCopy(source, c.x, c.y, w, h, c.dx, c.dy, 10, 8));
        }
    }
}

TEST(GlyphSpriteTest, RunsAndPixelsStayInsideTheTargetsClip) {
    Bitmap source;
    bitmaptest::fillSolid(source, 6, 6, A);
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        auto sprite = kind.make();
        ASSERT_TRUE(sprite->build(&source, 0, 0, 0, 0));
        Bitmap target;
        bitmaptest::fillSolid(target, 8, 8, PAPER);
        // The right and bottom of the clip are exclusive: this leaves the 3 x 3 block from (2, 2)
        // to (4, 4), while the sprite covers 0 to 5 both ways and would spill over each side.
        target.setClip(2, 2, 5, 5);
        sprite->draw(target, 0, 0, 255);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
                // The clip is opened to the whole target before reading, so the check does not
                // depend on how getPixel treats pixels outside a clip.
                target.setClip(0, 0, 8, 8);
                ASSERT_EQ(target.getPixel(x, y), inside ? A : PAPER) << x << ", " << y;
            }
    }
}

TEST(GlyphSpriteTest, AMissingOrEmptySourceBuildsNothing) {
    // No create or fill is called on this bitmap, so it stands for a source that exists but has no
    // pixels.
    Bitmap empty;
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        auto sprite = kind.make();
        EXPECT_FALSE(sprite->build(nullptr, 0, 0, 0, 0));
        EXPECT_FALSE(sprite->build(&empty, 0, 0, 0, 0));
    }
}

} // namespace
