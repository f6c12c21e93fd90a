// The span fillers of the rotated blits: one destination span [first, end) textured from a
// source image by stepping the texture position (u, v) by (du, dv) per pixel. Pixel (i, j) of
// the source covers the positions [i, i + 1) x [j, j + 1).
//
// Nearest fillers take the source pixel under the position, clamped to the source; the keyed
// ones skip source pixels equal to 0xFF00FF. Bilinear fillers weight the four pixels whose
// centres surround the position; the plain ones clamp them to the source and write the
// result, the keyed ones leave out neighbours that are the key or outside the source: each
// left-out neighbour of non-zero weight takes a quarter of the coverage, and a pixel with
// less than full coverage is blended with it (64 per neighbour used).
//
// Positions are floats, or fixed point with 16 fraction bits (x 65536, the nearest fixed
// fillers) or 15 fraction bits (x 32768, the bilinear fixed fillers).
#pragma once

#include <cstdint>

inline constexpr uint32_t ROTATED_BLIT_KEY = 0xFF00FF;

void drawTexturedSpan(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                      float u, float v, float du, float dv);
void drawTexturedSpanKeyed(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                           float u, float v, float du, float dv);
void drawTexturedSpan16(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                        int32_t u, int32_t v, int32_t du, int32_t dv);
void drawTexturedSpan16Keyed(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first, uint32_t* end,
                             int32_t u, int32_t v, int32_t du, int32_t dv);
void drawTexturedSpanBilinear(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first,
                              uint32_t* end, float u, float v, float du, float dv);
void drawTexturedSpanBilinearKeyed(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first,
                                   uint32_t* end, float u, float v, float du, float dv);
void drawTexturedSpanBilinear15(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first,
                                uint32_t* end, int32_t u, int32_t v, int32_t du, int32_t dv);
void drawTexturedSpanBilinear15Keyed(const uint32_t* src, int srcWidth, int srcHeight, uint32_t* first,
                                     uint32_t* end, int32_t u, int32_t v, int32_t du, int32_t dv);
