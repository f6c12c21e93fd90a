// The system's own BMP code: decoding an uncompressed BMP file image held in memory into
// 0x00RRGGBB pixels, and writing a Bitmap as an uncompressed 24-bit BMP file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Win32Types.h"

class Bitmap;

// Decodes the BMP file image bytes[0..size): the 14-byte file header, an info header of 40
// bytes or more (the 108- and 124-byte ones included), the palette of depths up to 8 with as
// many entries as the header's colour count gives (2^depth when it is 0), then the rows from
// the file header's pixel-data offset; depths 1, 4, 8, 16, 24 and 32, compression 0 only.
// Returns 0 with a new buffer of width x height pixels, top row first; E_FAIL for anything
// else, also for a header whose sizes cannot be right or whose palette or rows reach past
// size; E_OUTOFMEMORY. On failure no buffer is returned.
// The buffer comes from Bitmap::allocatePixels: hand it to Bitmap::attach, or give it back
// with Bitmap::freePixels.
HRESULT decodeBmp(const uint8_t* bytes, std::size_t size, uint32_t** outPixels, int* outWidth,
                  int* outHeight);

// Writes bitmap to path (Windows or slash form; created or truncated) as a 24-bit
// bottom-up BMP; pixels outside the clip rectangle are written black. False for a null or
// empty Bitmap, a file that cannot be created, or a failed write (the short file is then
// left behind).
bool writeBmp(const char* path, const Bitmap* bitmap);

// Readers the game does not use.

// Reads an uncompressed 24-bit BMP file from disk: the headers, then the rows from the file's
// pixel-data offset, into a new block (allocBytes; free it with freeBytes) of 3 bytes per
// pixel (blue, green, red), top row first, without the rows' fill bytes. 0; -1 when the file
// cannot be read or holds fewer rows than its header says; -2 without "BM"; -3 when it is
// compressed; -4 for another depth, impossible sizes, or no memory.
int readBmp24File(const char* path, uint8_t** outPixels, int* outWidth, int* outHeight);
// decodeBmp's decoding into 3 bytes per pixel (blue, green, red), top row first, in a new
// block (allocBytes; free it with freeBytes): 0, -7 for a depth decodeBmp does not read, else
// decodeBmp's failure.
HRESULT decodeBmpTo24(const uint8_t* bytes, std::size_t size, uint8_t** outPixels, int* outWidth,
                      int* outHeight);
