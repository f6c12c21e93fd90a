// The space-gas clouds: the tint of a cloud image by its green channel, the size figures and
// the raised top bound, and the drawing: largest visible clouds first, opaque where a cloud
// meets no cloud drawn before it (touching counts as meeting), added where it does, clipped
// to the second rectangle.
#include "graphics/GasParticleSystem.h"

#include "BitmapTestSupport.h"
#include "graphics/Bitmap.h"
#include "graphics/ColourConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using bitmaptest::fillSolid;
using bitmaptest::fillWith;

namespace {

void expectHsl(uint32_t colour, float hue, float saturation, float lightness) {
    float h = 0, s = 0, l = 0;
    rgbToHsl(static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
             static_cast<int>(colour & 0xFF), h, s, l);
    EXPECT_NEAR(h, hue, 3.0f) << std::hex << colour;
    EXPECT_NEAR(s, saturation, 0.03f) << std::hex << colour;
    EXPECT_NEAR(l, lightness, 0.01f) << std::hex << colour;
}

} // namespace

TEST(GasParticleSystem, TintMapsEachPixelByItsGreenChannel) {
    // Greys, black, white, and two colours whose green is 64 and 0.
    const std::vector<uint32_t> source = {0x404040, 0x808080, 0xC0C0C0, 0x000000,
                                          0xFFFFFF, 0xFF40FF, 0xFF00FF};
    Bitmap image;
    fillWith(image, static_cast<int>(source.size()), 1, [&](int x, int) { return source[x]; });
    GasParticleSystem gas;
    gas.tintGasImage(image, 200.0f, 0.5f);

    expectHsl(image.pixels[0], 200.0f, 0.5f, 64 / 255.0f);
    expectHsl(image.pixels[1], 200.0f, 0.5f, 128 / 255.0f);
    expectHsl(image.pixels[2], 200.0f, 0.5f, 192 / 255.0f);
    EXPECT_EQ(image.pixels[3], 0u);
    EXPECT_EQ(image.pixels[4], 0xFFFFFFu);
    // Only the green channel counts: red and blue at full make no difference.
    EXPECT_EQ(image.pixels[5], image.pixels[0]);
    EXPECT_EQ(image.pixels[6], 0u);
}

TEST(GasParticleSystem, ImagesRaiseTheTopByTheTallestAndSetTheAreas) {
    GasParticleSystem gas;
    gas.top = 82;
    struct Step {
        int w, h;
        int top, tallest, largest, smallest;
    };
    // The first image sets both areas; a shorter one leaves the top alone.
    const Step steps[] = {{10, 20, 62, 20, 200, 200},
                          {30, 5, 62, 20, 200, 150},
                          {4, 50, 32, 50, 200, 150},
                          {20, 30, 32, 50, 600, 150}};
    std::vector<Bitmap> images(std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        fillSolid(images[i], s.w, s.h, 0x808080);
        gas.tintGasImage(images[i], 0, 0.5f);
        EXPECT_EQ(gas.top, s.top);
        EXPECT_EQ(gas.tallestHeight, s.tallest);
        EXPECT_EQ(gas.largestArea, s.largest);
        EXPECT_EQ(gas.smallestArea, s.smallest);
        ASSERT_EQ(gas.images.count, static_cast<int>(i) + 1);
        EXPECT_EQ(*gas.images.at(static_cast<int>(i)), &images[i]);
    }

    gas.add(100, 100, 0, 2, 0, 10, 0);
    gas.particles.at(0)->userWord = 2;
    EXPECT_EQ(gas.cloudImage(*gas.particles.at(0)), &images[2]);
    gas.particles.at(0)->userWord = 4;
    EXPECT_EQ(gas.cloudImage(*gas.particles.at(0)), nullptr);

    gas.clearClouds();
    EXPECT_EQ(gas.particles.count, 0);
    EXPECT_EQ(gas.images.count, 0);
    EXPECT_EQ(gas.tallestHeight, 0);
    EXPECT_EQ(gas.largestArea, 0);
    EXPECT_EQ(gas.smallestArea, 0);
}

namespace {

constexpr uint32_t BACKGROUND = 0x404040;
constexpr uint32_t BIG_COLOUR = 0x102030;   // 10 x 8
constexpr uint32_t SMALL_COLOUR = 0x010203; // 6 x 4
// The clip rectangle inside a 40 x 30 target.
constexpr int CLIP_LEFT = 5, CLIP_TOP = 5, CLIP_RIGHT = 35, CLIP_BOTTOM = 25;

enum Shown { NOT_SHOWN, OPAQUE, ADDED };

struct Cloud {
    int left, top; // the image's top-left corner
    bool big;
};

class GasDrawing : public ::testing::Test {
protected:
    GasDrawing() {
        fillSolid(big, 10, 8, BIG_COLOUR);
        fillSolid(small, 6, 4, SMALL_COLOUR);
        gas.images.append(&big);
        gas.images.append(&small);
        gas.clipLeft = CLIP_LEFT;
        gas.clipTop = CLIP_TOP;
        gas.clipRight = CLIP_RIGHT;
        gas.clipBottom = CLIP_BOTTOM;
        fillSolid(target, 40, 30, BACKGROUND);
    }

