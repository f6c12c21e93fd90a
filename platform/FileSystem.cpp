// POSIX backing of the file layer: path translation with case-insensitive resolution, file
// handles, folder listings and the per-user data folder.
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Only the 26 ASCII letters change. Bytes of multi-byte UTF-8 characters pass through untouched,
// so accented letters that differ in case stay different names.
char foldUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldUpper(a[i]) != foldUpper(b[i])) {
            return false;
        }
    }
    return true;
}

namespace {

// Order for listFolder. Folding to upper case puts '_' (95) after the letters (65 to 90), so "aab"
// sorts before "a_b"; folding to lower case would reverse them. Bytes compare as unsigned so that
// non-ASCII names sort after ASCII ones.
bool lessByFoldedName(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(foldUpper(a[i]));
        auto cb = static_cast<unsigned char>(foldUpper(b[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    // The names now differ at most in case. std::sort is not stable, so this last comparison is
    // what keeps "Demo" ahead of "demo" on each run.
    return a < b;
}

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The name in folder that equals component ignoring case; empty when there is none.
std::string findCaseVariant(const std::string& folder, std::string_view component) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        // readdir returns entries in no fixed order; keeping the smallest match makes the result
        // the same whatever that order is.
        if (equalIgnoringAsciiCase(name, component) && (best.empty() || name < best)) {
            best = name;
        }
    }
    ::closedir(dir);
    return best;
}

std::string slashPath(std::string_view path) {
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

} // namespace

// Example: with Levels/demo on disk, "levels\Demo\new.lvl" gives "Levels/demo/new.lvl". The first
// two components take their spelling from the folder entries, and the last keeps its own because
// nothing matches it.
std::string toNativePath(std::string_view path) {
    std::string s = slashPath(path);
    if (s.empty() || exists(s)) {
        return s;
    }
    // Walk the components; "resolved" always ends in '/' (or is empty for the current folder).
    std::string resolved;
    size_t pos = 0;
    if (s[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    bool missing = false;
    // The bound includes s.size() so that a path ending in '/' gets one last pass with an empty
    // component, which adds nothing and leaves the trailing slash in place.
    while (pos <= s.size()) {
        size_t slash = s.find('/', pos);
        size_t end = slash == std::string::npos ? s.size() : slash;
        std::string_view component(s.data() + pos, end - pos);
        std::string name(component);
        // Empty components (from doubled slashes), "." and ".." are copied without a lookup. After
        // the first missing component the rest is copied too, which saves reading folders that
        // cannot be there.
        if (!missing && !component.empty() && component != "." && component != "..") {
            if (!exists(resolved + name)) {
                std::string variant = findCaseVariant(resolved, component);
                if (variant.empty()) {
                    missing = true; // nothing below a missing component can exist
                } else {
                    name = variant;
                }
            }
        }
        resolved += name;
        if (slash == std::string::npos) {
            break;
        }
        resolved += '/';
        pos = slash + 1;
    }
    return resolved;
}

File::~File() {
    close();
}

File::File(File&& other) noexcept : fd(other.fd) {
    // The moved-from object must give up the descriptor, or its destructor would close the file
    // under the new owner.
    other.fd = -1;
}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-move would close the descriptor and then lose it.
    if (this != &other) {
        close();
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

File File::openRead(std::string_view path) {
    std::string native = toNativePath(path);
    int d = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (d < 0) {
        return File();
    }
    struct stat st;
    // Opening a folder with O_RDONLY succeeds on POSIX, so folders have to be turned away here.
    // fileSize relies on this to answer -1 for them.
    if (::fstat(d, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(d);
        return File();
    }
    return File(d);
}

// The old contents are gone as soon as this returns an open file, before any write. An existing
// case variant of the name is truncated instead of a second file being made beside it. Missing
// parent folders are not created.
File File::createAlways(std::string_view path) {
    std::string native = toNativePath(path);
    int d = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return d < 0 ? File() : File(d);
}

int64_t File::size() const {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

// An offset past the end is accepted, as lseek allows it; a following read then succeeds with got
// at 0.
bool File::seek(int64_t offset) {
    return fd >= 0 && offset >= 0 && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) == offset;
}

bool File::read(void* buffer, size_t n, size_t& got) {
    got = 0;
    if (fd < 0) {
        return false;
    }
    auto* p = static_cast<char*>(buffer);
    // One ::read may return fewer bytes than asked, so the loop goes on until n bytes or the end
    // of the file. A signal (EINTR) only repeats the call. Reaching the end still returns true, so
    // callers that need all n bytes must compare got with n.
    while (got < n) {
        ssize_t r = ::read(fd, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (r == 0) {
            break;
        }
        got += static_cast<size_t>(r);
    }
    return true;
}

bool File::write(const void* buffer, size_t n) {
    if (fd < 0) {
        return false;
    }
    auto* p = static_cast<const char*>(buffer);
    size_t done = 0;
    // A partial write continues from where it stopped. On failure the bytes already written stay
    // in the file.
    while (done < n) {
        ssize_t w = ::write(fd, p + done, n - done);
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

// May be called repeatedly: fd becomes -1 after the first close, and the destructor then does
// nothing.
void File::close() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

int64_t fileSize(std::string_view path) {
    File f = File::openRead(path);
    return f.isOpen() ? f.size() : -1;
}

bool listFolder(std::string_view folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    std::string native = toNativePath(folder);
    DIR* dir = ::opendir(native.empty() ? "." : native.c_str());
    if (dir == nullptr) {
        return false;
    }
    // For the current folder the prefix stays empty; a bare "/" would make the stat below look in
    // the root folder.
    std::string prefix = native.empty() ? std::string() : native + "/";
    while (const dirent* entry = ::readdir(dir)) {
        std::string name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        struct stat st;
        // Links to folders count as folders. An entry that stat cannot reach is still listed, as a
        // non-folder.
        bool isFolder = ::stat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({name, isFolder});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return lessByFoldedName(a.name, b.name); });
    return true;
}

bool fileExists(std::string_view path) {
    return exists(toNativePath(path));
}

// An empty path is no folder here, although listFolder takes it as the current one.
bool directoryExists(std::string_view path) {
    struct stat st;
    return ::stat(toNativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one level only; a missing parent gives ERROR_FILE_NOT_FOUND. Because the name is resolved
// first, asking for "SAVES" beside an existing "saves" gives ERROR_ALREADY_EXISTS. An ordinary
// file of that name gives the same code.
DWORD createDirectory(std::string_view path) {
    std::string native = toNativePath(path);
    // Stops at one character so that "/" stays the root.
    while (native.size() > 1 && native.back() == '/') {
        native.pop_back();
    }
    if (::mkdir(native.c_str(), 0755) == 0) {
        return ERROR_SUCCESS;
    }
    if (errno == EEXIST) {
        return ERROR_ALREADY_EXISTS;
    }
    return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
}

// unlink does not remove folders, so those return false.
bool deleteFile(std::string_view path) {
    return ::unlink(toNativePath(path).c_str()) == 0;
}

bool moveFileNoReplace(std::string_view from, std::string_view to) {
    std::string source = toNativePath(from);
    // The target's folder is resolved; its own name is kept as written so that a change of
    // case takes effect.
    std::string target = slashPath(to);
    size_t slash = target.rfind('/');
    std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string nativeFolder = folder.empty() ? folder : toNativePath(folder);
    if (!nativeFolder.empty() && nativeFolder.back() != '/') {
        nativeFolder += '/';
    }
    target = nativeFolder + leaf;
    struct stat src;
    if (::stat(source.c_str(), &src) != 0) {
        return false;
    }
    // Names differing only in case count as one, as on the game's home system: refuse a
    // case variant of another file.
    struct stat dst;
    std::string variant = toNativePath(target);
    // Device and inode together identify a file. When "a.lvl" becomes "A.lvl", the lookup finds
    // the source itself and the rename may go on; a different file under either spelling stops it.
    if (::stat(variant.c_str(), &dst) == 0 && (dst.st_ino != src.st_ino || dst.st_dev != src.st_dev)) {
        return false;
    }
    // Must come before the rename, since RENAME_NOREPLACE would fail on a name that already
    // exists, even the file's own.
    if (source == target) {
        return true;
    }
    // The kernel checks and renames in one step, so a target created since the test above is still
    // not overwritten.
    return ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
}

bool readFileBytes(const char* path, std::string& bytes) {
    // Read as a stream, so files that report no size (those under /proc) come whole too.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    // An empty file inserts nothing and still returns true, with bytes empty.
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

std::string userFolder(const char* xdgVariable, const char* homeSuffix) {
    std::string folder;
    const char* xdg = std::getenv(xdgVariable);
    // A relative value is ignored and the home folder is used instead.
    if (xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == 0) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw != nullptr ? pw->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] == 0) {
            return {};
        }
        folder = std::string(home) + homeSuffix;
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// The results of mkdir are ignored: existing levels simply fail, and the path is returned even
// when a level could not be made. Callers learn of that only when they use the folder.
std::string appDataFolder() {
    const std::string folder = userFolder("XDG_DATA_HOME", "/.local/share");
    if (folder.empty()) {
        return {};
    }
    // Made level by level when missing, as the shell does for this folder.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        // For "/home/u/.local/share" this makes "/home", "/home/u", "/home/u/.local" and then the
        // whole path. Starting at 1 skips the leading slash. New levels are open to their owner
        // only.
        if (pos == folder.size() || folder[pos] == '/') {
            ::mkdir(folder.substr(0, pos).c_str(), 0700);
        }
    }
    return folder;
}

} // namespace platform
