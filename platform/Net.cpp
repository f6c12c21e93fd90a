// Downloads over libcurl into the per-user download cache, the connection query over
// getifaddrs, and the debugger output on standard error.
#include "platform/Net.h"
#include "platform/FileSystem.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace platform {

namespace {

std::mutex overrideMutex;
// Empty means nothing is forced, and InternetGetConnectedState then looks at the environment and
// the network interfaces. Both sides take overrideMutex for it.
std::optional<bool> onlineOverride;

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// The cache files this process made and has not deleted yet, in fixed slots, so that a
// program ending in the middle of a download can remove them, from a signal handler too.
constexpr int TRACKED_FILES = 8;
struct TrackedFile {
    // A thread claims a slot by exchanging 0 for 1, so two downloads cannot fill the same path.
    // The path may be read only in state 2.
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 holds a path
    char path[PATH_MAX];
};
TrackedFile trackedFiles[TRACKED_FILES];
// Set by removeDownloadsInProgress: the program is ending, no download starts any more.
std::atomic<bool> downloadsClosed{false};

// False when the file must go at once: the program began to end while it was being made.
bool trackFile(const std::string& path) {
    if (path.size() < PATH_MAX) {
        // A path too long for a slot, or one that finds all slots taken, goes untracked; its
        // download still runs.
        for (TrackedFile& slot : trackedFiles) {
            int expected = 0;
            if (slot.state.compare_exchange_strong(expected, 1)) {
                std::memcpy(slot.path, path.c_str(), path.size() + 1);
                // Stored after the copy, so removeDownloadsInProgress cannot unlink a half-written
                // path.
                slot.state.store(2);
                break;
            }
        }
    }
    // Checked after the slot is filled: either this sees the flag or the clean-up sees the slot.
    return !downloadsClosed.load();
}

void untrackFile(const std::string& path) {
    for (TrackedFile& slot : trackedFiles) {
        if (slot.state.load() == 2 && path == slot.path) {
            slot.state.store(0);
            return;
        }
    }
}

// The download target: an open file descriptor, closed (and the file removed unless kept)
// when the object goes.
class CacheFile {
public:
    // mkostemp creates the file and replaces the XXXXXX inside path, so path holds the real name
    // from then on.
    explicit CacheFile(const std::string& folder) : path(folder + "/dl-XXXXXX") {
        fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0 && !trackFile(path)) {
            ::close(fd);
            // With fd at -1 and closed still false, isOpen() reports failure and the destructor
            // leaves this file alone, as it is already removed here.
            fd = -1;
            ::unlink(path.c_str());
            untrackFile(path);
        }
    }
    ~CacheFile() {
        if (fd >= 0) {
            ::close(fd);
        }
        // Either the file is still open or finish() has closed it; with neither, no file was made.
        // A kept file stays in its slot until deleteDownloadCacheFile removes it, so the clean-up
        // at program end deletes it too.
        if (fd >= 0 || closed) {
            if (!kept) {
                ::unlink(path.c_str());
                untrackFile(path);
            }
        }
    }
    CacheFile(const CacheFile&) = delete;
    CacheFile& operator=(const CacheFile&) = delete;

    bool isOpen() const { return fd >= 0; }
    // Refuses (and notes) a write that would take the file past the limit; 0 is no limit.
    bool write(const char* data, size_t size) {
        // written never passes a set limit, so the subtraction cannot wrap. With limit 100 and
        // written 90, a block of 10 is accepted and one of 11 is refused whole.
        if (limit > 0 && size > limit - written) {
            tooLarge = true;
            return false;
        }
        written += size;
        // write() may take only part of the block, so the loop goes on with the rest, and a call
        // interrupted by a signal is repeated.
        while (size > 0) {
            ssize_t put = ::write(fd, data, size);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                return false;
            }
            data += put;
            size -= static_cast<size_t>(put);
        }
        return true;
    }
    // The result matters because close can report a write error that came late. fd is cleared even
    // on failure, so the destructor does not close the number a second time.
    bool finish() {
        bool ok = ::close(fd) == 0;
        fd = -1;
        closed = true;
        return ok;
    }
    void keep() { kept = true; }

    std::string path;
    uint64_t limit = 0;
    uint64_t written = 0;
    bool tooLarge = false;

