// CRC-32/MPEG-2 over a table of the 256 byte steps (the same result as eight
// shift-and-conditional-XOR steps per byte).
#include "framework/Crc32.h"

#include <array>

namespace {

constexpr uint32_t POLYNOMIAL = 0x04C11DB7u;

constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            r = (r & 0x80000000u) ? (r << 1) ^ POLYNOMIAL : r << 1;
        }
        table[i] = r;
    }
    return table;
}

constexpr std::array<uint32_t, 256> TABLE = makeTable();

} // namespace

uint32_t crc32(const void* bytes, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        crc = (crc << 8) ^ TABLE[((crc >> 24) ^ p[i]) & 0xFF];
    }
    return crc;
}
