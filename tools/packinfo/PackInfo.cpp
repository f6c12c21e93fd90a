// packinfo: writes the header that tells the game the size and the sampled checksum of the
// data pack the build made, so the start-up check always matches the pack it ships with.
//   packinfo PACK HEADER
// The checksum is the CRC-32 over the first 1024 bytes of every 11264 (one 1 KiB block, then
// a 10 KiB skip), the last block possibly short. The header is rewritten only when its text
// changes, so an unchanged pack rebuilds nothing.
#include "framework/PackChecksum.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool sampledChecksum(const char* path, uint32_t& checksum, int64_t& size) {
    platform::File file = platform::File::openRead(path);
    if (!file.isOpen())
        return false;
    size = file.size();
    if (size < 0 || size > INT64_C(0xFFFFFFFF))
        return false;
    return sampledPackChecksum(file, size, checksum);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PACK HEADER\n", argv[0]);
        return 2;
    }
    uint32_t checksum = 0;
    int64_t size = 0;
    if (!sampledChecksum(argv[1], checksum, size)) {
        std::fprintf(stderr, "packinfo: cannot read the pack %s\n", argv[1]);
        return 1;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "// Made by packinfo from the data pack of this build: its size and its sampled checksum,\n"
                  "// which the game's start-up check compares with the pack it finds.\n"
                  "#pragma once\n\n"
                  "#include <cstdint>\n\n"
                  "inline constexpr uint32_t DATA_PACK_SIZE = %" PRIu32 "u;\n"
                  "inline constexpr uint32_t DATA_PACK_CHECKSUM = 0x%08" PRIX32 "u;\n",
                  static_cast<uint32_t>(size), checksum);
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == text)
        return 0;
    in.close();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        std::fprintf(stderr, "packinfo: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
