// JPEG decoding from memory and baseline JPEG writing, through libjpeg (IJG API 62).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Win32Types.h"

// Decodes the JPEG file image bytes[0..size) into width x height 0x00RRGGBB pixels, top
// row first; a greyscale image gives grey pixels. Data cut short decodes with the
// library's fill-in for what is missing (a warning, result 0). Returns 0, E_FAIL (empty
// data, any library error, an image larger than the decoders accept) or E_OUTOFMEMORY.
// The buffer and the size are handed out as soon as the buffer exists, so a library error
// after that returns E_FAIL with the buffer still given to the caller: its rows not
// decoded are black. Otherwise a failure returns no buffer. The buffer comes from
// Bitmap::allocatePixels: hand it to Bitmap::attach, or give it back with
// Bitmap::freePixels.
HRESULT decodeJpeg(const uint8_t* bytes, std::size_t size, uint32_t** outPixels, int* outWidth,
                   int* outHeight);

// Writes width x height pixels (row-major, stride = width) to path (Windows or slash form;
// created or truncated) as a baseline JPEG of the given quality (0-100). Returns 0, E_FAIL
// (the file cannot be opened, a library error, a failed write) or E_OUTOFMEMORY.
HRESULT writeJpeg(const char* path, const uint32_t* pixels, int width, int height, int quality);

// decodeJpeg of the file at path (Windows or slash form), which the game does not use: the
// same results, and E_FAIL also when the file cannot be read.
HRESULT readJpegFile(const char* path, uint32_t** outPixels, int* outWidth, int* outHeight);
