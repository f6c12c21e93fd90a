// Whole-file reads and writes over the C library's files.
#include "framework/WholeFiles.h"

#include "framework/Allocation.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <limits>
#include <string>

namespace {

// Moves whole files between disk and memory, opening the file afresh for each call through an
// object whose destructor closes it on every return path. The readers measure the file first,
// check the size against the room they have, then read exactly that many bytes. A null path or a
// failed open leaves a null handle, which the size query reports as -1, so the readers need no
// separate open check.
class OpenFile {
public:
    OpenFile(const char* path, const char* mode)
        : file(path != nullptr ? std::fopen(platform::toNativePath(path).c_str(), mode) : nullptr) {}
    ~OpenFile() {
        if (file != nullptr)
            std::fclose(file);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::FILE* get() const { return file; }
    // Closes now; false when the close failed.
    bool close() {
        // The member is cleared before closing so that the destructor cannot close the same handle
        // again.
        std::FILE* f = file;
        file = nullptr;
        return f == nullptr || std::fclose(f) == 0;
    }
    int64_t size() const {
        if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0)
            return -1;
        const long n = std::ftell(file);
        // Measuring moved the position to the end; readAll relies on starting at the first byte.
        std::rewind(file);
        return n;
    }

private:
    std::FILE* file;
};

// Reads exactly size bytes from the start of the file.
bool readAll(const OpenFile& file, void* buffer, int64_t size) {
    return size == 0 ||
           std::fread(buffer, 1, static_cast<size_t>(size), file.get()) == static_cast<size_t>(size);
}

} // namespace

int64_t fileSizeOf(const char* path) {
    OpenFile file(path, "rb");
    return file.size();
}

int64_t readFileInto(const char* path, void* buffer, int64_t capacity) {
    OpenFile file(path, "rb");
    const int64_t size = file.size();
    if (size < 0 || size > capacity || (size > 0 && buffer == nullptr) || !readAll(file, buffer, size))
        return -1;
    return size;
}

int64_t readFileAlloc(const char* path, char*& block) {
    block = nullptr;
    OpenFile file(path, "rb");
    const int64_t size = file.size();
    // The largest size_t is refused as well, because adding the byte for the NUL would wrap around
    // to 0.
    if (size < 0 || static_cast<uint64_t>(size) >= std::numeric_limits<size_t>::max())
        return -1;
    char* made = static_cast<char*>(allocBytes(static_cast<size_t>(size) + 1));
    if (made == nullptr)
        return -1;
    if (!readAll(file, made, size)) {
        freeBytes(made);
        return -1;
    }
    made[size] = '\0';
    block = made;
    return size;
}

int writeWholeFile(const void* buffer, int64_t size, const char* path) {
    OpenFile file(path, "wb");
    if (file.get() == nullptr)
        return -1;
    const bool written =
        size <= 0 || (buffer != nullptr && std::fwrite(buffer, 1, static_cast<size_t>(size), file.get()) ==
                                               static_cast<size_t>(size));
    // Buffered bytes may reach the disk only on closing, so a write error can first show here.
    const bool closed = file.close();
    if (!written)
        return -2;
    return closed ? 0 : -3;
}