private:
    int fd = -1;
    bool closed = false;
    bool kept = false;
};

// Returning fewer bytes than were given makes libcurl stop with CURLE_WRITE_ERROR; this is how a
// refused or failed write ends the transfer.
size_t writeToFile(char* data, size_t size, size_t count, void* user) {
    size_t bytes = size * count;
    return static_cast<CacheFile*>(user)->write(data, bytes) ? bytes : 0;
}

// A nonzero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which resultOf turns into
// E_ABORT. A null flag means the download cannot be aborted.
int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(user);
    return flag && flag->load() ? 1 : 0;
}

HRESULT resultOf(CURLcode code, long httpStatus) {
    if (code == CURLE_OK && httpStatus < 400) {
        return S_OK;
    }
    // Tested before the curl code, because CURLOPT_FAILONERROR turns a 404 into a general HTTP
    // error that would otherwise end in the default case. A 500 does end there, as
    // INET_E_DOWNLOAD_FAILURE.
    if (httpStatus == 404 || httpStatus == 410) {
        return INET_E_RESOURCE_NOT_FOUND;
    }
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return E_ABORT;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return INET_E_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return INET_E_RESOURCE_NOT_FOUND;
    case CURLE_COULDNT_CONNECT:
        return INET_E_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return INET_E_CONNECTION_TIMEOUT;
    case CURLE_WRITE_ERROR:
    case CURLE_OUT_OF_MEMORY:
        return E_FAIL;
    default:
        return INET_E_DOWNLOAD_FAILURE;
    }
}

bool makeFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    struct stat info;
    // The error of create_directories is ignored; what counts is that a folder is there
    // afterwards, whoever made it.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

void netInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isUrlUnsafeByte(unsigned char c) {
    // The first test also catches byte 0, which strchr would otherwise find as the terminator of
    // its list. '%' is not listed, so escapes already in a URL are not escaped twice.
    return c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
}

