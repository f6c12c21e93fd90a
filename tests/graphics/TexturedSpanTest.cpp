// The eight span fillers on one small source: positions in each format, clamping, the key and
// the partial coverage of the keyed bilinear fillers.
#include "graphics/TexturedSpan.h"

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/BitmapKernels.h"

namespace {

constexpr uint32_t KEY = ROTATED_BLIT_KEY;
constexpr uint32_t BACKGROUND = 0x5A5A5Au;

// Row 0 of a 4 x 2 source: greys 0x10, the key, 0x30, 0x40; row 1: greys 0x10 to 0x40 with
// 0x100 added.
const uint32_t SOURCE[8] = {0x101010, KEY, 0x303030, 0x404040, 0x101110, 0x202120, 0x303130, 0x404140};

using FloatFiller = void (*)(const uint32_t*, int, int, uint32_t*, uint32_t*, float, float, float, float);
using FixedFiller = void (*)(const uint32_t*, int, int, uint32_t*, uint32_t*, int32_t, int32_t, int32_t,
                             int32_t);

struct SpanCase {
    const char* what;
    std::function<void(uint32_t*, uint32_t*)> fill;
    std::vector<uint32_t> expected;
};

// A filler called over a span, positions given in source pixels.
std::function<void(uint32_t*, uint32_t*)> floatSpan(FloatFiller f, float u, float v, float du, float dv) {
    return [=](uint32_t* first, uint32_t* end) { f(SOURCE, 4, 2, first, end, u, v, du, dv); };
}

std::function<void(uint32_t*, uint32_t*)> fixedSpan(FixedFiller f, int bits, float u, float v, float du,
                                                    float dv) {
    const float one = static_cast<float>(1 << bits);
    return [=](uint32_t* first, uint32_t* end) {
        f(SOURCE, 4, 2, first, end, static_cast<int32_t>(u * one), static_cast<int32_t>(v * one),
          static_cast<int32_t>(du * one), static_cast<int32_t>(dv * one));
    };
}

} // namespace

TEST(TexturedSpanTest, EveryFillerSamplesAsItsKindSays) {
    const uint32_t B = BACKGROUND;
    // Nearest, from u = -0.5 (clamped to column 0) by one pixel: the last two clamp to column 3.
    const std::vector<uint32_t> nearestRow = {0x101010, 0x101010, KEY, 0x303030, 0x404040, 0x404040};
    const std::vector<uint32_t> nearestKeyed = {0x101010, 0x101010, B, 0x303030, 0x404040, 0x404040};
    // Bilinear along row 1's centres (v = 1.5) from u = 0.5: the pixels themselves, then past
    // the right edge clamped (plain) or left out (keyed: nothing to draw).
    const std::vector<uint32_t> bilinearRow = {0x101110, 0x202120, 0x303130, 0x404140, 0x404140, 0x404140};
    const std::vector<uint32_t> bilinearKeyed = {0x101110, 0x202120, 0x303130, 0x404140, B, B};
    const SpanCase cases[] = {
        {"nearest float", floatSpan(drawTexturedSpan, -0.5f, 0.5f, 1, 0), nearestRow},
        {"nearest float keyed", floatSpan(drawTexturedSpanKeyed, -0.5f, 0.5f, 1, 0), nearestKeyed},
        {"nearest 16-bit", fixedSpan(drawTexturedSpan16, 16, -0.5f, 0.5f, 1, 0), nearestRow},
        {"nearest 16-bit keyed", fixedSpan(drawTexturedSpan16Keyed, 16, -0.5f, 0.5f, 1, 0), nearestKeyed},
        {"nearest down a column",
         floatSpan(drawTexturedSpan, 2.5f, 0.2f, 0, 0.5f),
         {0x303030, 0x303030, 0x303130, 0x303130, 0x303130, 0x303130}},
        {"bilinear float", floatSpan(drawTexturedSpanBilinear, 0.5f, 1.5f, 1, 0), bilinearRow},
        {"bilinear 15-bit", fixedSpan(drawTexturedSpanBilinear15, 15, 0.5f, 1.5f, 1, 0), bilinearRow},
        {"bilinear float keyed", floatSpan(drawTexturedSpanBilinearKeyed, 0.5f, 1.5f, 1, 0), bilinearKeyed},
        {"bilinear 15-bit keyed", fixedSpan(drawTexturedSpanBilinear15Keyed, 15, 0.5f, 1.5f, 1, 0),
         bilinearKeyed},
        // Between the centres of row 1's pixels 1 and 2: their mean.
        {"bilinear halfway", floatSpan(drawTexturedSpanBilinear, 2.0f, 1.5f, 0, 0),
         std::vector<uint32_t>(6, 0x282928)},
        // Halfway between the last column and the outside: one neighbour of the four is left
        // out, so the rest blends with a coverage of 192.
        {"bilinear keyed over the edge", floatSpan(drawTexturedSpanBilinearKeyed, 4.0f, 1.5f, 0, 0),
         std::vector<uint32_t>(6, bitmapkernels::blend(B, 0x404140, 192))},
        // Halfway between rows 0 and 1 of column 1: the key above is left out likewise.
        {"bilinear keyed below the key", fixedSpan(drawTexturedSpanBilinear15Keyed, 15, 1.5f, 1.0f, 0, 0),
         std::vector<uint32_t>(6, bitmapkernels::blend(B, 0x202120, 192))},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> span(6, BACKGROUND);
        c.fill(span.data(), span.data() + span.size());
        EXPECT_EQ(span, c.expected);
    }
}

TEST(TexturedSpanTest, EmptySourceOrSpanDrawsNothing) {
    std::vector<uint32_t> span(3, BACKGROUND);
    drawTexturedSpan(nullptr, 4, 2, span.data(), span.data() + 3, 0, 0, 1, 0);
    drawTexturedSpanBilinearKeyed(SOURCE, 0, 2, span.data(), span.data() + 3, 0, 0, 1, 0);
    drawTexturedSpan16(SOURCE, 4, 2, span.data() + 3, span.data() + 3, 0, 0, 1, 0);
    EXPECT_EQ(span, std::vector<uint32_t>(3, BACKGROUND));
}
