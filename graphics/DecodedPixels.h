// The pixel buffer the image decoders hand to their caller: its size limit and its
// allocation, shared by the BMP and JPEG decoders.
#pragma once

#include <cstdint>

// Largest image a decoder accepts (width x height, 4096 x 4096). A header asking for more is
// taken as damaged rather than trusted with an allocation of its own choosing; the game's
// own images and screenshots are far smaller.
constexpr uint64_t MAX_DECODED_PIXELS = uint64_t{1} << 24;

// A zero-filled buffer of width x height pixels from Bitmap::allocatePixels, so a
// Bitmap can adopt it with attach() and rows a decoder never reaches are black.
// Null when the allocation fails. The caller checks the size against MAX_DECODED_PIXELS.
uint32_t* allocateDecodedPixels(uint32_t width, uint32_t height);
