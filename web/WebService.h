// The maker's web server as the game and the installation reporter both reach it: its host,
// the small text file there that gives the address of a service, and the e-mail rule both
// forms check. Downloads are synchronous; any thread may call these.
#pragma once

#include "platform/Win32Types.h"

#include <atomic>
#include <string>
#include <string_view>

// A downloaded base-address file is read into a buffer of this size; a file that does not fit
// with its terminating NUL (1024 bytes or more) is refused.
constexpr int BASE_ADDRESS_CAPACITY = 1024;

// The address of a file on the maker's web server: "http://" + host + path. The host is a
// build setting that the environment variable QUIB_WEB_HOST overrides.
std::string webServerFileUrl(std::string_view path);

// True when the text is not null, has at least 5 characters, holds an "@" and, after it, a
// ".".
bool isValidEmail(const char* text);

// Downloads the URL into a cache file, reads that file into the buffer (readFileToBuffer's
// rule: it must fit with its NUL) and deletes it; the first failure comes back. When
// abortFlag is given and becomes true, the download gives up.
HRESULT downloadTextFile(const char* url, char* buffer, int capacity,
                         const std::atomic<bool>* abortFlag = nullptr);

// Reads a service's base address out of its downloaded text: the first line with the
// surrounding white space trimmed. False (address empty) unless that is an http:// or https://
// URL with a host and without control characters or spaces: the text comes over plain HTTP,
// so nothing else may reach a request or the shell.
bool readBaseAddress(std::string_view text, std::string& address);

// Downloads the base-address file at the URL (BASE_ADDRESS_CAPACITY) and reads the address
// out of it; false on any failure.
bool downloadBaseAddress(const char* url, std::string& address, const std::atomic<bool>* abortFlag = nullptr);

// Requests the URL with a GET and deletes the cache file the answer landed in, unread; the
// download's result.
HRESULT requestUrl(const char* url, const std::atomic<bool>* abortFlag = nullptr);
