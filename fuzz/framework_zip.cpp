// Fuzz target: the zip-archive source over arbitrary archive files.
#include "framework/ZipSource.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id keeps parallel fuzzing processes from overwriting each other's archive; the
    // static path is built once per process.
    static const std::string path = "/tmp/quib-fuzz-zip-" + std::to_string(getpid()) + ".zip";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::vector<char> buffer(65536);
    // Covers a path with a backslash, an upper-case name, a single letter and the empty name.
    const char* names[] = {"gui\\stub.bmp", "README.TXT", "a", ""};
    for (const char* name : names) {
        uint32_t room = 0;
        readFromZip(name, path.c_str(), buffer.data(), &room); // the size query alone
        // The query may have changed room, so the full capacity is set again before the real read.
        room = static_cast<uint32_t>(buffer.size());
        readFromZip(name, path.c_str(), buffer.data(), &room);
    }
    std::remove(path.c_str());
    return 0;
}
