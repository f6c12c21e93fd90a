// The one CRC-32 of the game (CRC-32/MPEG-2), shared by the pack check, the content build,
// player profiles and level checksums.
#pragma once

#include <cstddef>
#include <cstdint>

// Polynomial 0x04C11DB7, most significant bit first, register starting at 0xFFFFFFFF, no
// reflection and no final inversion: "123456789" gives 0x0376E6E7, no bytes 0xFFFFFFFF.
uint32_t crc32(const void* bytes, size_t length);
