// Whole files read into or written from memory in one piece, by path (Windows-form or native).
// The game reads its own files through the file layer; these serve tools and tests.
#pragma once

#include <cstdint>

// The file's size in bytes; -1 when it cannot be opened.
int64_t fileSizeOf(const char* path);
// Reads the whole file into the buffer when it fits in capacity bytes; its size, else -1.
int64_t readFileInto(const char* path, void* buffer, int64_t capacity);
// Reads the whole file into a new block (allocBytes) with a NUL behind it; its size, or -1
// with block null. The caller frees the block with freeBytes.
int64_t readFileAlloc(const char* path, char*& block);
// Writes the buffer as a new file (an existing one is truncated): 0; -1 when it cannot be
// opened; -2 when not all bytes were written; -3 when closing it failed. The file is closed in
// every case once it was opened.
int writeWholeFile(const void* buffer, int64_t size, const char* path);
