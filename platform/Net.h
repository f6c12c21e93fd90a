// The network layer: downloads of a URL into a file of the per-user download cache
// ($XDG_CACHE_HOME, default ~/.cache) in the shape of URLDownloadToCacheFileA, the
// "is there a connection" query of InternetGetConnectedState, and the debugger output.
#pragma once

#include "platform/Win32Types.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Sets up the download library; call once on the main thread before any worker starts
// (downloads also do it themselves, once).
void netInit();

// Fetches the URL (http or https only) with a GET into a new file of the download cache and
// writes that file's path into fileName (capacity bytes, NUL included). S_OK on success;
// every failure, an HTTP status of 400 or more included, is a negative HRESULT and leaves no
// file behind (fileName is then ""). The URL is sanitised first (see sanitizeUrl). When
// abortFlag is given and becomes true, the transfer stops soon after with E_ABORT; it takes
// the place of the bind-status callback of the Windows call. With maxBytes above 0 an answer
// longer than that is not taken: the transfer stops there with E_OUTOFMEMORY.
HRESULT URLDownloadToCacheFileA(void* caller, const char* url, char* fileName, DWORD capacity, DWORD reserved,
                                const std::atomic<bool>* abortFlag = nullptr, uint64_t maxBytes = 0);

// TRUE when a network interface other than loopback is up with an address (flags, when
// given, become INTERNET_CONNECTION_LAN), FALSE otherwise. It does not test that any host
// can be reached. Tests force the answer with setOnlineOverride, or for whole-program runs
// with the environment variable QUIB_ONLINE ("1" on line, "0" off line).
BOOL InternetGetConnectedState(DWORD* flags, DWORD reserved);
void setOnlineOverride(std::optional<bool> online);

// True for the bytes a URL cannot carry as they are: control characters, space, '"', '<',
// '>', '\', '^', '`', '{', '|', '}' and every byte of 0x80 and above.
bool isUrlUnsafeByte(unsigned char c);
// Percent-encodes exactly those bytes ("%20", upper-case digits); everything else, "%" of an
// existing escape and the reserved characters included, stays as it is.
std::string sanitizeUrl(std::string_view url);

// The folder downloads are written into (created when missing).
std::string downloadCacheFolder();
// Deletes a file only when it lies directly inside the download cache folder; false (and
// nothing deleted) for any other path, a missing file or a failed delete.
bool deleteDownloadCacheFile(const char* path);
// Deletes every cache file this process made and has not deleted yet: those of downloads
// still running and those handed out but not yet deleted; downloads started afterwards fail.
// For a program that ends while a download may run; safe to call from a signal handler.
void removeDownloadsInProgress();

// Debugger output: written to standard error when the environment variable
// QUIB_DEBUG_OUTPUT is set (and not "0"), dropped otherwise.
void OutputDebugStringA(const char* text);

} // namespace platform
