// The sine table and its degree helpers, the circle span table and the colour conversions.
#include "graphics/MathTables.h"
#include "framework/Allocation.h"
#include "graphics/ColourConversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

class MathTablesTest : public ::testing::Test {
protected:
    // Fills the tables that the sine and circle helpers read. The colour tests at the end use no
    // fixture and run without this call.
    void SetUp() override { initMathTables(); }
};

// Comparing bits is stricter than comparing floats, for which 0.0 and -0.0 are equal. memcpy reads
// them without breaking the aliasing rules.
uint32_t bitsOf(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The folding by whole turns the helpers replace: repeated additions and subtractions.
float sinDegFByLoops(float x) {
    // Usable for moderate angles only: at 1e30 a step of 360 is lost in rounding and the loop
    // would never end. The second loop also catches a tiny negative angle that the first one
    // rounded up to exactly 360.
    while (x < 0)
        x += 360;
    while (x >= 360)
        x -= 360;
    return sinDegF(x);
}

} // namespace

TEST_F(MathTablesTest, WholeDegreesFoldIntoOneTurn) {
    struct Case {
        int degrees;
        float expected;
    } cases[] = {{-90, -1.0f}, {450, 1.0f}, {360, 0.0f}, {0, 0.0f}, {180, 0.0f}, {270, -1.0f}, {-360, 0.0f}};
    // Equality is exact on purpose. The sine of pi rounded to a float is not quite 0, so the table
    // has to hold exact values at the quarter turns. 450 folds to 90 and gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(sinDeg(c.degrees), c.expected) << c.degrees;
    EXPECT_EQ(cosDeg(0), 1.0f);
    EXPECT_EQ(cosDeg(90), 0.0f);
    EXPECT_FLOAT_EQ(sinDeg(30), 0.5f);
    EXPECT_EQ(sinDeg(150), sinDeg(30));
    EXPECT_EQ(sinDeg(210), -sinDeg(30));
    EXPECT_EQ(sinDeg(-30), sinDeg(330));
}

TEST_F(MathTablesTest, WholeDegreesNearTheIntLimitsDoNotOverflow) {
    // INT_MIN = -2147483648 = -5965232 x 360 - 128, so it lies at 232 degrees.
    EXPECT_EQ(sinDeg(INT_MIN), sinDeg(232));
    EXPECT_EQ(sinDeg(INT_MAX), sinDeg(INT_MAX % 360));
    // Adding the quarter turn to INT_MAX before folding would overflow. Folded first, INT_MAX is
    // 127 degrees, and 127 + 90 = 217 is in range.
    EXPECT_EQ(cosDeg(INT_MAX), sinDeg(INT_MAX % 360 + 90));
    EXPECT_EQ(cosDeg(INT_MIN), cosDeg(232));
}

