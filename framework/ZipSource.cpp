// Zip entries through minizip: a size query, then the read, each on a freshly opened archive.
#include "framework/ZipSource.h"

#include "platform/FileSystem.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// minizip's case setting 2 compares names ignoring case on every system (its 0 means the
// system's own rule, which is case-sensitive here).
constexpr int CASE_INSENSITIVE = 2;

// An open archive, closed when the object goes.
class Archive {
public:
    explicit Archive(const char* packPath) : zip(unzOpen(platform::toNativePath(packPath).c_str())) {}
    ~Archive() {
        if (zip != nullptr) {
            unzClose(zip);
        }
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isOpen() const { return zip != nullptr; }
    unzFile handle() const { return zip; }

    bool locate(const char* name) {
        if (unzLocateFile(zip, name, CASE_INSENSITIVE) == UNZ_OK) {
            return true;
        }
        std::string slashed(name);
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        return unzLocateFile(zip, slashed.c_str(), CASE_INSENSITIVE) == UNZ_OK;
    }

private:
    unzFile zip;
};

} // namespace

HRESULT readFromZip(const char* name, const char* packPath, void* buffer, uint32_t* size) {
    if (name == nullptr || packPath == nullptr || size == nullptr) {
        return E_INVALIDARG;
    }
    uLong entrySize = 0;
    {
        Archive archive(packPath);
        if (!archive.isOpen() || !archive.locate(name)) {
            return E_FAIL;
        }
        unz_file_info info;
        if (unzGetCurrentFileInfo(archive.handle(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return E_FAIL;
        }
        entrySize = info.uncompressed_size;
    }
    if (entrySize > uLong(INT32_MAX)) {
        return E_FAIL;
    }
    if (entrySize > *size) {
        *size = static_cast<uint32_t>(entrySize);
        return E_OUTOFMEMORY;
    }
    if (entrySize > 0 && buffer == nullptr) {
        return E_INVALIDARG;
    }
    Archive archive(packPath);
    if (!archive.isOpen() || !archive.locate(name) || unzOpenCurrentFile(archive.handle()) != UNZ_OK) {
        return E_FAIL;
    }
    int got =
        entrySize == 0 ? 0 : unzReadCurrentFile(archive.handle(), buffer, static_cast<unsigned>(entrySize));
    // Closing checks the CRC once the whole entry was read: damaged data is a failure.
    const int closed = unzCloseCurrentFile(archive.handle());
    if (got < 0 || closed == UNZ_CRCERROR) {
        return E_FAIL;
    }
    // An archive whose entry holds fewer bytes than its header claims gives what it holds.
    *size = static_cast<uint32_t>(got);
    return S_OK;
}
