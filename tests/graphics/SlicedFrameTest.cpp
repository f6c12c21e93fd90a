// The nine-slice frame: where each piece of the image lands over a box, the shortened last
// piece of each run, the tile size, the key and the alpha.
#include "graphics/SlicedFrame.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapTestSupport.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapKernels.h"

using bitmaptest::fillWith;
using bitmaptest::snapshot;

namespace {

constexpr uint32_t BACKGROUND = 0x5A5A5Au;

// Nine colours, one per 3 x 3 block, each pixel of a block a little different.
uint32_t nineColours(int x, int y) {
    return uint32_t(0x20 * (y / 3 * 3 + x / 3 + 1)) << 16 | uint32_t(y % 3) << 8 | uint32_t(x % 3);
}

// The source column or row of a box position for corners of size corner and a repeated tile of
// size tile: the near corner, the tile repeated, the far corner.
int sourceIndex(int p, int boxStart, int boxEnd, int corner, int tile, int imageSide) {
    if (p < boxStart + corner)
        return p - boxStart;
    if (p >= boxEnd - corner)
        return imageSide - (boxEnd - p);
    return corner + (p - boxStart - corner) % tile;
}

std::vector<uint32_t> expectedFrame(const Bitmap& frame, int tw, int th, int x0, int y0, int x1, int y1) {
    const int cw = (frame.width - tw) / 2;
    const int ch = (frame.height - th) / 2;
    std::vector<uint32_t> out(30 * 24, BACKGROUND);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int sx = sourceIndex(x, x0, x1, cw, tw, frame.width);
            const int sy = sourceIndex(y, y0, y1, ch, th, frame.height);
            out[y * 30 + x] = frame.pixels[sy * frame.width + sx];
        }
    return out;
}

} // namespace

TEST(SlicedFrameTest, NineColoursOverATwentyByFourteenBox) {
    Bitmap frame, target;
    fillWith(frame, 9, 9, nineColours);
    fillWith(target, 30, 24, [](int, int) { return BACKGROUND; });
    drawSlicedFrame(target, frame, 2, 3, 22, 17, 255, 0, false);
    // Across: corner 3, tiles 3, 3, 3, 3 and one cut to 2, corner 3; down: 3, then 3, 3, 2, 3.
    EXPECT_EQ(snapshot(target), expectedFrame(frame, 3, 3, 2, 3, 22, 17));
    EXPECT_EQ(target.pixels[3 * 30 + 18], nineColours(4, 0)); // the cut tile's second column
    EXPECT_EQ(target.pixels[16 * 30 + 21], nineColours(8, 8));
}

TEST(SlicedFrameTest, TileSizeSetsTheCorners) {
    // A 5 x 5 tile leaves corners of 2 x 2.
    Bitmap frame, target;
    fillWith(frame, 9, 9, nineColours);
    fillWith(target, 30, 24, [](int, int) { return BACKGROUND; });
    drawSlicedFrame(target, frame, 0, 0, 17, 12, 255, 0, false, 5, 5);
    EXPECT_EQ(snapshot(target), expectedFrame(frame, 5, 5, 0, 0, 17, 12));
}

TEST(SlicedFrameTest, KeyedAndBlendedPieces) {
    Bitmap frame, target;
    fillWith(frame, 9, 9, [](int x, int y) { return x == 4 && y == 4 ? 0x00FF00u : 0xFFFFFFu; });
    fillWith(target, 30, 24, [](int, int) { return 0u; });
    drawSlicedFrame(target, frame, 0, 0, 9, 9, 255, 0x00FF00, true);
    EXPECT_EQ(target.pixels[4 * 30 + 4], 0u);
    EXPECT_EQ(target.pixels[4 * 30 + 3], 0xFFFFFFu);

    fillWith(target, 30, 24, [](int, int) { return 0u; });
    drawSlicedFrame(target, frame, 0, 0, 9, 9, 128, 0, false);
    EXPECT_EQ(target.pixels[0], bitmapkernels::blend(0, 0xFFFFFF, 128));
    EXPECT_EQ(target.pixels[9], 0u);
}

TEST(SlicedFrameTest, AHugeBoxDrawsOnlyWhatShows) {
    Bitmap frame, target;
    fillWith(frame, 3, 3, nineColours);
    fillWith(target, 30, 24, [](int, int) { return BACKGROUND; });
    drawSlicedFrame(target, frame, -2000000000, -2000000000, 2000000000, 2000000000, 255, 0, false);
    for (uint32_t p : snapshot(target))
        EXPECT_EQ(p, nineColours(1, 1));
}
