// Fuzz target for the language-file reader: any file loads or is refused, never reads past
// its end, and after a load every string the game formats holds exactly the conversions its
// callers pass.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "frontend/state/LanguageTable.h"
#include "frontend/state/LanguageTableFormats.h"

namespace {

// One scratch file per process, removed at exit.
const std::string& scratchPath() {
    static const std::string path = [] {
        char name[] = "/tmp/quib_fuzz_language_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
        }
        std::atexit([] { std::remove(scratchPath().c_str()); });
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    if (size > 0) {
        std::fwrite(data, 1, size, file);
    }
    std::fclose(file);

    LanguageTable table;
    if (table.load(scratchPath().c_str()) != S_OK) {
        if (table.entries.count != 0 || table.languageName.length != 0) {
            std::abort(); // a refused file leaves the table as it was
        }
        return 0;
    }
    if (table.entries.growBy < LANGUAGE_GROWTH_MIN || table.entries.growBy > LANGUAGE_GROWTH_MAX) {
        std::abort();
    }
    for (const LanguageFormat& rule : languageFormats()) {
        if (rule.number < table.entries.count &&
            !formatMatches(table.text(rule.number).cStr(), rule.conversions)) {
            std::abort();
        }
    }
    if (table.text(table.entries.count).cStr() != table.defaultText.cStr()) {
        std::abort();
    }
    return 0;
}
