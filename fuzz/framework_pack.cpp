// Fuzz target: the data pack's index and entry reads over arbitrary pack files.
#include "framework/FileSource.h"
#include "framework/PackReader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quib-fuzz-pack-" + std::to_string(getpid()) + ".pak";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    packReader.close();
    std::vector<char> buffer(4096);
    uint32_t room = static_cast<uint32_t>(buffer.size());
    readFromPack("gui\\stub.bmp", path.c_str(), buffer.data(), &room);
    // Every entry the index names, looked up by its own name and in upper case.
    for (int i = 0; i < packReader.entries.count && i < 64; ++i) {
        String name = packReader.entries.at(i)->name;
        for (int pass = 0; pass < 2; ++pass) {
            room = static_cast<uint32_t>(buffer.size());
            readFromPack(name.cStr(), path.c_str(), buffer.data(), &room);
            name.makeUpper();
        }
    }
    packReader.close();
    std::remove(path.c_str());
    return 0;
}
