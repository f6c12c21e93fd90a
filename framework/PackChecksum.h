// The data pack's sampled checksum, computed by the content build for the header the game
// ships with and again by the game at start-up: the two must agree byte for byte.
#pragma once

#include "platform/FileSystem.h"

#include <cstdint>

// The first 1 KiB of every 11 KiB of the pack is sampled.
inline constexpr int64_t PACK_SAMPLE_BYTES = 1024;
inline constexpr int64_t PACK_SAMPLE_STRIDE = PACK_SAMPLE_BYTES + 10240;

// crc32 over the sampled blocks of the open file of the given size, laid end to end (the
// register runs on over every block, never reset or inverted). False when a block could not
// be read whole; the checksum then covers the bytes read before it.
bool sampledPackChecksum(platform::File& file, int64_t size, uint32_t& checksum);
