// The eight span fillers of the rotated blits, each one instance of the two span loops.
#include "graphics/TexturedSpan.h"

#include "graphics/TexturedSpanKernels.h"

using namespace texturedspan;

// Each filler here only picks a position format and the keyed or plain loop; the stepping,
// clamping and null checks are in the kernels. The constant 255 selects the nearest loop's copy
// path, so samples replace the destination without blending.
void drawTexturedSpan(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                      float u, float v, float du, float dv) {
    nearestSpan<FloatPosition, false>(src, srcWidth, srcHeight, first, end, u, v, du, dv, 255);
}

void drawTexturedSpanKeyed(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                           float u, float v, float du, float dv) {
    // The key test compares the whole 32-bit word, so a pixel with anything in its top byte is not
    // taken as the key.
    nearestSpan<FloatPosition, true>(src, srcWidth, srcHeight, first, end, u, v, du, dv, 255);
}

void drawTexturedSpan16(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                        int32_t u, int32_t v, int32_t du, int32_t dv) {
    // The 32-bit arguments widen to 64 bits on the call, before any stepping. A u of 98304 is 1.5
    // and reads column 1.
    nearestSpan<FixedPosition<16>, false>(src, srcWidth, srcHeight, first, end, u, v, du, dv, 255);
}

void drawTexturedSpan16Keyed(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                             int32_t u, int32_t v, int32_t du, int32_t dv) {
    nearestSpan<FixedPosition<16>, true>(src, srcWidth, srcHeight, first, end, u, v, du, dv, 255);
}

void drawTexturedSpanBilinear(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first,
                              uint32_t* end, float u, float v, float du, float dv) {
    // Half a pixel is taken off the position first, so u = 1.0 lies midway between columns 0 and 1
    // and weights both equally.
    bilinearSpan<FloatPosition, false>(src, srcWidth, srcHeight, first, end, u, v, du, dv);
}

void drawTexturedSpanBilinearKeyed(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first,
                                   uint32_t* end, float u, float v, float du, float dv) {
    // At u = 0, v = 0.5 the left neighbour is outside the source, so three of four count and
    // column 0 is blended at 3 * 64 = 192.
    bilinearSpan<FloatPosition, true>(src, srcWidth, srcHeight, first, end, u, v, du, dv);
}

void drawTexturedSpanBilinear15(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first,
                                uint32_t* end, int32_t u, int32_t v, int32_t du, int32_t dv) {
    // With 15 fraction bits the fraction already is the weight: u = 32768 less half a pixel leaves
    // 16384, half of WEIGHT_ONE, on column 1.
    bilinearSpan<FixedPosition<15>, false>(src, srcWidth, srcHeight, first, end, u, v, du, dv);
}

void drawTexturedSpanBilinear15Keyed(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first,
                                     uint32_t* end, int32_t u, int32_t v, int32_t du, int32_t dv) {
    bilinearSpan<FixedPosition<15>, true>(src, srcWidth, srcHeight, first, end, u, v, du, dv);
}
