// POSIX backing of replacement writes (temporary file, fsync, rename) and read-only file
// views (mmap).
#include "platform/ReplacementFile.h"

#include "platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<int64_t> writeLimit{-1};

// Flushes the folder entry of a rename; failures only weaken durability, so they are ignored.
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Creates a new file "<target>.XXXXXX" beside the target, as mkstemp does, but with the mode
// an ordinary create gives (0644 less the umask) so the replaced file keeps today's
// permissions. Each writer gets a name of its own, so two saves of one file never share a
// temporary file. -1 (and no file) when none can be made.
int createUniqueTemporary(const std::string& target, std::string& path) {
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand generator(std::random_device{}());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof LETTERS) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + ".";
        for (int i = 0; i < 6; ++i) {
            path += LETTERS[pick(generator)];
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    path.clear();
    return -1;
}

} // namespace

void setReplacementWriteLimit(int64_t bytes) {
    writeLimit.store(bytes);
}

ReplacementFile::~ReplacementFile() {
    discard();
}

bool ReplacementFile::create(std::string_view target) {
    discard();
    if (target.empty()) {
        return false;
    }
    targetPath = toNativePath(target);
    if (targetPath.empty() || targetPath.back() == '/') {
        return false;
    }
    fd = createUniqueTemporary(targetPath, tempPath);
    return fd >= 0;
}

bool ReplacementFile::write(const void* buffer, size_t n) {
    if (fd < 0) {
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(buffer);
    size_t allowed = n;
    bool failAfter = false;
    const int64_t limit = writeLimit.load();
    if (limit >= 0) {
        if (static_cast<uint64_t>(limit) < n) {
            allowed = static_cast<size_t>(limit);
            failAfter = true;
        }
        writeLimit.store(limit - static_cast<int64_t>(allowed));
    }
    while (allowed > 0) {
        const ssize_t put = ::write(fd, p, allowed);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += put;
        allowed -= static_cast<size_t>(put);
    }
    return !failAfter;
}

bool ReplacementFile::commit() {
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (!synced || !closed || ::rename(tempPath.c_str(), targetPath.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        tempPath.clear();
        return false;
    }
    tempPath.clear();
    syncFolderOf(targetPath);
    return true;
}

void ReplacementFile::discard() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!tempPath.empty()) {
        ::unlink(tempPath.c_str());
        tempPath.clear();
    }
}

FileView::~FileView() {
    if (bytes != nullptr) {
        ::munmap(const_cast<uint8_t*>(bytes), length);
    }
}

FileView::Result FileView::open(std::string_view path) {
    if (path.empty()) {
        return VIEW_OPEN_FAILED;
    }
    const std::string native = toNativePath(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return VIEW_OPEN_FAILED;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return VIEW_OPEN_FAILED;
    }
    if (info.st_size <= 0) {
        ::close(fd);
        return VIEW_EMPTY;
    }
    void* view = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED) {
        return VIEW_MAP_FAILED;
    }
    bytes = static_cast<const uint8_t*>(view);
    length = static_cast<size_t>(info.st_size);
    return VIEW_OK;
}

} // namespace platform
