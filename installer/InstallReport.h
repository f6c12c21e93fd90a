// The installation report: the base address downloaded from the maker's web site, the
// request URL built from it, and the request itself, sent from the report worker.
#pragma once

#include "platform/Win32Types.h"

#include <string>
#include <string_view>

namespace installer {

// Texts taken into the report are cut to this many characters.
constexpr int REPORT_TEXT_LIMIT = 255;
// The base-address text and the request URL each live in a buffer of this size.
constexpr int REPORT_BUFFER_SIZE = 1024;

// True when the text is not null, has at least 5 characters, holds an "@" and, at or after
// it, a ".".
bool isValidEmail(const char* text);

// Downloads the URL into a cache file, reads that file into the buffer and deletes it; the
// first failure comes back. An answer that cannot fit the buffer with a NUL after it
// (capacity - 1 bytes) is cut off as soon as it passes that size: E_OUTOFMEMORY.
HRESULT downloadTextFile(const char* url, char* buffer, int capacity);

// The address of the base-address file on the maker's web site: the host is a build setting
// that the environment variable QUIB_WEB_HOST overrides.
std::string reportBaseFileUrl();

// Reads the base address out of the downloaded text: its first line with the surrounding
// white space trimmed. False (no report) unless that is an http:// or https:// URL with a
// host and without control characters or spaces.
bool readBaseAddress(std::string_view text, std::string& address);

struct ReportUrl {
    std::string url;    // what is requested
    std::string logged; // the same with the name and e-mail values replaced by "***"
};

// The request URL: the base address, "?install=true", with opt-in and both texts given
// "&a=s&name=...&email=..." (escaped), then a command line of more than 1 character with
// the bytes a URL cannot carry percent-encoded. At most REPORT_BUFFER_SIZE - 1 characters;
// a cut never leaves half an escape.
ReportUrl buildReportUrl(std::string_view baseAddress, const char* name, const char* email, bool optIn,
                         const char* commandLine);

// Downloads the base address and requests the report URL; then asks the dialog to end.
// On a failure before the request it stops and the dialog's 10-second timer ends it.
void sendInstallReport(const char* name, const char* email, bool optIn);

} // namespace installer
