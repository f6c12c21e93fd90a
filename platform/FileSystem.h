// Files, folders and paths for the game: Windows-form paths ("levels\Demo\x.lvl") become slash
// paths here, resolved one component at a time without regard to ASCII case when the exact
// name is missing, and plain files are opened, read and written through small RAII handles.
#pragma once

#include "platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Equal but for the case of ASCII letters (no locale), as file names are matched here.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

// Turns a Windows-form path into the path of an existing file or folder when there is one:
// backslashes become slashes; a component that does not exist under its exact spelling is
// matched against the folder's entries ignoring ASCII case (an exact match always wins; among
// several case variants the byte-wise smallest is taken). Components that match nothing keep
// the given spelling, so a path to a file not yet made names the file to create.
std::string toNativePath(std::string_view path);

// An open file; closed when the object goes.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // An existing file opened for reading (other readers may open it too).
    static File openRead(std::string_view path);
    // A file created or truncated, opened for writing.
    static File createAlways(std::string_view path);

    bool isOpen() const { return fd >= 0; }
    // The file's size in bytes, -1 when it cannot be taken.
    int64_t size() const;
    // Moves to an offset from the start of the file.
    bool seek(int64_t offset);
    // Reads up to n bytes, stopping early only at the end of the file; got is the number read.
    // False on a read error (got then holds the bytes read before it).
    bool read(void* buffer, size_t n, size_t& got);
    // Writes all n bytes; false when any could not be written.
    bool write(const void* buffer, size_t n);
    void close();

private:
    explicit File(int descriptor) : fd(descriptor) {}
    int fd = -1;
};

// The size of a file by name, -1 when it does not exist or cannot be read.
int64_t fileSize(std::string_view path);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of a folder ("." and ".." left out), sorted by name ignoring ASCII case (folded
// to upper case), ties in byte order; false when the folder cannot be read.
bool listFolder(std::string_view folder, std::vector<FolderEntry>& entries);

// True for any existing entry (file or folder).
bool fileExists(std::string_view path);
bool directoryExists(std::string_view path);
// ERROR_SUCCESS, ERROR_ALREADY_EXISTS when the entry is already there, or another error code.
DWORD createDirectory(std::string_view path);
bool deleteFile(std::string_view path);
// Renames a file; fails, changing nothing, when the target exists (a change of case only of
// the same file is allowed).
bool moveFileNoReplace(std::string_view from, std::string_view to);

// The whole file (a native path) into bytes; false when it cannot be opened.
bool readFileBytes(const char* path, std::string& bytes);

// A per-user base folder: the XDG variable's value when it is an absolute path, else the home
// folder (HOME, or the user's entry) followed by homeSuffix; no trailing slash; empty when
// there is no home folder.
std::string userFolder(const char* xdgVariable, const char* homeSuffix);

// The per-user application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share; made when missing. No trailing separator; empty when there is no home.
std::string appDataFolder();

} // namespace platform
