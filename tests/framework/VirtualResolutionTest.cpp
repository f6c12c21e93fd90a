// Design-to-render scaling at the design size and at another surface size.
#include "framework/VirtualResolution.h"
#include "framework/MessageBoxStyles.h"

#include <gtest/gtest.h>

namespace {
// Checks the conversion between 640x480 design coordinates and the render surface, along with the
// build switches, message box styles and sleeps. The scaling functions depend on the globals
// renderWidth and renderHeight. A RenderSize object sets both for one scope and restores them in
// its destructor, so no test passes its size on to the next, even when a failed ASSERT returns
// early.
class RenderSize {
public:
    // The initialisers run before the body, so the old size is saved before it is overwritten.
    RenderSize(int w, int h) : oldW(renderWidth), oldH(renderHeight) {
        renderWidth = w;
        renderHeight = h;
    }
    ~RenderSize() {
        renderWidth = oldW;
        renderHeight = oldH;
    }

private:
    int oldW, oldH;
};

struct ScaleCase {
    int width, height;
    int in;
    // Expected scaleX, scaleY, unscaleX and unscaleY of the same input. At 800x600, 639 gives
    // 798.75, cut to 798, and 511.2, cut to 511.
    int sx, sy, ux, uy;
};
} // namespace

TEST(VirtualResolution, ScalingTable) {
    const ScaleCase cases[] = {
        // At the design size every conversion is the identity.
        {640, 480, 0, 0, 0, 0, 0},
        {640, 480, 639, 639, 639, 639, 639},
        {640, 480, -7, -7, -7, -7, -7},
        // 800x600: factor 1.25 up, 0.8 down, truncated toward zero.
        {800, 600, 1, 1, 1, 0, 0},
        {800, 600, 639, 798, 798, 511, 511},
        {800, 600, 480, 600, 600, 384, 384},
        {800, 600, -3, -3, -3, -2, -2},
        // 320x200: the axes scale differently.
        {320, 200, 639, 319, 266, 1278, 1533},
        {320, 200, 100, 50, 41, 200, 240},
    };
    for (const ScaleCase& c : cases) {
        RenderSize size(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.in);
        EXPECT_EQ(scaleX(c.in), c.sx);
        EXPECT_EQ(scaleY(c.in), c.sy);
        EXPECT_EQ(unscaleX(c.in), c.ux);
        EXPECT_EQ(unscaleY(c.in), c.uy);
    }
}

TEST(VirtualResolution, RoundTripAtDesignSize) {
    RenderSize size(640, 480);
    for (int x = -100; x < 800; ++x) {
        // Holds for every value only at the design size; at 800x600 truncation turns 1 into 1 and
        // then 0.
        ASSERT_EQ(unscaleX(scaleX(x)), x);
        ASSERT_EQ(unscaleY(scaleY(x)), x);
    }
}

TEST(VirtualResolution, ScaleLength) {
    {
        RenderSize size(640, 480);
        EXPECT_FLOAT_EQ(scaleLength(10.0f), 10.0f);
        EXPECT_FLOAT_EQ(scaleLength(0.0f), 0.0f);
    }
    {
        RenderSize size(800, 600);
        // Both axes have the factor 1.25 here, so this does not show which one a length follows.
        EXPECT_FLOAT_EQ(scaleLength(10.0f), 12.5f);
    }
}

TEST(VirtualResolution, NoRenderSizeDoesNotDivideByZero) {
    RenderSize size(0, 0);
    // Unscaling divides by the render size, so a size of 0 has to be answered with 0.
    EXPECT_EQ(unscaleX(100), 0);
    EXPECT_EQ(unscaleY(100), 0);
    EXPECT_EQ(scaleX(100), 0);
}

TEST(VirtualResolution, SwitchesAndStyles) {
    EXPECT_FALSE(buildSwitchA());
    EXPECT_FALSE(buildSwitchB());
    // The other styles keep these bits and add their button or icon value in the low byte.
    EXPECT_EQ(MB_STYLE_DEFAULT, 0x50000u);
    EXPECT_EQ(MB_STYLE_OKCANCEL, 0x50001u);
    EXPECT_EQ(MB_STYLE_ERROR, 0x50010u);
    EXPECT_EQ(MB_STYLE_WARNING, 0x50030u);
    EXPECT_EQ(MB_STYLE_YESNO, 0x50004u);
    // Nothing is measured; the calls just have to return, also for zero.
    sleepMs(0);
    sleepMs(1);
}
