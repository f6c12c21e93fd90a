// Loading and searching the data pack's inverted index.
#include "framework/PackReader.h"

#include <cstddef>
#include <cstring>
#include <string>

PackReader packReader;

namespace {

// Byte-wise reading of the index through a small buffer.
class IndexStream {
public:
    explicit IndexStream(platform::File& f) : file(f) {}

    bool next(uint8_t& byte) {
        if (pos == filled) {
            size_t got = 0;
            if (!file.read(buffer, sizeof buffer, got) || got == 0) {
                return false;
            }
            pos = 0;
            filled = got;
        }
        byte = buffer[pos++];
        return true;
    }

    bool u32(uint32_t& value, bool inverted) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!next(b)) {
                return false;
            }
            value |= uint32_t(inverted ? uint8_t(~b) : b) << (8 * i);
        }
        return true;
    }

private:
    platform::File& file;
    uint8_t buffer[4096];
    size_t pos = 0;
    size_t filled = 0;
};

bool readIndex(platform::File& file, DynArray<PackEntry>& entries) {
    int64_t fileBytes = file.size();
    IndexStream in(file);
    uint32_t count = 0;
    uint8_t flag = 0;
    if (fileBytes < PACK_HEADER_BYTES || !in.u32(count, false) || !in.next(flag)) {
        return false;
    }
    // A count the file cannot hold is damage, found before anything is allocated for it.
    if (count > uint64_t(fileBytes - PACK_HEADER_BYTES) / PACK_MIN_ENTRY_BYTES) {
        return false;
    }
    if (!entries.setSize(static_cast<int>(count), false)) {
        return false;
    }
    std::string name;
    name.reserve(1024);
    for (uint32_t i = 0; i < count; ++i) {
        PackEntry& entry = *entries.at(static_cast<int>(i));
        name.clear();
        uint8_t b = 0;
        for (;;) {
            if (!in.next(b)) {
                return false;
            }
            if (b == 0) {
                break;
            }
            name.push_back(static_cast<char>(~b));
        }
        // A byte that inverts to 0 ends the name there.
        entry.name = String(name.c_str());
        if (entry.name.length != static_cast<int>(std::strlen(name.c_str()))) {
            return false; // out of memory
        }
        entry.unused.clear();
        if (!in.u32(entry.size, true) || !in.u32(entry.offset, true)) {
            return false;
        }
        // An entry reaching past the end of the file is damage too: a read would ask for
        // bytes that are not there (and a buffer sized by a corrupt count).
        if (uint64_t(entry.offset) + entry.size > uint64_t(fileBytes)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool PackReader::open(const char* path) {
    close();
    if (path == nullptr) {
        return false;
    }
    platform::File indexFile = platform::File::openRead(path);
    if (!indexFile.isOpen()) {
        return false;
    }
    invertNames = 1;
    if (!readIndex(indexFile, entries)) {
        entries.clear();
        return false;
    }
    indexFile.close();
    file = platform::File::openRead(path);
    if (!file.isOpen()) {
        entries.clear();
        return false;
    }
    fileName = String(path);
    return true;
}

bool PackReader::find(const char* name, uint32_t& offset, uint32_t& size, int& index) const {
    if (name == nullptr) {
        return false;
    }
    std::string_view key(name);
    for (int i = 0; i < entries.count; ++i) {
        if (platform::equalIgnoringAsciiCase(entries.at(i)->name.view(), key)) {
            offset = entries.at(i)->offset;
            size = entries.at(i)->size;
            index = i;
            return true;
        }
    }
    return false;
}

void PackReader::close() {
    file.close();
    entries.clear();
    fileName.clear();
}