    void place(const std::vector<Cloud>& clouds) {
        for (const Cloud& c : clouds) {
            const Bitmap& image = c.big ? big : small;
            // A cloud's x is the centre of its image, its y the image's top row.
            gas.add(static_cast<float>(c.left + image.width / 2) + 0.5f, static_cast<float>(c.top) + 0.5f, 0,
                    2, 0, 100, 0);
            gas.particles.at(gas.particles.count - 1)->userWord = c.big ? 0 : 1;
        }
    }

    uint32_t pixel(int x, int y) const { return target.pixels[y * target.width + x]; }

    static uint32_t shownAs(Shown shown, uint32_t colour) {
        return shown == OPAQUE ? colour : shown == ADDED ? BACKGROUND + colour : BACKGROUND;
    }

    Bitmap big, small, target;
    GasParticleSystem gas;
};

} // namespace

TEST_F(GasDrawing, OpaqueUnlessItMeetsALargerCloudDrawnBefore) {
    struct Case {
        const char* what;
        std::vector<Cloud> clouds;
        Shown bigShown, smallShown;
        int smallProbeX, smallProbeY; // a pixel of the small cloud away from the big one
    };
    // The big cloud spans columns 10..19 and rows 8..15 unless moved.
    const Case cases[] = {
        {"apart", {{10, 8, true}, {25, 8, false}}, OPAQUE, OPAQUE, 27, 9},
        {"a gap of one column", {{10, 8, true}, {21, 8, false}}, OPAQUE, OPAQUE, 23, 9},
        {"touching the right edge", {{10, 8, true}, {20, 8, false}}, OPAQUE, ADDED, 23, 9},
        {"touching the bottom edge", {{10, 8, true}, {12, 16, false}}, OPAQUE, ADDED, 14, 18},
        {"touching at a corner", {{10, 8, true}, {20, 16, false}}, OPAQUE, ADDED, 22, 18},
        {"overlapping", {{10, 8, true}, {17, 12, false}}, OPAQUE, ADDED, 21, 14},
        {"the larger listed last", {{17, 12, false}, {10, 8, true}}, OPAQUE, ADDED, 21, 14},
        // Only 2 x 8 of the big cloud lies inside: the small one is the larger there.
        {"the larger mostly clipped away", {{-3, 8, true}, {7, 10, false}}, ADDED, OPAQUE, 10, 12},
        {"the larger wholly outside", {{-20, 8, true}, {7, 10, false}}, NOT_SHOWN, OPAQUE, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gas.particles.clear();
        fillSolid(target, 40, 30, BACKGROUND);
        place(c.clouds);
        gas.drawGasClouds(target, false);
        const Cloud& bigCloud = c.clouds[0].big ? c.clouds[0] : c.clouds[1];
        const int bigProbeX = std::max(bigCloud.left, CLIP_LEFT);
        EXPECT_EQ(pixel(bigProbeX, bigCloud.top + 1), shownAs(c.bigShown, BIG_COLOUR));
        EXPECT_EQ(pixel(c.smallProbeX, c.smallProbeY), shownAs(c.smallShown, SMALL_COLOUR));
        // Nothing outside the clip rectangle.
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (x < CLIP_LEFT || x >= CLIP_RIGHT || y < CLIP_TOP || y >= CLIP_BOTTOM) {
                    ASSERT_EQ(pixel(x, y), BACKGROUND) << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(GasDrawing, AddedCloudsAddOverTheOpaqueOnesAndOutlinesShowTheirPass) {
    place({{10, 8, true}, {17, 12, false}});
    gas.drawGasClouds(target, true);
    // Where the two meet both colours add up; the opaque cloud itself replaced the background.
    EXPECT_EQ(pixel(18, 14), BIG_COLOUR + SMALL_COLOUR);
    EXPECT_EQ(pixel(12, 10), BIG_COLOUR);
    // Green frames the opaque cloud, red the added one, each on its clipped rectangle.
    EXPECT_EQ(pixel(10, 8), 0x00FF00u);
    EXPECT_EQ(pixel(10, 15), 0x00FF00u);
    EXPECT_EQ(pixel(22, 12), 0xFF0000u);
    EXPECT_EQ(pixel(22, 15), 0xFF0000u);

    // Clipped clouds are framed where they are cut.
    gas.particles.clear();
    fillSolid(target, 40, 30, BACKGROUND);
    place({{-2, 8, true}});
    gas.drawGasClouds(target, true);
    EXPECT_EQ(pixel(CLIP_LEFT, 8), 0x00FF00u);
    EXPECT_EQ(pixel(CLIP_LEFT - 1, 8), BACKGROUND);
    EXPECT_EQ(pixel(CLIP_LEFT + 1, 9), BIG_COLOUR);
}

TEST_F(GasDrawing, ACloudWithoutItsImageIsSkipped) {
    place({{10, 8, true}});
    gas.particles.at(0)->userWord = 7;
    gas.drawGasClouds(target, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(pixel(x, y), BACKGROUND);
}