TEST_F(MathTablesTest, FractionalDegreesReadTheTableWithoutInterpolation) {
    // 30.9 is cut down to the entry for 30.75 rather than blended with the next one.
    float expected = static_cast<float>(std::sin(static_cast<long double>(30.75f) * 0.017453292f));
    EXPECT_EQ(sinDegF(30.9f), expected);
    EXPECT_EQ(sinDegF(30.9f), sinDegF(30.75f));
    EXPECT_EQ(sinDegF(-30.0f), sinDegF(330.0f));
    EXPECT_EQ(sinDegF(90.0f), 1.0f);
    EXPECT_EQ(sinDegF(270.0f), -1.0f);
    EXPECT_EQ(sinDegF(180.0f), 0.0f);
    EXPECT_EQ(cosDegF(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(sinDegF(45.0f), std::sqrt(0.5f));
}

// The reduction by fmod gives the same bits as the loops for angles within a turn or so.
TEST_F(MathTablesTest, FractionalDegreesMatchTheLoopsForNormalAngles) {
    // Close to 4900 angles, from almost two turns below zero up to three turns above.
    for (float x = -719.9f; x < 1080.0f; x += 0.37f)
        EXPECT_EQ(bitsOf(sinDegF(x)), bitsOf(sinDegFByLoops(x))) << x;
    // A tiny negative angle plus 360 rounds to exactly 360, which counts as 0.
    EXPECT_EQ(sinDegF(-1e-6f), 0.0f);
    EXPECT_EQ(sinDegF(360.0f), 0.0f);
}

TEST_F(MathTablesTest, HugeAndNonFiniteAnglesEndAndStayInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN or infinite angle counts as 0 degrees, hence sine 0 and cosine 1, and a rotation by
    // NaN leaves the vector as it was.
    EXPECT_EQ(sinDegF(nan), 0.0f);
    EXPECT_EQ(cosDegF(nan), 1.0f);
    EXPECT_EQ(sinDegF(inf), 0.0f);
    EXPECT_EQ(sinDegF(-inf), 0.0f);
    for (float x : {1e30f, -1e30f, 3.4e38f, -3.4e38f, 123456789.0f}) {
        float s = sinDegF(x);
        EXPECT_LE(std::fabs(s), 1.0f) << x;
        // fmod is exact even for huge values but keeps the sign of x, so a negative remainder
        // needs one more turn: -30 becomes 330.
        EXPECT_EQ(s,
                  sinDegF(std::fmod(x, 360.0f) < 0 ? std::fmod(x, 360.0f) + 360.0f : std::fmod(x, 360.0f)));
    }
    Vec2 v(1, 0);
    rotateVectorDeg(v, nan);
    EXPECT_EQ(v.x, 1.0f);
}

TEST_F(MathTablesTest, LengthsAndDirections) {
    EXPECT_EQ(vectorLength(3, 4), 5.0f);
    EXPECT_EQ(sqrtFloat(16), 4.0f);
    EXPECT_EQ(angleOfVector(0, 2), 90.0f);
    // Angles run from 0 up to 360, so straight along negative y is 270 and not -90.
    EXPECT_EQ(angleOfVector(0, -2), 270.0f);
    EXPECT_NEAR(angleOfVector(1, 1), 45.0f, 1e-4);
    EXPECT_NEAR(angleOfVector(-1, 1), 135.0f, 1e-4);
    Vec2 v(1, 0);
    // The rotation uses whole degrees: 90.7 acts as 90, which is why the result is exactly (0, 1).
    rotateVectorDeg(v, 90.7f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 1.0f);
}

TEST_F(MathTablesTest, CircleSpansOfSmallRadii) {
    const DynArray<int8_t>* left = nullptr;
    const DynArray<int8_t>* right = nullptr;
    // Widened to int so that a failure prints numbers, as int8_t would be printed as characters.
    auto values = [](const DynArray<int8_t>* a) {
        std::vector<int> out;
        for (int i = 0; i < a->count; ++i)
            out.push_back(*a->at(i));
        return out;
    };
    ASSERT_TRUE(getCircleSpans(2, left, right));
    // A radius r has 2r rows, from -r to r - 1, with the lower half mirroring the upper. For
    // radius 2, row -2 gives 0 and row -1 gives sqrt(4 - 1) = 1.73, cut to 1; rows 0 and 1 repeat
    // them in reverse.
    EXPECT_EQ(values(right), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(values(left), (std::vector<int>{0, -1, -1, 0}));
    ASSERT_TRUE(getCircleSpans(3, left, right));
    EXPECT_EQ(values(right), (std::vector<int>{0, 2, 2, 2, 2, 0}));
    // Radius 0 is a success with empty arrays, not a failure.
    ASSERT_TRUE(getCircleSpans(0, left, right));
    EXPECT_EQ(left->count, 0);
    EXPECT_EQ(right->count, 0);
    EXPECT_EQ(circleSpanTable.count, CIRCLE_SPAN_RADII);
}

TEST_F(MathTablesTest, LargeRadiusSpansAreMadeAndReleased) {
    const DynArray<int8_t>* left = nullptr;
    const DynArray<int8_t>* right = nullptr;
    ASSERT_TRUE(getCircleSpans(100, left, right));
    ASSERT_EQ(right->count, 200);
    EXPECT_EQ(*right->at(100), 99); // row 0 mirrors row -1: sqrt(100^2 - 1)
    EXPECT_EQ(*left->at(100), -99);
    EXPECT_EQ(*right->at(0), 0);
    DynArray<int8_t> l2, r2;
    ASSERT_TRUE(computeCircleSpans(100, l2, r2));
    // Index 57 is row -43: sqrt(10000 - 1849) = 90.28, cut to 90.
    EXPECT_EQ(*r2.at(57), *right->at(57));
    // Must be given the same radius and the pointers that getCircleSpans handed out.
    releaseCircleSpans(100, left, right); // freed (the sanitizers check)
}

TEST_F(MathTablesTest, AFailedAllocationIsTriedAgainByTheNextCall) {
    // The table itself, then the first record's arrays: each failure leaves the tables to the
    // next call instead of marking them done half filled.
    for (int failing : {1, 2, 5}) {
        SCOPED_TRACE(failing);
        // SetUp has already built the tables, so they are dropped first; otherwise the call below
        // would have nothing left to allocate.
        destroyCircleSpans();
        setAllocationFailureCountdown(failing);
        initMathTables();
        // Switched off before the second call, which has to succeed from whatever the failed one
        // left behind.
        setAllocationFailureCountdown(0);
        initMathTables();
        ASSERT_EQ(circleSpanTable.count, CIRCLE_SPAN_RADII);
        for (int r = 0; r < CIRCLE_SPAN_RADII; ++r)
            ASSERT_EQ(circleSpanTable.at(r)->right.count, 2 * r) << r;
        // The counts only prove the arrays were sized. This value, sqrt(9 - 4) = 2.24 cut to 2,
        // shows they were filled too.
        EXPECT_EQ(*circleSpanTable.at(3)->right.at(1), 2);
    }
}

TEST(ColourConversionTest, RgbToHsl) {
    // Hue is a whole step out of 255, scaled by 360 / 255, and so is coarse: (255, 0, 10) gives
    // step 254, or 358.6 degrees, where the exact hue is about 357.6. Greys have no hue and get
    // step 170, which is 240 degrees. Lightness is rounded to a step as well, 127.5 to 128.
    struct Case {
        int r, g, b;
        float hue, saturation, lightness;
    } cases[] = {
        {255, 0, 0, 0.0f, 1.0f, 128 * 0.003921569f},
        {128, 128, 128, 170 * 1.4117647f, 0.0f, 128 * 0.003921569f},
        {255, 0, 10, 254 * 1.4117647f, 1.0f, 128 * 0.003921569f},
        {0, 0, 0, 170 * 1.4117647f, 0.0f, 0.0f},
        {255, 255, 255, 170 * 1.4117647f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // -1 is outside the range of all three results, so an output left unwritten fails the
        // comparison.
        float h = -1, s = -1, l = -1;
        rgbToHsl(c.r, c.g, c.b, h, s, l);
        EXPECT_EQ(h, c.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(s, c.saturation) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(l, c.lightness) << c.r << "," << c.g << "," << c.b;
    }
    float h, s, l;
    rgbToHsl(255, 0, 10, h, s, l);
    EXPECT_NEAR(h, 358.6f, 0.05f);
}

TEST(ColourConversionTest, HslToRgbAndTints) {
    uint8_t r, g, b;
    hslToRgb(0, 1.0f, 0.5f, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    hslToRgb(120, 0, 0.5f, r, g, b);
    // 0.5 x 255 = 127.5 is cut to 127, not rounded up.
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 127);
    // The channel climbs from the first value to the second over 60 degrees, so 30 degrees is
    // halfway, 0.5.
    EXPECT_EQ(hueToChannel(0.0f, 1.0f, 30.0f), 30.0f * 0.016666668f);
    EXPECT_EQ(hueToChannel(0.0f, 1.0f, 400.0f), hueToChannel(0.0f, 1.0f, 40.0f));

    // Lightness is kept, so black and white stay as they are whatever the hue and saturation.
    EXPECT_EQ(withHueSaturation(0, 123, 0.7f), 0u);
    EXPECT_EQ(withHueSaturation(0xFFFFFF, 0, 0.25f), 0xFFFFFFu);
    // A mid grey tinted red keeps its lightness and leans to red; blue leans to blue.
    uint32_t red = withHueSaturation(0x808080, 0, 0.25f);
    uint32_t blue = withHueSaturation(0x808080, 200, 0.25f);
    EXPECT_GT((red >> 16) & 0xFF, red & 0xFF);
    EXPECT_GT(blue & 0xFF, (blue >> 16) & 0xFF);
    EXPECT_EQ(withHueSaturation(0x404040, 30, 0), 0x404040u); // saturation 0: the grey of its lightness
    uint32_t pixel = 0x808080;
    applyHueSaturation(&pixel, 0, 0.25f);
    EXPECT_EQ(pixel, red);
}

TEST(ColourConversionTest, HsvRoundTrip) {
    // Primaries, mixed colours, and white and black, which have no hue to carry through.
    for (uint32_t c : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x336699u, 0xFFFFFFu, 0u, 0x7F3F1Fu}) {
        float h, s, v;
        rgbToHsv((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, h, s, v);
        uint8_t r, g, b;
        hsvToRgb(h, s, v, r, g, b);
        // Equality is exact, so a channel that came back a hair under its value and was cut would
        // fail by one.
        EXPECT_EQ((uint32_t(r) << 16) | (uint32_t(g) << 8) | b, c) << std::hex << c;
    }
}
