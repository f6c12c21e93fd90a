// The maker's web server: its host, base-address files and the e-mail rule.
#include "web/WebService.h"

#include "platform/FileSystem.h"
#include "platform/Net.h"
#include "web/UrlQuery.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef QUIB_WEB_HOST_DEFAULT
#define QUIB_WEB_HOST_DEFAULT "www.corvane512.com"
#endif

namespace {

// Room for any cache path (the cache folder lies under the user's home).
constexpr DWORD CACHE_PATH_CAPACITY = PATH_MAX;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::string webServerFileUrl(std::string_view path) {
    const char* host = std::getenv("QUIB_WEB_HOST");
    if (!host || !*host) {
        host = QUIB_WEB_HOST_DEFAULT;
    }
    return std::string("http://") + host + std::string(path);
}

bool isValidEmail(const char* text) {
    if (!text || std::strlen(text) < 5) {
        return false;
    }
    const char* at = std::strchr(text, '@');
    return at && std::strchr(at, '.');
}

HRESULT downloadTextFile(const char* url, char* buffer, int capacity, const std::atomic<bool>* abortFlag) {
    if (capacity <= 1) {
        return E_OUTOFMEMORY; // no room for a byte beside the terminating NUL
    }
    auto cacheFile = std::make_unique<char[]>(CACHE_PATH_CAPACITY);
    // No more is taken than the buffer holds with its NUL: a server that sends without end
    // fills neither the disk nor the buffer.
    HRESULT result = platform::URLDownloadToCacheFileA(nullptr, url, cacheFile.get(), CACHE_PATH_CAPACITY, 0,
                                                       abortFlag, static_cast<uint64_t>(capacity) - 1);
    if (FAILED(result)) {
        return result;
    }
    result = readFileToBuffer(cacheFile.get(), buffer, capacity);
    // Deleted also when it could not be read: nothing else empties our cache folder.
    platform::deleteDownloadCacheFile(cacheFile.get());
    return result;
}

bool readBaseAddress(std::string_view text, std::string& address) {
    address.clear();
    std::string_view line = text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
    constexpr std::string_view blanks = " \t\v\f";
    size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return false;
    }
    line = line.substr(first, line.find_last_not_of(blanks) - first + 1);
    size_t schemeLength = startsWithNoCase(line, "http://") ? 7 : startsWithNoCase(line, "https://") ? 8 : 0;
    if (schemeLength == 0 || line.size() == schemeLength || line[schemeLength] == '/') {
        return false;
    }
    for (char ch : line) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    address.assign(line);
    return true;
}

bool downloadBaseAddress(const char* url, std::string& address, const std::atomic<bool>* abortFlag) {
    address.clear();
    char text[BASE_ADDRESS_CAPACITY];
    if (FAILED(downloadTextFile(url, text, BASE_ADDRESS_CAPACITY, abortFlag))) {
        return false;
    }
    return readBaseAddress(std::string_view(text, std::strlen(text)), address);
}

HRESULT requestUrl(const char* url, const std::atomic<bool>* abortFlag) {
    auto cacheFile = std::make_unique<char[]>(CACHE_PATH_CAPACITY);
    // The answer is not read; it is bounded like a base address all the same, so a server
    // that sends without end fills no disk.
    HRESULT result = platform::URLDownloadToCacheFileA(nullptr, url, cacheFile.get(), CACHE_PATH_CAPACITY, 0,
                                                       abortFlag, BASE_ADDRESS_CAPACITY);
    if (SUCCEEDED(result)) {
        platform::deleteDownloadCacheFile(cacheFile.get());
    }
    return result;
}
