// Fuzz target: ".package" lists of an added package, read from loose files in a scratch
// folder that holds two level files.
#include "framework/DynArray.h"
#include "framework/FileSource.h"
#include "framework/String.h"
#include "frontend/state/DataFolder.h"
#include "frontend/state/LevelPackages.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Moves into a scratch folder with "levels\F\a.lvl" and "levels\F\b.lvl", once.
bool enterScratchFolder() {
    static const bool ready = [] {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("quib-fuzz-package-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::create_directories(root / "levels" / "F", ec);
        for (const char* name : {"a.lvl", "b.lvl"}) {
            FILE* f = std::fopen((root / "levels" / "F" / name).c_str(), "wb");
            if (f == nullptr) {
                return false;
            }
            std::fputs("level", f);
            std::fclose(f);
        }
        std::filesystem::current_path(root, ec);
        return !ec;
    }();
    return ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!enterScratchFolder()) {
        return 0;
    }
    FILE* f = std::fopen("levels/F.package", "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    DynArray<String> names;
    if (readPackageLevelList("F", names)) {
        for (int i = 0; i < names.count; ++i) {
            uint32_t crc = 0;
            if (!isPlainFileName(*names.at(i)) || !levelFileChecksum("F", *names.at(i), crc)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