std::string sanitizeUrl(std::string_view url) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (isUrlUnsafeByte(c)) {
            // The high and then the low four bits each pick a hex digit: a space (0x20) becomes
            // "%20" and byte 0xE9 becomes "%E9".
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string downloadCacheFolder() {
    const std::string base = userFolder("XDG_CACHE_HOME", "/.cache");
    return (base.empty() ? std::string("/tmp/.cache") : base) + "/Corvane512 Graphics";
}

bool deleteDownloadCacheFile(const char* path) {
    if (!path || !*path) {
        return false;
    }
    std::error_code error;
    // Both sides resolved, so neither "..", a link in the path, nor a different spelling of
    // the folder can point the delete elsewhere.
    std::filesystem::path folder = std::filesystem::canonical(downloadCacheFolder(), error);
    if (error) {
        return false;
    }
    std::filesystem::path file(path);
    std::filesystem::path parent = std::filesystem::canonical(file.parent_path(), error);
    // Only files directly in the cache folder pass; one in a subfolder has another parent, and a
    // path ending in a slash has no file name.
    if (error || parent != folder || !file.has_filename()) {
        return false;
    }
    struct stat info;
    std::string target = (parent / file.filename()).string();
    // lstat does not follow a link in the last part of the path, so a link is refused here, as is
    // a folder.
    if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    if (::unlink(target.c_str()) != 0) {
        return false;
    }
    // The slot holds the path as CacheFile built it, which may differ from the resolved target, so
    // both spellings are tried.
    untrackFile(path);
    untrackFile(target);
    return true;
}

void removeDownloadsInProgress() {
    // Set before the scan. A slot still in state 1 is skipped below, but its thread then sees this
    // flag in trackFile and removes the file itself.
    downloadsClosed.store(true);
    for (TrackedFile& slot : trackedFiles) {
        if (slot.state.load() == 2) {
            ::unlink(slot.path);
            slot.state.store(0);
        }
    }
}

// The name buffer is emptied first, so it holds an empty string after any failure. Each early
// return leaves the removal of the file to the destructor of CacheFile; on success the file stays
// until deleteDownloadCacheFile is called with the returned path.
HRESULT URLDownloadToCacheFileA(void*, const char* url, char* fileName, DWORD capacity, DWORD,
                                const std::atomic<bool>* abortFlag, uint64_t maxBytes) {
    if (fileName && capacity > 0) {
        fileName[0] = '\0';
    }
    if (!url || !fileName || capacity == 0) {
        return E_INVALIDARG;
    }
    netInit();
    std::string folder = downloadCacheFolder();
    if (!makeFolders(folder)) {
        return E_FAIL;
    }
    CacheFile file(folder);
    if (!file.isOpen()) {
        return E_FAIL;
    }
    // Checked before the transfer, so a buffer too small for the path and its terminator costs no
    // download.
    if (file.path.size() + 1 > capacity) {
        return E_OUTOFMEMORY;
    }
    file.limit = maxBytes;
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        return E_OUTOFMEMORY;
    }
    std::string safeUrl = sanitizeUrl(url);
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, safeUrl.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so the limit to http and https has to be set for them separately.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // Without this, the body of an error page would be stored as if it were the requested file.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process when
    // downloads run on other threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &file);
    // libcurl calls the progress function only when this is 0; otherwise checkAbort would never
    // run.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, abortFlag);
    if (maxBytes > 0) {
        // A declared length over the limit is refused before any byte arrives; the write
        // callback stops a transfer that grows past it.
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    }
    CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    HRESULT result = resultOf(code, status);
    // Going over the limit shows up as a write error or a refused length; both get this one result
    // in place of the general one from resultOf.
    if (file.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result = E_OUTOFMEMORY;
    }
    // finish() stands first so that the file is closed after a failed transfer too; the earlier
    // failure is then the one returned.
    if (!file.finish() && SUCCEEDED(result)) {
        result = E_FAIL;
    }
    if (FAILED(result)) {
        return result;
    }
    file.keep();
    std::memcpy(fileName, file.path.c_str(), file.path.size() + 1);
    return S_OK;
}

void setOnlineOverride(std::optional<bool> online) {
    std::lock_guard<std::mutex> guard(overrideMutex);
    onlineOverride = online;
}

BOOL InternetGetConnectedState(DWORD* flags, DWORD) {
    std::optional<bool> forced;
    {
        std::lock_guard<std::mutex> guard(overrideMutex);
        forced = onlineOverride;
    }
    if (!forced) {
        // Only the first character counts, and a value starting with anything but 0 or 1 is
        // ignored. The override set in the program goes before the variable.
        if (const char* env = std::getenv("QUIB_ONLINE"); env && (*env == '0' || *env == '1')) {
            forced = *env == '1';
        }
    }
    bool online = false;
    if (forced) {
        online = *forced;
    } else if (ifaddrs* list = nullptr; ::getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // An interface can be listed without an address, so the pointer is tested before the
            // family is read. If the list cannot be had at all, the answer stays offline.
            if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP) ||
                !(entry->ifa_flags & IFF_RUNNING)) {
                continue;
            }
            int family = entry->ifa_addr->sa_family;
            if (family == AF_INET || family == AF_INET6) {
                online = true;
                break;
            }
        }
        ::freeifaddrs(list);
    }
    if (flags) {
        *flags = online ? INTERNET_CONNECTION_LAN : 0;
    }
    return online ? 1 : 0;
}

void OutputDebugStringA(const char* text) {
    const char* env = std::getenv("QUIB_DEBUG_OUTPUT");
    // Output is off unless the variable is set, not empty and not exactly "0".
    if (!text || !env || !*env || std::strcmp(env, "0") == 0) {
        return;
    }
    std::fputs(text, stderr);
    std::fflush(stderr);
}

} // namespace platform
