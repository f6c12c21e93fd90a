// The data pack's index: the entry names, sizes and offsets of "zorp.pak", loaded once from
// the front of the file and looked up by name ignoring ASCII case.
//
// Pack layout (little-endian): u32 entry count; one flag byte (ignored); then per entry the
// name with every byte inverted (bitwise NOT) and one plain 0, the inverted u32 size and the
// inverted u32 offset from the start of the file; then the entries' data, stored plain.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"
#include "platform/FileSystem.h"

#include <cstdint>

struct PackEntry {
    // The name as stored, folder prefix and backslashes included ("gui\stub.bmp").
    String name;
    // Always empty; kept so the record has the shape the index was designed with.
    String unused;
    uint32_t size = 0;
    uint32_t offset = 0;
};

// The smallest index entry: an empty name (its terminating 0) and the two u32 fields. The
// entry count a file can hold is bounded by this before anything is allocated.
constexpr uint32_t PACK_MIN_ENTRY_BYTES = 9;
// Bytes before the index: the count and the flag byte.
constexpr uint32_t PACK_HEADER_BYTES = 5;

class PackReader {
public:
    // Loads the index and opens the pack for the entry reads; false for a missing file or a
    // damaged index (a count the file cannot hold, the end of the file inside the index),
    // which leaves the reader closed and empty.
    bool open(const char* path);
    // The first entry (in index order) whose name has the same length and equals the name
    // ignoring the case of ASCII letters.
    bool find(const char* name, uint32_t& offset, uint32_t& size, int& index) const;
    bool isLoaded() const { return file.isOpen(); }
    void close();

    // Open while the index is loaded.
    platform::File file;
    DynArray<PackEntry> entries;
    // Names and numbers of the index are always stored inverted.
    uint8_t invertNames = 1;
    // The path the index was loaded from.
    String fileName;
};

// The data pack's reader, guarded by readLock.
extern PackReader packReader;
