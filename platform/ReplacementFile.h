// ReplacementFile: a file written under a temporary name beside its target and moved over the
// target only when everything was written, so that a failed or interrupted write leaves the
// old file byte for byte. Also a read-only view of a whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file, under a name no other writer uses, in the folder of the
    // target (a Windows-form or native path); false when it cannot be created.
    bool create(std::string_view target);
    bool isOpen() const { return fd >= 0; }
    // Writes all n bytes; false when any could not be written.
    bool write(const void* buffer, size_t n);
    // Flushes the temporary file to disk and renames it over the target; false (the target
    // unchanged, the temporary file removed) when that fails.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

private:
    int fd = -1;
    std::string targetPath;
    std::string tempPath;
};

// Test hook: writes through ReplacementFile fail once this many more bytes have been written
// (the bytes before the limit are written). A negative value turns the hook off.
void setReplacementWriteLimit(int64_t bytes);

// A read-only view of a whole existing file.
class FileView {
public:
    enum Result { VIEW_OK, VIEW_OPEN_FAILED, VIEW_EMPTY, VIEW_MAP_FAILED };

    FileView() = default;
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Opens the file for reading only and maps all of it.
    Result open(std::string_view path);
    const uint8_t* data() const { return bytes; }
    size_t size() const { return length; }

private:
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};

} // namespace platform
